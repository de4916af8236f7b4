// A window's transaction: the hourglass while it works, the work's own refusal, the standard
// error dialog, and the success text only once the outermost work is committed.
#include "db.h"
#include "messages.h"
#include "testdatabase.h"
#include "transactionprobe.h"
#include "transactionui.h"

#include <QApplication>
#include <QTest>

using namespace lumora;

namespace {

void insert(const QString &name)
{
    Execute("INSERT INTO txprobe (name) VALUES (?)", {name});
}

// True only while an override cursor is set and its shape is the hourglass. No override cursor at
// all counts as false.
bool waitCursorShown()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace

class TestTransactionUi : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    test::TransactionProbe m_probe;

    // The probe's count is taken as the committed rows. Reading it inside a message callback shows
    // whether the text came before or after the commit.
    int committedRows() const { return m_probe.committedRows(); }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QString error;
        QVERIFY2(m_probe.create(&error), qPrintable(error));
    }
    // Empties the probe before each test, so every test starts counting from zero rows.
    void init() { m_probe.clear(); }
    void cleanupTestCase()
    {
        m_probe.close();
        m_database.drop();
    }

    void successTextFollowsTheCommit()
    {
        MessagesRecorder recorder;
        bool cursorDuringWork = false;
        int rowsWhenShown = -1;
        bool cursorWhenShown = true;
        // The callback runs when the message is shown, not when RunInTransaction returns. It
        // records the committed rows and the cursor at that moment.
        recorder.setOnMessage([&](const RecordedMessage &) {
            rowsWhenShown = committedRows();
            cursorWhenShown = waitCursorShown();
        });
        QVERIFY(RunInTransaction(
            nullptr,
            [&] {
                insert("a");
                insert("b");
                cursorDuringWork = waitCursorShown();
                // While the work runs, no message has been shown yet: the success text waits for
                // the commit.
                QVERIFY(recorder.isEmpty());
            },
            "保存成功！"));
        QVERIFY(cursorDuringWork);
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().message.caption, QString("提示"));
        QCOMPARE(recorder.last().message.text, QString("保存成功！"));
        QCOMPARE(recorder.last().message.icon, MessageIcon::Information);
        // Two rows committed when the text appeared means it was shown after the commit. A false
        // cursor flag means the hourglass was already removed by then.
        QCOMPARE(rowsWhenShown, 2);
        QVERIFY(!cursorWhenShown);
        QVERIFY(!QApplication::overrideCursor());
    }

    void noSuccessTextNoMessage()
    {
        MessagesRecorder recorder;
        QVERIFY(RunInTransaction(nullptr, [] { insert("a"); }));
        QVERIFY(recorder.isEmpty());
        QCOMPARE(committedRows(), 1);
    }

    void checkFailedShowsTheWorksOwnMessage()
    {
        MessagesRecorder recorder;
        bool cursorWhenShown = true;
        recorder.setOnMessage([&](const RecordedMessage &) { cursorWhenShown = waitCursorShown(); });
        QVERIFY(!RunInTransaction(
            nullptr,
            [] {
                insert("a");
                // The refusal's caption, text and icon reach the dialog unchanged. The insert of
                // "a" made before it is rolled back, so no row is committed.
                throw CheckFailed("重复", "资产编号已经存在！", MessageIcon::Warning);
            },
            "保存成功！"));
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().message.caption, QString("重复"));
        QCOMPARE(recorder.last().message.text, QString("资产编号已经存在！"));
        QCOMPARE(recorder.last().message.icon, MessageIcon::Warning);
        QVERIFY(!cursorWhenShown);
        QCOMPARE(committedRows(), 0);
    }

    void failedStatementShowsTheStandardErrorDialog()
    {
        MessagesRecorder recorder;
        QVERIFY(!RunInTransaction(
            nullptr,
            [] {
                insert("a");
                insert("b");
                // The repeated "a" is expected to fail in the database with a duplicate error. The
                // whole transaction is undone, "b" included, and the error text is shown under the
                // standard caption and prefix.
                insert("a");
                insert("c");
            },
            "保存成功！"));
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().message.caption, QString("错误"));
        QCOMPARE(recorder.last().message.icon, MessageIcon::Critical);
        QVERIFY(recorder.last().message.text.startsWith("保存数据失败：\n"));
        QVERIFY(recorder.last().message.text.contains("Duplicate"));
        QCOMPARE(committedRows(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    void innerFailureUndoesTheOuterWork()
    {
        MessagesRecorder recorder;
        QVERIFY(!RunInTransaction(
            nullptr,
            [] {
                insert("outer");
                // The inner call's result is ignored here. Its refusal still makes the outer call
                // return false and undoes "outer" too. Only the refusal text is shown; neither
                // success text appears.
                RunInTransaction(
                    nullptr,
                    [] {
                        insert("inner");
                        throw CheckFailed("提示", "库存数量不足！");
                    },
                    "内层成功");
            },
            "外层成功"));
        QCOMPARE(recorder.texts(), QStringList{"库存数量不足！"});
        QCOMPARE(committedRows(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    void innerSuccessTextWaitsForTheOuterCommit()
    {
        MessagesRecorder recorder;
        QList<int> rowsWhenShown;
        recorder.setOnMessage([&](const RecordedMessage &) { rowsWhenShown << committedRows(); });
        QVERIFY(RunInTransaction(
            nullptr,
            [&] {
                insert("outer");
                // The inner call returns true at once, but its success text is held. That is why
                // the recorder is still empty right after it.
                QVERIFY(RunInTransaction(
                    nullptr, [] { insert("inner"); }, "内层成功"));
                QVERIFY(recorder.isEmpty());
                insert("last");
            },
            "外层成功"));
        QCOMPARE(recorder.texts(), (QStringList{"内层成功", "外层成功"}));
        // Both held texts are shown in call order, inner first. Each is shown only once all three
        // rows (outer, inner, last) are committed.
        QCOMPARE(rowsWhenShown, (QList<int>{3, 3}));
    }

    void innerSuccessTextDroppedWhenTheOuterFails()
    {
        MessagesRecorder recorder;
        // The outer call has no success text of its own. Its refusal drops the inner call's held
        // text and undoes the inner row, so only the refusal is shown.
        QVERIFY(!RunInTransaction(nullptr, [] {
            RunInTransaction(
                nullptr, [] { insert("inner"); }, "内层成功");
            throw CheckFailed("提示", "外层拒绝");
        }));
        QCOMPARE(recorder.texts(), QStringList{"外层拒绝"});
        QCOMPARE(committedRows(), 0);
    }
};

QTEST_MAIN(TestTransactionUi)
#include "tst_transactionui.moc"
