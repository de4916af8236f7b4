// Stands in for the desktop's program for local files: records every file the program asks to
// open, so that no test starts a real program. Installs itself for the "file" scheme while alive.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace lumora::test {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace lumora::test
