/*
 * Runs a task either as a QProcess wired to signal handlers or as a Step called again from
 * zero-delay timers, and funnels every way it can end into finish(). finish() runs the
 * completions, stores the result and emits finished at most once, guarded by the Running state.
 * Progress comes from the stdin feeder, a timer polling the output file, or each step's report. A
 * task must be started, by start() or waitForFinished(), and runs only once.
 */
#include "longtask.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace lumora {

namespace {
constexpr qint64 kFeedChunk = 1024 * 1024;
// Up to this much may wait in the process's write buffer before the feeder stops reading more.
constexpr qint64 kFeedAhead = 4 * kFeedChunk;
// The end of a long error output is where a tool says what went wrong.
constexpr qsizetype kErrorTextLimit = 64 * 1024;
constexpr int kPollMs = 250;
constexpr int kKillAfterTerminateMs = 3000;
} // namespace

LongTask::LongTask(QObject *parent) : QObject(parent) {}

LongTask *LongTask::process(const Process &spec, QObject *parent)
{
    auto *task = new LongTask(parent);
    task->m_spec = spec;
    return task;
}

LongTask *LongTask::chunked(Step step, QObject *parent)
{
    auto *task = new LongTask(parent);
    task->m_step = std::move(step);
    return task;
}

LongTask *LongTask::failure(const QString &error, QObject *parent)
{
    return chunked([error] { return Chunk{false, 0, 0, error}; }, parent);
}

LongTask::~LongTask()
{
    if (m_process) {
        // Disconnected first so the kill below does not reach processEnded and emit finished from
        // a task being destroyed; the wait bounds how long destruction blocks.
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(kKillAfterTerminateMs);
        }
    }
}

QString LongTask::programName() const
{
    return QFileInfo(m_spec.program).fileName();
}

void LongTask::start()
{
    if (m_state != State::Idle)
        return;
    m_state = State::Running;
    if (m_timeLimitMs > 0) {
        // Parented to the task, so it cannot fire after the task is gone; it only kills, and
        // processEnded then reports the timeout.
        QTimer::singleShot(m_timeLimitMs, this, [this] {
            if (!isRunning())
                return;
            m_timedOut = true;
            if (m_process)
                m_process->kill();
        });
    }
    if (m_step)
        QTimer::singleShot(0, this, &LongTask::runChunk);
    else
        startProcess();
}

void LongTask::startProcess()
{
    const auto failLater = [this](const QString &error) {
        // finished always comes from the event loop, after start() has returned.
        QTimer::singleShot(0, this, [this, error] {
            Result failed;
            failed.error = error;
            finish(failed);
        });
    };
    m_process = new QProcess(this);
    m_process->setProgram(m_spec.program);
    m_process->setArguments(m_spec.arguments);
    if (!m_spec.workingFolder.isEmpty())
        m_process->setWorkingDirectory(m_spec.workingFolder);
    if (!m_spec.stdoutFile.isEmpty()) {
        // Created private; an existing file keeps its mode when it is truncated below.
        const int fd = ::open(QFile::encodeName(m_spec.stdoutFile).constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) {
            failLater(QStringLiteral("无法写入文件：") + m_spec.stdoutFile);
            return;
        }
        ::close(fd);
        m_process->setStandardOutputFile(m_spec.stdoutFile, QIODevice::Truncate);
    }
    if (!m_spec.stdinFile.isEmpty()) {
        m_input = std::make_unique<QFile>(m_spec.stdinFile);
        if (!m_input->open(QIODevice::ReadOnly)) {
            failLater(QStringLiteral("无法读取文件：") + m_spec.stdinFile);
            return;
        }
        m_inputSize = m_input->size();
    }
    connect(m_process, &QProcess::readyReadStandardOutput, this,
            [this] { m_result.output += m_process->readAllStandardOutput(); });
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        m_errorText += m_process->readAllStandardError();
        // Keeps only the last kErrorTextLimit bytes: a read bringing it to 70 KiB drops the first
        // 6 KiB.
        if (m_errorText.size() > kErrorTextLimit)
            m_errorText = m_errorText.right(kErrorTextLimit);
    });
    connect(m_process, &QProcess::started, this, &LongTask::feedInput);
    connect(m_process, &QProcess::bytesWritten, this, &LongTask::feedInput);
    connect(m_process, &QProcess::finished, this, &LongTask::processEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other errors, such as a crash, still end in finished and so in processEnded.
        if (error != QProcess::FailedToStart || !isRunning())
            return;
        Result failed;
        failed.error = programName() + QStringLiteral(": ") + m_process->errorString();
        finish(failed);
    });
    // With a stdin file, progress is measured by feeding instead, so the output file is polled
    // only without one.
    if (!m_spec.stdoutFile.isEmpty() && m_spec.stdinFile.isEmpty()) {
        m_poll = new QTimer(this);
        connect(m_poll, &QTimer::timeout, this,
                [this] { emit progress(QFileInfo(m_spec.stdoutFile).size(), m_spec.expectedOutput); });
        m_poll->start(kPollMs);
    }
    m_process->start();
    // Without a stdin file the write channel is closed at once, so the program reads end-of-input
    // after any stdinData.
    if (m_spec.stdinFile.isEmpty()) {
        if (!m_spec.stdinData.isEmpty())
            m_process->write(m_spec.stdinData);
        m_process->closeWriteChannel();
    }
}

void LongTask::feedInput()
{
    if (!m_input || !m_process || m_process->state() != QProcess::Running)
        return;
    // A bounded amount in flight: a large file never sits in memory as a whole.
    while (m_process->bytesToWrite() < kFeedAhead) {
        const QByteArray chunk = m_input->read(kFeedChunk);
        if (chunk.isEmpty()) {
            m_input.reset();
            m_process->closeWriteChannel();
            return;
        }
        m_process->write(chunk);
        emit progress(m_input->pos(), m_inputSize);
    }
}

void LongTask::processEnded()
{
    // The task may already have ended through a start failure.
    if (!isRunning())
        return;
    Result ended;
    if (m_spec.stdoutFile.isEmpty())
        ended.output = m_result.output + m_process->readAllStandardOutput();
    m_errorText += m_process->readAllStandardError();
    ended.exitCode = m_process->exitCode();
    ended.crashed = m_process->exitStatus() != QProcess::NormalExit;
    const QString errorText = QString::fromUtf8(m_errorText).trimmed();
    // Cancellation is checked before the timeout and the exit status, so a terminated program
    // reports cancellation, not a crash.
    if (m_cancelRequested) {
        ended.cancelled = true;
        ended.error = QStringLiteral("操作已取消。");
    } else if (m_timedOut) {
        ended.error = programName() + QStringLiteral(": 超时，已中止。");
    } else if (ended.crashed || ended.exitCode != 0) {
        // A crash fails even with exit code 0; the program's own error output is preferred to the
        // bare exit code.
        ended.error = errorText.isEmpty()
                          ? programName() + QStringLiteral(" 退出码 ") + QString::number(ended.exitCode)
                          : errorText;
    } else {
        ended.ok = true;
    }
    finish(ended);
}

void LongTask::runChunk()
{
    if (!isRunning())
        return;
    // Cancellation takes effect between steps, never inside one.
    if (m_cancelRequested) {
        Result cancelled;
        cancelled.cancelled = true;
        cancelled.error = QStringLiteral("操作已取消。");
        finish(cancelled);
        return;
    }
    Chunk chunk;
    try {
        chunk = m_step();
    } catch (const std::exception &error) {
        // A thrown exception becomes the step's error and ends the task like a reported failure.
        chunk.error = QString::fromUtf8(error.what());
    }
    if (!chunk.error.isEmpty()) {
        Result failed;
        failed.error = chunk.error;
        finish(failed);
        return;
    }
    emit progress(chunk.done, chunk.total);
    if (chunk.more) {
        // Scheduled rather than looped, so the event loop handles window events between steps.
        QTimer::singleShot(0, this, &LongTask::runChunk);
        return;
    }
    Result done;
    done.ok = true;
    finish(done);
}

void LongTask::cancel()
{
    if (!canCancel())
        return;
    m_cancelRequested = true;
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // The process is the timer's context, so the kill cannot fire after the process object is
        // gone.
        QTimer::singleShot(kKillAfterTerminateMs, m_process, [process = m_process] {
            if (process->state() != QProcess::NotRunning)
                process->kill();
        });
    }
}

void LongTask::finish(Result result)
{
    // Only the first ending counts; later ones return here.
    if (!isRunning())
        return;
    if (m_poll)
        m_poll->stop();
    m_input.reset();
    // Completions run in order, each seeing the result as changed by those before; a later empty
    // text does not restore ok.
    for (const Completion &completion : m_completions) {
        const QString error = completion(result);
        if (!error.isEmpty()) {
            result.error = error;
            result.ok = false;
        }
    }
    // Stored before emitting so that slots connected to finished can read result().
    m_result = std::move(result);
    m_state = State::Finished;
    emit finished(m_result.ok);
}

bool LongTask::waitForFinished()
{
    if (m_state == State::Idle)
        start();
    if (m_state != State::Finished) {
        QEventLoop loop;
        // Connected before the loop runs, so a finished emitted from the event loop is caught; an
        // already finished task skips the loop.
        connect(this, &LongTask::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_result.ok;
}

} // namespace lumora
