// The grouped statistics report's choice against the real server: the checks before a print,
// the rows each group, value and mode select in the report's order, values bound (a quote is a
// character, LIKE wildcards in a fuzzy value are taken literally), and the drop-down values.
#include "assetreportdata.h"
#include "db.h"
#include "groupedreportselection.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// Takes the zcbh column of every row in row order, so a case checks the selection's order as well
// as which assets it holds.
QStringList Numbers(const ReportRows &rows)
{
    QStringList numbers;
    // The column is found by name once, since every row of one result shares the same field
    // layout.
    const int column = rows.fieldIndex(QStringLiteral("zcbh"));
    for (const QList<ReportValue> &row : rows.rows)
        numbers << ReportValueText(row.at(column));
    return numbers;
}

} // namespace

// Every case runs against one server database, which is filled once before the first case; only
// valueItems writes, and it removes its own rows again.
class TestGroupedReportSelection : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    // No case writes, so the register is laid in once.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // The reset leaves the register holding only the six assets below, so every expected order
        // depends on these rows alone.
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Each row feeds a selection case. A3 sits in a sub-department of A1's department. The
        // location "一楼'" holds a quote and "50%仓库" holds a LIKE wildcard. The names "pc" and "PC"
        // differ only in case. The department "研发x部" would match "研发_部" only if the underscore
        // were taken as a wildcard.
        const char *rows[][7] = {
            // zcbh, sybm, zcfl, cfdd, zjff, bgry, zcmc
            {"A1", "总部/财务部", "01.办公设备", "一楼'", "平均年限法", "张三", "pc"},
            {"A2", "总部/行政部", "0101.电脑", "二楼", "不计提折旧", "李四", "PC"},
            {"A3", "总部/财务部/出纳室", "01.办公设备", "一楼'", "平均年限法", "张三", "pc"},
            {"A4", "分部/财务部", "02.车辆", "二楼", "年数总和法", "王五", "汽车"},
            {"A5", "总部/财务部", "0101.电脑", "50%仓库", "平均年限法", "李四", "电脑"},
            {"A6", "总部/研发x部", "02.车辆", "一楼", "不计提折旧", "王五", "电脑"},
        };
        // Rows go in from A1 to A6, so that is their order of entry, which breaks ties in the
        // report's order.
        for (const auto &row : rows) {
            QVariantList values;
            for (const char *value : row)
                values << QString::fromUtf8(value);
            // Values are bound to placeholders, so the quote in a location is stored as a plain
            // character.
            SqlQuery query(
                "INSERT INTO zcinfo (zcbh, sybm, zcfl, cfdd, zjff, bgry, zcmc) VALUES (?, ?, ?, ?, ?, ?, ?)");
            for (const QVariant &value : values)
                query.bind(value);
            query.exec();
        }
    }
    // The whole database is dropped once, after the last case.
    void cleanupTestCase() { m_database.drop(); }

    // The group's index in this list is the group number used by the other cases: 0 is department,
    // 1 category, 2 location, 5 depreciation method, 6 custodian and 7 name.
    void groups()
    {
        QStringList columns, alls, files;
        for (const ReportGroup &group : ReportGroups()) {
            columns << group.column;
            alls << group.allValue;
            files << group.templateFile;
        }
        QCOMPARE(columns, QStringList({"sybm", "zcfl", "cfdd", "syqk", "zjfs", "zjff", "bgry", "zcmc"}));
        QCOMPARE(alls, QStringList({"所有部门", "所有分类", "所有地点", "所有情况", "所有方式", "所有方法",
                                    "所有人员", "所有名称"}));
        // Only the two ends of the template list are pinned here.
        QCOMPARE(files.first(), QString("zcfz_sybm.rmf"));
        QCOMPARE(files.last(), QString("zcfz_zcmc.rmf"));
        QCOMPARE(ReportGroups().at(0).title, QString("固定资产按“使用部门”分组统计报表"));
    }

    void checks_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text"); // empty: accepted
        QTest::addColumn<int>("focus");    // GroupedReportField
        // A group of -1 means no group is chosen, and it is refused even though the value is
        // valid.
        QTest::newRow("no group") << -1 << "所有部门"
                                  << "请选择要统计分组的项目！" << int(GroupedReportField::Group);
        QTest::newRow("empty department") << 0 << ""
                                          << "请选择分组条件！" << int(GroupedReportField::Value);
        // A value of blanks only is treated like an empty one.
        QTest::newRow("blank location") << 2 << "  "
                                        << "请选择分组条件！" << int(GroupedReportField::Value);
        // An accepted row carries focus 0, which is never compared because there is no refusal.
        QTest::newRow("value") << 7 << "pc"
                               << "" << 0;
    }
    void checks()
    {
        QFETCH(int, group);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(int, focus);
        // Every row uses fuzzy mode, so these checks do not depend on the mode.
        const std::optional<GroupedReportRefusal> refusal =
            CheckGroupedReportChoice({group, value, GroupMatch::Fuzzy});
        // A refusal is expected exactly when the row gives a text.
        QCOMPARE(refusal.has_value(), !text.isEmpty());
        if (refusal) {
            QCOMPARE(refusal->message.text, text);
            QCOMPARE(refusal->message.caption, QString("提醒"));
            QCOMPARE(int(refusal->focus), focus);
        }
    }

    // The rows a choice prints, in the report's order: by the group's column, then letter case
    // apart, then order of entry.
    void selection_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("numbers");
        // A fuzzy path also takes the sub-department. A1 and A5 share one department and stay in
        // entry order, and A3's longer path sorts after theirs.
        QTest::newRow("department path, fuzzy, with its sub-department")
            << 0 << "总部/财务部" << false << QStringList{"A1", "A5", "A3"};
        QTest::newRow("department path, exact") << 0 << "总部/财务部" << true << QStringList{"A1", "A5"};
        // A bare department name also takes A4, and 分部 sorts before 总部.
        QTest::newRow("department name, fuzzy, every path holding it")
            << 0 << "财务部" << false << QStringList{"A4", "A1", "A5", "A3"};
        QTest::newRow("fuzzy wildcard taken literally") << 0 << "研发_部" << false << QStringList{};
        // Han characters sort by code point: 分 < 总, 研 < 行 < 财.
        QTest::newRow("all departments typed")
            << 0 << "所有部门" << false << QStringList{"A4", "A6", "A2", "A1", "A5", "A3"};
        // The all-departments value selects every row in either mode.
        QTest::newRow("all departments, exact mode")
            << 0 << "所有部门" << true << QStringList{"A4", "A6", "A2", "A1", "A5", "A3"};
        QTest::newRow("category node text, exact") << 1 << "01.办公设备" << true << QStringList{"A1", "A3"};
        // Exact mode compares the whole category node text, code included.
        QTest::newRow("bare category name, exact: nothing") << 1 << "办公设备" << true << QStringList{};
        QTest::newRow("bare category name, fuzzy") << 1 << "办公设备" << false << QStringList{"A1", "A3"};
        QTest::newRow("quote in a location") << 2 << "一楼'" << false << QStringList{"A1", "A3"};
        // The location is trimmed. A location is matched as a whole value even in fuzzy mode, as
        // the "一" row shows.
        QTest::newRow("location trimmed, radio pair ignored")
            << 2 << " 二楼 " << false << QStringList{"A2", "A4"};
        QTest::newRow("percent in a location, whole") << 2 << "50%仓库" << false << QStringList{"A5"};
        QTest::newRow("location part: exact only") << 2 << "一" << false << QStringList{};
        QTest::newRow("depreciation method") << 5 << "平均年限法" << false << QStringList{"A1", "A3", "A5"};
        // The rows come in custodian order 张三, 李四, 王五, by code point like the departments, then in
        // entry order within each custodian.
        QTest::newRow("all custodians typed")
            << 6 << "所有人员" << false << QStringList{"A1", "A3", "A2", "A5", "A4", "A6"};
        // "PC" (A2) sorts before "pc" (A1, A3), so names differing only in case stay adjacent;
        // then 汽车, then 电脑.
        QTest::newRow("names differing in case stay together")
            << 7 << "所有名称" << false << QStringList{"A2", "A1", "A3", "A4", "A5", "A6"};
        // The name matches regardless of case, so "Pc" finds both "PC" and "pc".
        QTest::newRow("a name matches in any case") << 7 << "Pc" << false << QStringList{"A2", "A1", "A3"};
    }
    void selection()
    {
        QFETCH(int, group);
        QFETCH(QString, value);
        QFETCH(bool, exact);
        QFETCH(QStringList, numbers);
        const GroupedReportChoice choice{group, value, exact ? GroupMatch::Exact : GroupMatch::Fuzzy};
        // Every row must first pass the checks, so a selection is only ever built for a choice
        // that could be printed.
        QVERIFY(!CheckGroupedReportChoice(choice));
        // The rows are fetched by the group's column with the condition built from the choice, the
        // same path a print takes.
        const ReportRows rows =
            AssetReportData::GroupedBy(ReportGroups().at(group).column, GroupedReportCondition(choice));
        QCOMPARE(Numbers(rows), numbers);
        // Every column of the asset reaches the template.
        QVERIFY(rows.fieldIndex("zdyrq3") >= 0);
    }

    void noRowsMessage()
    {
        const MessageText message = NoGroupedReportRowsMessage();
        QCOMPARE(message.text, QString("没有符合该条件的资产数据！不能打印。"));
        QCOMPARE(message.caption, QString("提醒"));
        QCOMPARE(message.icon, MessageIcon::Information);
    }

    // The first drop-down item is the group's all-value, and the other items come from the lookup
    // tables.
    void valueItems()
    {
        Execute("INSERT INTO cfdd_set (cfdd) VALUES ('库房'), ('机房')");
        QCOMPARE(GroupValueItems(2).mid(0, 1), QStringList{"所有地点"});
        QCOMPARE(GroupValueItems(2).mid(GroupValueItems(2).size() - 2), QStringList({"库房", "机房"}));
        // The method list includes a method no asset uses, so it does not come from the register.
        QCOMPARE(GroupValueItems(5),
                 QStringList({"所有方法", "不计提折旧", "平均年限法", "年数总和法", "双倍余额递减法"}));
        Execute("INSERT INTO bgry (ygxm) VALUES ('赵六')");
        QCOMPARE(GroupValueItems(6).first(), QString("所有人员"));
        QCOMPARE(GroupValueItems(6).last(), QString("赵六"));
        // The added rows are removed again, because every case shares the database that is filled
        // once.
        Execute("DELETE FROM cfdd_set WHERE cfdd IN ('库房', '机房')");
        Execute("DELETE FROM bgry WHERE ygxm = '赵六'");
    }
};

QTEST_MAIN(TestGroupedReportSelection)
#include "tst_groupedreportselection.moc"
