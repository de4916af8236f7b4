// The department commands of the departments and custodians window on the real database: each
// asks its own right before anything opens, the dialog adds under the selected node one after
// another and renames the selected department with the paths below it, and "清空部门" asks first
// and leaves the root row and the staff paths.
#include "basedatacommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "departments.h"
#include "lazypidtree.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmbmygzl.h"
#include "tfrmbmygzl_addbm.h"
#include "windowtesting.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace lumora;

namespace {

// The refusal shown by every command whose right is off.
const QString kRefusal = QStringLiteral("对不起，您没有这个权限！");

// A/B/C, and A/B2 beside B; ids 1 to 4.
void SeedTree()
{
    // B2 with id 4 sits beside B under A. last_bm holds the parent's name and the node's own name,
    // except at the top level, where it starts with "部门列表".
    Execute("INSERT INTO bmfl (id, bm_name, pid, haschild, last_bm) VALUES "
            "(1, 'A', 0, 1, '部门列表/A'), (2, 'B', 1, 1, 'A/B'), (3, 'C', 2, 0, 'B/C'), (4, 'B2', 1, 0, "
            "'A/B2')");
}

void AddStaff(const QString &number, const QString &name, const QString &department)
{
    // The values are passed as bound parameters, not written into the SQL text.
    Execute("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES (?, ?, ?)", {number, name, department});
}

QStringList Listed(RecordListWindow &window, const QString &field = QStringLiteral("ygxm"))
{
    QStringList texts;
    const int column = window.model()->columnOf(field);
    for (int row = 0; row < window.model()->rowCount(); ++row)
        texts << window.model()->text(row, column);
    return texts;
}

// Texts of the item's children in the tree's order; the add test appends the new names in the same
// order.
QStringList ChildTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// Each row is encoded as id:name:pid:haschild:last_bm, rows joined by '|' in id order; the row for
// B, for example, gives "2:B:1:1:A/B". pid >= 0 leaves out the root row, whose pid is -1. The
// where text is appended unchanged, and its default "1" is always true.
QString DepartmentRows(const QString &where = QStringLiteral("1"))
{
    return QueryValue("SELECT GROUP_CONCAT(CONCAT(id, ':', bm_name, ':', pid, ':', haschild, ':', last_bm) "
                      "ORDER BY id SEPARATOR '|') FROM bmfl WHERE pid >= 0 AND " +
                      where)
        .toString();
}

// The titles of the dialogs that came up while work ran (each closed at once).
QStringList DialogsDuring(const std::function<void()> &work)
{
    // The zero-interval timer fires every time the event loop runs, including the loop of a modal
    // dialog opened by work. Each modal QDialog it finds is recorded by title and then rejected.
    QStringList titles;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&titles] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            titles << dialog->windowTitle();
            dialog->reject();
        }
    });
    watch.start(0);
    // The timer stops when watch goes out of scope, once work has returned.
    work();
    return titles;
}

} // namespace

class TestDepartmentDialog : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterBasedataCommands(CommandTable::instance());
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    // With a department selected (so the root refusals do not speak) each command reads its own
    // column: off, the refusal alone, no dialog, no question, no row changed.
    void eachCommandAsksItsRight_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("permission");
        QTest::addColumn<QString>("opens"); // with the right, the dialog that comes up; empty: a question
        QTest::newRow("add") << "新增部门"
                             << "base_bmyg_addbm"
                             << "新增部门";
        QTest::newRow("rename") << "修改部门"
                                << "base_bmyg_editbm"
                                << "修改部门";
        QTest::newRow("delete") << "删除部门"
                                << "base_bmyg_deletebm"
                                << "";
        QTest::newRow("clear") << "清空部门"
                               << "base_bmyg_del_all_bm"
                               << "";
    }
    void eachCommandAsksItsRight()
    {
        QFETCH(QString, button);
        QFETCH(QString, permission);
        QFETCH(QString, opens);
        SeedTree();
        Tfrmbmygzl window;
        window.show();
        // B2 is selected, so the refusals tied to the root node cannot speak and only the rights
        // are tested.
        test::SelectTreePath(window.TreeView1, {1, 4});
        QPushButton *clicked = nullptr;
        // The button is found by the text named in the data row.
        for (QPushButton *candidate :
             {window.BtnAddDept, window.BtnEditDept, window.BtnDeleteDept, window.BtnClear_All})
            if (candidate->text() == button)
                clicked = candidate;
        QVERIFY(clicked);
        const QString before = DepartmentRows();
        MessagesRecorder messages;
        // The default answer No makes any delete or clear question change nothing, so
        // DepartmentRows can be compared with its earlier value.
        messages.setDefaultAnswer(QMessageBox::No);

        Execute(QStringLiteral("UPDATE operator SET %1 = 0").arg(permission));
        // With the right off, the click opens no dialog and asks no question: only the refusal is
        // shown.
        QCOMPARE(DialogsDuring([&] { clicked->click(); }), QStringList());
        QCOMPARE(messages.texts(), QStringList{kRefusal});

        // Read afresh: granted, the command goes on to its dialog or its question.
        Execute(QStringLiteral("UPDATE operator SET %1 = 1").arg(permission));
        messages.clear();
        const QStringList dialogs = DialogsDuring([&] { clicked->click(); });
        // Delete and clear ask a question instead of opening a dialog, so exactly one Question
        // message is expected. Add and rename open only their dialog, without a message.
        if (opens.isEmpty()) {
            QVERIFY(dialogs.isEmpty());
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().message.icon, MessageIcon::Question);
        } else {
            QCOMPARE(dialogs, QStringList{opens});
            QVERIFY(messages.isEmpty());
        }
        QCOMPARE(DepartmentRows(), before);
    }

    // The dialog stays open for the next sibling; refused names write nothing and add no node.
    void addDialogAddsUnderTheSelectedNode_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("parentShown");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("added"); // the new rows, as DepartmentRows() lists them
        // At the root the taken name C, which lies two levels down, is refused as already
        // existing. Under B2 the same C is accepted as id 7, and beside B2 under A the name B2 is
        // refused as existing at that level.
        QTest::newRow("under the root") << QList<int>{} << "部门列表"
                                        << "C"
                                        << "所填写的部门名称已经存在！请检查。"
                                        << "5:新一:0:0:部门列表/新一|6:新二:0:0:部门列表/新二";
        QTest::newRow("under a department") << QList<int>{1, 4} << "B2"
                                            << "C"
                                            << ""
                                            << "5:新一:4:0:B2/新一|6:新二:4:0:B2/新二|7:C:4:0:B2/C";
        QTest::newRow("beside a sibling") << QList<int>{1} << "A"
                                          << "B2"
                                          << "所填写的部门名称已经在该级中存在！请检查。"
                                          << "5:新一:1:0:A/新一|6:新二:1:0:A/新二";
    }
    void addDialogAddsUnderTheSelectedNode()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, parentShown);
        QFETCH(QString, taken);
        QFETCH(QString, refusal);
        QFETCH(QString, added);
        SeedTree();
        Tfrmbmygzl window;
        window.show();
        // The parent's children are loaded and expanded before the dialog opens, so the nodes it
        // adds are appended to a branch that is already listed.
        QTreeWidgetItem *parent = test::SelectTreePath(window.TreeView1, selected);
        QVERIFY(parent);
        window.TreeView1->loadChildren(parent);
        parent->setExpanded(true);
        const QStringList childrenBefore = ChildTexts(parent);
        QSignalSpy changed(&RegisterEvents::instance(), &RegisterEvents::baseDataChanged);
        MessagesRecorder messages;
        QStringList shown;
        QStringList afterSave;
        bool stayedOpen = false;
        test::OnModal<Tfrmbmygzl_addbm>([&](Tfrmbmygzl_addbm *dialog) {
            shown << dialog->windowTitle() << dialog->Edtsjbm->text() << dialog->Label1->text()
                  << dialog->Edtbmmc->text();
            // The first name is saved after trimming; the empty and blank names are refused as
            // unfilled; the quote is refused; the last name is saved. Each save clears the box for
            // the next sibling, while a refused text stays in the box.
            for (const char *name : {" 新一 ", "", " \t", "新'三", "新二"}) {
                dialog->Edtbmmc->setText(QString::fromUtf8(name));
                dialog->BtnSaveClick();
                afterSave << dialog->Edtbmmc->text();
            }
            dialog->Edtbmmc->setText(taken);
            dialog->BtnSaveClick();
            stayedOpen = dialog->isVisible();
        });
        window.BtnAddDept->click();

        QCOMPARE(shown, QStringList({"新增部门", parentShown, "准备新增部门：", ""}));
        QCOMPARE(afterSave, QStringList({"", "", " \t", "新'三", ""}));
        QStringList expectedMessages{"请填写部门名称！", "请填写部门名称！", "部门名称中不能出现引号！"};
        if (!refusal.isEmpty())
            expectedMessages << refusal;
        QCOMPARE(messages.texts(), expectedMessages);
        if (!refusal.isEmpty()) {
            QCOMPARE(messages.last().message.caption, QString("重复"));
            QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        }
        QVERIFY(stayedOpen);
        // New rows take the ids after the four seeded ones, with pid set to the selected node (0
        // at the root), haschild 0, and last_bm built from the parent's name and the new name.
        QCOMPARE(DepartmentRows("id > 4"), added);
        // The parent is marked as having children; the new nodes hang under the selected node.
        if (!selected.isEmpty())
            QCOMPARE(QueryValue("SELECT haschild FROM bmfl WHERE id = ?", {selected.last()}).toInt(), 1);
        // The expected children are the earlier ones plus each added name that is not already
        // among them.
        QStringList expectedChildren = childrenBefore;
        for (const QString &row : added.split(u'|'))
            if (!expectedChildren.contains(row.section(u':', 1, 1)))
                expectedChildren << row.section(u':', 1, 1);
        QCOMPARE(ChildTexts(parent), expectedChildren);
        // baseDataChanged fires once per saved row, carrying "bmfl". The row count is one more
        // than the number of '|' separators: two saves give 2, three give 3.
        QCOMPARE(changed.count(), int(added.count(u'|') + 1));
        QCOMPARE(changed.first().first().toString(), QString("bmfl"));
    }

    // A rename refused for a sibling's key changes nothing and keeps the dialog; the one saved
    // rewrites the children's keys, the staff and asset paths of the branch (whole components
    // only), the node's text and the list, and closes the dialog.
    void renameDialogRewritesTheBranch()
    {
        SeedTree();
        // 甲 and 乙 are on B's branch; A/BX only shares a prefix with A/B, and X/A/B contains A/B in
        // the middle. Neither of those two may change.
        AddStaff("1", "甲", "A/B");
        AddStaff("2", "乙", "A/B/C");
        AddStaff("3", "丙", "A/BX");
        AddStaff("4", "丁", "X/A/B");
        // Assets Z1 and Z3 lie on B's branch and Z2 does not, so only the ids of Z1 and Z3 are
        // expected in assetsChanged.
        Execute("INSERT INTO zcinfo (zcbh, sybm) VALUES ('Z1', 'A/B/C'), ('Z2', 'A/BX'), ('Z3', 'A/B')");
        const qint64 z1 = QueryValue("SELECT id FROM zcinfo WHERE zcbh = 'Z1'").toLongLong();
        const qint64 z3 = QueryValue("SELECT id FROM zcinfo WHERE zcbh = 'Z3'").toLongLong();
        Tfrmbmygzl window;
        window.show();
        QTreeWidgetItem *item = test::SelectTreePath(window.TreeView1, {1, 2});
        QVERIFY(item);
        QCOMPARE(Listed(window), QStringList({"甲", "乙"}));
        QSignalSpy assets(&RegisterEvents::instance(), &RegisterEvents::assetsChanged);
        MessagesRecorder messages;
        QStringList shown;
        QString keysAfterRefusal;
        bool openAfterRefusal = false;
        int result = -1;
        test::OnModal<Tfrmbmygzl_addbm>([&](Tfrmbmygzl_addbm *dialog) {
            shown << dialog->windowTitle() << dialog->Edtsjbm->text() << dialog->Label1->text()
                  << dialog->Edtbmmc->text();
            // B2 is the name of B's sibling, so this rename is refused and the dialog stays open.
            dialog->Edtbmmc->setText("B2");
            dialog->BtnSaveClick();
            openAfterRefusal = dialog->isVisible();
            keysAfterRefusal = DepartmentRows();
            // The spaces are trimmed before saving, so B becomes 新B.
            dialog->Edtbmmc->setText(" 新B ");
            dialog->BtnSaveClick();
            result = dialog->result();
        });
        window.BtnEditDept->click();

        QCOMPARE(shown, QStringList({"修改部门", "A", "准备修改部门：", "B"}));
        QCOMPARE(messages.texts(), QStringList({"所修改的部门名称已经存在！请检查。"}));
        QCOMPARE(messages.last().message.caption, QString("重复"));
        QVERIFY(openAfterRefusal);
        QCOMPARE(keysAfterRefusal, QString("1:A:0:1:部门列表/A|2:B:1:1:A/B|3:C:2:0:B/C|4:B2:1:0:A/B2"));
        QCOMPARE(result, int(QDialog::Accepted));

        // Only B's own row and its child C change: C's last_bm becomes 新B/C, and A and B2 stay as
        // seeded.
        QCOMPARE(DepartmentRows(), QString("1:A:0:1:部门列表/A|2:新B:1:1:A/新B|3:C:2:0:新B/C|4:B2:1:0:A/B2"));
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(bmmc ORDER BY id SEPARATOR '|') FROM bgry").toString(),
                 QString("A/新B|A/新B/C|A/BX|X/A/B"));
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(sybm ORDER BY id SEPARATOR '|') FROM zcinfo").toString(),
                 QString("A/新B/C|A/BX|A/新B"));
        QCOMPARE(item->text(0), QString("新B"));
        QCOMPARE(Listed(window, "bmmc"), QStringList({"A/新B", "A/新B/C"}));
        QCOMPARE(window.selectedDepartment().path, QString("A/新B"));
        QCOMPARE(assets.count(), 1);
        QList<qint64> changedIds = assets.first().first().value<QList<qint64>>();
        // The ids are sorted before comparing because the order in which they are reported is not
        // fixed.
        std::sort(changedIds.begin(), changedIds.end());
        QCOMPARE(changedIds, (QList<qint64>{z1, z3}));
    }

    // "清空部门": No keeps everything; Yes leaves the root row and the root alone in the tree,
    // every staff member listed with the path he had.
    void clearAllAsksThenLeavesTheRoot()
    {
        SeedTree();
        AddStaff("1", "甲", "A/B");
        AddStaff("2", "乙", "B2");
        Tfrmbmygzl window;
        window.show();
        test::SelectTreePath(window.TreeView1, {1, 2});
        QSignalSpy changed(&RegisterEvents::instance(), &RegisterEvents::baseDataChanged);
        MessagesRecorder messages;
        // The first click is answered No, which leaves all five rows of bmfl: the four seeded ones
        // plus the root row.
        messages.answerNext(QMessageBox::No);
        window.BtnClear_All->click();
        QCOMPARE(messages.texts(), QStringList({"确实要清空所有部门分类吗？请谨慎选择！"}));
        QCOMPARE(messages.last().message.caption, QString("提示"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Question);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bmfl").toInt(), 5);
        QCOMPARE(changed.count(), 0);

        messages.clear();
        // This click takes the recorder's default answer. The result, a single row with id 0 and
        // pid -1, shows it cleared the table down to the root row.
        window.BtnClear_All->click();
        QCOMPARE(messages.texts(), QStringList({"确实要清空所有部门分类吗？请谨慎选择！"}));
        QCOMPARE(QueryValue("SELECT CONCAT(COUNT(*), ':', MIN(id), ':', MIN(pid)) FROM bmfl").toString(),
                 QString("1:0:-1"));
        QCOMPARE(window.TreeView1->topLevelItemCount(), 1);
        QCOMPARE(window.TreeView1->root()->childCount(), 0);
        QCOMPARE(window.TreeView1->currentItem(), window.TreeView1->root());
        // With only the root left and selected, both staff are listed, and their bmmc paths are
        // kept as they were.
        QCOMPARE(Listed(window), QStringList({"甲", "乙"}));
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(bmmc ORDER BY id SEPARATOR '|') FROM bgry").toString(),
                 QString("A/B|B2"));
        // The clear signals baseDataChanged exactly once for "bmfl", where the refused first click
        // signalled nothing.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QString("bmfl"));
    }
};

QTEST_MAIN(TestDepartmentDialog)
#include "tst_departmentdialog.moc"
