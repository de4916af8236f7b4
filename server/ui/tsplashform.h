// The splash window shown while the server program prepares its database.
#pragma once

#include <QLabel>
#include <QWidget>

namespace lumora {

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);

    // Shows the current start step at once.
    void SetStatusText(const QString &value);

    QLabel *LblStatus;
};

} // namespace lumora
