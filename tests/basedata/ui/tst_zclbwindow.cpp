// The asset category window and its dialog, wired to the real database: adds one after another
// under the selected node, edits announcing what changed, the refusals of the root and of
// parents, the clearing right, the menu's request, and the window as the asset card's picker.
#include "assetcategories.h"
#include "basedatacommands.h"
#include "commandtable.h"
#include "db.h"
#include "lazypidtree.h"
#include "messages.h"
#include "pickassetcategory.h"
#include "registerevents.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmzclb.h"
#include "tfrmzclb_add.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace lumora;

namespace {

// Fills only the code and the name. The dialog derives the search code itself, as
// dialogAddsOneAfterAnother checks.
void Type(Tfrmzclb_add *dialog, const QString &code, const QString &name)
{
    dialog->Edtzc_id->setText(code);
    dialog->Edtzc_name->setText(name);
}

// Rows: (id, code, name, pid, haschild).
void Seed()
{
    // Builds this tree: 01 and 02 at the top (pid 0), 0101 under 01, and 010101 under 0101, with
    // haschild set on ids 1 and 2. last_lb holds the parent's code.name, a slash, then the row's
    // own code.name, or only its own for top-level rows. With the row left by the reset, the table
    // then holds five rows.
    Execute("INSERT INTO zcfl (id, lb_id, lb_name, pid, haschild, last_lb) VALUES "
            "(1, '01', '办公设备', 0, 1, '01.办公设备'), (2, '0101', '桌子', 1, 1, '01.办公设备/0101.桌子'), "
            "(3, '010101', '书桌', 2, 0, '0101.桌子/010101.书桌'), (4, '02', '车辆', 0, 0, '02.车辆')");
}

// Returns only the direct children currently in the tree, in tree order.
QStringList ChildTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

} // namespace

class TestZclbWindow : public QObject {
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

    void menuRequestOpensTheMaintenanceWindow()
    {
        // RegisterBasedataCommands must have registered the menu request.
        QVERIFY(CommandTable::instance().provides<CategoryWindowRequest>());
        QString title;
        // Starts true, so the check below passes only if the handler ran and found the select
        // button disabled. The maintenance window offers no select.
        bool selectOffered = true;
        test::OnModal<Tfrmzclb>([&](Tfrmzclb *window) {
            title = window->windowTitle();
            selectOffered = window->TBtnSelect->isEnabled();
        });
        QVERIFY(CommandTable::instance().open(CategoryWindowRequest{}, CommandContext{}));
        QCOMPARE(title, QString("资产分类设置"));
        QVERIFY(!selectOffered);
    }

    void treeReadsBranchesByTheirIds()
    {
        Seed();
        // A name with a quote from an older database: its branch still opens.
        Execute("UPDATE zcfl SET lb_name = 'O''Neil' WHERE id = 2");
        Tfrmzclb window;
        // The root's children are the two top-level rows, each shown as code.name.
        QCOMPARE(ChildTexts(window.TreeView1->root()), QStringList({"01.办公设备", "02.车辆"}));
        // The path is given by row ids, 1 then 2, so the quoted name plays no part in finding the
        // node.
        QTreeWidgetItem *table = test::SelectTreePath(window.TreeView1, {1, 2});
        QVERIFY(table);
        QCOMPARE(table->text(0), QString("0101.O'Neil"));
        table->setExpanded(true);
        QCOMPARE(ChildTexts(table), QStringList({"010101.书桌"}));
        // Top-level rows count as level 1, so 0101 is level 2. Its parent text is the label of 01.
        QCOMPARE(window.selectedCategory().parentText, QString("01.办公设备"));
        QCOMPARE(window.selectedCategory().level, 2);
    }

    // "新增(&N)" answers Alt+N.
    void addAnswersItsMnemonic()
    {
        Seed();
        Tfrmzclb window;
        test::SelectTreePath(window.TreeView1, {1});
        window.show();
        // The Alt+N mnemonic only reaches the window while it is the active one.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QString opened;
        test::OnModal<Tfrmzclb_add>([&](Tfrmzclb_add *dialog) { opened = dialog->windowTitle(); });
        QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(opened, QString("新增资产分类"));
    }

    // Adds under the selected node one after another; a refused code adds no node.
    void dialogAddsOneAfterAnother()
    {
        Seed();
        Tfrmzclb window;
        // With node 1 selected, new entries go under 01.
        QTreeWidgetItem *parent = test::SelectTreePath(window.TreeView1, {1});
        // Counts base-data change announcements. Only saves that succeed should raise one.
        QSignalSpy changed(&RegisterEvents::instance(), &RegisterEvents::baseDataChanged);
        MessagesRecorder messages;
        QStringList parentFields;
        QStringList afterSave;
        test::OnModal<Tfrmzclb_add>([&](Tfrmzclb_add *dialog) {
            parentFields << dialog->windowTitle() << dialog->Edtsj_id->text() << dialog->Edtsj_name->text();
            // The code is typed with spaces around it, and the node is later shown as 0102, so the
            // code is trimmed. The search code YZ is derived from the name as soon as it is typed.
            Type(dialog, " 0102 ", "椅子");
            QCOMPARE(dialog->Edtpyjm->text(), QString("YZ"));
            dialog->BtnSaveClick();
            // A successful save empties the code, name and search code, and keeps the parent
            // fields for the next entry.
            afterSave << dialog->Edtzc_id->text() << dialog->Edtzc_name->text() << dialog->Edtpyjm->text();
            // 02 already exists at the top level, so codes are refused as duplicates across the
            // table, not only among siblings. The caption is 重复.
            Type(dialog, "02", "重复");
            dialog->BtnSaveClick();
            // A code containing a dot is refused. Labels join code and name with a dot.
            Type(dialog, "01.3", "点");
            dialog->BtnSaveClick();
            Type(dialog, "0103", "柜子");
            dialog->BtnSaveClick();
        });
        window.TBtnAddClick();
        QCOMPARE(parentFields, QStringList({"新增资产分类", "01", "办公设备"}));
        QCOMPARE(afterSave, QStringList({"", "", ""}));
        QCOMPARE(messages.texts(),
                 QStringList({"所填写的资产分类代码已经存在！请检查。", "资产分类代码中不能出现“.”！"}));
        QCOMPARE(messages.messages[0].message.caption, QString("重复"));
        // Only the two accepted saves added nodes, placed after the existing 0101.
        QCOMPARE(ChildTexts(parent), QStringList({"0101.桌子", "0102.椅子", "0103.柜子"}));
        QCOMPARE(
            QueryValue(
                "SELECT GROUP_CONCAT(CONCAT(id, ':', pid, ':', last_lb) ORDER BY id) FROM zcfl WHERE id > 4")
                .toString(),
            QString("5:1:01.办公设备/0102.椅子,6:1:01.办公设备/0103.柜子"));
        // Two announcements for two saves. The refused codes raise none, and each announcement
        // names the zcfl table.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.first().first().toString(), QString("zcfl"));
    }

    void dialogAddsAtTheTopLevel()
    {
        Tfrmzclb window;
        QStringList parentFields;
        test::OnModal<Tfrmzclb_add>([&](Tfrmzclb_add *dialog) {
            parentFields << dialog->Edtsj_id->text() << dialog->Edtsj_name->text();
            Type(dialog, "01", "办公设备");
            dialog->BtnSaveClick();
        });
        window.TBtnAddClick();
        // With nothing selected on an empty table, the parent shown is an empty code and the root
        // text.
        QCOMPARE(parentFields, QStringList({"", "资产分类"}));
        QCOMPARE(ChildTexts(window.TreeView1->root()), QStringList({"01.办公设备"}));
        // Worked: pid 0, last_lb 01.办公设备 and search code BGSB concatenate to 001.办公设备BGSB.
        QCOMPARE(QueryValue("SELECT CONCAT(pid, last_lb, pyjm) FROM zcfl WHERE id = 1").toString(),
                 QString("001.办公设备BGSB"));
    }

    // Enter moves from the code to the name, the search code and the save button.
    void enterMovesThroughTheFields()
    {
        // Built directly in add mode under the root, with no window behind it.
        Tfrmzclb_add dialog(Tfrmzclb_add::Mode::Add, {0, 0, kCategoryRootText, {}});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edtzc_id->setFocus();
        for (QWidget *next : QList<QWidget *>{dialog.Edtzc_name, dialog.Edtpyjm, dialog.BtnSave}) {
            // Enter goes to whichever widget has focus, so each press must move focus on to the
            // expected widget.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // The loop stops at the save button without pressing it. Enter in the fields saves
        // nothing, so only the row left by the reset is counted.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcfl").toInt(), 1);
    }

    // The register is read again only when asset rows took the new text.
    void editRenamesTheNodeAndAnnounces_data()
    {
        QTest::addColumn<bool>("assetUsesIt");
        QTest::newRow("asset rows rewritten") << true;
        QTest::newRow("no asset uses it") << false;
    }
    void editRenamesTheNodeAndAnnounces()
    {
        QFETCH(bool, assetUsesIt);
        Seed();
        if (assetUsesIt)
            Execute("INSERT INTO zcinfo (zcbh, zcfl) VALUES ('Z1', '0101.桌子')");
        Tfrmzclb window;
        QTreeWidgetItem *item = test::SelectTreePath(window.TreeView1, {1, 2});
        QSignalSpy renamed(&RegisterEvents::instance(), &RegisterEvents::registerTextsRenamed);
        QSignalSpy changed(&RegisterEvents::instance(), &RegisterEvents::baseDataChanged);
        QStringList shown;
        test::OnModal<Tfrmzclb_add>([&](Tfrmzclb_add *dialog) {
            shown << dialog->windowTitle() << dialog->Edtsj_id->text() << dialog->Edtsj_name->text()
                  << dialog->Edtzc_id->text() << dialog->Edtzc_name->text() << dialog->Edtpyjm->text();
            dialog->Edtzc_name->setText("桌台");
            dialog->BtnSaveClick();
        });
        window.TBtnModifyClick();
        // The edit dialog shows the parent's code and name, then the node's own code, name and
        // search code.
        QCOMPARE(shown, QStringList({"修改资产分类", "01", "办公设备", "0101", "桌子", "ZZ"}));
        QCOMPARE(item->text(0), QString("0101.桌台"));
        // The child's last_lb embeds the parent's label, so the rename rewrites it too.
        QCOMPARE(QueryValue("SELECT last_lb FROM zcfl WHERE id = 3").toString(),
                 QString("0101.桌台/010101.书桌"));
        // Exactly one announcement is raised: a register-text rename when asset rows changed, and
        // a plain base-data change otherwise.
        QCOMPARE(renamed.count(), assetUsesIt ? 1 : 0);
        QCOMPARE(changed.count(), assetUsesIt ? 0 : 1);
        if (assetUsesIt)
            QCOMPARE(QueryValue("SELECT zcfl FROM zcinfo").toString(), QString("0101.桌台"));
    }

    void refusalsOfTheRootAndOfParents()
    {
        Seed();
        // Picker mode is used so that select is offered and its refusal on the root can be
        // checked.
        Tfrmzclb window(Tfrmzclb::Mode::Picker);
        MessagesRecorder messages;
        // Nothing is selected yet, so these three calls act on the root and are refused with
        // caption 错误.
        window.TBtnModifyClick();
        window.TBtnDeleteClick();
        window.TBtnSelectClick();
        test::SelectTreePath(window.TreeView1, {1}); // its child is announced, not loaded
        // 01 has haschild set, so delete is refused even though its child is not loaded.
        window.TBtnDeleteClick();
        // With no current item, modify and delete report that there is nothing to act on.
        window.TreeView1->setCurrentItem(nullptr);
        window.TBtnModifyClick();
        window.TBtnDeleteClick();
        QCOMPARE(
            messages.texts(),
            QStringList({"【资产分类】为系统默认，不能被修改！", "【资产分类】为系统默认，不能被删除！",
                         "【资产分类】为系统默认，不能被选择！", "所删除的资产分类下还有子类别，不能被删除！",
                         "没有要修改的资产分类数据！", "没有要删除的资产分类数据！"}));
        QCOMPARE(messages.messages[0].message.caption, QString("错误"));
        // The four seeded rows plus the root row remain, so nothing was deleted.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcfl").toInt(), 5);
    }

    void deleteOfTheOnlyChild()
    {
        Seed();
        Tfrmzclb window;
        QTreeWidgetItem *desk = test::SelectTreePath(window.TreeView1, {1, 2, 3});
        QTreeWidgetItem *parent = desk->parent();
        MessagesRecorder messages;
        // No keeps the row. The second delete has no preset answer, and the checks below show that
        // the row goes.
        messages.answerNext(QMessageBox::No);
        window.TBtnDeleteClick();
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcfl WHERE id = 3").toInt(), 1);
        window.TBtnDeleteClick();
        QCOMPARE(messages.texts(), QStringList({"确实要删除资产分类【010101.书桌】吗？",
                                                "确实要删除资产分类【010101.书桌】吗？"}));
        QCOMPARE(parent->childCount(), 0);
        // Once the only child is gone, the parent loses its expand indicator and its haschild flag
        // in the table.
        QCOMPARE(parent->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
        QCOMPARE(QueryValue("SELECT haschild FROM zcfl WHERE id = 2").toInt(), 0);
        // Now the parent has no child left and goes as well.
        window.TreeView1->setCurrentItem(parent);
        window.TBtnDeleteClick();
        // With haschild at 0 the parent can be deleted. Ids 0 (the root row), 1 and 4 remain.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(id ORDER BY id) FROM zcfl").toString(), QString("0,1,4"));
    }

    // A category deleted on another workstation: the delete fails and the node stays.
    void deleteOfARowGoneMeanwhile()
    {
        Seed();
        Tfrmzclb window;
        QTreeWidgetItem *cars = test::SelectTreePath(window.TreeView1, {4});
        // Removes the row behind the window's back, while its node is still selected.
        Execute("DELETE FROM zcfl WHERE id = 4");
        MessagesRecorder messages;
        window.TBtnDeleteClick();
        // Two messages are expected: the confirmation and the failure.
        QCOMPARE(messages.count(), 2);
        QVERIFY2(messages.last().message.text.contains("已不存在"), qPrintable(messages.last().message.text));
        // The node is neither removed nor deselected.
        QCOMPARE(window.TreeView1->currentItem(), cars);
    }

    void clearAsksForItsRight_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("without the right") << 0 << QStringList{"对不起，您没有这个权限！"} << 5;
        QTest::newRow("with it") << 1 << QStringList{"确实要清空所有资产分类吗？请谨慎选择！"} << 1;
    }
    void clearAsksForItsRight()
    {
        QFETCH(int, right);
        QFETCH(QStringList, messages);
        QFETCH(int, rowsLeft);
        Seed();
        // Sets the clear right on every operator row.
        Execute("UPDATE operator SET base_zclb_del_all = ?", {right});
        Tfrmzclb window;
        test::SelectTreePath(window.TreeView1, {1, 2});
        MessagesRecorder recorder;
        window.TBtnClearAllClick();
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcfl").toInt(), rowsLeft);
        // With the right, only the root row remains and the tree root has no children. Without it,
        // both top-level nodes stay.
        QCOMPARE(window.TreeView1->root()->childCount(), rowsLeft == 1 ? 0 : 2);
    }

    void pickerHandsBackTheNodeText()
    {
        Seed();
        // Without the right nothing opens.
        Execute("UPDATE operator SET base_zclb = 0");
        MessagesRecorder messages;
        // Without the base_zclb right, PickAssetCategory opens nothing and returns no value.
        QCOMPARE(PickAssetCategory(nullptr), std::nullopt);
        QCOMPARE(messages.texts(), QStringList({"对不起，您没有这个权限！"}));
        Execute("UPDATE operator SET base_zclb = 1");
        messages.clear();

        // The root is refused and the window stays; a parent gives its own text.
        bool stayed = false;
        test::OnModal<Tfrmzclb>([&](Tfrmzclb *window) {
            // Nothing is selected, so select on the root is refused and the window stays open.
            window->TBtnSelect->trigger();
            stayed = window->isVisible();
            test::SelectTreePath(window->TreeView1, {1, 2});
            window->TBtnSelect->trigger();
        });
        // 0101 has a child, yet the picker accepts it and returns its code.name label.
        QCOMPARE(PickAssetCategory(nullptr), std::optional<QString>("0101.桌子"));
        QVERIFY(stayed);
        QCOMPARE(messages.texts(), QStringList({"【资产分类】为系统默认，不能被选择！"}));

        // Closing without a choice returns no value.
        test::OnModal<Tfrmzclb>([](Tfrmzclb *window) { window->TBtnClose->trigger(); });
        QCOMPARE(PickAssetCategory(nullptr), std::nullopt);
    }
};

QTEST_MAIN(TestZclbWindow)
#include "tst_zclbwindow.moc"
