// The supplier window and its dialogs on the real database: the two roles (menu and picker,
// the picker handing back code and name), the dialog's add, edit and navigation, the search,
// delete, the import run again after a conflict, the account view's request, print and export
// read back by the real tools.
#include "commandtable.h"
#include "conflictsweep.h"
#include "consumablescommands.h"
#include "datagrid.h"
#include "db.h"
#include "dialogs.h"
#include "failingtrigger.h"
#include "gridtableview.h"
#include "importwindow.h"
#include "messages.h"
#include "picksupplier.h"
#include "queryrowsmodel.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "reporttemplate.h"
#include "session.h"
#include "testdatabase.h"
#include "testworkbook.h"
#include "tfrmgyszl.h"
#include "tfrmgyszl_add.h"
#include "tfrmgyszl_in_excel.h"
#include "tfrmgyszl_search.h"
#include "urlrecorder.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QToolButton>

using namespace lumora;

namespace {

// Inserts a supplier with code, name and an optional phone.
void AddSupplier(const QString &code, const QString &name, const QString &phone = QStringLiteral(""))
{
    Execute("INSERT INTO gyszl (bh, mc, lxdh) VALUES (?, ?, ?)", {code, name, phone});
}

// Finds a supplier's id by code, used to select its row with goToId.
qint64 IdOf(const QString &code)
{
    return QueryValue("SELECT id FROM gyszl WHERE bh = ?", {code}).toLongLong();
}

// Supplier codes of every loaded row, in display order.
QStringList Listed(RecordListWindow &window)
{
    QStringList codes;
    const int column = window.model()->columnOf("bh");
    for (int row = 0; row < window.model()->rowCount(); ++row)
        codes << window.model()->text(row, column);
    return codes;
}

} // namespace

class TestSupplierWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterConsumablesCommands(CommandTable::instance());
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
    }
    // Every test starts on a reset database with the administrator as operator.
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    void providesItsRequest() { QVERIFY(CommandTable::instance().provides<SupplierWindowRequest>()); }

    void menuRoleEditsOnDoubleClick()
    {
        // In the menu role the choose command is disabled, and a double click opens the edit
        // dialog for that row. pickedValues stays empty.
        AddSupplier("G1", "甲");
        Tfrmgyszl window;
        window.show();
        QCOMPARE(window.windowTitle(), QString("供应商资料管理"));
        QVERIFY(!window.commandAction("TBtnChoice")->isEnabled());
        QCOMPARE(window.grid()->toolTip(), QString("双击供应商所在栏进行修改，单击列表头进行排序！"));
        QString caption;
        test::OnModal<Tfrmgyszl_add>([&](Tfrmgyszl_add *dialog) {
            caption = dialog->windowTitle();
            QCOMPARE(dialog->Edtgysbh->text(), QString("G1"));
            // The auto-number button is not visible in the edit dialog.
            QVERIFY(!dialog->BtnAutoID->isVisible());
        });
        emit window.grid()->rowDoubleClicked(0);
        QCOMPARE(caption, QString("修改供应商资料"));
        QCOMPARE(window.pickedValues(), std::nullopt);
    }

    // The picker hands back the chosen supplier's code and name, by button and by double click.
    void pickerHandsBackCodeAndName()
    {
        AddSupplier("G1", "甲");
        AddSupplier("G2", "乙");
        {
            // A picker built directly inside its own block, so it is destroyed before PickSupplier
            // opens another.
            Tfrmgyszl window(Tfrmgyszl::Mode::Picker);
            window.show();
            QCOMPARE(window.windowTitle(), QString("供应商资料管理     (双击选择供应商资料)"));
            QCOMPARE(window.grid()->toolTip(), QString("双击选择供应商资料！"));
            QVERIFY(window.commandAction("TBtnChoice")->isEnabled());
            window.grid()->goToId(IdOf("G2"));
            // Choosing G2 by command hands back its code and name and ends the window as an
            // accepted dialog.
            QVERIFY(window.runCommand("TBtnChoice"));
            QCOMPARE(window.pickedValues(), std::optional<QStringList>({"G2", "乙"}));
            QCOMPARE(window.result(), int(QDialog::Accepted));
        }
        // The handler double-clicks G1 in the modal picker that PickSupplier opens, and the choice
        // comes back as code and name.
        test::OnModal<Tfrmgyszl>([](Tfrmgyszl *window) {
            window->grid()->goToId(IdOf("G1"));
            emit window->grid()->rowDoubleClicked(window->grid()->currentRow());
        });
        const std::optional<SupplierChoice> choice = PickSupplier(nullptr);
        QVERIFY(choice);
        QCOMPARE(choice->code, QString("G1"));
        QCOMPARE(choice->name, QString("甲"));

        // Left without a choice, and with nothing to choose.
        test::OnModal<Tfrmgyszl>([](Tfrmgyszl *) {});
        QCOMPARE(PickSupplier(nullptr).has_value(), false);
        Execute("DELETE FROM gyszl");
        MessagesRecorder messages;
        Tfrmgyszl empty(Tfrmgyszl::Mode::Picker);
        empty.show();
        QVERIFY(!empty.runCommand("TBtnChoice"));
        QCOMPARE(messages.texts(), QStringList({"表格内没有要选择的供应商资料！"}));
    }

    void pickerAsksTheRightFirst()
    {
        // A new operator without rights: PickSupplier returns no value and the refusal is the only
        // message.
        Execute("INSERT INTO operator (czy, pass) VALUES ('无权限', '')");
        Session::instance().CurrentOperator = QStringLiteral("无权限");
        MessagesRecorder messages;
        QCOMPARE(PickSupplier(nullptr).has_value(), false);
        QCOMPARE(messages.texts(), QStringList({"对不起，您没有这个权限！"}));
    }

    void dialogAddsProposesAndStaysOpen()
    {
        // With gysid_length 4, the first automatic code is 0001. Typing the name fills in its
        // pinyin initials, BJWJ.
        Execute("UPDATE baseset SET gysid_length = 4");
        Tfrmgyszl window;
        window.show();
        Tfrmgyszl_add dialog(Tfrmgyszl_add::Mode::Add, window.grid(), &window);
        QCOMPARE(dialog.windowTitle(), QString("新增供应商资料"));
        QVERIFY(!dialog.Btnfirst->isVisibleTo(&dialog));
        dialog.BtnAutoIDClick();
        QCOMPARE(dialog.Edtgysbh->text(), QString("0001"));
        dialog.Edtgysmc->setText("北京文具");
        QCOMPARE(dialog.Edtpyjm->text(), QString("BJWJ"));
        MessagesRecorder messages;
        // The saved signal refreshes the new row in the window, which is how it appears in the
        // list.
        QObject::connect(&dialog, &Tfrmgyszl_add::saved, &window,
                         [&window](qint64 id) { window.model()->refreshRow(id); });
        // After saving in add mode the dialog stays open, with the code cleared for the next
        // entry.
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList({"供应商资料添加成功！"}));
        QVERIFY(dialog.Edtgysbh->text().isEmpty());
        QCOMPARE(Listed(window), QStringList({"0001"}));

        // The same code again, and a newest code with letters proposing nothing.
        messages.clear();
        // A duplicate code is refused with the caption 编号重复.
        dialog.Edtgysbh->setText("0001");
        dialog.Edtgysmc->setText("乙");
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList({"该供应商编号已存在！请重新输入。"}));
        QCOMPARE(messages.last().message.caption, QString("编号重复"));
        // With A12X, a code with letters, in the table, auto-numbering proposes nothing and the
        // typed text stays.
        AddSupplier("A12X", "丙");
        dialog.Edtgysbh->setText("typed");
        dialog.BtnAutoIDClick();
        QCOMPARE(dialog.Edtgysbh->text(), QString("typed"));
    }

    void dialogEditsAndNavigates()
    {
        AddSupplier("G1", "甲");
        AddSupplier("G2", "乙");
        // A stock-in for G1 shows that changing the supplier code in edit mode also rewrites gysbh
        // on the documents.
        Execute("INSERT INTO rkd (rkdh, gysbh, gysmc) VALUES ('RK1', 'G1', '甲')");
        Tfrmgyszl window;
        window.show();
        window.grid()->goToId(IdOf("G1"));
        Tfrmgyszl_add dialog(Tfrmgyszl_add::Mode::Edit, window.grid(), &window);
        QVERIFY(dialog.fillFromCurrentRow());
        MessagesRecorder messages;
        // Previous on the first row and next on the last each give a boundary message.
        dialog.Btnpre->click();
        QCOMPARE(messages.last().message.text, QString("已经到第一条数据记录！"));
        dialog.Btnlast->click();
        QCOMPARE(dialog.Edtgysmc->text(), QString("乙"));
        dialog.Btnnext->click();
        QCOMPARE(messages.last().message.text, QString("已经到最后一条数据记录！"));
        dialog.Btnfirst->click();
        // Back on G1 and given the new code G9.
        dialog.Edtgysbh->setText("G9");
        dialog.BtnSaveClick();
        QCOMPARE(messages.last().message.text, QString("供应商资料修改成功！"));
        QCOMPARE(QueryValue("SELECT gysbh FROM rkd").toString(), QString("G9"));
    }

    // The supplier's own row fails after the documents took the new code: the dialog's save is
    // one transaction, so the documents keep the old one and the dialog stays open.
    void failedEditChangesNoDocument()
    {
        AddSupplier("G1", "甲");
        Execute("INSERT INTO rkd (rkdh, gysbh, gysmc) VALUES ('RK1', 'G1', '甲')");
        Execute("INSERT INTO gysyfyt (gysbh, gysmc) VALUES ('G1', '甲')");
        Tfrmgyszl window;
        window.show();
        Tfrmgyszl_add dialog(Tfrmgyszl_add::Mode::Edit, window.grid(), &window);
        QVERIFY(dialog.fillFromCurrentRow());
        dialog.Edtgysbh->setText("G9");
        // The trigger refuses the supplier row's update, which comes after the documents were
        // changed in the same save. It is removed right after so that later writes are not
        // refused.
        test::FailingTrigger refuse("gyszl", test::RefusedWrite::Update, {}, "refused by test");
        MessagesRecorder messages;
        dialog.BtnSaveClick();
        refuse.remove();
        // One message carries the trigger's error. rkd and gysyfyt keep G1 and its name, and the
        // dialog is left rejected.
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().message.text.contains("refused by test"),
                 qPrintable(messages.last().message.text));
        QCOMPARE(QueryValue("SELECT CONCAT(gysbh, '/', gysmc) FROM rkd").toString(), QString("G1/甲"));
        QCOMPARE(QueryValue("SELECT gysbh FROM gysyfyt").toString(), QString("G1"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void searchWithAQuoteAndLeftOpenOnNothing()
    {
        // A name containing a quote. Searching "O'" with the default Opt1 lists G1, and the search
        // dialog is hidden after searching.
        AddSupplier("G1", "O'Neil");
        AddSupplier("G2", "乙");
        Tfrmgyszl window;
        window.show();
        test::OnModal<Tfrmgyszl_search>([](Tfrmgyszl_search *dialog) {
            QCOMPARE(dialog->windowTitle(), QString("供应商资料查询"));
            QVERIFY(dialog->Opt1->isChecked());
            dialog->Edtgysmc->setText("O'");
            dialog->BtnSearchClick();
            QVERIFY(!dialog->isVisible());
        });
        window.runCommand("TBtnSearch");
        QCOMPARE(Listed(window), QStringList({"G1"}));
        window.runCommand("TBtnRefresh");
        QCOMPARE(Listed(window), QStringList({"G1", "G2"}));
    }

    void deleteAsksByCodeAndName()
    {
        AddSupplier("G1", "甲");
        Execute("INSERT INTO ckd (ckdh, gysbh, gysmc) VALUES ('CK1', 'G1', '甲')");
        Tfrmgyszl window;
        window.show();
        MessagesRecorder messages;
        // Yes to the question naming code and name. The supplier is deleted, while the stock-out
        // keeps its own copy of the name.
        messages.answerNext(QMessageBox::Yes);
        window.runCommand("TBtnDelete");
        QCOMPARE(messages.texts(), QStringList({"确实要删除供应商〖G1〗，《甲》吗？"}));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gyszl").toInt(), 0);
        QCOMPARE(QueryValue("SELECT gysmc FROM ckd").toString(), QString("甲"));
        messages.clear();
        // A second delete on the now empty list gives the nothing-to-delete message.
        window.runCommand("TBtnDelete");
        QCOMPARE(messages.texts(), QStringList({"没有要删除的供应商资料！"}));
    }

    // "导入(&I)": a conflict at any statement of the import (the codes' read, the insert) or at its
    // commit runs it again from its first row; the list shows each supplier once.
    void importRunAgainAfterAConflict()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("suppliers.xlsx");
        // The workbook has three data rows: G2, one with no code, and G4. With G1 already stored,
        // the list reads G1,G2,,G4.
        QVERIFY(test::WriteTestWorkbook(path, {{"供应商编号", "供应商名称", "联系人", "电话"},
                                               {"G2", "乙", "王五", "010-1"},
                                               {"", "丙", "", ""},
                                               {"G4", "丁", "赵六", ""}}));
        QString told;
        test::SaveUnderConflicts save;
        // prepare resets the database and seeds G1 before each run, so every run of the import
        // starts from the same state.
        save.prepare = [this] {
            LUMORA_RESET_TEST_DATABASE(m_database);
            AddSupplier("G1", "甲");
        };
        save.save = [&] {
            // Imports through the list window and its import dialog. The result is the success
            // message followed by the listed codes.
            told = test::ImportFromList<Tfrmgyszl, Tfrmgyszl_in_excel>(path, "bh");
            return told;
        };
        save.stored = [] { return test::StoredDatabase(); };
        // Runs the save under conflicts at the statements and at the commit, and compares what
        // ends up stored.
        LUMORA_SWEEP_CONFLICTS(save);
        // Three rows imported, and each supplier listed once despite the runs again.
        QCOMPARE(told, QString("数据导入成功！本次共导入数据 3 条。\nG1,G2,,G4"));
    }

    // "往来账务" (Alt+W) hands the supplier's name to the account window.
    void accountViewGetsTheName()
    {
        AddSupplier("G1", "甲");
        std::optional<QString> asked;
        // Replaces the account request's handler with one that keeps the supplier name it
        // receives.
        CommandTable::instance().provide<SupplierAccountsRequest>(
            [&](const SupplierAccountsRequest &request, const CommandContext &) {
                asked = request.supplierName;
            });
        Tfrmgyszl window;
        window.show();
        // The window is made active so that Alt+W reaches it. The key goes to the focused widget
        // when there is one, otherwise to the window.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_W,
                        Qt::AltModifier);
        // Withdrawn before the comparison, so a failing check does not leave this handler
        // registered.
        CommandTable::instance().withdraw<SupplierAccountsRequest>();
        QCOMPARE(asked, std::optional<QString>("甲"));
    }

    void printShowsCompanyAndCount()
    {
        // The company name the PDF check expects after the "制表单位：" prefix.
        Execute("UPDATE baseset SET gs_name = '某某单位'");
        AddSupplier("G1", "甲商行");
        AddSupplier("G2", "乙商行");
        Tfrmgyszl window;
        window.show();
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        window.runCommand("TBtnPrint");
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);

        const ReportTemplate report = LoadReportTemplate(ReportTemplatePath("gyszl.rmf"));
        const ReportDeclaredSource *source = report.declaration.source("RMDBDataSet1");
        QVERIFY(source);
        // Every model field must be declared in the template's RMDBDataSet1 source.
        for (int column = 0; column < window.model()->columnCount(); ++column)
            QVERIFY2(source->fields.contains(window.model()->fieldName(column)),
                     qPrintable(window.model()->fieldName(column)));
        QCOMPARE(report.declaration.texts, QStringList({"Meo_Name", "Meo_hj"}));

        // Skipped when pdftotext is not installed.
        const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
        if (!pdf)
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString text = pdf->normalized(QString::NormalizationForm_KC);
        for (const QString expected : {"制表单位：某某单位", "共打印记录数：2", "甲商行", "乙商行"})
            QVERIFY2(text.contains(expected.normalized(QString::NormalizationForm_KC)),
                     qPrintable(expected + "\n" + text));
    }

    void exportHasTheGridTitles()
    {
        // The code 007 is checked below to come back with its leading zeros.
        AddSupplier("007", "甲", "010-1");
        Tfrmgyszl window;
        window.show();
        QTemporaryDir dir;
        const QString file = dir.filePath("suppliers.xlsx");
        DialogsRecorder dialogs;
        // The save dialog is answered with the temporary path, and No declines opening the
        // exported file.
        dialogs.answerNext(file);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::No);
        test::UrlRecorder urls;
        window.runCommand("TBtnOutExcel");
        QCOMPARE(messages.texts(), QStringList({"数据导出成功！现在要打开查看吗？"}));
        // The proposed default file name sits under an Excel folder.
        QVERIFY(dialogs.last().dir.endsWith("Excel/供应商资料.xlsx"));

        // LibreOffice converts the workbook to CSV so it can be read back; the test is skipped
        // without it.
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("soffice (LibreOffice) is not installed");
        QProcess process;
        // The LibreOffice user profile is placed inside the temporary folder.
        process.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless",
                                "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                                dir.path(), file});
        // Allows up to 90 seconds for the conversion.
        QVERIFY(process.waitForFinished(90000));
        QFile csv(dir.filePath("suppliers.csv"));
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
        // The header holds the grid's nine titles. The data row keeps 007 as text and leaves the
        // unset columns empty.
        QCOMPARE(lines.value(0).trimmed(),
                 QString("供应商编号,供应商名称,联系人,联系电话,手机,传真,联系地址,银行账号,备注"));
        QCOMPARE(lines.value(1).trimmed(), QString("007,甲,,010-1,,,,,"));
    }
};

QTEST_MAIN(TestSupplierWindow)
#include "tst_supplierwindow.moc"
