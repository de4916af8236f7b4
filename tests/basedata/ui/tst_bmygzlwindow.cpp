// The departments and custodians window and its dialogs, wired to the real database: the tree
// and its staff lists, the order of data test and right, deletes, the picker modes, print,
// export, the department picker at every depth and the texts of its column dialog.
#include "basedatacommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "departments.h"
#include "dialogs.h"
#include "fixedclock.h"
#include "gridtableview.h"
#include "lazypidtree.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "reportpreview.h"
#include "reportoutput.h"
#include "reportfile.h"
#include "reportprinting.h"
#include "reporttemplate.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmbmygzl.h"
#include "tfrmbmygzl_add.h"
#include "tfrmchoicedept.h"
#include "tfrmfieldviewset.h"
#include "optionaldateedit.h"
#include "urlrecorder.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumora;

namespace {

// The root every Chain starts from: id 0 and level 0, with empty parent text and path.
const DepartmentNode kRoot{0, 0, kDepartmentRootText, {}, {}};

// Builds a chain of departments D1/D2/... under the root; returns their ids, top first.
QList<int> Chain(int depth, const QString &prefix = QStringLiteral("D"))
{
    // Each level is added under the node built for the level above it, so the ids come back top
    // first and the names nest as prefix1, prefix1/prefix2 and so on.
    QList<int> ids;
    DepartmentNode parent = kRoot;
    QStringList texts;
    for (int level = 1; level <= depth; ++level) {
        const QString name = prefix + QString::number(level);
        int id = 0;
        // Each add runs in its own transaction; a failed add returns an empty list rather than a
        // partial chain.
        if (!RunInTransaction([&] { id = Departments::add(parent, name); }).ok())
            return {};
        texts << name;
        ids << id;
        // The next parent carries the new id, its level, its name, its parent's text and the
        // joined path. Example with prefix "部": after level 2 it is {id2, 2, "部2", "部1", "部1/部2"}.
        // The first level's parent text is kDepartmentRootText, because its parent is kRoot at
        // level 0.
        parent = {id, level, name, parent.level == 0 ? kDepartmentRootText : parent.name, texts.join('/')};
    }
    return ids;
}

void AddStaff(const QString &number, const QString &name, const QString &department, bool departed = false)
{
    // The three texts go to ygbh, ygxm and bmmc, and the departed flag is stored as 0 or 1 in
    // sflz.
    Execute("INSERT INTO bgry (ygbh, ygxm, bmmc, sflz) VALUES (?, ?, ?, ?)", {number, name, department, int(departed)});
}

QStringList ListedNames(RecordListWindow &window)
{
    // Reads the ygxm column of every row in the model's order, so a comparison also checks the
    // order of the list.
    QStringList names;
    const int column = window.model()->columnOf("ygxm");
    for (int row = 0; row < window.model()->rowCount(); ++row)
        names << window.model()->text(row, column);
    return names;
}

} // namespace

// Each test runs against one database that is created once and reset before every test, so no test
// sees rows left by another.
class TestBmygzlWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Registers the commands so that the requests below resolve through CommandTable.
        RegisterBasedataCommands(CommandTable::instance());
        // The print test loads its template from this folder in the source tree.
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Every test runs as this operator. dataTestComesBeforeTheRight turns rights off in the
        // operator table and expects the refusals.
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    // The window is provided by request, as every window another part opens; the shell's menu
    // command (and its right) opens it.
    void registersItsRequests()
    {
        const CommandTable &table = CommandTable::instance();
        // Base data registers no menu command of this name itself; the window is reached only
        // through the request.
        QVERIFY(!table.contains("Menu_base_bmygzl"));
        QVERIFY(table.provides<DepartmentPickRequest>());
        QVERIFY(table.provides<CustodianWindowRequest>());
        QString title;
        // The handler runs when the window is shown modally and records the title it was opened
        // with.
        test::OnModal<Tfrmbmygzl>([&](Tfrmbmygzl *window) { title = window->windowTitle(); });
        // An empty context is enough for the request to open the window.
        QVERIFY(CommandTable::instance().open(CustodianWindowRequest{}, CommandContext{}));
        QCOMPARE(title, QString("部门及保管人员管理"));
    }

    // The custodian list's column dialog takes the texts base data registered for its key.
    void theColumnDialogHasItsOwnTexts()
    {
        Tfrmbmygzl window;
        QString caption;
        QStringList saved;
        // OK is pressed inside the modal dialog, and only the messages raised by that save are
        // recorded.
        test::OnModal<TfrmFieldViewSet>([&](TfrmFieldViewSet *dialog) {
            caption = dialog->windowTitle();
            MessagesRecorder messages;
            dialog->BtnokClick();
            saved = messages.texts();
        });
        // Triggering the grid's field-view action opens the dialog modally, so the handler above
        // has run before the checks.
        window.grid()->fieldViewSetAction()->trigger();
        QCOMPARE(caption, QString("保管人员资料显示字段设置"));
        QCOMPARE(saved, QStringList({"保管人员资料表格字段显示设置成功！"}));
    }

    void treeNodesListTheirBranch()
    {
        // Staff departments are stored as slash paths. 丁 ("部1/部2X") and 戊 ("X/部1/部2") share text
        // with 部2's path without belonging to its branch.
        const QList<int> ids = Chain(3, "部");
        AddStaff("1", "甲", "部1");
        AddStaff("2", "乙", "部1/部2");
        AddStaff("3", "丙", "部1/部2/部3");
        AddStaff("4", "丁", "部1/部2X");
        AddStaff("5", "戊", "X/部1/部2");
        Tfrmbmygzl window;
        window.show();
        // Nothing is selected below the root yet, so all five are listed.
        QCOMPARE(ListedNames(window), QStringList({"甲", "乙", "丙", "丁", "戊"}));
        test::SelectTreePath(window.TreeView1, {ids[0], ids[1]});
        // 部2 lists its own staff and those of 部3 below it, but not 丁 or 戊. A match must start at
        // the path's beginning and end at a '/' boundary.
        QCOMPARE(ListedNames(window), QStringList({"乙", "丙"}));
        test::SelectTreePath(window.TreeView1, ids);
        QCOMPARE(ListedNames(window), QStringList({"丙"}));
        QCOMPARE(window.selectedDepartment().path, QString("部1/部2/部3"));
        // Choosing is only for picker mode, so the command is disabled in the default window.
        QVERIFY(!window.commandAction("TBtnChoice")->isEnabled());
    }

    void departedStaffArePaintedRed()
    {
        const QList<int> ids = Chain(3, "部");
        // Renames the chain's rows and their last_bm texts so that the department paths match the
        // bmmc of the staff rows below.
        Execute("UPDATE bmfl SET bm_name = CASE id WHEN ? THEN '总公司' WHEN ? THEN '财务部' ELSE '会计科' END",
                {ids[0], ids[1]});
        Execute("UPDATE bmfl SET last_bm = '部门列表/总公司' WHERE id = ?", {ids[0]});
        Execute("UPDATE bmfl SET last_bm = '总公司/财务部' WHERE id = ?", {ids[1]});
        Execute("UPDATE bmfl SET last_bm = '财务部/会计科' WHERE id = ?", {ids[2]});
        Execute("INSERT INTO bgry (ygbh, ygxm, xb, bmmc, lysj, sflz, lzsj, lxdh) VALUES "
                "('0001', '张三', '男', '总公司/财务部', '2019-03-01', 0, '', '82345678'), "
                "('0002', '李四', '女', '总公司/财务部/会计科', '2018-07-15', 1, '2024-05-06', '82345679'), "
                "('0003', '王五', '男', '总公司/财务部/会计科', '2021-11-20', 0, '', '82345680')");
        Tfrmbmygzl window;
        window.show();
        // Selecting 财务部 lists 张三 in it and both staff of 会计科 below it, so there are three rows.
        test::SelectTreePath(window.TreeView1, {ids[0], ids[1]})->setExpanded(true);
        QCOMPARE(window.model()->rowCount(), 3);
        // Lets the view paint before its viewport is grabbed.
        QApplication::processEvents();

        // Red text only in the departed row.
        const QImage image = window.grid()->view()->viewport()->grab().toImage();
        // Counts the strongly red pixels (red above 180, green and blue below 90) across the full
        // width of the band that holds a row's column 1.
        const auto redIn = [&](int row) {
            const QRect band = window.grid()->view()->visualRect(window.model()->index(row, 1));
            int red = 0;
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
                }
            }
            return red;
        };
        // Row 1 is 李四, the only staff member with sflz 1, so any red text must be found there and
        // nowhere else.
        QVERIFY(redIn(1) > 0);
        QCOMPARE(redIn(0), 0);
        QCOMPARE(redIn(2), 0);

        // A picture of the window for the record, when asked for.
        const QString shots = qEnvironmentVariable("LUMORA_SHOT_DIR");
        // The picture is only saved when LUMORA_SHOT_DIR names a folder.
        if (!shots.isEmpty())
            QVERIFY(window.grab().save(shots + "/bmygzl.png"));
    }

    void quickFindOpensTheTree()
    {
        const QList<int> ids = Chain(3, "部");
        Tfrmbmygzl window;
        window.show();
        MessagesRecorder messages;
        // "3" matches only 部3. Moving the current item there needs the tree to open both levels
        // above it.
        window.Edtsearch->setText("3");
        QCOMPARE(LazyPidTree::nodeId(window.TreeView1->currentItem()), ids[2]);
        window.Edtsearch->setText("%");
        QCOMPARE(LazyPidTree::nodeId(window.TreeView1->currentItem()), ids[2]); // nothing named like "%"
        window.Edtsearch->setText("a'");
        // The quote is refused with a message, and no lookup is made.
        QCOMPARE(messages.last().message.text, QString("部门栏内数值里不能出现引号，否则无法快速定位！"));
    }

    void dataTestComesBeforeTheRight_data()
    {
        // One row per case: the command, whether a staff row exists, and the one message it must
        // produce.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("modify, empty") << "TBtnModify" << false << "没有要修改的保管人员资料！";
        QTest::newRow("delete, empty") << "TBtnDelete" << false << "没有要删除的保管人员资料！";
        QTest::newRow("modify, no right") << "TBtnModify" << true << "对不起，您没有这个权限！";
        QTest::newRow("delete, no right") << "TBtnDelete" << true << "对不起，您没有这个权限！";
        // Add has no data to test, so only the right refuses it. Print needs no right here, so an
        // empty list is the only refusal.
        QTest::newRow("add, no right") << "TBtnAdd" << false << "对不起，您没有这个权限！";
        QTest::newRow("print, empty") << "TBtnPrint" << false << "表格内没有要打印的保管人员资料！";
    }
    void dataTestComesBeforeTheRight()
    {
        QFETCH(QString, command);
        QFETCH(bool, rows);
        QFETCH(QString, message);
        // Takes the add, edit and delete rights from every operator, so any command that gets past
        // its data test is refused by the right.
        Execute("UPDATE operator SET base_bmyg_addyg = 0, base_bmyg_edityg = 0, base_bmyg_deleteyg = 0");
        if (rows)
            AddStaff("1", "甲", "");
        Tfrmbmygzl window;
        window.show();
        MessagesRecorder messages;
        window.runCommand(command);
        // Exactly one message: when the data test fails, the right is never checked.
        QCOMPARE(messages.texts(), QStringList({message}));
    }

    void deleteOfThreeRowsWithOneGone()
    {
        for (int i = 1; i <= 4; ++i)
            AddStaff(QString::number(i), QString("人%1").arg(i), "");
        Tfrmbmygzl window;
        window.show();
        QItemSelectionModel *selection = window.grid()->view()->selectionModel();
        // Selects the staff numbered 1, 3 and 4.
        for (int row : {0, 2, 3})
            selection->select(window.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(window.grid()->selectedRows().size(), 3);
        // Number 3 is removed behind the window's back, so the list still shows it.
        Execute("DELETE FROM bgry WHERE ygbh = '3'");
        MessagesRecorder messages;
        window.runCommand("TBtnDelete");
        QCOMPARE(messages.count(), 2);
        // The confirmation counts the three selected rows, including the one that is gone.
        QVERIFY(messages.messages[0].message.text.endsWith("共选择记录数：3 条"));
        QCOMPARE(messages.messages[1].message.text, QString("所选择员工编号为：3 的保管人员不存在，可能已被其它客户端删除！"));
        QCOMPARE(messages.messages[1].message.caption, QString("批量删除错误"));
        // Rows 1, 2 and 4 remain, so the missing 3 stops the whole batch, not just its own delete.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bgry").toInt(), 3);

        // One row: the current one only, although another row shares its (empty, imported) number.
        Execute("INSERT INTO bgry (ygbh, ygxm) VALUES ('', '重号'), ('', '同号')");
        window.loadList();
        // With no selection the delete takes the current row alone.
        window.grid()->view()->clearSelection();
        window.grid()->goToId(QueryValue("SELECT id FROM bgry WHERE ygxm = '重号'").toLongLong());
        messages.clear();
        window.runCommand("TBtnDelete");
        // The empty number shows up as empty 〖〗 in the confirmation.
        QCOMPARE(messages.messages[0].message.text, QString("确实要删除保管人员〖〗，《重号》吗？"));
        QCOMPARE(messages.last().message.text, QString("所选保管人员删除成功！"));
        // 同号 alone keeps the empty number, so the delete did not match rows on their number.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(ygxm) FROM bgry WHERE ygbh = ''").toString(), QString("同号"));
    }

    void pickerHandsBackTheName()
    {
        Tfrmbmygzl empty(Tfrmbmygzl::Mode::Picker);
        empty.show();
        MessagesRecorder messages;
        // In an empty list, choosing gives a message and leaves pickedValue empty.
        empty.runCommand("TBtnChoice");
        QCOMPARE(messages.last().message.text, QString("表格内没有可以选择的人员资料！"));
        QCOMPARE(empty.pickedValue(), std::nullopt);

        AddStaff("1", "甲", "");
        AddStaff("2", "乙", "", true);
        Tfrmbmygzl window(Tfrmbmygzl::Mode::Picker);
        window.show();
        window.grid()->goToId(QueryValue("SELECT id FROM bgry WHERE ygbh = '2'").toLongLong());
        // The signal is emitted directly. A double-click in picker mode picks the current row's
        // name and accepts the dialog.
        emit window.grid()->rowDoubleClicked(window.grid()->currentRow());
        // 乙 has left, but can still be picked.
        QCOMPARE(window.pickedValue(), std::optional<QString>("乙"));
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void departmentPickerPaths_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("level 1") << 1;
        QTest::newRow("level 3") << 3;
        // Sixteen levels check that the walk and the path hold far below the top.
        QTest::newRow("level 16") << 16;
    }
    void departmentPickerPaths()
    {
        QFETCH(int, depth);
        const QList<int> ids = Chain(depth);
        QStringList names;
        for (int i = 1; i <= depth; ++i)
            names << QString("D%1").arg(i);
        Tfrmchoicedept picker;
        // The walk must reach the deepest id, one level after another.
        QVERIFY(test::SelectTreePath(picker.TreeView1, ids));
        picker.BtnSelectClick();
        // The chosen path is the names joined top first, for example "D1/D2/D3" at depth 3.
        QCOMPARE(picker.chosenPath(), std::optional<QString>(names.join('/')));
    }

    void departmentPickerRefusesTheRootAndCancels()
    {
        Chain(1);
        Tfrmchoicedept picker;
        MessagesRecorder messages;
        picker.TreeView1->setCurrentItem(picker.TreeView1->root());
        picker.BtnSelectClick();
        QCOMPARE(messages.last().message.text, QString("【部门列表】为系统默认，不能被选择！"));
        // After the refusal nothing is chosen.
        QCOMPARE(picker.chosenPath(), std::nullopt);
        // Closes the dialog once pick's modal loop runs; closing without a choice returns no
        // value.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QCOMPARE(Tfrmchoicedept::pick(nullptr), std::nullopt);
    }

    void departmentCommandsRefuseTheRootAndParents()
    {
        const QList<int> ids = Chain(2);
        Tfrmbmygzl window;
        window.show();
        MessagesRecorder messages;
        // The root is current at first, so both edit and delete of the root are refused.
        window.BtnEditDeptClick();
        window.BtnDeleteDeptClick();
        test::SelectTreePath(window.TreeView1, {ids[0]}); // its child is announced, not loaded
        // Removes the child items from the view. The refusal that follows therefore does not come
        // from the tree's items.
        qDeleteAll(window.TreeView1->currentItem()->takeChildren());
        window.BtnDeleteDeptClick();
        QCOMPARE(messages.texts(), QStringList({"【部门列表】为系统默认，不能被修改！", "【部门列表】为系统默认，不能被删除！",
                                                "准备删除的部门下还有子部门，不能被删除！"}));
        // None of the three refused commands deleted anything: bmfl still holds three rows, two of
        // them from the chain.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bmfl").toInt(), 3);
    }

    void custodianDialogAddsOneAfterAnother()
    {
        // With four digits, the next number after the largest "0099" is "0100", as checked after
        // BitBtn1Click.
        Execute("UPDATE baseset SET ygid_length = 4");
        AddStaff("0099", "甲", "");
        Tfrmbmygzl window;
        window.show();
        Tfrmbmygzl_add dialog(Tfrmbmygzl_add::Mode::Add, window.grid(), &window);
        dialog.Edtbmdw->setText("A/B");
        // Enter after "是否离职" skips the disabled date of leaving.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // The dialog must be the active window for the key press and the focus checks below to
        // work.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.SflzCmb->setFocus();
        // The combo is still at index 0 here, so the date of leaving is disabled and Enter moves
        // on to Edtbz.
        QTest::keyClick(dialog.SflzCmb, Qt::Key_Return);
        QVERIFY(dialog.Edtbz->hasFocus());
        dialog.BitBtn1Click();
        QCOMPARE(dialog.Edtygbh->text(), QString("0100"));
        dialog.Edtygxm->setText("张三");
        // The initials follow the typed name unless they are set some other way.
        QCOMPARE(dialog.Edtpyjm->text(), QString("ZS"));
        dialog.SflzCmb->setCurrentIndex(1);
        dialog.DTlzsj->setOptionalDate(QDate(2024, 5, 6));
        MessagesRecorder messages;
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList({"保管人员资料添加成功！"}));
        // One concatenated text holds number, department, flag, date and initials: "0100" + "A/B"
        // + "1" + "2024-05-06" + "ZS".
        QCOMPARE(QueryValue("SELECT CONCAT(ygbh, bmmc, sflz, lzsj, pyjm) FROM bgry WHERE ygxm = '张三'").toString(),
                 QString("0100A/B12024-05-06ZS"));
        // After a save the dialog is ready for the next entry. The number, flag and date are
        // cleared, while the department is kept.
        QVERIFY(dialog.Edtygbh->text().isEmpty());
        QCOMPARE(dialog.Edtbmdw->text(), QString("A/B"));
        QCOMPARE(dialog.SflzCmb->currentIndex(), 0);
        QVERIFY(dialog.DTlzsj->isEmpty());
        dialog.Edtygbh->setText("0100");
        dialog.Edtygxm->setText("李四");
        dialog.BtnSaveClick();
        // A number that already exists is refused on save.
        QCOMPARE(messages.last().message.text, QString("该编号已存在！请重新输入。"));
    }

    // The whole entry by keyboard: Enter walks the fields past the "…" buttons, the dates are typed.
    void custodianDialogByKeyboard()
    {
        test::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        Tfrmbmygzl window;
        window.show();
        Tfrmbmygzl_add dialog(Tfrmbmygzl_add::Mode::Add, window.grid(), &window);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edtygbh->setFocus();
        // Presses Return on whatever has focus, then checks that focus moved to the expected
        // field.
        const auto enter = [&dialog](QWidget *expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), expected);
        };
        QTest::keyClicks(dialog.Edtygbh, "0007");
        enter(dialog.Edtygxm);
        QTest::keyClicks(dialog.Edtygxm, "Li Lei");
        enter(dialog.Edtpyjm);
        enter(dialog.SexCmb);
        enter(dialog.Edtbmdw);
        enter(dialog.Edtlxdh);
        enter(dialog.Edtmobile);
        enter(dialog.Edtsfzh);
        enter(dialog.DTlysj);
        QTest::keyClicks(dialog.DTlysj, "2021-03-04");
        enter(dialog.Edtlxdz);
        enter(dialog.SflzCmb);
        // Down sets the combo to index 1 (departed), which enables the date of leaving, so the
        // next Enter stops there, unlike in custodianDialogAddsOneAfterAnother.
        QTest::keyClick(dialog.SflzCmb, Qt::Key_Down);
        QCOMPARE(dialog.SflzCmb->currentIndex(), 1);
        enter(dialog.DTlzsj);
        // The date is typed without leading zeros and is stored as 2024-05-06.
        QTest::keyClicks(dialog.DTlzsj, "2024-5-6");
        enter(dialog.Edtbz);
        MessagesRecorder messages;
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList({"保管人员资料添加成功！"}));
        QCOMPARE(QueryValue("SELECT CONCAT(ygbh, '|', lysj, '|', sflz, '|', lzsj) FROM bgry WHERE ygxm = 'Li Lei'").toString(),
                 QString("0007|2021-03-04|1|2024-05-06"));
    }

    void custodianDialogEditsAndNavigates()
    {
        // 甲 has left with a stored date, so the date of leaving starts enabled; 乙 has not.
        Execute("INSERT INTO bgry (ygbh, ygxm, pyjm, sflz, lzsj) VALUES ('1', '甲', 'X', 1, '2020-01-01'), ('2', '乙', '', 0, '')");
        Tfrmbmygzl window;
        window.show();
        window.grid()->goToId(QueryValue("SELECT id FROM bgry WHERE ygbh = '1'").toLongLong());
        Tfrmbmygzl_add dialog(Tfrmbmygzl_add::Mode::Edit, window.grid(), &window);
        dialog.fillFromCurrentRow();
        QCOMPARE(dialog.Edtpyjm->text(), QString("X")); // the stored initials, not the name's
        QVERIFY(dialog.DTlzsj->isEnabled());
        MessagesRecorder messages;
        // Back from the first row gives a message instead of moving.
        dialog.Btnpre->click();
        QCOMPARE(messages.last().message.text, QString("已经到第一条数据记录！"));
        dialog.Btnlast->click();
        QCOMPARE(dialog.Edtygxm->text(), QString("乙"));
        // Forward from the last row gives a message, and the dialog stays on 乙.
        dialog.Btnnext->click();
        QCOMPARE(messages.last().message.text, QString("已经到最后一条数据记录！"));
        dialog.Btnfirst->click();
        dialog.SflzCmb->setCurrentIndex(0); // "未离职" empties the field; the stored date stays
        QVERIFY(dialog.DTlzsj->isEmpty());
        dialog.BtnSaveClick();
        QCOMPARE(messages.last().message.text, QString("保管人员资料修改成功！"));
        // The flag is saved as 0, while lzsj keeps its stored 2020-01-01.
        QCOMPARE(QueryValue("SELECT CONCAT(sflz, '|', lzsj) FROM bgry WHERE ygbh = '1'").toString(),
                 QString("0|2020-01-01"));
    }

    void printShowsCompanyAndCount()
    {
        Execute("UPDATE baseset SET gs_name = '某某单位'");
        AddStaff("1", "甲", "A");
        // The departed 乙 is counted too, so the total printed is 2.
        AddStaff("2", "乙", "A", true);
        Tfrmbmygzl window;
        window.show();
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        window.runCommand("TBtnPrint");
        // On failure the recorded messages are printed, and any message fails the test.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);
        QCOMPARE(preview.shown().first().title, QStringLiteral("保管人员资料表"));

        // The template declares what the print hands it: the list's fields and the two texts.
        const ReportTemplate report = LoadReportTemplate(ReportTemplatePath("bgry.rmf"));
        const ReportDeclaredSource *source = report.declaration.source("RMDBDataSet1");
        QVERIFY(source);
        // Every column of the list must be a field the template's data source declares.
        for (int column = 0; column < window.model()->columnCount(); ++column)
            QVERIFY2(source->fields.contains(window.model()->fieldName(column)), qPrintable(window.model()->fieldName(column)));
        QCOMPARE(report.declaration.texts, QStringList({"Meo_Name", "Meo_hj"}));

        const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
        // ReportPdfText gives no text when pdftotext is missing, and the PDF check is then
        // skipped.
        if (!pdf)
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The fonts map some characters to their radical forms; compare the compatible forms.
        const QString text = pdf->normalized(QString::NormalizationForm_KC);
        // The count line includes the departed 乙.
        for (const QString expected : {"制表单位：某某单位", "保管人员人数合计：2", "保管人员资料表", "甲", "乙"})
            QVERIFY2(text.contains(expected.normalized(QString::NormalizationForm_KC)), qPrintable(expected + "\n" + text));
    }

    void exportReadBackBySoffice()
    {
        AddStaff("007", "甲", "A/B");
        AddStaff("008", "乙", "A");
        // Leaves ygbh, ygxm and bmmc as the only shown fields of bgry, so the export has three
        // columns.
        Execute("UPDATE fieldshow SET is_show = 0 WHERE table_name = 'bgry' AND field_name NOT IN ('ygbh', 'ygxm', 'bmmc')");
        Tfrmbmygzl window;
        window.show();
        QTemporaryDir dir;
        const QString file = dir.filePath("staff.xlsx");
        DialogsRecorder dialogs;
        // The save dialog is answered with a file in the temporary folder, and the question about
        // opening the file with No.
        dialogs.answerNext(file);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::No);
        test::UrlRecorder urls;
        window.runCommand("TBtnExcel");
        QCOMPARE(messages.texts(), QStringList({"数据导出成功！现在要打开查看吗？"}));
        // The folder and file name the save dialog suggests.
        QVERIFY(dialogs.last().dir.endsWith("Excel/保管人员资料.xlsx"));

        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("soffice (LibreOffice) is not installed");
        QProcess process;
        // Converts the file to CSV in the same folder. The profile is kept in the temporary
        // folder, apart from the user's own.
        process.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless", "--convert-to",
                                "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", dir.path(), file});
        // Gives the conversion up to 90 seconds.
        QVERIFY(process.waitForFinished(90000));
        QFile csv(dir.filePath("staff.csv"));
        // If no CSV appeared, the converter's error output is shown.
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
        // The header holds the captions of the three shown columns, in the list's order.
        QCOMPARE(lines.value(0).trimmed(), QString("编号,姓名,工作部门"));
        QCOMPARE(lines.value(1).trimmed(), QString("007,甲,A/B"));
        QCOMPARE(lines.value(2).trimmed(), QString("008,乙,A"));
    }
};

QTEST_MAIN(TestBmygzlWindow)
#include "tst_bmygzlwindow.moc"
