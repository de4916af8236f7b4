// One running copy of a program per user (or, in folder mode, per program folder): a lock
// file, and a local server through which a second copy asks the first to bring its window
// to the front.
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
    // Folder mode: the lock is the file folder + name + ".lock", so one copy runs per folder
    // whoever started it and whatever its runtime folder; copies in other folders are free.
    static std::unique_ptr<SingleInstance> forFolder(const QString &name, const QString &folder);
    ~SingleInstance() override;

    // True when this is the only copy; otherwise the running copy has been asked to show itself.
    bool acquire();
    // Gives up the lock and the local server; needed before an ending that skips destructors.
    void release();
    // After a refused acquire(): why, in words (which copy holds the lock, or why it failed).
    QString refusal() const { return m_refusal; }
    QString lockPath() const;

signals:
    // A second copy has started and asks this one to show its window.
    void activationRequested();

private:
    QString serverName() const;
    void askRunningCopyToShow() const;

    QString m_name;
    QString m_folder; // folder mode when not empty
    QString m_refusal;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace lumora
