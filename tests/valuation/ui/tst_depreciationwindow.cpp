// The depreciation window: the shell's request opens it and its opening empties this
// workstation's rows only; compute, save and their messages; the search dialog's refusals and
// rows; two workstations computing different months; the prints' and designers' checks in
// their order; print (一) read back from its PDF and the export read back by LibreOffice.
#include "commandtable.h"
#include "conflictsweep.h"
#include "datagrid.h"
#include "db.h"
#include "depreciationrun.h"
#include "designreporttemplate.h"
#include "dialogs.h"
#include "fixedclock.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "reportdocument.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "session.h"
#include "workstationid.h"
#include "testdatabase.h"
#include "tfrmzcgl_zczjgl.h"
#include "tfrmzcgl_zczjgl_search.h"
#include "urlrecorder.h"
#include "valuationcommands.h"
#include "windowrequests.h"
#include "windowtesting.h"
#include "workstations.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lumora;
using namespace lumora::test;

namespace {

// Workstation names for the window under test and for a second workstation, and the data source
// name each delivered template's first source must carry (checked in printAndDesignOrder).
const QString kHere = QStringLiteral("WS-A");
const QString kThere = QStringLiteral("WS-B");
const QString kSource = QStringLiteral("RMDBDataSet1");
using Print = Tfrmzcgl_zczjgl::Print;

// Reads LUMORA_SOURCE_DIR; when it is unset the result is just "/report/".
QString DeliveredReports()
{
    return qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/report/");
}

// Collects one field of report rows as text, in row order, through ReportValueText, so stored
// money comes back as "1330" rather than the grid's "1330.000".
QStringList Column(const ReportRows &rows, const QString &field)
{
    QStringList values;
    const int column = rows.fieldIndex(field);
    for (int row = 0; row < rows.count(); ++row)
        values << ReportValueText(rows.value(row, column));
    return values;
}

// Finds the model column by field name, a later match overriding an earlier one, and reads every
// row with DisplayRole, so the values are the grid's formatted text.
QStringList ShownColumn(const QueryRowsModel *model, const QString &field)
{
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldName(c) == field)
            column = c;
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->data(model->index(row, column), Qt::DisplayRole).toString();
    return values;
}

// Computes the month typed, as the operator does.
void Compute(Tfrmzcgl_zczjgl &window, const QString &year, const QString &month)
{
    window.Edtyear->setText(year);
    window.Edtmonth->setText(month);
    window.TBtnJszj->click();
}

// Reads an asset's stored accumulated depreciation through StoredMoney display text, which is how
// a saved 1330 compares as "1330".
QString Ljzj(const char *zcbh)
{
    return StoredMoney(
               QueryValue("SELECT ljzj FROM zcinfo WHERE zcbh = ?", {QString::fromLatin1(zcbh)}))
        .toDisplayText();
}

} // namespace

// Every test starts from init(): a reset database, freshly copied report templates, the
// administrator as operator and the same four assets.
class TestDepreciationWindow : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Holds this run's copies of the delivered zczj templates, so a test that deletes a file
    // leaves the source tree alone.
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // The trailing slash is kept because the application appends file names to this folder.
        SetReportFolder(m_folder.path() + QStringLiteral("/"));
    }
    void cleanupTestCase()
    {
        // Clears the report folder setting before m_folder is removed with the fixture.
        SetReportFolder(QString());
        m_database.drop();
    }
    void init()
    {
        // Each delivered template is deleted first because QFile::copy refuses to overwrite an
        // existing file, so a copy left over from an earlier test would fail the copy.
        LUMORA_RESET_TEST_DATABASE(m_database);
        const QDir delivered(DeliveredReports());
        for (const QString &file : delivered.entryList({QStringLiteral("zczj_*.rmf")}, QDir::Files)) {
            QFile::remove(m_folder.filePath(file));
            QVERIFY(QFile::copy(delivered.filePath(file), m_folder.filePath(file)));
        }
        // Rights are read from the operator row whose czy is this name; the refusal tests switch
        // its columns to 0.
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        // The company name is what Meo_Name shows in the prints; the rows inserted next all start
        // at ljzj 1, and Z09's empty purchase date is what makes compute leave it out.
        Execute("UPDATE baseset SET gs_name = '星河公司'");
        // yz 12000, jczl 5, n 5; March 2019: Z01 M 7, Z02 M 7, Z03 M 12.
        Execute(
            "INSERT INTO zcinfo (id, zcbh, zcmc, zjff, gzrq, yjsynx, sybm, zcfl, yz, jczl, ljzj, jz) VALUES "
            "(1, 'Z01', '电脑', '平均年限法', '2018-08-20', 5, '财务部', '01.电脑', 12000, 5, 1, 11999),"
            "(2, 'Z02', '桌子', '双倍余额递减法', '2018-08-01', 5, '行政部', '02.家具', 12000, 5, 1, 11999),"
            "(3, 'A010', '电脑', '年数总和法', '2018-03-15', 5, '财务部', '01.电脑', 12000, 5, 1, 11999),"
            "(4, 'Z09', '车', '平均年限法', '', 5, '财务部', '01.电脑', 12000, 5, 1, 11999)");
    }

    // The shell's command opens the window; opening it empties this workstation's rows alone.
    void requestOpensTheWindowAndEmptiesOwnRowsOnly()
    {
        // The pinned clock is why the window opens with 2019 and 3 in its year and month fields.
        FixedClock clock(QDateTime(QDate(2019, 3, 20), QTime(9, 0)));
        // Both workstations get March rows before the window opens, so the counts below show which
        // workstation's rows the opening removed.
        QVERIFY(RunInTransaction([] {
                    DepreciationRun::Compute(WorkstationId(), QDate(2019, 3, 1));
                    DepreciationRun::Compute(kThere, QDate(2019, 3, 1));
                }).ok());
        CommandTable &table = CommandTable::instance();
        // Registering the valuation commands is what lets table.open turn a DepreciationRequest
        // into the window.
        RegisterValuationCommands(table);
        QString caption, year, month;
        int rows = -1;
        // The handler runs once the window is shown modally and copies what it shows for the
        // checks after open returns.
        OnModal<Tfrmzcgl_zczjgl>([&](Tfrmzcgl_zczjgl *window) {
            caption = window->windowTitle();
            year = window->Edtyear->text();
            month = window->Edtmonth->text();
            rows = window->model()->rowCount();
        });
        MessagesRecorder messages;
        QVERIFY(table.open(DepreciationRequest{}, {nullptr, nullptr}));
        QCOMPARE(caption, QString("固定资产计提折旧情况"));
        QCOMPARE(year + "/" + month, QString("2019/3"));
        QCOMPARE(rows, 0);
        QCOMPARE(DepreciationRun::OwnRowCount(WorkstationId()), 0);
        // Three, not four: the other workstation's rows remain, one per asset Z09 aside.
        QCOMPARE(DepreciationRun::OwnRowCount(kThere), 3);
        QVERIFY(messages.isEmpty());
    }

    // Compute lists the month and names the asset left out; the save asks, writes and names
    // the month computed.
    void computeAndSave()
    {
        // A clock far from March 2019 shows the month comes from the typed fields, not from today.
        FixedClock clock(QDateTime(QDate(2020, 7, 10), QTime(9, 0)));
        MessagesRecorder messages;
        Tfrmzcgl_zczjgl window(nullptr, kHere);
        window.show();
        Compute(window, "2019", "3");
        QCOMPARE(messages.texts().size(), 1);
        // The one message names the asset left out and why.
        QVERIFY(messages.last().message.text.contains("Z09（购置日期无法识别）"));
        QCOMPARE(ShownColumn(window.model(), "zcbh"), QStringList({"Z01", "Z02", "A010"}));
        // The figures agree with 12000 less the 5% residual, 11400: Z01 at 11400 / 60 months = 190
        // a month over 7 months is 1330; Z02 at 40% of 12000 a year is 400 a month, times 7 is
        // 2800; A010 at 5/15 of 11400 for 12 months is 3800.
        QCOMPARE(ShownColumn(window.model(), "ljzj"), QStringList({"1330.000", "2800.000", "3800.000"}));
        // Footer column 0 holds the label and column 1 the number of rows listed.
        QCOMPARE(window.DBGridEh1->footerText(0), QString("合计："));
        QCOMPARE(window.DBGridEh1->footerText(1), QString("3"));

        // Changing the month without computing again does not change what the save says.
        window.Edtmonth->setText("6");
        messages.clear();
        // The success message still says March although the field now reads 6.
        window.TBtnSave->click();
        QCOMPARE(messages.texts(), QStringList({"保存之后，将会覆盖资产原有累计折旧、净值等数据！确定吗？",
                                                "2019年3月的折旧数据保存成功！"}));
        // Z01 takes the computed 1330, while Z09, never computed, keeps its starting 1.
        QCOMPARE(Ljzj("Z01"), QString("1330"));
        QCOMPARE(Ljzj("Z09"), QString("1"));

        // Answered No: nothing written.
        Execute("UPDATE zcinfo SET ljzj = 7");
        messages.clear();
        // Only the confirmation is shown; a No ends the save before the success message and the
        // write.
        messages.answerNext(QMessageBox::No);
        window.TBtnSave->click();
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(Ljzj("Z01"), QString("7"));
    }

    // A computation or a save another workstation's transaction stops is run again: the rows,
    // the register, the list and the messages end as after one clean run.
    void underConflicts_data()
    {
        // The compute row sweeps the compute click; the save row computes during setup and sweeps
        // only the save click.
        QTest::addColumn<bool>("saving");
        QTest::newRow("compute") << false;
        QTest::newRow("save") << true;
    }
    void underConflicts()
    {
        QFETCH(bool, saving);
        FixedClock clock(QDateTime(QDate(2020, 7, 10), QTime(9, 0)));
        MessagesRecorder messages;
        // Each confirmation asked during the repeated runs is answered Yes.
        messages.setDefaultAnswer(QMessageBox::Yes);
        std::unique_ptr<Tfrmzcgl_zczjgl> window;
        // The first callable rebuilds the starting state from nothing, calling init() and a new
        // window, so every rerun begins alike; the second performs the action and returns its
        // visible outcome; the third snapshots the stored database.
        const SaveUnderConflicts run{
            [&] {
                init();
                window = std::make_unique<Tfrmzcgl_zczjgl>(nullptr, kHere);
                window->show();
                window->Edtyear->setText("2019");
                window->Edtmonth->setText("3");
                if (saving)
                    window->TBtnJszj->click();
                // Messages from setup are cleared so the outcome holds only those the action
                // itself raised.
                messages.clear();
            },
            [&] {
                (saving ? window->TBtnSave : window->TBtnJszj)->click();
                // Messages, asset codes and accumulated depreciation are joined into one text so
                // two runs compare as one string.
                return (messages.texts() + ShownColumn(window->model(), "zcbh") +
                        ShownColumn(window->model(), "ljzj"))
                    .join('\n');
            },
            [] { return StoredDatabase(); }};
        QElapsedTimer elapsed;
        elapsed.start();
        LUMORA_SWEEP_CONFLICTS(run);
        // The time is only logged, never checked.
        qInfo("depreciation %s swept in %lld ms", saving ? "save" : "compute", elapsed.elapsed());
    }

    // The order of refusals: an empty grid with the right held is refused as empty, but with the
    // right taken the same empty grid is refused for the right, so the right is checked first;
    // compute with no assets at all is refused on its own.
    void saveRefusals()
    {
        MessagesRecorder messages;
        Tfrmzcgl_zczjgl window(nullptr, kHere);
        window.show();
        window.TBtnSave->click();
        QCOMPARE(messages.texts(), QStringList({"表格里没有要保存的资产计提折旧数据！"}));
        Execute("UPDATE operator SET zcgl_zczj_save = 0 WHERE czy = '系统管理员'");
        messages.clear();
        window.TBtnSave->click();
        QCOMPARE(messages.texts(), QStringList({"对不起，您没有这个权限！"}));
        Execute("DELETE FROM zcinfo");
        messages.clear();
        window.TBtnJszj->click();
        QCOMPARE(messages.texts(), QStringList({"没有资产记录，不能进行计提折旧！"}));
    }

    // The search: its precondition, an emptied value refused before anything runs, then the
    // rows found under fuzzy and exact matching.
    void search()
    {
        MessagesRecorder messages;
        Tfrmzcgl_zczjgl window(nullptr, kHere);
        window.show();
        window.TBtnSearch->click();
        // The search is refused until the grid has been computed.
        QCOMPARE(messages.texts(), QStringList({"请先进行资产的计提折旧！"}));
        Compute(window, "2019", "3");
        messages.clear();

        // The dialog opens with 0 for the value, 1 for the years and three depreciation methods;
        // an emptied value under "=" is refused and the dialog stays open.
        OnModal<Tfrmzcgl_zczjgl_search>([](Tfrmzcgl_zczjgl_search *dialog) {
            QCOMPARE(dialog->valueField("Edtyz")->text(), QString("0"));
            QCOMPARE(dialog->valueField("Edtzjnx")->text(), QString("1"));
            QCOMPARE(dialog->Cmbzjff->count(), 3);
            dialog->operatorList("Cmbyz_tj")->setCurrentText("=");
            dialog->valueField("Edtyz")->clear();
            dialog->SearchBtn->click();
            QVERIFY(dialog->isVisible());
        });
        window.TBtnSearch->click();
        // The refusal reaches the recorder when the search button's click returns, and the list
        // keeps its three rows.
        QCOMPARE(messages.texts(), QStringList({"请输入资产原值！"}));
        QCOMPARE(window.model()->rowCount(), 3);

        // The default fuzzy match on "01" finds Z01 and A010 but not Z02, and the dialog closes.
        OnModal<Tfrmzcgl_zczjgl_search>([](Tfrmzcgl_zczjgl_search *dialog) {
            dialog->Edtzcbh->setText("01");
            dialog->SearchBtn->click();
            QVERIFY(!dialog->isVisible());
        });
        window.TBtnSearch->click();
        QCOMPARE(ShownColumn(window.model(), "zcbh"), QStringList({"Z01", "A010"}));
        QCOMPARE(window.DBGridEh1->footerText(1), QString("2"));

        // Opt2 matches the code exactly, and no code is exactly "01", so nothing is listed.
        OnModal<Tfrmzcgl_zczjgl_search>([](Tfrmzcgl_zczjgl_search *dialog) {
            dialog->Opt2->setChecked(true);
            dialog->Edtzcbh->setText("01");
            dialog->SearchBtn->click();
        });
        window.TBtnSearch->click();
        QCOMPARE(window.model()->rowCount(), 0);
    }

    // Leaving the department completes it with the first department found; a quote is refused
    // in the field's own words and the focus goes back.
    void departmentLookupOnLeaving()
    {
        // The only department row, so "财" can complete only to 财务部.
        Execute("INSERT INTO bmfl (id, bm_name, pid) VALUES (101, '财务部', 0)");
        MessagesRecorder messages;
        // The dialog is given a callable that returns true for any condition.
        Tfrmzcgl_zczjgl_search dialog([](const SqlCondition &) { return true; });
        dialog.show();
        // Waiting for activation makes the focus changes below take effect, which the lookup on
        // leaving needs.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edtsybm->setFocus();
        QTRY_VERIFY(dialog.Edtsybm->hasFocus());
        dialog.Edtsybm->setText("财");
        dialog.Edtggxh->setFocus();
        // QTRY waits because the completion happens when focus leaves the field.
        QTRY_COMPARE(dialog.Edtsybm->text(), QString("财务部"));
        QVERIFY(messages.isEmpty());

        dialog.Edtsybm->setFocus();
        QTRY_VERIFY(dialog.Edtsybm->hasFocus());
        // A quote in the value is refused with caption 失败, the focus returns to the field and the
        // text is left as typed.
        dialog.Edtsybm->setText("财'务");
        dialog.Edtggxh->setFocus();
        QTRY_COMPARE(messages.texts(), QStringList({"使用部门栏内数值里不能出现引号，否则无法定位！"}));
        QCOMPARE(messages.last().message.caption, QString("失败"));
        QTRY_VERIFY(dialog.Edtsybm->hasFocus());
        QCOMPARE(dialog.Edtsybm->text(), QString("财'务"));
    }

    // A computes March, B June: A's search, print (二) and save keep to March; B's window
    // opening leaves A's rows.
    void twoWorkstations()
    {
        MessagesRecorder messages;
        Tfrmzcgl_zczjgl a(nullptr, kHere);
        a.show();
        Compute(a, "2019", "3");
        // B computes June on its own connection and commits; the "3" it returns is the count of
        // assets computed, Z09 being left out again.
        const QStringList ended = RunAsWorkstations(
            m_database.name(), {[](QSqlDatabase db) {
                return CommitOrRefusal(db, [&] {
                    return QString::number(DepreciationRun::Compute(kThere, QDate(2019, 6, 1), db).computed);
                });
            }});
        QCOMPARE(ended, QStringList({"3"}));
        Tfrmzcgl_zczjgl b(nullptr, kThere);
        b.show();
        // Opening B's window empties B's rows, and A's March list is untouched, as the search
        // below shows.
        QCOMPARE(DepreciationRun::OwnRowCount(kThere), 0);

        OnModal<Tfrmzcgl_zczjgl_search>([](Tfrmzcgl_zczjgl_search *dialog) {
            dialog->Edtzcbh->setText("Z01");
            dialog->SearchBtn->click();
        });
        a.TBtnSearch->click();
        // A's search still shows March's 1330.
        QCOMPARE(ShownColumn(a.model(), "ljzj"), QStringList({"1330.000"}));

        ReportPreviewRecorder previews;
        // Print (二) takes all three computed rows, not just the one the search found.
        a.print(Print::List2);
        QCOMPARE(previews.shown().size(), 1);
        QCOMPARE(Column(previews.shown().first().document.data().rows(kSource), "ljzj"),
                 QStringList({"1330", "2800", "3800"}));

        messages.clear();
        a.TBtnSave->click();
        QCOMPARE(messages.texts().last(), QString("2019年3月的折旧数据保存成功！"));
        QCOMPARE(Ljzj("Z01"), QString("1330"));
        // The save writes only the listed row, so Z02 keeps its starting 1.
        QCOMPARE(Ljzj("Z02"), QString("1")); // not found by the search
    }

    // Each print's and designer's checks in their order.
    void printAndDesignOrder_data()
    {
        // computed runs compute first; which is a Print value; removed names a template to delete;
        // right is an operator column set to 0; texts are the expected messages; shown is the
        // count of previews or designers opened.
        QTest::addColumn<bool>("computed");
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("design");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("right"); // taken away
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("shown");
        const QString missing = "找不到报表文件“%1”，重新安装软件可能会解决问题。";
        // The empty-grid message comes although the file is gone, so print (一) checks the grid
        // before the file.
        QTest::newRow("(一) empty grid before the file")
            << false << int(Print::List1) << false << "zczj_info.rmf"
            << "" << QStringList{"请先进行资产的计提折旧！"} << 0;
        QTest::newRow("(二) empty grid") << false << int(Print::List2) << false << ""
                                         << "" << QStringList{"请先进行资产的计提折旧！"} << 0;
        QTest::newRow("by category: no rows after the file")
            << false << int(Print::ByCategory) << false << ""
            << "" << QStringList{"请先进行资产的计提折旧！"} << 0;
        // Here the missing file is reported although the grid is empty too, so this print checks
        // its file first.
        QTest::newRow("by department: file missing")
            << false << int(Print::ByDepartment) << false << "zczj_sybm.rmf"
            << "" << QStringList{missing.arg("zczj_sybm.rmf")} << 0;
        // After compute each of the six prints opens one preview with no message.
        for (int which = 0; which < 6; ++which)
            QTest::addRow("print %d", which) << true << which << false << ""
                                             << "" << QStringList{} << 1;
        // The file is reported although the right is also taken, so this designer checks the file
        // before the right.
        QTest::newRow("design (一) file before right")
            << false << int(Print::List1) << true << "zczj_info.rmf"
            << "zcgl_zczj_designer_ptbb1" << QStringList{missing.arg("zczj_info.rmf")} << 0;
        QTest::newRow("design 汇总 no right")
            << false << int(Print::DepartmentTotals) << true << ""
            << "zcgl_zczj_designer_sybm_hz" << QStringList{"对不起，您没有这个权限！"} << 0;
        // Taking the ptbb1 right does not stop the (二) designer, which therefore checks another
        // right.
        QTest::newRow("design (二) other right taken") << false << int(Print::List2) << true << ""
                                                       << "zcgl_zczj_designer_ptbb1" << QStringList{} << 1;
    }
    void printAndDesignOrder()
    {
        QFETCH(bool, computed);
        QFETCH(int, which);
        QFETCH(bool, design);
        QFETCH(QString, removed);
        QFETCH(QString, right);
        QFETCH(QStringList, texts);
        QFETCH(int, shown);
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(m_folder.filePath(removed)));
        // The right name is placed into the statement as a column name.
        if (!right.isEmpty())
            Execute(QString("UPDATE operator SET %1 = 0").arg(right));
        MessagesRecorder messages;
        Tfrmzcgl_zczjgl window(nullptr, kHere);
        window.show();
        if (computed)
            Compute(window, "2019", "3");
        messages.clear();
        ReportPreviewRecorder previews;
        ReportDesignerRecorder designers;
        if (design)
            window.design(Print(which));
        else
            window.print(Print(which));
        QCOMPARE(messages.texts(), texts);
        QCOMPARE(int(design ? designers.opened.size() : previews.shown().size()), shown);
        // Template checks apply only to prints that opened a preview.
        if (design || shown == 0)
            return;
        // What a print hands its template is what the template declares.
        const ReportDocument &document = previews.shown().first().document;
        // Indexed by which, so this order must follow the Print values from 0 to 5.
        const QStringList files{"zczj_info.rmf", "zczj_ptdy2.rmf",   "zczj_zcfl.rmf",
                                "zczj_sybm.rmf", "zczj_zcfl_hz.rmf", "zczj_sybm_hz.rmf"};
        const ReportTemplate delivered = LoadReportTemplate(m_folder.filePath(files.at(which)));
        QCOMPARE(delivered.declaration.sources.first().name, kSource);
        // Every field the template's first source declares must exist in the data handed over, and
        // every text object it declares must be filled.
        for (const QString &field : delivered.declaration.sources.first().fields)
            QVERIFY2(document.data().rows(kSource).fieldIndex(field) >= 0, qPrintable(field));
        for (const QString &text : delivered.declaration.texts)
            QVERIFY2(!document.reportTemplate().object(text)->text.isEmpty(), qPrintable(text));
        // Only print (一) prefixes 制表单位：.
        QCOMPARE(document.reportTemplate().object("Meo_Name")->text,
                 which == 0 ? QString("制表单位：星河公司") : QString("星河公司"));
        // Prints 4 and 5 are the totals; both the assets' two categories and their two departments
        // give 2 groups, the other prints list 3 assets.
        QCOMPARE(document.data().rows(kSource).count(), which >= 4 ? 2 : 3);
    }

    // Print (一) after a search prints the rows found, read back from its PDF.
    void firstPrintAfterASearchReadsBackFromItsPdf()
    {
        MessagesRecorder messages;
        Tfrmzcgl_zczjgl window(nullptr, kHere);
        window.show();
        Compute(window, "2019", "3");
        // Lists the rows a fuzzy search on "01" would find, Z01 and A010, without the dialog.
        QVERIFY(window.listRows({QStringLiteral("zcinfo.zcbh LIKE ?"), {QStringLiteral("%01%")}}));
        ReportPreviewRecorder previews;
        window.print(Print::List1);
        QCOMPARE(previews.shown().size(), 1);
        // An empty optional means pdftotext could not be run, and the test is skipped.
        const std::optional<QString> text = ReportPdfText(previews.shown().first().document);
        if (!text)
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY2(text->contains("制表单位：星河公司"), qPrintable(*text));
        QVERIFY2(text->contains("共打印记录数：2"), qPrintable(*text));
        QVERIFY(text->contains("A010") && text->contains("Z01") && !text->contains("Z02"));
        QCOMPARE(Column(previews.shown().first().document.data().rows(kSource), "zcbh"),
                 QStringList({"Z01", "A010"}));
        // The count object keeps its three leading spaces.
        QCOMPARE(previews.shown().first().document.reportTemplate().object("Meo_hj")->text,
                 QString("   共打印记录数：2"));
    }

    void exportReadBackByLibreOffice()
    {
        MessagesRecorder messages;
        Tfrmzcgl_zczjgl window(nullptr, kHere);
        window.show();
        // Export is refused until the grid has been computed.
        window.TBtnExport->click();
        QCOMPARE(messages.texts(), QStringList({"请先进行资产的计提折旧！"}));
        Compute(window, "2019", "3");
        QTemporaryDir dir;
        const QString file = dir.filePath("zczj.xlsx");
        DialogsRecorder dialogs;
        // The file dialog's answer is the path the export writes; the two answers after it accept
        // the export and decline opening the file.
        dialogs.answerNext(file);
        messages.clear();
        messages.answerNext(QMessageBox::Yes);
        messages.answerNext(QMessageBox::No);
        UrlRecorder urls;
        window.TBtnExport->click();
        QCOMPARE(messages.texts(), QStringList({"确实要导出资产计提折旧数据到EXCEL文件吗？",
                                                "数据导出成功！现在要打开查看吗？"}));
        // The path the dialog proposes ends in the Excel folder with this file name.
        QVERIFY(dialogs.last().dir.endsWith("Excel/资产计提折旧情况.xlsx"));
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("soffice (LibreOffice) is not installed");
        QProcess process;
        // LibreOffice runs headless with a profile inside the temporary folder and converts the
        // workbook to zczj.csv beside it.
        process.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless",
                                "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                                dir.path(), file});
        // Conversion is allowed 90 seconds.
        QVERIFY(process.waitForFinished(90000));
        QFile csv(dir.filePath("zczj.csv"));
        // If no CSV appeared, LibreOffice's error output is shown with the failure.
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(
            lines.first().trimmed(),
            QString("资产分类,资产编号,资产名称,规格型号,折旧方法,原值,净残值率%,使用年限,购置日期,本月折旧,"
                    "累计折旧,净值,残值,使用部门,增加方式,资产数量,计量单位"));
        QVERIFY2(lines.at(1).startsWith("01.电脑,Z01,电脑,,平均年限法,"), qPrintable(lines.at(1)));
        // Four lines: the header and the three computed assets.
        QCOMPARE(lines.size(), 4);
    }
};

// Creates the application the windows need and runs every test slot.
QTEST_MAIN(TestDepreciationWindow)
#include "tst_depreciationwindow.moc"
