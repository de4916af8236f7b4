// Long work that must not stall the window: an outside program run asynchronously, or a job
// cut into steps that the event loop runs one at a time. Both report progress and one end.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QFile;
class QProcess;
class QTimer;

namespace lumora {

class LongTask : public QObject {
    Q_OBJECT
public:
    struct Process {
        QString program;
        QStringList arguments;
        QString stdinFile;     // fed to the program; progress is the share already fed
        QByteArray stdinData;  // fed when there is no stdinFile
        QString stdoutFile;    // receives standard output (kept as it is when it exists, else 0600)
        QString workingFolder; // empty: the program's own
        qint64 expectedOutput = 0; // with stdoutFile: the size that counts as done, 0 unknown
    };

    // One step of a chunked job: does a bounded piece of work and says how far the job is.
    struct Chunk {
        bool more = false;
        qint64 done = 0;
        qint64 total = 0; // 0: unknown
        QString error;    // not empty: the job failed
    };
    using Step = std::function<Chunk()>;

    struct Result {
        bool ok = false;
        bool cancelled = false;
        int exitCode = 0;
        bool crashed = false;
        QString error;     // why it failed: the program's error output or a text of ours
        QByteArray output; // standard output, when no stdoutFile was given
    };
    // Runs after the work ended, before finished; a non-empty text turns the result into a failure,
    // or, for a failed one, says in the system's words what the program's error output said.
    using Completion = std::function<QString(const Result &)>;

    static LongTask *process(const Process &spec, QObject *parent = nullptr);
    static LongTask *chunked(Step step, QObject *parent = nullptr);
    // A task that fails with error as soon as it runs: for work that cannot even begin.
    static LongTask *failure(const QString &error, QObject *parent = nullptr);
    ~LongTask() override;

    // Cancelling is offered only where stopping part-way loses nothing.
    void setCancellable(bool cancellable) { m_cancellable = cancellable; }
    bool canCancel() const { return m_cancellable && isRunning(); }
    // Off by default: a long load is no reason to kill it.
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }
    void addCompletion(Completion completion) { m_completions.push_back(std::move(completion)); }

    void start();
    void cancel();
    bool isRunning() const { return m_state == State::Running; }
    bool isFinished() const { return m_state == State::Finished; }
    const Result &result() const { return m_result; }
    // Runs a local event loop until the task has ended (starting it when needed); for callers
    // that have nothing to show meanwhile. Returns result().ok.
    bool waitForFinished();

signals:
    void progress(qint64 done, qint64 total); // total 0: how far is unknown
    void finished(bool ok);

private:
    enum class State { Idle, Running, Finished };
    explicit LongTask(QObject *parent);
    void startProcess();
    void feedInput();
    void processEnded();
    void runChunk();
    void finish(Result result);
    QString programName() const;

    State m_state = State::Idle;
    bool m_cancellable = false;
    bool m_cancelRequested = false;
    bool m_timedOut = false;
    int m_timeLimitMs = 0;
    Process m_spec;
    Step m_step;
    std::vector<Completion> m_completions;
    Result m_result;
    QProcess *m_process = nullptr;
    std::unique_ptr<QFile> m_input;
    qint64 m_inputSize = 0;
    QTimer *m_poll = nullptr;
    QByteArray m_errorText;
};

} // namespace lumora
