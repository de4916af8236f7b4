// The category picker of the search and report dialogs: what it hands back for each node, its
// two refusals, branches opened by the ids the nodes hold (a quote in a name included), and
// leaving it without a choice.
#include "db.h"
#include "lazypidtree.h"
#include "messages.h"
#include "testdatabase.h"
#include "tfrmchoicezcfl.h"
#include "windowtesting.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace lumora;

// Each test starts from a database emptied by init(). The database is created once for the whole
// run and dropped after the last test.
class TestChoiceZcfl : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // Each row gives four values: whether zcfl is seeded, the ids of the nodes to open from the
    // root down, the text the picker should hand back, and the one message expected (empty for
    // none). The root is refused whether or not the table has rows. Any other node, parent or
    // leaf, hands back its own text.
    void choosing_data()
    {
        QTest::addColumn<bool>("seeded");
        QTest::addColumn<QList<int>>("way");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        // With an empty path, SelectTreePath leaves the root itself selected.
        QTest::newRow("empty table, the root") << false << QList<int>{} << ""
                                               << "“资产分类”不能选择！";
        QTest::newRow("the root") << true << QList<int>{} << ""
                                  << "“资产分类”不能选择！";
        QTest::newRow("a parent gives its own text") << true << QList<int>{1} << "01.办公设备"
                                                     << "";
        QTest::newRow("a leaf") << true << QList<int>{1, 2, 3} << "010101.书桌"
                                << "";
        // Ids 5 then 6 are opened. Node 6 is only reached by expanding node 5, whose name and key
        // both hold a quote.
        QTest::newRow("under a quoted name") << true << QList<int>{5, 6} << "0301.O'Neil的椅子"
                                             << "";
        QTest::newRow("the quoted name itself") << true << QList<int>{5} << "03.O'Neil"
                                                << "";
    }
    void choosing()
    {
        QFETCH(bool, seeded);
        QFETCH(QList<int>, way);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        // Ids 1, 4 and 5 have pid 0, so they are the three top-level rows. last_lb holds the text
        // the picker hands back, with the parent's entry before the slash.
        if (seeded) {
            // Quotes come from older databases; the keys hold them as well.
            Execute(
                "INSERT INTO zcfl (id, lb_id, lb_name, pid, haschild, last_lb) VALUES "
                "(1, '01', '办公设备', 0, 1, '01.办公设备'), (2, '0101', '桌子', 1, 1, "
                "'01.办公设备/0101.桌子'), "
                "(3, '010101', '书桌', 2, 0, '0101.桌子/010101.书桌'), (4, '02', '车辆', 0, 0, '02.车辆'), "
                "(5, '03', 'O''Neil', 0, 1, '03.O''Neil'), (6, '0301', 'O''Neil的椅子', 5, 0, "
                "'03.O''Neil/0301.O''Neil的椅子')");
        }
        Tfrmchoicezcfl picker;
        QCOMPARE(picker.windowTitle(), QString("选择资产分类"));
        QCOMPARE(picker.TreeView1->root()->text(0), QString("资产分类"));
        // Only the rows with pid 0 hang under the root. Branches below them are not counted here.
        QCOMPARE(picker.TreeView1->root()->childCount(), seeded ? 3 : 0);
        // The way holds node ids, not child positions. For example, {1, 2, 3} opens 办公设备, then 桌子,
        // then selects 书桌.
        QVERIFY(test::SelectTreePath(picker.TreeView1, way));
        // The recorder is created after construction and selection, so it only catches what
        // BtnSelectClick raises.
        MessagesRecorder messages;
        picker.BtnSelectClick();
        // chosenText is an optional. value_or maps "nothing chosen" to the empty string that
        // refused rows expect.
        QCOMPARE(picker.chosenText().value_or(QString()), chosen);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(messages.last().message.caption, QString("提示"));
        // A refusal leaves the dialog Rejected. Any chosen text marks it Accepted.
        QCOMPARE(picker.result(), chosen.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }

    // Each expand reads the branch again, so a category added meanwhile shows.
    void branchesAreReadAgainOnEachExpand()
    {
        // Row 1 has haschild 1 and a single child to start with.
        Execute(
            "INSERT INTO zcfl (id, lb_id, lb_name, pid, haschild, last_lb) VALUES "
            "(1, '01', '办公设备', 0, 1, '01.办公设备'), (2, '0101', '桌子', 1, 0, '01.办公设备/0101.桌子')");
        Tfrmchoicezcfl picker;
        QTreeWidgetItem *office = test::SelectTreePath(picker.TreeView1, {1});
        office->setExpanded(true);
        QCOMPARE(office->childCount(), 1);
        // The branch is collapsed before the new row goes in. The next expand must therefore read
        // the table again to show it.
        office->setExpanded(false);
        Execute("INSERT INTO zcfl (id, lb_id, lb_name, pid, haschild, last_lb) VALUES "
                "(3, '0102', '椅子', 1, 0, '01.办公设备/0102.椅子')");
        office->setExpanded(true);
        QCOMPARE(office->childCount(), 2);
        // The new row comes second, after 0101.桌子.
        QCOMPARE(office->child(1)->text(0), QString("0102.椅子"));
    }

    // Clearing the tree removes the root as well, so the click has no node to read. That yields a
    // message other than the root's refusal, and chosenText stays empty.
    void aTreeWithoutNodes()
    {
        Tfrmchoicezcfl picker;
        picker.TreeView1->clear();
        MessagesRecorder messages;
        picker.BtnSelectClick();
        QCOMPARE(messages.texts(), QStringList({"没有可以选择的资产分类！"}));
        QCOMPARE(picker.chosenText(), std::nullopt);
    }

    // Shown modally: a double click chooses, Esc leaves without a choice.
    void pickShowsTheDialog()
    {
        // haschild 0 makes the only row a leaf.
        Execute("INSERT INTO zcfl (id, lb_id, lb_name, pid, haschild, last_lb) VALUES (1, '01', '办公设备', "
                "0, 0, '01.办公设备')");
        // pick() runs the dialog modally and blocks. The zero-delay timer fires inside that modal
        // loop, when the picker is the active modal widget.
        QTimer::singleShot(0, [] {
            auto *picker = qobject_cast<Tfrmchoicezcfl *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QTreeWidgetItem *item = test::SelectTreePath(picker->TreeView1, {1});
            // Emitting the signal directly takes the place of a mouse double click on the item.
            emit picker->TreeView1->itemDoubleClicked(item, 0);
        });
        QCOMPARE(Tfrmchoicezcfl::pick(nullptr), std::optional<QString>("01.办公设备"));

        // The second showing is a new modal dialog. Esc rejects it, so pick returns nullopt.
        QTimer::singleShot(0, [] {
            QWidget *picker = QApplication::activeModalWidget();
            QVERIFY(picker);
            QTest::keyClick(picker, Qt::Key_Escape);
        });
        QCOMPARE(Tfrmchoicezcfl::pick(nullptr), std::nullopt);
    }
};

// QTEST_MAIN builds the QApplication that the widgets need. The moc include is needed because
// Q_OBJECT sits in this .cpp.
QTEST_MAIN(TestChoiceZcfl)
#include "tst_choicezcfl.moc"
