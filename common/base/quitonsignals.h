// Ends the event loop on SIGTERM, SIGINT and SIGHUP, so that a logout or a kill still runs
// the program's normal end (which stops our database server).
#pragma once

#include <QObject>

class QSocketNotifier;

namespace lumora {

class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject *parent = nullptr);

signals:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace lumora
