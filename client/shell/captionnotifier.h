// Tells the main window that its caption has to change (after the software or company name was
// saved), without the settings windows knowing the main window.
#pragma once

#include <QObject>
#include <QString>

namespace lumora {

class CaptionNotifier : public QObject {
    Q_OBJECT
public:
    static CaptionNotifier &instance();
    void notify(const QString &caption) { emit captionChanged(caption); }

signals:
    void captionChanged(const QString &caption);
};

} // namespace lumora
