// The administration windows wired to the real database: the rights window (tree, saves, the
// keyboard), adding and deleting operators, the password change, the rights test's message,
// the caption after the name saves, and the log viewer.
#include "checkpermission.h"
#include "datagrid.h"
#include "db.h"
#include "dialogs.h"
#include "fixedclock.h"
#include "gridtableview.h"
#include "messages.h"
#include "operatornames.h"
#include "operatorrepository.h"
#include "permissions.h"
#include "programfolder.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "session.h"
#include "stringcipher.h"
#include "testdatabase.h"
#include "tfrmgsxx.h"
#include "tfrmrzinfo.h"
#include "tfrmsetquanxian.h"
#include "tfrmsetquanxian_add.h"
#include "tfrmsetquanxian_edit.h"
#include "tfrmsystemset.h"
#include "xlsxreadback.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace lumora;

namespace {

// Adds an operator with the password "pw" and stores the given rights in one transaction, so an
// empty set leaves the operator with no rights. Any failure ends the whole test run through
// qFatal, so no later check runs against a half-made operator. Returns the new operator's id.
int addOperator(const QString &name, const QSet<QString> &rights = {})
{
    const AddOperatorResult added = OperatorRepository::addOperator(name, "pw");
    if (!added.added() || !RunInTransaction([&] { OperatorRepository::saveRights(added.id, rights); }).ok())
        qFatal("could not add the operator");
    return added.id;
}

int rowOf(QTableView *grid, const QString &name)
{
    // Scans column 0 of every row and returns the first row whose text equals the name, or -1 when
    // there is none; the tests use -1 to prove that a row is gone.
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (grid->model()->index(row, 0).data().toString() == name)
            return row;
    }
    return -1;
}

void clickRow(QTableView *grid, const QString &name)
{
    // A name that is not in the grid gives row -1 and so an invalid index; QVERIFY then records
    // the failure and returns from this helper only, before any click.
    const QModelIndex index = grid->model()->index(rowOf(grid, name), 0);
    QVERIFY(index.isValid());
    // The click lands on the centre of the cell's visual rectangle, so the view's own mouse
    // handling moves the current row, as a user's click would.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void addLogin(const QString &name, const QString &inTime)
{
    // Only the name and time are set, with a fixed 'PC' in bz; the time is given as text in the
    // same form the viewer tests later read back from the grid.
    Execute("insert into rizhi (login_name, in_time, bz) values (?, ?, 'PC')", {name, inTime});
}

} // namespace

class TestAdminWindows : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        // Each test starts from a freshly reset database and session, with the administrator as
        // the current operator. A window opened without a row click therefore shows the
        // administrator, and the delete window refuses that name.
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::reset();
        Session::instance().CurrentOperator = "系统管理员";
    }
    void cleanupTestCase() { m_database.drop(); }

    void rightsTreeHoldsTheGroupsAndEveryColumnOnce()
    {
        MessagesRecorder messages;
        Tfrmsetquanxian window;
        window.show();
        QTreeWidget *tree = window.RzCheckTree;
        // The walk below counts each group node and each leaf, so 147 nodes means 5 groups plus
        // 142 leaves, the same 142 that the administrator shows ticked.
        QCOMPARE(tree->topLevelItemCount(), 5);
        QStringList leaves;
        int nodes = 0;
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem *group = tree->topLevelItem(g);
            QCOMPARE(group->text(0), PermissionGroups().at(g).caption);
            ++nodes;
            for (int i = 0; i < group->childCount(); ++i) {
                ++nodes;
                // The column name is read from Qt::UserRole + 1, not from the shown text; the
                // collected list must equal PermissionColumns() in the same order, so no column
                // appears twice or out of place.
                leaves.append(group->child(i)->data(0, Qt::UserRole + 1).toString());
                QCOMPARE(group->child(i)->text(0), PermissionCaption(leaves.last()));
            }
        }
        QCOMPARE(nodes, 147);
        QCOMPARE(leaves, PermissionColumns());
        // Opened on the administrator: every right shows ticked.
        QCOMPARE(window.shownOperatorName(), QString("系统管理员"));
        QCOMPARE(window.tickedColumns().size(), 142);
        QVERIFY(messages.isEmpty());
    }

    void tickingOneLeafSavesExactlyThatColumn_data()
    {
        // Each group adds two rows, its first and its last leaf, so both ends of every group get
        // checked.
        QTest::addColumn<QString>("column");
        for (const PermissionGroup &group : PermissionGroups()) {
            QTest::newRow(group.leaves.first().column) << QString::fromLatin1(group.leaves.first().column);
            QTest::newRow(group.leaves.last().column) << QString::fromLatin1(group.leaves.last().column);
        }
    }
    void tickingOneLeafSavesExactlyThatColumn()
    {
        QFETCH(QString, column);
        const int id = addOperator("张三");
        MessagesRecorder messages;
        Tfrmsetquanxian window;
        window.show();
        clickRow(window.DBGrid1, "张三");
        // A freshly added operator has no rights, so nothing is ticked after the row click.
        QVERIFY(window.tickedColumns().isEmpty());
        window.leafOf(column)->setCheckState(0, Qt::Checked);
        QCOMPARE(window.tickedColumns(), QSet<QString>({column}));
        // One ticked leaf leaves its group partly checked, unless that leaf is the group's only
        // child, in which case the group is fully checked.
        QCOMPARE(window.leafOf(column)->parent()->checkState(0),
                 window.leafOf(column)->parent()->childCount() == 1 ? Qt::Checked : Qt::PartiallyChecked);
        // The recorder answers the question, and the success text follows; the stored rights must
        // then be exactly the one column.
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(messages.texts(),
                 QStringList({"确实要给操作员【张三】授权吗？", "操作员【张三】授权成功！"}));
        QCOMPARE(*OperatorRepository::loadRights(id), QSet<QString>({column}));
    }

    void groupNodeTicksAndClearsItsLeaves()
    {
        addOperator("张三");
        MessagesRecorder messages;
        Tfrmsetquanxian window;
        window.show();
        clickRow(window.DBGrid1, "张三");
        // Ticking the first group node ticks all of its leaves, 5 of them, and unticking it clears
        // them all again.
        QTreeWidgetItem *group = window.RzCheckTree->topLevelItem(0);
        group->setCheckState(0, Qt::Checked);
        QCOMPARE(window.tickedColumns().size(), 5);
        group->setCheckState(0, Qt::Unchecked);
        QVERIFY(window.tickedColumns().isEmpty());
    }

    void keyboardMoveSavesTheRightsOfTheOperatorShown()
    {
        const int a = addOperator("甲", {"xtgl_modi_pass"});
        const int b = addOperator("乙", {"base_bmyg", "tjbb_bbhf"});
        MessagesRecorder messages;
        Tfrmsetquanxian window;
        window.show();
        clickRow(window.DBGrid1, "乙");
        QCOMPARE(window.tickedColumns(), QSet<QString>({"base_bmyg", "tjbb_bbhf"}));
        window.DBGrid1->setFocus();
        QTest::keyClick(window.DBGrid1, Qt::Key_Up); // to 甲, by keyboard only
        // A move by key alone must also change the operator shown: the current row, the shown id
        // and the ticks all follow 甲.
        QCOMPARE(window.DBGrid1->currentIndex().row(), rowOf(window.DBGrid1, "甲"));
        QCOMPARE(window.shownOperatorId(), a);
        QCOMPARE(window.tickedColumns(), QSet<QString>({"xtgl_modi_pass"}));
        // The save goes to 甲, the operator now shown. It adds the new column to 甲's existing
        // right, while 乙's two rights stay as they were.
        window.leafOf("dzyhp_wpgl")->setCheckState(0, Qt::Checked);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(messages.texts().first(), QString("确实要给操作员【甲】授权吗？"));
        QCOMPARE(*OperatorRepository::loadRights(a), QSet<QString>({"xtgl_modi_pass", "dzyhp_wpgl"}));
        QCOMPARE(*OperatorRepository::loadRights(b), QSet<QString>({"base_bmyg", "tjbb_bbhf"}));
    }

    void administratorIsNeverGranted()
    {
        MessagesRecorder messages;
        Tfrmsetquanxian window;
        window.show();
        // No row is clicked, so the window still shows the administrator; unticking a right and
        // saving brings only the warning, and the stored right remains.
        window.leafOf("xtgl_setquanxian")->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"不能给超级用户——系统管理员授权！"}));
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        QVERIFY(OperatorHasPermission("系统管理员", "xtgl_setquanxian"));
    }

    void rightsOfAnOperatorDeletedMeanwhileAreNotSaved()
    {
        const int id = addOperator("张三");
        MessagesRecorder messages;
        Tfrmsetquanxian window;
        window.show();
        clickRow(window.DBGrid1, "张三");
        window.leafOf("xtgl_xtrz")->setCheckState(0, Qt::Checked);
        // The delete goes straight to the table, so the window still shows 张三 and saves against a
        // row that is gone.
        Execute("DELETE FROM operator WHERE id = ?", {id}); // another workstation was first
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        // The question, then one error dialog from the window's transaction and no success text.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().message.caption, QString("错误"));
        QCOMPARE(messages.last().message.text,
                 QString("保存数据失败：\n要修改的记录已不存在，可能已被其他用户删除。"));
        // For an operator who no longer exists, loadRights returns no value at all, which is
        // different from an empty set.
        QVERIFY(!OperatorRepository::loadRights(id).has_value());
    }

    void answeringNoSavesNothing()
    {
        const int id = addOperator("张三");
        MessagesRecorder messages;
        // The first question is answered No, so the save stops there and the operator keeps an
        // empty set of rights.
        messages.answerNext(QMessageBox::No);
        Tfrmsetquanxian window;
        window.show();
        clickRow(window.DBGrid1, "张三");
        window.leafOf("xtgl_xtrz")->setCheckState(0, Qt::Checked);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(messages.count(), 1);
        QVERIFY(OperatorRepository::loadRights(id)->isEmpty());
    }

    void checkPermissionShowsTheOneRefusal()
    {
        addOperator("张三", {"xtgl_xtrz"});
        Session::instance().CurrentOperator = "张三";
        MessagesRecorder messages;
        // A granted right passes without a message; a refused one shows exactly one information
        // box.
        QVERIFY(CheckPermission("xtgl_xtrz"));
        QVERIFY(messages.isEmpty());
        QVERIFY(!CheckPermission("xtgl_xtcs"));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QString("提示"));
        QCOMPARE(messages.last().message.text, QString("对不起，您没有这个权限！"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Information);
        // Once the operator row is gone, even the right granted before is refused, with one more
        // box.
        Execute("delete from operator where czy='张三'");
        QVERIFY(!CheckPermission("xtgl_xtrz"));
        QCOMPARE(messages.count(), 2);
    }

    void addWindowAppendsAndClears()
    {
        MessagesRecorder messages;
        Tfrmsetquanxian_add window;
        window.show();
        QVERIFY(window.PassEdt->echoMode() == QLineEdit::Password);
        window.UserEdt->setText("张三");
        // The password is typed with spaces around it, and the stored value decrypts to "abc", so
        // the window trims it before encrypting.
        window.PassEdt->setText(" abc ");
        QTest::mouseClick(window.AddBtn, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"操作员添加成功！"}));
        // Row 1, because the reset database holds only the administrator, at row 0; both fields
        // are cleared after a successful add.
        QCOMPARE(rowOf(window.DBGrid1, "张三"), 1);
        QVERIFY(window.UserEdt->text().isEmpty());
        QVERIFY(window.PassEdt->text().isEmpty());
        const QString stored = QueryValue("select pass from operator where czy='张三'").toString();
        QCOMPARE(StringCipher::DecryptPassword(stored), QString("abc"));

        messages.clear();
        window.UserEdt->setText("张三");
        window.PassEdt->setText("x");
        QTest::mouseClick(window.AddBtn, Qt::LeftButton);
        // A second add with the same name is refused, and the grid keeps its two rows.
        QCOMPARE(messages.texts(), QStringList({"操作员名称重复，请检查！"}));
        QCOMPARE(window.DBGrid1->model()->rowCount(), 2);
    }

    void addWindowDeletesAfterTheRefusals()
    {
        addOperator("张三");
        MessagesRecorder messages;
        Tfrmsetquanxian_add window;
        window.show();
        clickRow(window.DBGrid1, "系统管理员");
        // The administrator is the current operator set in init, so deleting that row is refused
        // before any question is asked.
        QTest::mouseClick(window.DeleteBtn, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"不能删除当前登陆操作员！"}));
        messages.clear();
        clickRow(window.DBGrid1, "张三");
        QTest::mouseClick(window.DeleteBtn, Qt::LeftButton);
        // The question is the only message; after it the row and the operator are gone, which
        // leaves just the administrator.
        QCOMPARE(messages.texts(), QStringList({"确实要删除操作员〖张三〗吗？"}));
        QCOMPARE(rowOf(window.DBGrid1, "张三"), -1);
        QCOMPARE(OperatorNames(), QStringList({"系统管理员"}));
    }

    void passwordChangeOfAGoneOperatorIsAFailure()
    {
        MessagesRecorder messages;
        // The window is made for a name with no operator row, so saving the new password fails
        // inside the save itself.
        Tfrmsetquanxian_edit window("无此人");
        window.show();
        window.Edtnewpass1->setText("a");
        window.Edtnewpass2->setText("a");
        QTest::mouseClick(window.BtnOk, Qt::LeftButton);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        QVERIFY(messages.last().message.text.startsWith("保存数据失败：\n"));
        QVERIFY(!messages.texts().contains("操作员密码修改成功！请牢记新密码。"));
        // On failure the window stays open, and the success text is never shown.
        QVERIFY(window.isVisible());
    }

    void passwordChangeSucceedsAndCloses()
    {
        MessagesRecorder messages;
        Tfrmsetquanxian_edit window("系统管理员");
        window.show();
        QCOMPARE(window.Edtoldpass->echoMode(), QLineEdit::Password);
        window.Edtoldpass->setText("947");
        window.Edtnewpass1->setText("new");
        window.Edtnewpass2->setText("new");
        QTest::mouseClick(window.BtnOk, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"操作员密码修改成功！请牢记新密码。"}));
        // A successful change accepts the dialog, and passwordMatches confirms the stored value
        // against the new password.
        QCOMPARE(window.result(), int(QDialog::Accepted));
        const QString stored = QueryValue("select pass from operator where czy='系统管理员'").toString();
        QVERIFY(OperatorRepository::passwordMatches(stored, "new"));
    }

    void usageSaveRebuildsTheCaption()
    {
        Execute("update baseset set gs_name='某公司'");
        MessagesRecorder messages;
        QSignalSpy captions(&RegisterEvents::instance(), &RegisterEvents::captionChanged);
        Tfrmsystemset window;
        window.show();
        // The spaces around the name are trimmed: "新软件", then four spaces, then the company name
        // in brackets, gives "新软件    [某公司]".
        window.Edtsoftname->setText(" 新软件 ");
        QTest::mouseClick(window.BitBtn5, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"系统使用参数保存成功！"}));
        QCOMPARE(captions.size(), 1);
        QCOMPARE(captions.first().first().toString(), QString("新软件    [某公司]"));
        // The usage save leaves the window open.
        QVERIFY(window.isVisible());

        messages.clear();
        // A name made only of spaces is refused, and no second caption is sent.
        window.Edtsoftname->setText("  ");
        QTest::mouseClick(window.BitBtn5, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"软件名称不能为空！"}));
        QCOMPARE(captions.size(), 1);
    }

    void quoteInPrefixIsRefusedByTheWindow()
    {
        MessagesRecorder messages;
        Tfrmsystemset window;
        window.show();
        // Page 1 holds the prefix field. A prefix with a quote is refused, and the stored prefix
        // stays different from the typed value.
        window.PageControl1->setCurrentIndex(1);
        window.Edtzcid_first->setText("GD'");
        QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"编号前缀中不能出现引号！"}));
        QVERIFY(QueryValue("select zcid_first from baseset").toString() != "GD'");
    }

    void companySaveRebuildsTheCaptionAndCloses()
    {
        Execute("update baseset set softname='固定资产管理'");
        MessagesRecorder messages;
        QSignalSpy captions(&RegisterEvents::instance(), &RegisterEvents::captionChanged);
        Tfrmgsxx window;
        window.show();
        window.GsNameEdt->setText("新单位");
        // The remark carries a quote, and it must be stored and read back unchanged.
        window.BzEdt->setText("备注'带引号");
        QTest::mouseClick(window.SureBtn, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"单位信息修改成功！"}));
        QCOMPARE(messages.last().message.caption, QString("成功"));
        QCOMPARE(captions.size(), 1);
        // The caption joins the stored software name with the new company name, in the same form
        // as the usage save; the dialog then closes as accepted.
        QCOMPARE(captions.first().first().toString(), QString("固定资产管理    [新单位]"));
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(QueryValue("select gs_bz from baseset").toString(), QString("备注'带引号"));
    }

    void logViewerFiltersByPeriodAndTypedOperator()
    {
        addLogin("张三", "2024-02-10 08:00:00");
        addLogin("o'neil", "2024-02-11 08:00:00");
        addLogin("张三", "2024-03-14 08:00:00");
        MessagesRecorder messages;
        // The clock is fixed at 2024-03-15 10:00, so today holds none of the three logins and each
        // period below turns into fixed dates.
        test::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        Tfrmrzinfo window;
        window.show();
        QCOMPARE(window.Cmbrq->currentText(), QString("今天"));
        QCOMPARE(window.listRowCount(), 0);
        // The operator box holds a single entry with empty text, so at first no operator filter
        // applies.
        QCOMPARE(window.Cmbczy->count(), 1);
        QVERIFY(window.Cmbczy->currentText().isEmpty());

        // The previous month from 2024-03-15 is February 2024, a leap year, so the range ends on
        // the 29th and holds the two February logins; with newest first, row 0 is the login on the
        // 11th.
        window.Cmbrq->setCurrentIndex(int(LogPeriod::PreviousMonth));
        QCOMPARE(window.DTP1->date(), QDate(2024, 2, 1));
        QCOMPARE(window.DTP2->date(), QDate(2024, 2, 29));
        QCOMPARE(window.listRowCount(), 2);
        QCOMPARE(window.DBGridEh1->model()->index(0, 1).data().toString(), QString("2024-02-11 08:00:00"));
        // The footer's first cell holds the label and its second holds the row count.
        QCOMPARE(window.DBGridEh1->footerText(0), QString("日志数据共："));
        QCOMPARE(window.DBGridEh1->footerText(1), QString("2"));

        // A typed name counts at the next load, with or without Enter.
        window.Cmbczy->setEditText("o'neil");
        // The name with a quote is typed but not confirmed, and changing the period reloads with
        // it, finding its one login over all time.
        window.Cmbrq->setCurrentIndex(int(LogPeriod::AllTime));
        QCOMPARE(window.listRowCount(), 1);
        window.Cmbczy->setEditText("张三");
        // After Return the filter is 张三, which matches both of that name's logins, the one in
        // February and the one in March.
        QTest::keyClick(window.Cmbczy, Qt::Key_Return);
        QCOMPARE(window.listRowCount(), 2);
        QVERIFY(messages.isEmpty());
    }

    void logViewerGridShowsTheLogColumnsAndSortsOnlyUntilTheNextLoad()
    {
        addLogin("张三", "2024-03-15 08:00:00");
        addLogin("李四", "2024-03-15 09:00:00");
        const int olderId = QueryValue("select min(id) from rizhi").toInt();
        MessagesRecorder messages;
        test::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        Tfrmrzinfo window;
        window.show();
        DataGrid *grid = window.DBGridEh1;
        GridRowsModel *model = grid->model();
        // Three columns, each checked for its caption, its width in visible order and its centred
        // text.
        QCOMPARE(model->columnCount(), 3);
        QStringList captions;
        QList<int> widths;
        for (int column : grid->visibleColumns()) {
            captions << model->headerData(column, Qt::Horizontal).toString();
            widths << grid->view()->columnWidth(column);
        }
        QCOMPARE(captions, QStringList({"登陆用户", "登陆时间", "离开时间"}));
        QCOMPARE(widths, QList<int>({120, 200, 200}));
        QCOMPARE(model->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
        // 李四 at 09:00 is newer, so it sits at row 0, and row 1 carries the id of the older login,
        // the smallest in rizhi.
        QCOMPARE(model->rowId(1), qint64(olderId)); // newest first, each row with its id
        QCOMPARE(grid->footerText(1), QString("2"));
        QVERIFY(grid->popupMenu()->isEmpty()); // no stored layout to set or save

        // A title click sorts the rows held; the next load comes newest first again.
        grid->view()->sortByColumn(0, Qt::DescendingOrder);
        // A descending sort by name puts 张三 at row 0, the reverse of the load's order.
        QCOMPARE(model->index(0, 0).data().toString(), QString("张三"));
        grid->view()->setColumnWidth(0, 150);
        // The new search brings back newest-first order and clears the sort indicator, while the
        // width set by hand survives the reload.
        window.SearchBtn->click();
        QCOMPARE(model->index(0, 0).data().toString(), QString("李四"));
        QCOMPARE(grid->view()->horizontalHeader()->sortIndicatorSection(), -1);
        QCOMPARE(grid->view()->columnWidth(0), 150);
        QVERIFY(messages.isEmpty());
    }

    void logViewerPurges()
    {
        addLogin("张三", "2024-03-14 23:59:59");
        addLogin("李四", "2024-03-15 08:00:00");
        MessagesRecorder messages;
        test::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        Tfrmrzinfo window;
        window.show();
        window.Cmbrq->setCurrentIndex(int(LogPeriod::AllTime));
        QCOMPARE(window.listRowCount(), 2);

        // Keeping only the last day: with the clock on the 15th, the login at 23:59:59 on the 14th
        // is deleted and the start date moves to the 15th. The question's default button is No.
        window.N1->trigger();
        QCOMPARE(messages.texts(),
                 QStringList({"确实只保留最后一天的日志数据吗？其它的日志数据都将被删除！"}));
        QCOMPARE(messages.last().defaultButton, QMessageBox::No);
        QCOMPARE(window.DTP1->date(), QDate(2024, 3, 15));
        QCOMPARE(window.listRowCount(), 1);
        QCOMPARE(QueryValue("select count(*) from rizhi").toInt(), 1);

        messages.clear();
        // Clearing everything empties the table, the list and the footer count.
        window.TBtnDeleteAll->click();
        QCOMPARE(messages.texts(), QStringList({"确实要清空所有日志数据吗？清除之后，将无法恢复！"}));
        QCOMPARE(QueryValue("select count(*) from rizhi").toInt(), 0);
        QCOMPARE(window.listRowCount(), 0);
        QCOMPARE(window.DBGridEh1->footerText(1), QString("0"));

        messages.clear();
        // With an empty list, print, export and the second menu action each give their own single
        // refusal and nothing more.
        window.TBtnPrint->click();
        window.TBtnExport->click();
        window.N2->trigger();
        QCOMPARE(messages.texts(),
                 QStringList({"表格内没有要打印的日志信息数据！", "表格内没有要导出的日志数据！",
                              "表格内没有要清除的日志数据！"}));
    }

    void logViewerExportsTheList()
    {
        addLogin("张三", "2024-03-15 08:00:00");
        addLogin("李四", "2024-03-15 09:30:00");
        MessagesRecorder messages;
        // Every question is answered No, so the offer to open the exported file is declined.
        messages.setDefaultAnswer(QMessageBox::No);
        DialogsRecorder dialogs;
        QTemporaryDir dir;
        // The save dialog is answered with a file in a temporary folder, which is removed along
        // with the folder at the end of the test.
        dialogs.answerNext(dir.filePath("rz.xlsx"));
        test::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        Tfrmrzinfo window;
        window.show();
        // Column 0, widened to 150 pixels, is exported as 180, and column 1 at its 200 is exported
        // as 230: each width plus 30.
        window.DBGridEh1->view()->horizontalHeader()->resizeSection(0, 150);
        window.TBtnExport->click();
        // No question before the save dialog; the titles in bold, widths + 30, newest login first.
        QCOMPARE(messages.texts(), QStringList({"数据导出成功！现在要打开查看吗？"}));
        QCOMPARE(dialogs.count(), 1);
        // The save dialog opens on a fixed file name in the Excel subfolder of the program folder.
        QCOMPARE(dialogs.last().dir, ProgramFolder() + "Excel/系统日志.xlsx");
        const test::XlsxSheetContent sheet = test::ReadXlsxSheet(dir.filePath("rz.xlsx"));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.row(0), QStringList({"登陆用户", "登陆时间", "离开时间"}));
        QVERIFY(sheet.cell(0, 0).style.bold);
        QCOMPARE(sheet.columnPixels.value(0), 180);
        QCOMPARE(sheet.columnPixels.value(1), 230);
        // Three rows: the title row, then the two logins, with 李四 at 09:30 first and 张三 at 08:00
        // second.
        QCOMPARE(sheet.rowCount, 3);
        QCOMPARE(sheet.cell(1, 0).value, QString("李四"));
        QCOMPARE(sheet.cell(2, 1).value, QString("2024-03-15 08:00:00"));
    }
};

QTEST_MAIN(TestAdminWindows)
#include "tst_adminwindows.moc"
