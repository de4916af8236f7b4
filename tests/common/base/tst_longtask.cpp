// Long tasks: programs that succeed, fail, are cancelled or run too long; files fed in and
// written out; chunked jobs; and that finished always comes once, from the event loop.
#include "longtask.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;

namespace {

// Wraps a script in /bin/sh -c, so each test can choose its exit code, its standard error text or
// a signal.
LongTask::Process shell(const QString &script)
{
    LongTask::Process spec;
    spec.program = QStringLiteral("/bin/sh");
    spec.arguments = {QStringLiteral("-c"), script};
    return spec;
}

} // namespace

class TestLongTask : public QObject {
    Q_OBJECT

private slots:
    void processOutcomes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("succeeds") << "echo hello" << true << 0 << "" << QByteArray("hello\n");
        // Standard error without its final newline becomes the error, while standard output still
        // arrives as output.
        QTest::newRow("fails with its text") << "echo partial; echo 'ERROR 1064 near x' >&2; exit 3" << false << 3
                                             << "ERROR 1064 near x" << QByteArray("partial\n");
        // With nothing on standard error, the error is built from the program's file name and the
        // exit code.
        QTest::newRow("fails silently") << "exit 2" << false << 2 << "sh 退出码 2" << QByteArray();
        // The exit code column goes unchecked for this row; the killed branch below checks crashed
        // instead.
        QTest::newRow("killed") << "kill -9 $$" << false << 9 << "" << QByteArray();
    }
    void processOutcomes()
    {
        QFETCH(QString, script);
        QFETCH(bool, ok);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QFETCH(QByteArray, output);
        LongTask *task = LongTask::process(shell(script), this);
        QSignalSpy finished(task, &LongTask::finished);
        task->start();
        // start() must not emit finished itself; the signal comes once the event loop runs.
        QCOMPARE(finished.count(), 0); // never from inside start()
        QCOMPARE(task->waitForFinished(), ok);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), ok);
        const LongTask::Result &result = task->result();
        if (QTest::currentDataTag() == QByteArray("killed")) {
            // A shell killed by a signal counts as crashed, and some error text is still set.
            QVERIFY(result.crashed);
            QVERIFY(!result.error.isEmpty());
        } else {
            QCOMPARE(result.exitCode, exitCode);
            QCOMPARE(result.error, error);
        }
        QCOMPARE(result.output, output);
    }

    void missingProgramFails()
    {
        LongTask::Process spec;
        spec.program = QStringLiteral("/nonexistent/lumora-no-such-tool");
        LongTask *task = LongTask::process(spec, this);
        // start() is not called here, so waitForFinished is expected to start the task itself; a
        // program that does not exist makes it fail.
        QVERIFY(!task->waitForFinished());
        // The error begins with the program's file name, not with its full path.
        QVERIFY(task->result().error.startsWith(QStringLiteral("lumora-no-such-tool: ")));
    }

    void filesInAndOutWithProgress()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.bin"));
        const QString out = dir.filePath(QStringLiteral("out.bin"));
        // 5 MiB plus 7 bytes with a pattern of period 251, so a dropped, repeated or reordered
        // block changes the bytes compared below.
        QByteArray data(5 * 1024 * 1024 + 7, Qt::Uninitialized);
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(i % 251);
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();

        LongTask::Process spec;
        spec.program = QStringLiteral("/bin/cat");
        spec.stdinFile = in;
        spec.stdoutFile = out;
        LongTask *task = LongTask::process(spec, this);
        QSignalSpy progress(task, &LongTask::progress);
        QVERIFY2(task->waitForFinished(), qPrintable(task->result().error));
        // Progress must be reported several times, and the last report must give both done and
        // total equal to the file size.
        QVERIFY(progress.count() >= 5);
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(data.size()));
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(data.size()));
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == data);
        // A file the task creates is private.
        QCOMPARE(written.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void cancelOnlyWhereAllowed()
    {
        LongTask *fixed = LongTask::process(shell(QStringLiteral("sleep 0.3")), this);
        fixed->start();
        QVERIFY(!fixed->canCancel());
        // Without setCancellable the cancel is ignored and the sleep runs to a normal end.
        fixed->cancel();
        QVERIFY(fixed->waitForFinished());
        QVERIFY(!fixed->result().cancelled);

        LongTask *task = LongTask::process(shell(QStringLiteral("sleep 30")), this);
        task->setCancellable(true);
        QVERIFY(!task->canCancel()); // nothing to cancel before it runs
        task->start();
        QVERIFY(task->canCancel());
        QElapsedTimer clock;
        clock.start();
        // The timer fires only while waitForFinished spins the event loop; ending well under 10
        // seconds shows the 30-second sleep was stopped.
        QTimer::singleShot(100, task, &LongTask::cancel);
        QVERIFY(!task->waitForFinished());
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(task->result().cancelled);
        QCOMPARE(task->result().error, QStringLiteral("操作已取消。"));
        // Once the task has finished, canCancel is false again.
        QVERIFY(!task->canCancel());
    }

    void timeLimitOnlyWhenSet()
    {
        LongTask *task = LongTask::process(shell(QStringLiteral("sleep 30")), this);
        // The 200 ms limit ends the 30-second sleep, and the error names the program.
        task->setTimeLimit(200);
        QVERIFY(!task->waitForFinished());
        QCOMPARE(task->result().error, QStringLiteral("sh: 超时，已中止。"));
    }

    void completionsDecideTheEnd()
    {
        QStringList seen;
        LongTask *task = LongTask::process(shell(QStringLiteral("true")), this);
        // Completions run in the order they were added, each seeing the result left by those
        // before it: this one turns a success into a failure by returning text, so the next one
        // sees ok false.
        task->addCompletion([&](const LongTask::Result &result) {
            seen << (result.ok ? QStringLiteral("ok") : QStringLiteral("failed"));
            return QStringLiteral("文件不完整。");
        });
        task->addCompletion([&](const LongTask::Result &result) {
            seen << (result.ok ? QStringLiteral("ok") : QStringLiteral("failed"));
            // An empty return leaves the result as it is.
            return QString();
        });
        QVERIFY(!task->waitForFinished());
        QCOMPARE(task->result().error, QStringLiteral("文件不完整。"));
        QCOMPARE(seen, (QStringList{"ok", "failed"}));

        // A failed program keeps its own text while a completion only cleans up, and every
        // completion still runs; one that words the failure in the system's words replaces it.
        int cleaned = 0;
        LongTask *failing = LongTask::process(shell(QStringLiteral("echo broken >&2; exit 1")), this);
        failing->addCompletion([&](const LongTask::Result &) {
            ++cleaned;
            return QString();
        });
        QVERIFY(!failing->waitForFinished());
        QCOMPARE(failing->result().error, QStringLiteral("broken"));
        QCOMPARE(cleaned, 1);
        LongTask *worded = LongTask::process(shell(QStringLiteral("echo 'Got errno 28 on write' >&2; exit 1")), this);
        worded->addCompletion([&](const LongTask::Result &result) {
            // A non-empty return replaces the program's own error text, and the cleanup completion
            // after it still runs.
            return result.error.contains(QStringLiteral("errno 28")) ? QStringLiteral("磁盘空间已满。") : QString();
        });
        worded->addCompletion([&](const LongTask::Result &) {
            ++cleaned;
            return QString();
        });
        QVERIFY(!worded->waitForFinished());
        QCOMPARE(worded->result().error, QStringLiteral("磁盘空间已满。"));
        QCOMPARE(cleaned, 2);
    }

    void chunkedJob()
    {
        int next = 0;
        LongTask *task = LongTask::chunked(
            [&] {
                ++next;
                // Chunk gives whether more steps follow, the work done and the total; the fourth
                // call returns false, so exactly four steps run and each reports progress once.
                return LongTask::Chunk{next < 4, next, 4, {}};
            },
            this);
        QSignalSpy progress(task, &LongTask::progress);
        task->start();
        QCOMPARE(next, 0); // steps run from the event loop
        QVERIFY(task->waitForFinished());
        QCOMPARE(next, 4);
        QCOMPARE(progress.count(), 4);
        QCOMPARE(progress.last().at(0).toLongLong(), 4);
        QCOMPARE(progress.last().at(1).toLongLong(), 4);
    }

    void chunkedJobFailsOrIsCancelled()
    {
        int steps = 0;
        LongTask *failing = LongTask::chunked(
            [&]() -> LongTask::Chunk {
                if (++steps == 2)
                    throw std::runtime_error("第二步出错");
                return {true, steps, 0, {}};
            },
            this);
        QVERIFY(!failing->waitForFinished());
        QCOMPARE(failing->result().error, QStringLiteral("第二步出错"));

        int run = 0;
        // Declared before the lambda so the step can reach the task through the captured reference
        // once chunked() has returned it.
        LongTask *endless = nullptr;
        endless = LongTask::chunked(
            [&] {
                if (++run == 3)
                    endless->cancel();
                return LongTask::Chunk{true, run, 0, {}};
            },
            this);
        endless->setCancellable(true);
        QVERIFY(!endless->waitForFinished());
        QVERIFY(endless->result().cancelled);
        QCOMPARE(run, 3);
    }
};

QTEST_GUILESS_MAIN(TestLongTask)
#include "tst_longtask.moc"
