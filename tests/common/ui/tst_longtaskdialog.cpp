// The long-task window: it follows the task's progress, offers Cancel only when the task
// allows it, and closes itself when the task ends.
#include "longtask.h"
#include "longtaskdialog.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

using namespace lumora;

namespace {

// Builds a LongTask that runs /bin/sleep with the given text as its one argument, so the tests
// control how long the task lasts.
LongTask *sleeper(const char *seconds, QObject *parent)
{
    LongTask::Process spec;
    spec.program = QStringLiteral("/bin/sleep");
    spec.arguments = {QString::fromLatin1(seconds)};
    return LongTask::process(spec, parent);
}

} // namespace

class TestLongTaskDialog : public QObject {
    Q_OBJECT

private slots:
    void percent_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("unknown") << qint64(5) << qint64(0) << -1;
        QTest::newRow("half") << qint64(50) << qint64(100) << 50;
        // 300 of 100 is clamped to 100 rather than giving 300.
        QTest::newRow("past the estimate") << qint64(300) << qint64(100) << 100;
        // 3 GiB of 4 GiB: both counts (3221225472 and 4294967296) are beyond a 32-bit int, and
        // they are computed in 64 bits because the first operand is already qint64; 3/4 gives 75.
        QTest::newRow("large files") << qint64(3) * 1024 * 1024 * 1024 << qint64(4) * 1024 * 1024 * 1024 << 75;
    }
    void percent()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(LongTaskDialog::Percent(done, total), percent);
    }

    void closesWhenTheTaskEnds()
    {
        // 0.3 s is long enough to still be running when the 100 ms probe below fires, and short
        // enough for the test to end on its own.
        LongTask *task = sleeper("0.3", this);
        LongTaskDialog dialog(task, QStringLiteral("数据备份"), QStringLiteral("正在备份数据，请稍候..."));
        bool sawBusy = false;
        bool cancelShown = true;
        QTimer::singleShot(100, &dialog, [&] {
            // A progress bar whose maximum is 0 shows the busy indicator, so this checks that a
            // process task with no known total is shown as busy.
            sawBusy = dialog.isVisible() && dialog.ProgressBar->maximum() == 0;
            cancelShown = dialog.CancelBtn->isVisible();
            dialog.reject(); // Esc: the task does not allow it, so the window stays
        });
        // run() returns true here because the task ended by itself; the cancel test expects false.
        QVERIFY(dialog.run());
        QVERIFY(sawBusy);
        QVERIFY(!cancelShown);
        QVERIFY(task->isFinished());
        QVERIFY(!dialog.isVisible());
    }

    void cancelStopsATaskThatAllowsIt()
    {
        // 30 s cannot end on its own within the 10 s bound checked below, so only the cancel can
        // finish it.
        LongTask *task = sleeper("30", this);
        task->setCancellable(true);
        LongTaskDialog dialog(task, QStringLiteral("数据恢复"), QStringLiteral("正在恢复数据..."));
        bool cancelShown = false;
        QTimer::singleShot(100, &dialog, [&] {
            cancelShown = dialog.CancelBtn->isVisible();
            dialog.CancelBtn->click();
        });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!dialog.run());
        QVERIFY(cancelShown);
        QVERIFY(task->result().cancelled);
        // The elapsed time proves the click stopped the sleep process instead of waiting for it to
        // exit.
        QVERIFY(clock.elapsed() < 10000);
    }

    void followsAChunkedJob()
    {
        int step = 0;
        QList<int> values;
        LongTaskDialog *shown = nullptr;
        // Each call advances step and reports Chunk{more, done, total, {}} with total 4; "more" is
        // step < 4, so the fourth call ends the job.
        LongTask *task = LongTask::chunked(
            [&] {
                ++step;
                // shown is null until the dialog below is assigned, so a chunk run before then
                // records nothing.
                if (shown)
                    values << shown->ProgressBar->value();
                return LongTask::Chunk{step < 4, step, 4, {}};
            },
            this);
        LongTaskDialog dialog(task, QStringLiteral("折旧计算"), QStringLiteral("正在计算..."));
        shown = &dialog;
        QVERIFY(dialog.run());
        QCOMPARE(dialog.ProgressBar->value(), 100);
        // Each value is read before that call's report is applied: -1 before any report, then 1/4,
        // 2/4 and 3/4 as 25, 50 and 75; the last report, 4/4, is the 100 checked above.
        QCOMPARE(values, (QList<int>{-1, 25, 50, 75}));
    }
};

QTEST_MAIN(TestLongTaskDialog)
#include "tst_longtaskdialog.moc"
