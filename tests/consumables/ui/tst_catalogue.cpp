// The catalogue window around its tree and list: a three-level tree filtering by a category's
// exact name, the item dialog's add and edit, the delete of chosen items, the search, the print
// and the export read back, the item import (run again after a conflict too), and the category
// window in its three roles.
#include "checkpermission.h"
#include "commandtable.h"
#include "conflictsweep.h"
#include "consumablecategorytree.h"
#include "consumablescommands.h"
#include "datagrid.h"
#include "db.h"
#include "dialogs.h"
#include "gridtableview.h"
#include "importwindow.h"
#include "messages.h"
#include "pickconsumablecategory.h"
#include "queryrowsmodel.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "reporttemplate.h"
#include "session.h"
#include "sofficeconvert.h"
#include "testdatabase.h"
#include "testworkbook.h"
#include "tfrmdzyhpfl.h"
#include "tfrmdzyhpfl_add.h"
#include "tfrmdzyhpgl.h"
#include "tfrmdzyhpgl_add.h"
#include "tfrmdzyhpgl_in_excel.h"
#include "tfrmdzyhpgl_search.h"
#include "urlrecorder.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lumora;

namespace {

// 所有分类 / 办公用品 / 纸张 / 复印纸, and 清洁用品 beside 办公用品.
void ThreeLevelTree()
{
    // Ids are fixed so later checks can rely on them: pid 0 puts 办公用品 (1) and 清洁用品 (4) at the top
    // level under the root, 纸张 (2) sits under 办公用品 and 复印纸 (3) under 纸张, so the next category
    // inserted is expected to get id 5.
    Execute("INSERT INTO dzyhpfl (id, fl_name, pyjm, pid) VALUES (1, '办公用品', 'BGYP', 0), (2, '纸张', "
            "'ZZ', 1), "
            "(3, '复印纸', 'FYZ', 2), (4, '清洁用品', 'QJYP', 0)");
}

// Writes one item row straight into dzyhp without going through any window. The category is stored
// by name, so an empty string leaves the item outside every named category. Stock defaults to 0.
void AddItem(const QString &code, const QString &name, const QString &category, int stock = 0)
{
    // Values are bound to placeholders, so a name such as O'Neil reaches the table with its quote
    // intact.
    Execute("INSERT INTO dzyhp (wpbh, wpmc, wpfl, kcsl) VALUES (?, ?, ?, ?)", {code, name, category, stock});
}

// Collects one field from every row of the window's model, in model order, so a comparison checks
// both which items are listed and their order. The field defaults to the item code.
QStringList Listed(Tfrmdzyhpgl &window, const char *field = "wpbh")
{
    QStringList values;
    // The column is looked up by field name, not by position, so the helper still works when the
    // shown columns change.
    const int column = window.model()->columnOf(QString::fromLatin1(field));
    for (int row = 0; row < window.model()->rowCount(); ++row)
        values << window.model()->text(row, column);
    return values;
}

// Looks a category node up by its text. Callers pass only names that ThreeLevelTree creates, so
// the result is used without a null check.
QTreeWidgetItem *Node(ConsumableCategoryTree *tree, const QString &name)
{
    return tree->findByName(name);
}

} // namespace

// Each test starts from a freshly reset database, and the tests drive the catalogue and category
// windows through their commands, buttons and modal dialogs.
class TestCatalogue : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    // Runs once: creates the test database and registers the consumables commands in the shared
    // command table that runCommand and commandsProvideTheWindows use.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterConsumablesCommands(CommandTable::instance());
    }
    void init()
    {
        // Resetting before every test keeps rows inserted by one test out of the next. Every test
        // then runs under the same current operator name.
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    // Only the print test sets a report folder, and clearing it here keeps that setting from
    // reaching other tests.
    void cleanup() { SetReportFolder({}); }
    void cleanupTestCase() { m_database.drop(); }

    // The tree is read whole; a node lists the items of exactly its name, the root every item.
    void treeFiltersByExactName()
    {
        ThreeLevelTree();
        AddItem("W1", "复印纸A4", "复印纸");
        AddItem("W2", "纸盒", "纸张");
        AddItem("W3", "拖把", "清洁用品");
        Tfrmdzyhpgl window;
        window.show();
        ConsumableCategoryTree *tree = window.TreeView1;
        // On opening, the root is selected and its first child is expanded, so the list starts
        // with every item.
        QCOMPARE(tree->currentItem(), tree->root());
        QCOMPARE(tree->root()->text(0), QString("所有分类"));
        QVERIFY(tree->root()->child(0)->isExpanded());
        QCOMPARE(Listed(window), (QStringList{"W1", "W2", "W3"}));
        // 纸张 lists only W2, because W1 belongs to its child 复印纸: a node matches its own name only,
        // not its subtree.
        tree->setCurrentItem(Node(tree, "纸张"));
        QCOMPARE(Listed(window), QStringList{"W2"});
        // 办公用品 holds no items under its own name, so its list is empty even though its descendants
        // hold W1 and W2.
        tree->setCurrentItem(Node(tree, "办公用品"));
        QCOMPARE(Listed(window), QStringList());
        // The search box selects the first category its text finds, by initials too.
        window.Edtsearch->setText("fyz");
        QCOMPARE(tree->currentItem()->text(0), QString("复印纸"));
        QCOMPARE(Listed(window), QStringList{"W1"});
        window.Edtsearch->clear();
        QCOMPARE(tree->currentItem(), tree->root());
        QCOMPARE(Listed(window).size(), 3);
        MessagesRecorder messages;
        // A single quote in the box produces this warning instead of a lookup.
        window.Edtsearch->setText("纸'");
        QCOMPARE(messages.texts(), QStringList{"物品分类栏内数值里不能出现引号，否则无法快速查找！"});
        // The footer: the label, the row count, the stock summed.
        window.runCommand("TBtnRefresh");
        QCOMPARE(tree->currentItem(), tree->root());
        QCOMPARE(window.grid()->footerText(window.model()->columnOf("wpbh")), QString("合计："));
        QCOMPARE(window.grid()->footerText(window.model()->columnOf("wpmc")), QString("3"));
        // The grid freezes its first columns; unfreezing a grid without them says so.
        QVERIFY(window.grid()->freezeAction()->isVisible());
        // Drops the earlier quote warning so the comparison sees only the unfreeze reply.
        messages.messages.clear();
        window.grid()->unfreezeAction()->trigger();
        QCOMPARE(messages.texts(), QStringList{"表格未设置固定列显示！"});
    }

    // New items take the selected category, the root's name included; the dialog stays open for
    // the next item with the numbers back at 0; a code in use is refused under "编号重复".
    void addPresetsCategoryAndStaysOpen()
    {
        ThreeLevelTree();
        // With codes five characters long, the number after 00012 is proposed as 00013 with its
        // leading zeros kept.
        Execute("UPDATE baseset SET wpid_length = 5");
        AddItem("00012", "旧", "纸张");
        Tfrmdzyhpgl window;
        window.show();
        window.TreeView1->setCurrentItem(Node(window.TreeView1, "纸张"));
        QStringList texts;
        QString category;
        QString proposal;
        QStringList afterSave;
        // OnModal arms the callback for the next Tfrmdzyhpgl_add that opens modally, so it must
        // come before runCommand opens the dialog. Values are only captured inside the callback
        // and compared after the command returns.
        test::OnModal<Tfrmdzyhpgl_add>([&](Tfrmdzyhpgl_add *dialog) {
            MessagesRecorder messages;
            category = dialog->Edtwpfl->text();
            dialog->BtnAutoID->click();
            proposal = dialog->Edtwpbh->text();
            dialog->Edtwpmc->setText("新纸");
            dialog->Edtysdj->setText("3.5");
            // After a successful save the dialog stays open for the next item: code and category
            // are cleared, and unit price and upper limit go back to "0".
            dialog->BtnSave->click();
            afterSave = {dialog->Edtwpbh->text(), dialog->Edtwpfl->text(), dialog->Edtysdj->text(),
                         dialog->Edtkcsx->text()};
            // Saving again under the existing code 00012 is refused, and the dialog is still
            // visible.
            dialog->Edtwpbh->setText("00012");
            dialog->Edtwpmc->setText("重号");
            dialog->BtnSave->click();
            texts = messages.texts();
            QCOMPARE(messages.last().message.caption, QString("编号重复"));
            QVERIFY(dialog->isVisible());
        });
        window.runCommand("TBtnAdd");
        QCOMPARE(category, QString("纸张"));
        QCOMPARE(proposal, QString("00013"));
        QCOMPARE(texts, (QStringList{"低值易耗品资料添加成功！", "该物品编号已存在！请重新输入。"}));
        QCOMPARE(afterSave, (QStringList{"", "", "0", "0"}));
        QCOMPARE(Listed(window), (QStringList{"00012", "00013"}));
        // The stored row keeps the category, shows the price with four decimals and a stock of 0,
        // and has initials XZ derived from the name 新纸.
        QCOMPARE(
            QueryValue("SELECT CONCAT(wpfl, '|', ysdj, '|', kcsl, '|', pyjm) FROM dzyhp WHERE wpbh = '00013'")
                .toString(),
            QString("纸张|3.5000|0|XZ"));

        // With the root selected, the dialog proposes the root's own text, 所有分类, as the category.
        window.TreeView1->setCurrentItem(window.TreeView1->root());
        test::OnModal<Tfrmdzyhpgl_add>([&](Tfrmdzyhpgl_add *dialog) { category = dialog->Edtwpfl->text(); });
        window.runCommand("TBtnAdd");
        QCOMPARE(category, QString("所有分类"));
    }

    // An edit moves through the list and writes the row shown, its stock and cost untouched.
    void editNavigatesAndKeepsStock()
    {
        AddItem("W1", "甲", "", 4);
        AddItem("W2", "乙", "", 6);
        // Both items get a cost, so the final check can show that an edit leaves cbj unchanged.
        Execute("UPDATE dzyhp SET cbj = 2.5");
        Tfrmdzyhpgl window;
        window.show();
        // Puts the grid's current row on W1, so the edit dialog opens at that item.
        window.grid()->goToId(QueryValue("SELECT id FROM dzyhp WHERE wpbh = 'W1'").toLongLong());
        QStringList texts;
        test::OnModal<Tfrmdzyhpgl_add>([&](Tfrmdzyhpgl_add *dialog) {
            MessagesRecorder messages;
            // The auto-number button is hidden while editing, so an existing code cannot be
            // renumbered from here.
            QVERIFY(!dialog->BtnAutoID->isVisible());
            // The first next moves to 乙. The second, already at the last row, only reports
            // "已经到最后一条数据记录！" and stays on 乙, so the save writes W2.
            dialog->Btnnext->click();
            QCOMPARE(dialog->Edtwpmc->text(), QString("乙"));
            dialog->Btnnext->click();
            dialog->Edtwpmc->setText("乙改");
            dialog->Edtkcsx->setText("9");
            dialog->BtnSave->click();
            texts = messages.texts();
        });
        window.runCommand("TBtnModify");
        QCOMPARE(texts, (QStringList{"已经到最后一条数据记录！", "低值易耗品资料修改成功！"}));
        // The name and upper limit change, while kcsl 6 and cbj 2.5000 are kept as they were.
        QCOMPARE(
            QueryValue("SELECT CONCAT(wpmc, '|', kcsx, '|', kcsl, '|', cbj) FROM dzyhp WHERE wpbh = 'W2'")
                .toString(),
            QString("乙改|9|6|2.5000"));
        QCOMPARE(Listed(window, "wpmc"), (QStringList{"甲", "乙改"}));
    }

    // One question for the chosen items; one of them still known to the store keeps them all.
    void deleteOfChosenItems()
    {
        AddItem("W1", "甲", "");
        AddItem("W2", "乙", "", 2);
        AddItem("W3", "丙", "");
        Tfrmdzyhpgl window;
        window.show();
        QItemSelectionModel *selection = window.grid()->view()->selectionModel();
        // Chooses rows 0 and 1 (W1 and W2); W2 holds a stock of 2.
        for (int row : {0, 1})
            selection->select(window.model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        MessagesRecorder messages;
        window.runCommand("TBtnDelete");
        QCOMPARE(messages.texts(), (QStringList{"确实要删除选中的2条物品资料吗？",
                                                "物品“乙”已有库存或出入库记录，不能删除！"}));
        // One blocked item, 乙, stops the whole delete: no row is removed, not even W1.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM dzyhp").toInt(), 3);
        QCOMPARE(window.model()->rowCount(), 3);

        selection->clearSelection();
        // Rows 0 and 2 (W1 and W3) hold no stock, so both go and only W2 remains.
        for (int row : {0, 2})
            selection->select(window.model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Clears the messages from the first attempt so the comparison sees only this run.
        messages.messages.clear();
        window.runCommand("TBtnDelete");
        QCOMPARE(messages.texts(), (QStringList{"确实要删除选中的2条物品资料吗？", "物品资料删除成功！"}));
        QCOMPARE(Listed(window), QStringList{"W2"});
    }

    // The search replaces the list and leaves the tree alone; a quote, "%" and "_" match themselves.
    void searchReplacesTheList()
    {
        ThreeLevelTree();
        AddItem("W1", "O'Neil", "纸张", 1);
        AddItem("W2", "满100%", "纸张");
        AddItem("W3", "a_b", "清洁用品");
        AddItem("W4", "ab", "清洁用品");
        Tfrmdzyhpgl window;
        window.show();
        window.TreeView1->setCurrentItem(Node(window.TreeView1, "清洁用品"));
        // Arms the next search dialog to fill its fields and press search, runs the search
        // command, then returns the codes now listed.
        const auto search = [&](std::function<void(Tfrmdzyhpgl_search *)> fill) {
            test::OnModal<Tfrmdzyhpgl_search>([fill](Tfrmdzyhpgl_search *dialog) {
                fill(dialog);
                dialog->BtnSearch->click();
            });
            window.runCommand("TBtnSearch");
            return Listed(window);
        };
        QCOMPARE(search([](Tfrmdzyhpgl_search *d) { d->Edtwpmc->setText("'"); }), QStringList{"W1"});
        // "%" finds only 满100% and "_" finds a_b but not ab, so both are taken as plain
        // characters, not patterns.
        QCOMPARE(search([](Tfrmdzyhpgl_search *d) { d->Edtwpmc->setText("%"); }), QStringList{"W2"});
        QCOMPARE(search([](Tfrmdzyhpgl_search *d) { d->Edtwpmc->setText("_"); }), QStringList{"W3"});
        // Row 1 of operators and values is the stock comparison, as its refusal text below shows;
        // "> 0" returns W1, the only item holding stock.
        QCOMPARE(search([](Tfrmdzyhpgl_search *d) {
                     d->operators[1]->setCurrentText(">");
                     d->values[1]->setText("0");
                 }),
                 QStringList{"W1"});
        // The results included a 纸张 item although 清洁用品 was selected, and the tree selection itself
        // did not change.
        QCOMPARE(window.TreeView1->currentItem()->text(0), QString("清洁用品"));
        // A comparison without its number keeps the dialog open at that field.
        QString refusal;
        test::OnModal<Tfrmdzyhpgl_search>([&](Tfrmdzyhpgl_search *dialog) {
            MessagesRecorder messages;
            // "=" with an empty value triggers the stock-quantity refusal, and the dialog stays
            // open.
            dialog->operators[1]->setCurrentText("=");
            dialog->values[1]->clear();
            dialog->BtnSearch->click();
            refusal = messages.texts().join('|');
            QVERIFY(dialog->isVisible());
        });
        window.runCommand("TBtnSearch");
        QCOMPARE(refusal, QString("请输入库存数量！"));
        // The category field completes initials on leaving it; a quote is refused there.
        test::OnModal<Tfrmdzyhpgl_search>([&](Tfrmdzyhpgl_search *dialog) {
            MessagesRecorder messages;
            dialog->Cmbwpfl->setEditText("qj");
            // CmbwpflExit is called directly in place of focus leaving the field; "qj" is
            // completed to 清洁用品.
            dialog->CmbwpflExit();
            QCOMPARE(dialog->Cmbwpfl->currentText(), QString("清洁用品"));
            dialog->Cmbwpfl->setEditText("q'");
            dialog->CmbwpflExit();
            QCOMPARE(messages.texts(), QStringList{"物品分类栏内数值里不能出现引号，否则无法快速查找！"});
        });
        window.runCommand("TBtnSearch");
    }

    void printShowsCompanyAndCount()
    {
        // The company name that the print should show after 制表单位.
        Execute("UPDATE baseset SET gs_name = '某某单位'");
        AddItem("W1", "甲纸", "");
        AddItem("W2", "乙笔", "");
        // Templates are read from the source tree; cleanup resets the folder afterwards.
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
        Tfrmdzyhpgl window;
        window.show();
        // The recorder captures the preview instead of displaying it. Any message at all would
        // mean the print was refused.
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        window.runCommand("TBtnPrint");
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);

        // The template declares what the print hands it: the list's fields and the two texts.
        const ReportTemplate report = LoadReportTemplate(ReportTemplatePath("dzyhp.rmf"));
        const ReportDeclaredSource *source = report.declaration.source("RMDBDataSet1");
        QVERIFY(source);
        // Every column of the list must be declared as a field of RMDBDataSet1, so a list column
        // the template does not know fails here.
        for (int column = 0; column < window.model()->columnCount(); ++column)
            QVERIFY2(source->fields.contains(window.model()->fieldName(column)),
                     qPrintable(window.model()->fieldName(column)));
        QCOMPARE(report.declaration.texts, QStringList({"Meo_Name", "Meo_hj"}));

        // The PDF text is extracted with pdftotext, and this part is skipped when the tool is
        // absent.
        const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
        if (!pdf)
            QSKIP("pdftotext (poppler-utils) is not installed");
        // Both sides are NFKC-normalized, so full-width characters such as the "：" in the expected
        // text compare equal whatever width the extractor returns.
        const QString text = pdf->normalized(QString::NormalizationForm_KC);
        for (const QString expected : {"制表单位：某某单位", "    共打印记录数：2", "甲纸", "乙笔"})
            QVERIFY2(text.contains(expected.normalized(QString::NormalizationForm_KC)),
                     qPrintable(expected + "\n" + text));
    }

    // Each of the four commands has no item to act on right after the reset and must answer with
    // exactly its own refusal.
    void emptyListRefusals_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("print") << "TBtnPrint"
                               << "表格内没有要打印的低值易耗品数据！";
        QTest::newRow("export") << "TBtnExcel"
                                << "表格内没有要导出到EXCEL的低值易耗品数据！";
        QTest::newRow("edit") << "TBtnModify"
                              << "没有要修改的低值易耗品资料！";
        QTest::newRow("delete") << "TBtnDelete"
                                << "没有要删除的低值易耗品资料！";
    }
    void emptyListRefusals()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        Tfrmdzyhpgl window;
        window.show();
        MessagesRecorder messages;
        window.runCommand(command);
        QCOMPARE(messages.texts(), QStringList{message});
    }

    void exportReadBackBySoffice()
    {
        AddItem("007", "甲", "纸张", 3);
        AddItem("008", "乙", "", 0);
        // Hides every field except code, name and stock, so the exported sheet has exactly those
        // three columns.
        Execute("UPDATE fieldshow SET is_show = 0 WHERE table_name = 'dzyhpgl' AND field_name NOT IN "
                "('wpbh', 'wpmc', 'kcsl')");
        Tfrmdzyhpgl window;
        window.show();
        QTemporaryDir dir;
        const QString file = dir.filePath("items.xlsx");
        DialogsRecorder dialogs;
        // The file dialog is answered with the temporary path, and the directory it proposed is
        // checked below.
        dialogs.answerNext(file);
        MessagesRecorder messages;
        // Answers No to the offer to open the exported file.
        messages.answerNext(QMessageBox::No);
        test::UrlRecorder urls;
        window.runCommand("TBtnExcel");
        QCOMPARE(messages.texts(), QStringList({"数据导出成功！现在要打开查看吗？"}));
        QVERIFY(dialogs.last().dir.endsWith("Excel/低值易耗品资料.xlsx"));

        // LibreOffice converts the workbook back to CSV lines. Headers are the shown titles, and
        // 007 keeps its leading zeros.
        const std::optional<QStringList> lines = test::SofficeCsvLines(file, dir.path());
        if (!lines)
            QSKIP("soffice (LibreOffice) is not installed");
        QCOMPARE(*lines, (QStringList{"物品编号,物品名称,库存数量", "007,甲,3", "008,乙,0"}));
    }

    // The category window: the root refused for each command; only the picker chooses.
    void categoryWindowRoles()
    {
        ThreeLevelTree();
        {
            // In the menu role the select button is disabled and the hint label hidden.
            Tfrmdzyhpfl window(Tfrmdzyhpfl::Role::Menu);
            QVERIFY(!window.BtnSelect->isEnabled());
            QVERIFY(window.Lblhint->isHidden());
            MessagesRecorder messages;
            window.TreeView1->setCurrentItem(window.TreeView1->root());
            // Edit and delete on the root are refused. Deleting 办公用品 is refused because 纸张 is its
            // child.
            window.BtnEdtlbClick();
            window.BtnDeletelbClick();
            window.TreeView1->setCurrentItem(window.TreeView1->findByName("办公用品"));
            window.BtnDeletelbClick();
            QCOMPARE(messages.texts(), (QStringList{"【所有分类】为系统默认，不能被修改！",
                                                    "【所有分类】为系统默认，不能被删除！",
                                                    "准备删除的分类下还有子分类，不能被删除！"}));
            QCOMPARE(messages.last().message.caption, QString("错误"));
            // Typing finds by initials; emptying the box folds the tree back to the root.
            window.Edtsearch->setText("fyz");
            QCOMPARE(window.TreeView1->currentItem()->text(0), QString("复印纸"));
            window.Edtsearch->clear();
            QCOMPARE(window.TreeView1->currentItem(), window.TreeView1->root());
        }
        std::optional<QString> picked;
        // The callback runs when PickConsumableCategory opens the picker modally: the root is
        // refused, then 纸张 is chosen and returned.
        test::OnModal<Tfrmdzyhpfl>([&](Tfrmdzyhpfl *window) {
            MessagesRecorder messages;
            QVERIFY(window->BtnSelect->isEnabled());
            window->TreeView1->setCurrentItem(window->TreeView1->root());
            window->BtnSelect->click();
            QCOMPARE(messages.texts(), QStringList{"【所有分类】为系统默认，不能被选择！"});
            window->TreeView1->setCurrentItem(window->TreeView1->findByName("纸张"));
            window->BtnSelect->click();
        });
        picked = PickConsumableCategory(nullptr);
        QCOMPARE(picked, std::optional<QString>("纸张"));

        // With the operator's dzyhp_yhpfl right cleared, the picker answers with the permission
        // message and returns nullopt.
        Execute("UPDATE operator SET dzyhp_yhpfl = 0");
        MessagesRecorder messages;
        QCOMPARE(PickConsumableCategory(nullptr), std::nullopt);
        QCOMPARE(messages.texts(), QStringList{"对不起，您没有这个权限！"});
    }

    // Adding a child under the selected node and renaming it, with the items following.
    void categoryAddAndRename()
    {
        ThreeLevelTree();
        AddItem("W1", "甲", "纸张");
        Tfrmdzyhpfl window(Tfrmdzyhpfl::Role::FromCatalogue);
        window.TreeView1->setCurrentItem(window.TreeView1->findByName("纸张"));
        QString parentShown;
        test::OnModal<Tfrmdzyhpfl_add>([&](Tfrmdzyhpfl_add *dialog) {
            parentShown = dialog->Lblflname->text();
            dialog->Edtflmc->setText("打印纸");
            // The initials are filled in from the name as it is typed.
            QCOMPARE(dialog->Edtpyjm->text(), QString("DYZ"));
            dialog->BtnSave->click();
        });
        window.BtnAddlbClick();
        QCOMPARE(parentShown, QString("纸张"));
        QTreeWidgetItem *paper = window.TreeView1->findByName("纸张");
        QCOMPARE(paper->childCount(), 2);
        QCOMPARE(paper->child(1)->text(0), QString("打印纸"));
        // The new row gets id 5 after the four seeded ones, and pid 2 for its parent 纸张.
        QCOMPARE(QueryValue("SELECT CONCAT(id, '|', pid, '|', pyjm) FROM dzyhpfl WHERE fl_name = '打印纸'")
                     .toString(),
                 QString("5|2|DYZ"));

        // For a rename the dialog opens with the current name and initials. Saving renames the
        // node and also rewrites wpfl of the items in that category.
        window.TreeView1->setCurrentItem(paper);
        QString nameShown;
        test::OnModal<Tfrmdzyhpfl_add>([&](Tfrmdzyhpfl_add *dialog) {
            nameShown = dialog->Edtflmc->text() + "|" + dialog->Edtpyjm->text();
            dialog->Edtflmc->setText("纸品");
            dialog->BtnSave->click();
        });
        window.BtnEdtlbClick();
        QCOMPARE(nameShown, QString("纸张|ZZ"));
        QCOMPARE(paper->text(0), QString("纸品"));
        QCOMPARE(QueryValue("SELECT wpfl FROM dzyhp WHERE wpbh = 'W1'").toString(), QString("纸品"));
        QVERIFY(window.changed());
    }

    // "导入(&I)" opens the item import; the list shows the imported items once it closes.
    void importReloadsTheList()
    {
        AddItem("W1", "旧", "");
        QTemporaryDir dir;
        const QString path = dir.filePath("items.xlsx");
        // A header row and two items; the second has an empty code and is still imported.
        QVERIFY(test::WriteTestWorkbook(path, {{"编号", "名称", "单价", "上限", "下限"},
                                               {"N1", "甲", "1", "0", "0"},
                                               {"", "乙", "2.5", "5", "1"}}));
        Tfrmdzyhpgl window;
        window.show();
        QStringList texts;
        QString caption;
        test::OnModal<Tfrmdzyhpgl_in_excel>([&](Tfrmdzyhpgl_in_excel *dialog) {
            MessagesRecorder messages;
            caption = dialog->windowTitle();
            dialog->Edtexcelpath->setText(path);
            // BtnokClick is called directly instead of clicking the button.
            dialog->BtnokClick();
            texts = messages.texts();
        });
        window.runCommand("TBtnInExcel");
        QCOMPARE(caption, QString("低值易耗品资料EXCEL数据导入"));
        QCOMPARE(texts, QStringList{"数据导入成功！本次共导入数据 2 条。"});
        // Imported items follow W1 in list order, and the item without a code is listed with an
        // empty code.
        QCOMPARE(Listed(window), (QStringList{"W1", "N1", ""}));
    }

    // A conflict at any statement of the import (the codes' claim, the insert) or at its commit
    // runs it again from its first row; the list shows each item once.
    void importRunAgainAfterAConflict()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("items.xlsx");
        // The third row writes its price and limit with a currency sign and thousands separators,
        // and it is still counted among the three imported rows.
        QVERIFY(test::WriteTestWorkbook(path, {{"编号", "名称", "分类", "单价", "上限", "下限"},
                                               {"N1", "甲", "纸张", "1", "10", "0"},
                                               {"", "乙", "", "2.5", "5", "1"},
                                               {"N3", "丙", "纸张", "¥1,200.00", "1,000", "2"}}));
        QString told;
        test::SaveUnderConflicts save;
        // prepare brings the database back to the single item W1 before each run, so every rerun
        // starts from the same rows.
        save.prepare = [this] {
            LUMORA_RESET_TEST_DATABASE(m_database);
            AddItem("W1", "旧", "");
        };
        save.save = [&] {
            // The returned text is the import message, then a newline, then the listed codes
            // joined by commas, as the expected string below shows.
            told = test::ImportFromList<Tfrmdzyhpgl, Tfrmdzyhpgl_in_excel>(path, "wpbh");
            return told;
        };
        save.stored = [] { return test::StoredDatabase(); };
        LUMORA_SWEEP_CONFLICTS(save);
        QCOMPARE(told, QString("数据导入成功！本次共导入数据 3 条。\nW1,N1,,N3"));
    }

    void commandsProvideTheWindows()
    {
        // The registered commands must provide the requests for both the item catalogue and the
        // category window.
        QVERIFY(CommandTable::instance().provides<ItemCatalogueRequest>());
        QVERIFY(CommandTable::instance().provides<ConsumableCategoryWindowRequest>());
    }
};

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
