// The report designer manager: each entry's checks in order with their messages, the rows each
// preview binds, the design command's file check, and the asset number bound as a value.
#include "db.h"
#include "designreporttemplate.h"
#include "fixedclock.h"
#include "messages.h"
#include "registerview.h"
#include "reportdata.h"
#include "reportfile.h"
#include "reportfixtures.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "testdatabase.h"
#include "tfrmreportdesigner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// Template names in list order: entry N of the designer list uses kTemplates.at(N), e.g. entry 4
// is zcdak1 and entry 19 is zcfz_zcmc.
const QStringList kTemplates{"zcbq_wtm",   "zcbq_barcode1", "zcbq_barcode2", "zcbq_barcode3", "zcdak1",
                             "zcdak2",     "zcdak3",        "zcdak4",        "baseinfo",      "zcdqinfo",
                             "current_zc1", "current_zc2",  "zcfz_sybm",     "zcfz_zcfl",     "zcfz_cfdd",
                             "zcfz_syqk",  "zcfz_zjfs",     "zcfz_zjff",     "zcfz_bgry",     "zcfz_zcmc"};

// The main list as the shell shows it: rows by id, a selection, a current row.
class FakeRegister : public RegisterView {
public:
    // Rows the grid shows, in grid order; current and selected refer to these rows.
    QList<RegisterRow> shown;
    QList<qint64> selected;
    int current = -1;

    std::optional<RegisterRow> currentRow() const override
    {
        if (current < 0 || current >= shown.size())
            return std::nullopt;
        return shown.at(current);
    }
    QList<qint64> selectedIds() const override
    {
        // With nothing selected, the current row counts as the one selection; nothing selected and
        // no current row gives an empty list.
        if (selected.isEmpty() && current >= 0)
            return {shown.at(current).id};
        return selected;
    }
    void clearSelection() override { selected.clear(); }
    // Returns rows in the order of the ids asked for; ids not shown are skipped and the column
    // list is ignored.
    QList<RegisterRow> rows(const QList<qint64> &ids, const QStringList &) const override
    {
        QList<RegisterRow> result;
        for (qint64 id : ids) {
            for (const RegisterRow &row : shown) {
                if (row.id == id)
                    result << row;
            }
        }
        return result;
    }
    // The grid actions the window might call do nothing here, and moving the current row always
    // fails.
    bool setCurrentId(qint64) override { return false; }
    void reload() override {}
    void reloadWith(const SqlCondition &) override {}
    void rebuildTree() override {}
    void reloadAttached() override {}
    QList<qint64> shownIds() const override
    {
        QList<qint64> ids;
        for (const RegisterRow &row : shown)
            ids << row.id;
        return ids;
    }
};

// Builds a grid row carrying only the id, the asset number and a quantity of 1.
RegisterRow Shown(qint64 id, const QString &zcbh)
{
    RegisterRow row;
    row.id = id;
    row.values.insert("zcbh", zcbh);
    row.values.insert("zcsl", qlonglong(1));
    return row;
}

// A template with every text object a preview fills and a list of asset numbers.
ReportTemplate FixtureTemplate()
{
    // The named text objects start empty, so any text found in them after a preview was filled by
    // the preview.
    ReportTemplate report;
    report.bands << Band(ReportBandKind::PageHeader, 8,
                         {Text("", 0, 60, "Meo_Name"), Text("", 60, 60, "Meo_jzrq"), Text("", 120, 40, "Meo_lbx1")});
    // The data band repeats per row of RMDBDataSet1 and prints its asset number.
    report.bands << Band(ReportBandKind::Data, 8, {Text("[RMDBDataSet1.\"zcbh\"]")}, "RMDBDataSet1");
    report.bands << Band(ReportBandKind::Summary, 8, {Text("", 0, 60, "Meo_hj")});
    return report;
}

QStringList Numbers(const ReportRows &rows)
{
    QStringList numbers;
    const int column = rows.fieldIndex("zcbh");
    for (int row = 0; row < rows.count(); ++row)
        numbers << ReportValueText(rows.value(row, column));
    return numbers;
}

// An object the template lacks reads as empty text, the same as one left unfilled.
QString ObjectText(const ReportDocument &document, const QString &name)
{
    const ReportObject *object = document.reportTemplate().object(name);
    return object ? object->text : QString();
}

} // namespace

class TestReportDesignerWindow : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    QTemporaryDir m_folder;
    // Database ids of the three assets, read back after each insert because the rows get new ids
    // on every reset.
    qint64 m_z1 = 0, m_z2 = 0, m_z3 = 0;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        SetReportFolder(m_folder.path());
    }
    void cleanupTestCase()
    {
        SetReportFolder(QString());
        m_database.drop();
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Set again on every case because deliveredTemplates points the folder at the source tree.
        SetReportFolder(m_folder.path());
        // Every entry gets a template file, so only a case that deletes one sees the missing-file
        // message.
        for (const QString &name : kTemplates)
            SaveReportTemplate(FixtureTemplate(), m_folder.filePath(name + ".rmf"));
        Execute("UPDATE baseset SET gs_name = '星河公司'");
        // Renames a custom field caption; entries whose third filled value is 品牌 picked it up into
        // Meo_lbx1.
        Execute("UPDATE zdsz SET new_name = '品牌' WHERE zd = 'zdylb1'");
        // Z1 past its service life with two attached assets, a lend, a return, a transfer and a
        // repair; Z2 with nothing related; Z'3 with one repair only.
        Execute("INSERT INTO zcinfo (zcbh, sybm, gzrq, yjsynx) VALUES ('Z1', 'B', '2000-01-01', 5)");
        Execute("INSERT INTO zcinfo (zcbh, sybm, gzrq, yjsynx) VALUES ('Z2', 'A', ?, 5)",
                {QDate::currentDate().toString("yyyy-MM-dd")});
        // The doubled quote stores the number Z'3, with a single quote in it, for the lookups that
        // must still find it.
        Execute("INSERT INTO zcinfo (zcbh, sybm, gzrq, yjsynx) VALUES ('Z''3', 'C', ?, 5)",
                {QDate::currentDate().toString("yyyy-MM-dd")});
        // Ids are read by asset number; the SQL literal doubles the quote again for Z'3.
        m_z1 = QueryValue("SELECT id FROM zcinfo WHERE zcbh = 'Z1'").toLongLong();
        m_z2 = QueryValue("SELECT id FROM zcinfo WHERE zcbh = 'Z2'").toLongLong();
        m_z3 = QueryValue("SELECT id FROM zcinfo WHERE zcbh = 'Z''3'").toLongLong();
        // Two attached assets for Z1, counted as "2" in the second source of entries 6, 7 and 10.
        Execute("INSERT INTO zc_fssb (fzcbh, szcmc) VALUES ('Z1', '键盘'), ('Z1', '鼠标')");
        Execute("INSERT INTO zc_jc (zcbh) VALUES ('Z1')");
        Execute("INSERT INTO zc_gh (zcbh) VALUES ('Z1')");
        Execute("INSERT INTO zc_db (zcbh) VALUES ('Z1')");
        // Z'3 has only a repair record, which entry 11 counts as 1 in its last source and 0 in the
        // others.
        Execute("INSERT INTO zc_wx (zcbh) VALUES ('Z1'), ('Z''3')");
    }

    void entries()
    {
        Tfrmreportdesigner window(nullptr);
        QCOMPARE(window.windowTitle(), QString("报表设计管理"));
        // 23 entries, more than kTemplates holds; entry 22 has empty text and neither preview nor
        // design does anything for it.
        QCOMPARE(window.ListBox1->count(), 23);
        QCOMPARE(window.ListBox1->item(11)->text(), QString("当前固定资产详细报表②"));
        QVERIFY(window.ListBox1->item(22)->text().isEmpty());
        QCOMPARE(window.ListBox1->currentRow(), -1);
    }

    // Every preview, case by case: the messages in order, whether it showed, the rows bound.
    void preview_data()
    {
        QTest::addColumn<int>("entry");        // -1: nothing chosen in the list
        QTest::addColumn<QStringList>("shown"); // the main list: Z1, Z2, Z'3 in grid order
        QTest::addColumn<int>("current");      // index into shown
        QTest::addColumn<int>("selected");     // rows selected in the main grid
        QTest::addColumn<QString>("setup");    // SQL run first
        QTest::addColumn<QStringList>("texts");
        // First list: asset numbers of the first source; each further list holds one row count for
        // the next source, in ReportData::sourceNames order; sources past the end must be unbound.
        QTest::addColumn<QList<QStringList>>("sources"); // asset numbers or row counts per source
        QTest::addColumn<QStringList>("filled");         // Meo_Name, Meo_hj, Meo_lbx1

        const QStringList all{"Z1", "Z2", "Z'3"};
        const QString company = "制表单位：星河公司";
        QTest::newRow("nothing chosen") << -1 << all << 0 << 0 << "" << QStringList{"请在列表内选择要预览的报表！"}
                                        << QList<QStringList>{} << QStringList{};
        QTest::newRow("empty entry") << 21 << all << 0 << 0 << "" << QStringList{} << QList<QStringList>{}
                                     << QStringList{};
        QTest::newRow("0 empty list") << 0 << QStringList{} << -1 << 0 << ""
                                      << QStringList{"表格内没有要预览标签的资产数据！"} << QList<QStringList>{}
                                      << QStringList{};
        // "DELETE FILE name" in the setup deletes name.rmf from the report folder instead of
        // running SQL.
        QTest::newRow("0 template missing") << 0 << all << 0 << 0 << "DELETE FILE zcbq_wtm"
                                            << QStringList{"找不到报表文件“zcbq_wtm.rmf”，重新安装软件可能会解决问题。"}
                                            << QList<QStringList>{} << QStringList{};
        QTest::newRow("0 main list in grid order")
            << 0 << QStringList{"Z2", "Z1"} << 1 << 2 << "" << QStringList{}
            << QList<QStringList>{{"Z2", "Z1"}} << QStringList{"", "", ""};
        QTest::newRow("3 company alone") << 3 << QStringList{"Z2"} << 0 << 0 << "" << QStringList{}
                                         << QList<QStringList>{{"Z2"}} << QStringList{"星河公司", "", ""};
        QTest::newRow("5 card with captions") << 5 << QStringList{"Z2"} << 0 << 0 << "" << QStringList{}
                                              << QList<QStringList>{{"Z2"}} << QStringList{company, "", "品牌"};
        QTest::newRow("6 two selected") << 6 << all << 0 << 2 << "" << QStringList{"请选取单个资产进行预览！"}
                                        << QList<QStringList>{} << QStringList{};
        // Nothing selected, so the current row Z2 counts as the choice, and Z2 has no attached
        // assets.
        QTest::newRow("6 without attached") << 6 << all << 1 << 0 << ""
                                            << QStringList{"该资产没有附属设备资产信息，不能预览！"}
                                            << QList<QStringList>{} << QStringList{};
        // One row selected (Z1) passes the single-asset check; the sources hold Z1, then its two
        // attached rows.
        QTest::newRow("6 current asset") << 6 << all << 0 << 1 << "" << QStringList{}
                                         << QList<QStringList>{{"Z1"}, {"2"}} << QStringList{company, "", ""};
        QTest::newRow("7 captions") << 7 << all << 0 << 0 << "" << QStringList{}
                                    << QList<QStringList>{{"Z1"}, {"2"}} << QStringList{company, "", "品牌"};
        // The grid shows only Z2, yet all three assets in the database are bound and the summary
        // counts 3.
        QTest::newRow("8 all assets") << 8 << QStringList{"Z2"} << 0 << 0 << "" << QStringList{}
                                      << QList<QStringList>{{"Z1", "Z2", "Z'3"}}
                                      << QStringList{company, "合    计：  共有记录数：3条", ""};
        QTest::newRow("9 no due asset, no main list")
            << 9 << QStringList{} << -1 << 0 << "UPDATE zcinfo SET gzrq = '2999-01-01'"
            << QStringList{"没有到期资产，不能预览！"} << QList<QStringList>{} << QStringList{};
        QTest::newRow("9 due assets without main list")
            << 9 << QStringList{} << -1 << 0 << "" << QStringList{} << QList<QStringList>{{"Z1"}}
            << QStringList{company, "合    计：  共有记录数：1条", ""};
        // Both the due assets and the template are gone, yet only the due message appears: the due
        // check comes first.
        QTest::newRow("9 due checked before template")
            << 9 << all << 0 << 0 << "UPDATE zcinfo SET gzrq = '2999-01-01'; DELETE FILE zcdqinfo"
            << QStringList{"没有到期资产，不能预览！"} << QList<QStringList>{} << QStringList{};
        QTest::newRow("10 nothing related") << 10 << all << 1 << 0 << ""
                                            << QStringList{"该资产没有其它关联数据，无法预览详细报表！"}
                                            << QList<QStringList>{} << QStringList{};
        // Z1's related data: 2 attached assets and 1 lend, 1 return, 1 transfer and 1 repair row.
        QTest::newRow("10 all related")
            << 10 << all << 0 << 0 << "" << QStringList{}
            << QList<QStringList>{{"Z1"}, {"2"}, {"1"}, {"1"}, {"1"}, {"1"}} << QStringList{company, "", ""};
        // Current index 2 is Z'3; its number with a quote still finds its single repair.
        QTest::newRow("11 quote in the number, only a repair")
            << 11 << all << 2 << 0 << "" << QStringList{}
            << QList<QStringList>{{"Z'3"}, {"0"}, {"0"}, {"0"}, {"0"}, {"1"}} << QStringList{company, "", "品牌"};
        const QStringList grouped{"sybm", "zcfl", "cfdd", "syqk", "zjfs", "zjff", "bgry", "zcmc"};
        // Entries 12 to 19 (the grouped reports) each refuse an empty grid.
        for (int entry = 12; entry <= 19; ++entry) {
            QTest::addRow("%d empty main list", entry)
                << entry << QStringList{} << -1 << 0 << "" << QStringList{"表格内没有要预览的资产数据！"}
                << QList<QStringList>{} << QStringList{};
        }
        // The grid shows only Z2, yet every asset is bound, with Z2 (department A) first, then Z1
        // (B) and Z'3 (C).
        QTest::newRow("12 every asset by department")
            << 12 << QStringList{"Z2"} << 0 << 0 << "" << QStringList{} << QList<QStringList>{{"Z2", "Z1", "Z'3"}}
            << QStringList{"星河公司", "", ""};
    }
    void preview()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, shown);
        QFETCH(int, current);
        QFETCH(int, selected);
        QFETCH(QString, setup);
        QFETCH(QStringList, texts);
        QFETCH(QList<QStringList>, sources);
        QFETCH(QStringList, filled);

        // The setup is split on ';' so one case can run several steps; "DELETE FILE " is 12
        // characters, so mid(12) leaves the template name.
        for (const QString &statement : setup.split(';', Qt::SkipEmptyParts)) {
            const QString step = statement.trimmed();
            if (step.startsWith("DELETE FILE "))
                QVERIFY(QFile::remove(m_folder.filePath(step.mid(12) + ".rmf")));
            else
                Execute(step);
        }
        const QHash<QString, qint64> ids{{"Z1", m_z1}, {"Z2", m_z2}, {"Z'3", m_z3}};
        FakeRegister view;
        for (const QString &zcbh : shown)
            view.shown << Shown(ids.value(zcbh), zcbh);
        view.current = current;
        // The first `selected` shown rows become the selection.
        for (int i = 0; i < selected; ++i)
            view.selected << view.shown.at(i).id;

        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        Tfrmreportdesigner window(&view);
        // Row -1 leaves nothing chosen in the list.
        window.ListBox1->setCurrentRow(entry);
        QTest::mouseClick(window.BtnPreview, Qt::LeftButton);

        QCOMPARE(messages.texts(), texts);
        QCOMPARE(previews.shown().size(), sources.isEmpty() ? 0 : 1);
        if (sources.isEmpty())
            return;
        const ReportDocument &document = previews.shown().first().document;
        const QStringList names = ReportData::sourceNames();
        for (int i = 0; i < names.size(); ++i) {
            const ReportRows &rows = document.data().rows(names.at(i));
            // Sources past the expected lists must stay unbound; the first is compared by asset
            // numbers, the rest by row count.
            if (i >= sources.size()) {
                QVERIFY2(!document.data().isBound(names.at(i)), qPrintable(names.at(i)));
            } else if (i == 0) {
                QCOMPARE(Numbers(rows), sources.at(0));
            } else {
                QCOMPARE(QString::number(rows.count()), sources.at(i).first());
            }
        }
        QCOMPARE(ObjectText(document, "Meo_Name"), filled.at(0));
        QCOMPARE(ObjectText(document, "Meo_hj"), filled.at(1));
        QCOMPARE(ObjectText(document, "Meo_lbx1"), filled.at(2));
    }

    // The due-asset preview's heading names the server's day, the day its rows were found for,
    // even when the workstation's clock shows another.
    void dueHeadingNamesTheServersDay()
    {
        // The workstation clock is fixed on 2030 while the MySQL session's NOW() is fixed on
        // 2018-05-21; only the server's day may reach the heading.
        FixedClock clock(QDateTime(QDate(2030, 1, 1), QTime(9, 0)));
        // Against 2018-05-21, Z1 (bought 2000, five years) is due, while Z2 and Z'3, bought on
        // today's real date, are not.
        Execute("SET timestamp = UNIX_TIMESTAMP('2018-05-21 08:00:00')");
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        FakeRegister view;
        Tfrmreportdesigner window(&view);
        window.ListBox1->setCurrentRow(9);
        QTest::mouseClick(window.BtnPreview, Qt::LeftButton);
        // The session timestamp is reset before any comparison, so a failing check cannot leave
        // the fixed time in place.
        Execute("SET timestamp = DEFAULT");
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(previews.shown().size(), 1);
        const ReportDocument &document = previews.shown().first().document;
        QCOMPARE(Numbers(document.data().rows("RMDBDataSet1")), QStringList{"Z1"});
        QCOMPARE(ObjectText(document, "Meo_jzrq"), QString("截止到 2018-05-21 已超过折旧年限的资产"));
    }

    // Every entry on the delivered report folder opens in the designer and previews with data;
    // a template not yet written must really be missing (shrink the list as they arrive) and
    // say so on both commands.
    void deliveredTemplates_data()
    {
        QTest::addColumn<int>("entry");
        for (int entry = 0; entry < kTemplates.size(); ++entry)
            QTest::addRow("%s", qPrintable(kTemplates.at(entry))) << entry;
    }
    void deliveredTemplates()
    {
        QFETCH(int, entry);
        // Templates allowed to be absent from the source tree; empty now, so every entry must have
        // its file.
        const QStringList notDelivered{};
        const QString folder = qEnvironmentVariable("LUMORA_SOURCE_DIR") + "/report/";
        // Points the report folder at the shipped templates; init sets the temporary folder back
        // for the next case.
        SetReportFolder(folder);
        const QString file = kTemplates.at(entry) + ".rmf";
        const bool missing = notDelivered.contains(kTemplates.at(entry));
        QCOMPARE(QFileInfo(folder + file).isFile(), !missing);
        const QStringList missingText{"找不到报表文件“" + file + "”，重新安装软件可能会解决问题。"};

        // Z1 is current: past its service life, with attached assets and movements.
        FakeRegister view;
        // Z1 is current and nothing is selected, which satisfies the single-asset, attached-asset,
        // due and related-data checks of every entry.
        view.shown = {Shown(m_z1, "Z1"), Shown(m_z2, "Z2"), Shown(m_z3, "Z'3")};
        view.current = 0;
        Tfrmreportdesigner window(&view);
        window.ListBox1->setCurrentRow(entry);
        {
            MessagesRecorder messages;
            ReportDesignerRecorder designer;
            // The designer opens the template's full path in the report folder; a template absent
            // from the tree instead gives the lost-file warning.
            QTest::mouseClick(window.BtnDesigner, Qt::LeftButton);
            QCOMPARE(messages.texts(), missing ? missingText : QStringList{});
            if (missing)
                QCOMPARE(messages.last().message.caption, QString("报表文件丢失"));
            QCOMPARE(designer.opened, missing ? QStringList{} : QStringList{folder + file});
        }
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        // The same window then previews; every shipped template must produce exactly one preview
        // with this data.
        QTest::mouseClick(window.BtnPreview, Qt::LeftButton);
        QCOMPARE(messages.texts(), missing ? missingText : QStringList{});
        QCOMPARE(previews.shown().size(), missing ? 0 : 1);
    }

    // The design command checks the file and nothing else: no right, no data.
    void design_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("removeFile");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("nothing chosen") << -1 << false << QStringList{"请在列表内选择要设计的报表！"} << QStringList{};
        // An empty entry opens nothing and shows no message.
        QTest::newRow("empty entry") << 22 << false << QStringList{} << QStringList{};
        QTest::newRow("file missing") << 4 << true
                                      << QStringList{"找不到报表文件“zcdak1.rmf”，重新安装软件可能会解决问题。"}
                                      << QStringList{};
        // Entry 19 opens zcfz_zcmc.rmf without any data; only file names are compared, since the
        // folder is temporary.
        QTest::newRow("opens the file") << 19 << false << QStringList{} << QStringList{"zcfz_zcmc.rmf"};
    }
    void design()
    {
        QFETCH(int, entry);
        QFETCH(bool, removeFile);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, opened);
        if (removeFile)
            QVERIFY(QFile::remove(m_folder.filePath(kTemplates.at(entry) + ".rmf")));
        // No operator is logged in: a right asked for would be refused.
        MessagesRecorder messages;
        // Records the paths the design command opens instead of starting a designer.
        ReportDesignerRecorder designer;
        FakeRegister view;
        Tfrmreportdesigner window(&view);
        window.ListBox1->setCurrentRow(entry);
        QTest::mouseClick(window.BtnDesigner, Qt::LeftButton);
        QCOMPARE(messages.texts(), texts);
        QStringList files;
        // Paths are cut to file names so the expected list does not depend on the temporary
        // folder.
        for (const QString &path : designer.opened)
            files << QFileInfo(path).fileName();
        QCOMPARE(files, opened);
    }
};

QTEST_MAIN(TestReportDesignerWindow)
#include "tst_reportdesignerwindow.moc"
