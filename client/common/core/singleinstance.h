// One running copy of a program per user: a lock file, and a local server through which a
// second copy asks the first to bring its window to the front.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace lumora {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the program's name (its file name without extension); with the user's name it
    // names the lock and the local server.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy; otherwise the running copy has been asked to show itself.
    bool acquire();
    // Gives up the lock and the local server; needed before an ending that skips destructors.
    void release();

signals:
    // A second copy has started and asks this one to show its window.
    void activationRequested();

private:
    QString serverName() const;
    QString lockPath() const;
    void askRunningCopyToShow() const;

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace lumora
