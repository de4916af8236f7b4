// The grouped statistics report selection: how each group prepares its value control, the
// lookups on leaving a value box, the checks and messages before a print in their order (the
// template before the query), what a print hands its template, and the department report read
// back from its PDF.
#include "commandtable.h"
#include "db.h"
#include "groupedreportselection.h"
#include "messages.h"
#include "reportdata.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "testdatabase.h"
#include "tfrmzcfz_print_select.h"
#include "valuationcommands.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

namespace {

const QString kSource = QStringLiteral("RMDBDataSet1");

// Collects one field's text from every row, in row order, so a test can compare the asset numbers
// a report bound against an expected list; the field must exist in the rows.
QStringList Column(const ReportRows &rows, const QString &field)
{
    QStringList values;
    const int column = rows.fieldIndex(field);
    for (const QList<ReportValue> &row : rows.rows)
        values << ReportValueText(row.at(column));
    return values;
}

QString DeliveredReports()
{
    // The templates shipped with the sources; with LUMORA_SOURCE_DIR unset the path collapses to
    // "/report/", where no template is found.
    return qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/report/");
}

// Chooses a group as the operator does, then the value and the mode.
void Choose(Tfrmzcfz_print_select &window, int group, const QString &value, bool exact)
{
    // The group goes first because changing it resets the value control and the mode (see
    // groupsPrepareTheirValueControl), so a value or mode set before it would be lost; the value
    // then goes to whichever control the group brought to the front of the stack.
    window.Cmbtiaojian1->setCurrentIndex(group);
    if (window.valueControls->currentWidget() == window.Edttiaojian)
        window.Edttiaojian->setText(value);
    else
        window.Cmbtiaojian2->setEditText(value);
    (exact ? window.Opt2 : window.Opt1)->setChecked(true);
}

} // namespace

class TestGroupedReportWindow : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Report folder for the whole run: init copies the shipped zcfz_*.rmf files here so a case can
    // delete one without touching the sources.
    QTemporaryDir m_folder;

    // Adds one asset row with a fixed name and model; the money columns go in as text so decimals
    // like "3500.5" reach the database exactly as written.
    void insert(const char *zcbh, const char *sybm, const char *zcfl, const char *cfdd, int zcsl,
                const char *dj, const char *yz, const char *ljzj, const char *jz)
    {
        Execute("INSERT INTO zcinfo (zcbh, zcmc, ggxh, sybm, zcfl, cfdd, zcsl, dj, yz, ljzj, jz) "
                "VALUES (?, '电脑', 'T1', ?, ?, ?, ?, ?, ?, ?, ?)",
                {QString::fromUtf8(zcbh), QString::fromUtf8(sybm), QString::fromUtf8(zcfl),
                 QString::fromUtf8(cfdd), zcsl, QString::fromLatin1(dj), QString::fromLatin1(yz),
                 QString::fromLatin1(ljzj), QString::fromLatin1(jz)});
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // The report folder is given with its trailing separator; cleanupTestCase clears it again
        // before the database is dropped.
        SetReportFolder(m_folder.path() + QStringLiteral("/"));
    }
    void cleanupTestCase()
    {
        SetReportFolder(QString());
        m_database.drop();
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // The delivered templates, in a folder a case may take one away from.
        const QDir delivered(DeliveredReports());
        // QFile::copy never overwrites, so each template is removed first; this also restores a
        // template a previous case deleted.
        for (const QString &file : delivered.entryList({QStringLiteral("zcfz_*.rmf")}, QDir::Files)) {
            QFile::remove(m_folder.filePath(file));
            QVERIFY(QFile::copy(delivered.filePath(file), m_folder.filePath(file)));
        }
        // The company name set here is what the print later writes into Meo_Name and what the PDF
        // read-back looks for.
        Execute("UPDATE baseset SET gs_name = '星河公司'");
        Execute("INSERT INTO bmfl (id, bm_name, pid) VALUES (1, '行政部', 0), (2, '财务部', 0)");
        // Two custodians: the custodian combo lists them after its "所有人员" entry (three items), and
        // lookups by initials find them.
        Execute("INSERT INTO bgry (ygxm, pyjm) VALUES ('张三', 'ZS'), ('李四', 'LS')");
        Execute("INSERT INTO cfdd_set (cfdd) VALUES ('一楼'), ('二楼')");
        // Quantities and values chosen for the read-back totals: the two rows under exactly 总部/财务部
        // sum to 2+1=3 units, 2000+3500.5=5500.50, 100+0.5=100.50 and 1900+3500=5400.00.
        insert("B1", "总部/财务部", "01.办公设备", "一楼", 2, "1000", "2000", "100", "1900");
        // B2's location ends in a quote and its category 0101 only starts with 01, so exact
        // category matching must not take it, while a quoted location must still match.
        insert("B2", "总部/财务部", "0101.电脑", "一楼'", 1, "3500.5", "3500.5", "0.5", "3500");
        // B3 sits one level below 总部/财务部: a fuzzy department match takes it, an exact one does
        // not.
        insert("B3", "总部/财务部/出纳室", "01.办公设备", "二楼", 1, "800", "800", "0", "800");
        insert("B4", "分部/行政部", "02.车辆", "二楼", 3, "12000", "36000", "6000", "30000");
    }

    // Each showing starts at the departments, all of them, fuzzy; each group prepares its control.
    void groupsPrepareTheirValueControl()
    {
        MessagesRecorder messages;
        Tfrmzcfz_print_select window;
        QCOMPARE(window.windowTitle(), QString("资产分组统计报表选择"));
        QCOMPARE(window.Cmbtiaojian1->count(), 8);
        QCOMPARE(window.Cmbtiaojian1->currentText(), QString("使用部门"));
        // The department group shows the line edit, not the combo box, and starts with the "all
        // departments" text.
        QCOMPARE(window.valueControls->currentWidget(), window.Edttiaojian);
        QCOMPARE(window.Edttiaojian->text(), QString("所有部门"));
        QVERIFY(window.Opt1->isChecked());
        QVERIFY(!window.Opt1->isHidden() && !window.Opt2->isHidden());
        QVERIFY(window.Edttiaojian->toolTip().isEmpty());

        // Mode is set to exact before changing group, to prove the change resets it to fuzzy.
        window.Opt2->setChecked(true);
        window.Cmbtiaojian1->setCurrentIndex(1);
        QCOMPARE(window.Edttiaojian->text(), QString("所有分类"));
        QVERIFY(window.Opt1->isChecked());
        QCOMPARE(window.Edttiaojian->toolTip(), QString("输入资产分类的首拼快速定位"));

        window.Cmbtiaojian1->setCurrentIndex(2);
        QCOMPARE(window.valueControls->currentWidget(), window.Cmbtiaojian2);
        // The location group hides both mode radios, since it only chooses from a list.
        QVERIFY(window.Opt1->isHidden() && window.Opt2->isHidden());
        QStringList items;
        for (int i = 0; i < window.Cmbtiaojian2->count(); ++i)
            items << window.Cmbtiaojian2->itemText(i);
        QCOMPARE(items, QStringList({"所有地点", "一楼", "二楼"}));
        // The combo is filled but nothing is chosen, so its edit text starts empty.
        QCOMPARE(window.Cmbtiaojian2->currentText(), QString());

        window.Cmbtiaojian2->setEditText("一楼");
        window.Cmbtiaojian1->setCurrentIndex(6);
        // Switching from locations to custodians clears the typed location rather than carrying it
        // into the new group.
        QCOMPARE(window.Cmbtiaojian2->currentText(), QString()); // the previous value is dropped
        QCOMPARE(window.Cmbtiaojian2->itemText(0), QString("所有人员"));
        QCOMPARE(window.Cmbtiaojian2->count(), 3);
        QCOMPARE(window.Cmbtiaojian2->toolTip(), QString("输入保管人员的姓名首拼快速定位"));
        window.Cmbtiaojian1->setCurrentIndex(5);
        // Group 5 fills its combo with five entries, and no tooltip is given for that group.
        QCOMPARE(window.Cmbtiaojian2->count(), 5);
        QVERIFY(window.Cmbtiaojian2->toolTip().isEmpty());
        QVERIFY(messages.isEmpty());
    }

    // "打印(&P)" case by case: the messages in order, and the rows the preview got.
    void print_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("exact");
        // Empty string: keep every template; otherwise the file is deleted before the window is
        // built.
        QTest::addColumn<QString>("removed"); // a template taken away first
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("numbers"); // empty: no preview
        QTest::newRow("all departments")
            << 0 << "所有部门" << false << "" << QStringList{} << QStringList{"B4", "B1", "B2", "B3"};
        QTest::newRow("department path, fuzzy")
            << 0 << "总部/财务部" << false << "" << QStringList{} << QStringList{"B1", "B2", "B3"};
        QTest::newRow("department path, exact")
            << 0 << "总部/财务部" << true << "" << QStringList{} << QStringList{"B1", "B2"};
        QTest::newRow("empty department")
            << 0 << "" << false << "" << QStringList{"请选择分组条件！"} << QStringList{};
        QTest::newRow("bare category, exact")
            << 1 << "办公设备" << true << "" << QStringList{"没有符合该条件的资产数据！不能打印。"}
            << QStringList{};
        QTest::newRow("category node text, exact")
            << 1 << "01.办公设备" << true << "" << QStringList{} << QStringList{"B1", "B3"};
        QTest::newRow("quote in a location")
            << 2 << "一楼'" << false << "" << QStringList{} << QStringList{"B2"};
        // Typing the "all" entry with exact mode still means every location, not a literal match.
        QTest::newRow("all locations typed")
            << 2 << "所有地点" << true << "" << QStringList{} << QStringList{"B1", "B2", "B3", "B4"};
        // A value of a single space is treated the same as no value at all.
        QTest::newRow("no location chosen")
            << 2 << " " << false << "" << QStringList{"请选择分组条件！"} << QStringList{};
        // The same choice as "bare category, exact" would report no data, but with its template
        // deleted only the template message appears: the template is checked before the query
        // runs.
        QTest::newRow("template missing, before the query")
            << 1 << "办公设备" << true << "zcfz_zcfl.rmf"
            << QStringList{"找不到报表文件“zcfz_zcfl.rmf”，重新安装软件可能会解决问题。"} << QStringList{};
        QTest::newRow("custodian template missing")
            << 6 << "所有人员" << false << "zcfz_bgry.rmf"
            << QStringList{"找不到报表文件“zcfz_bgry.rmf”，重新安装软件可能会解决问题。"} << QStringList{};
    }
    void print()
    {
        QFETCH(int, group);
        QFETCH(QString, value);
        QFETCH(bool, exact);
        QFETCH(QString, removed);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, numbers);
        // The template is deleted before the window exists, so the window cannot have read it
        // beforehand.
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(m_folder.filePath(removed)));
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        Tfrmzcfz_print_select window;
        Choose(window, group, value, exact);
        // Calls the click handler directly, so no focus change happens and no value lookup runs
        // first.
        window.BitBtn1Click();
        QCOMPARE(messages.texts(), texts);
        // A deleted template yields a warning captioned as a lost report file; any other refusal
        // uses the reminder caption.
        if (!removed.isEmpty()) {
            QCOMPARE(messages.last().message.caption, QString("报表文件丢失"));
            QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        } else if (!texts.isEmpty()) {
            QCOMPARE(messages.last().message.caption, QString("提醒"));
        }
        // At most one preview per print; an empty expected list means the print must stop before
        // previewing.
        QCOMPARE(previews.shown().size(), numbers.isEmpty() ? 0 : 1);
        if (numbers.isEmpty())
            return;
        const ReportDocument &document = previews.shown().first().document;
        QCOMPARE(Column(document.data().rows(kSource), "zcbh"), numbers);
        // The preview title quotes the current group's text, so it reflects whichever group Choose
        // selected.
        QCOMPARE(previews.shown().first().title,
                 QString("固定资产按“%1”分组统计报表").arg(window.Cmbtiaojian1->currentText()));
    }

    // The print binds the one source its template declares, with every declared field, fills
    // only Meo_Name (the company alone), and the dialog stays open for the next report.
    void printHandsWhatTheTemplateDeclares_data()
    {
        QTest::addColumn<int>("group");
        for (int group = 0; group < 8; ++group)
            QTest::addRow("%d", group) << group;
    }
    void printHandsWhatTheTemplateDeclares()
    {
        QFETCH(int, group);
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        Tfrmzcfz_print_select window;
        window.show();
        window.Cmbtiaojian1->setCurrentIndex(group);
        // The "all" value for each group: the edit text the two line-edit groups preset, or item 0
        // of the combo for the others.
        const QString all = group < 2 ? window.Edttiaojian->text() : window.Cmbtiaojian2->itemText(0);
        Choose(window, group, all, false);
        // Clicked twice on the shown dialog: the second print must work too, which shows the
        // dialog neither closes nor loses state after a print.
        window.BitBtn1->click();
        window.BitBtn1->click();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(previews.shown().size(), 2);
        QVERIFY(window.isVisible());

        const ReportDocument &document = previews.shown().first().document;
        // Index into the list is the group number, so group 0 reads zcfz_sybm.rmf and group 7
        // reads zcfz_zcmc.rmf.
        const ReportTemplate delivered = LoadReportTemplate(m_folder.filePath(
            QString("zcfz_%1.rmf")
                .arg(QStringList{"sybm", "zcfl", "cfdd", "syqk", "zjfs", "zjff", "bgry", "zcmc"}.at(group))));
        QCOMPARE(delivered.declaration.sources.size(), 1);
        QCOMPARE(delivered.declaration.sources.first().name, kSource);
        // Every field the template declares for its source must exist in the bound rows, or the
        // template would print blanks.
        for (const QString &field : delivered.declaration.sources.first().fields)
            QVERIFY2(document.data().rows(kSource).fieldIndex(field) >= 0, qPrintable(field));
        // Only the declared source is bound; every other source name the report data knows stays
        // unbound.
        for (const QString &source : ReportData::sourceNames())
            QCOMPARE(document.data().isBound(source), source == kSource);
        QCOMPARE(delivered.declaration.texts, QStringList{"Meo_Name"});
        QStringList filled;
        // Walks the delivered and printed templates side by side, object by object; any object
        // whose text changed was filled by the print, and only Meo_Name may be.
        for (int band = 0; band < delivered.bands.size(); ++band) {
            for (int object = 0; object < delivered.bands.at(band).objects.size(); ++object) {
                if (document.reportTemplate().bands.at(band).objects.at(object).text !=
                    delivered.bands.at(band).objects.at(object).text)
                    filled << delivered.bands.at(band).objects.at(object).name;
            }
        }
        QCOMPARE(filled, QStringList{"Meo_Name"});
        QCOMPARE(document.reportTemplate().object("Meo_Name")->text, QString("星河公司"));
        // The "all" value of every group covers all four assets.
        QCOMPARE(document.data().rows(kSource).count(), 4);
    }

    // Leaving a value box completes it with the first name found, an empty box too; a quote
    // is refused in the dialog's own words; leaving for "退出" looks nothing up.
    void lookupOnLeaving_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("department part") << 0 << "财务"
                                         << "财务部" << QStringList{};
        // The first by id is the tree's root row, as plain a name as any other.
        QTest::newRow("empty department: the first") << 0 << ""
                                                     << "部门列表" << QStringList{};
        QTest::newRow("department path kept") << 0 << "总部/财务部"
                                              << "总部/财务部" << QStringList{};
        QTest::newRow("all departments kept") << 0 << "所有部门"
                                              << "所有部门" << QStringList{};
        QTest::newRow("quote in a department")
            << 0 << "财'务"
            << "财'务" << QStringList{"使用部门栏内数值里不能出现引号，否则无法定位！"};
        QTest::newRow("quote in a category")
            << 1 << "'"
            << "'" << QStringList{"资产分类栏内数值里不能出现引号，否则无法定位！"};
        QTest::newRow("custodian initials") << 6 << "LS"
                                            << "李四" << QStringList{};
        QTest::newRow("empty custodian: the first") << 6 << ""
                                                    << "张三" << QStringList{};
        QTest::newRow("quote in a custodian")
            << 6 << "张'"
            << "张'" << QStringList{"保管人员栏内数值里不能出现引号，否则无法定位！"};
        // Leaving the location combo runs no lookup, so an empty value stays empty and no message
        // appears.
        QTest::newRow("a location is not looked up") << 2 << ""
                                                     << "" << QStringList{};
    }
    void lookupOnLeaving()
    {
        QFETCH(int, group);
        QFETCH(QString, typed);
        QFETCH(QString, completed);
        QFETCH(QStringList, texts);
        MessagesRecorder messages;
        Tfrmzcfz_print_select window;
        window.show();
        // Focus changes only take effect in an active window, so the case waits for activation
        // before moving focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.Cmbtiaojian1->setCurrentIndex(group);
        QWidget *box = window.valueControls->currentWidget();
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        Choose(window, group, typed, false);
        // Moving focus to the print button triggers the lookup on leaving; focus events arrive
        // asynchronously, hence the QTRY_ checks that follow.
        window.BitBtn1->setFocus();
        if (texts.isEmpty())
            QTRY_VERIFY(window.BitBtn1->hasFocus());
        QTRY_COMPARE(messages.texts(), texts);
        // A refused value gives a failure caption and takes focus back to the box, so the operator
        // cannot leave it with the quote.
        if (!texts.isEmpty()) {
            QCOMPARE(messages.last().message.caption, QString("失败"));
            QTRY_COMPARE(QApplication::focusWidget(), box);
        }
        QCOMPARE(window.choice().value, completed);

        // Giving up leaves the text as it is.
        messages.clear();
        // The same text is typed again, then focus goes to the exit button, which must skip the
        // lookup and leave the typed text untouched.
        Choose(window, group, typed, false);
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        window.BtnExit->setFocus();
        QTRY_VERIFY(window.BtnExit->hasFocus());
        QCOMPARE(window.choice().value, typed);
        QVERIFY(messages.isEmpty());
    }

    // A click on "打印(&P)" that leaves a refused value box prints nothing: the refusal alone.
    void refusedValueStopsTheClick_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("department") << 0 << "财'务"
                                    << "使用部门栏内数值里不能出现引号，否则无法定位！";
        QTest::newRow("custodian") << 6 << "张'"
                                   << "保管人员栏内数值里不能出现引号，否则无法定位！";
    }
    void refusedValueStopsTheClick()
    {
        QFETCH(int, group);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        Tfrmzcfz_print_select window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.Cmbtiaojian1->setCurrentIndex(group);
        QWidget *box = window.valueControls->currentWidget();
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        Choose(window, group, typed, false);
        // A real mouse click moves focus to the button first, so the leaving check runs before the
        // click's print and stops it.
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QTRY_COMPARE(messages.texts(), QStringList{text});
        // Focus goes back to the refused box and no preview appears: the refusal alone ends the
        // click.
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QVERIFY(previews.shown().isEmpty());
    }

    // The picker button of the department writes the chosen path.
    void departmentPicker()
    {
        MessagesRecorder messages;
        CommandTable &table = CommandTable::instance();
        // Stands in for the department picker: any pick request answers with this path, as if the
        // operator chose it.
        table.provide<DepartmentPickRequest>([](const DepartmentPickRequest &, const CommandContext &) {
            return std::optional<QString>("总部/财务部");
        });
        Tfrmzcfz_print_select window;
        window.EdttiaojianButton->trigger();
        table.withdraw<DepartmentPickRequest>();
        QCOMPARE(window.Edttiaojian->text(), QString("总部/财务部"));
        QVERIFY(messages.isEmpty());
    }

    // The shell's command reaches the dialog through its request.
    void requestOpensTheDialog()
    {
        CommandTable &table = CommandTable::instance();
        RegisterValuationCommands(table);
        QString caption;
        // The dialog runs modally, so its title is read from inside the callback run while it is
        // shown.
        OnModal<Tfrmzcfz_print_select>(
            [&caption](Tfrmzcfz_print_select *window) { caption = window->windowTitle(); });
        // The request goes through the command table registered by the valuation commands, not
        // through the window class directly, and open must report success.
        QVERIFY(table.open(GroupedReportSelectionRequest{}, {nullptr, nullptr}));
        QCOMPARE(caption, QString("资产分组统计报表选择"));
    }

    // The department report on paper: the company without prefix, the groups in their order,
    // each with its count and sums, and the grand totals.
    void departmentReportReadsBackFromItsPdf()
    {
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        Tfrmzcfz_print_select window;
        // Printing with the defaults: all departments, fuzzy.
        window.BitBtn1Click();
        QVERIFY(messages.isEmpty());
        QCOMPARE(previews.shown().size(), 1);
        const std::optional<QString> text = ReportPdfText(previews.shown().first().document);
        // The text is read back through pdftotext; without it the case is skipped rather than
        // failed.
        if (!text)
            QSKIP("pdftotext (poppler-utils) is not installed");
        QStringList lines;
        // Each line is whitespace-simplified and empty lines dropped, so the comparisons below do
        // not depend on the PDF's spacing.
        for (const QString &line : text->split('\n')) {
            const QString simplified = line.simplified();
            if (!simplified.isEmpty())
                lines << simplified;
        }
        QVERIFY2(lines.contains("固定资产按“使用部门”分组统计报表"), qPrintable(lines.join('\n')));
        QVERIFY(text->contains("星河公司"));
        // The company appears without the "制表单位" prefix some other reports put in front of it.
        QVERIFY(!text->contains("制表单位"));
        QStringList groups;
        QStringList totals;
        for (const QString &line : std::as_const(lines)) {
            if (line.startsWith("使用部门："))
                groups << line;
            else if (line.startsWith("小计：") || line.startsWith("合计："))
                totals << line;
        }
        QCOMPARE(groups, QStringList({"使用部门：分部/行政部", "使用部门：总部/财务部",
                                      "使用部门：总部/财务部/出纳室"}));
        // One subtotal per group in group order, then the grand total; e.g. 合计 is 4 items, 3+3+1=7
        // units, 36000+5500.50+800=42300.50, 6000+100.50+0=6100.50 and 30000+5400+800=36200.00.
        QCOMPARE(totals,
                 QStringList({"小计：共1项 3 36,000.00 6,000.00 30,000.00",
                              "小计：共2项 3 5,500.50 100.50 5,400.00", "小计：共1项 1 800.00 0.00 800.00",
                              "合计：共4项 7 42,300.50 6,100.50 36,200.00"}));
        // All of this fits on one page.
        QVERIFY(text->contains(QRegularExpression("第1页\\s*共1页")));
    }
};

QTEST_MAIN(TestGroupedReportWindow)
#include "tst_groupedreportwindow.moc"
