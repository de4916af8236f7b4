// The repair log on the real database: the save's checks and the cost as stored, a modify that
// keeps the asset number (and a stored date it could not read), a record gone meanwhile, the
// voucher of one repair beside an identical one, and the records search by the rows it finds.
#include "db.h"
#include "movementfixture.h"
#include "movementlists.h"
#include "movementsearch.h"
#include "repairentry.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

// Registers MovementSearchInput with Qt's meta-type system so search_data can use it as a QTest
// data column and search can read it back with QFETCH.
Q_DECLARE_METATYPE(lumora::MovementSearchInput)

namespace {

// Builds an input with only the reason and the cost text set and the repair date fixed at
// 2026-12-03, so addAndModify can expect the stored date "2026-12-03"; every other field keeps its
// default.
RepairInput Typed(const QString &xlyy, const QString &wxfy)
{
    RepairInput in;
    in.xlrq = QDate(2026, 12, 3);
    in.xlyy = xlyy;
    in.wxfy = wxfy;
    return in;
}

// The remarks (bz) of the repairs the records list shows under condition, sorted.
QStringList Remarks(const SqlCondition &condition)
{
    // Starts from the records list registered under "zcwx", so the rows counted are those the
    // list's own select returns, not raw zc_wx rows; the ZC009 row never appears in any expected
    // result, even when nothing is filled in.
    const MovementListConfig &list = MovementList(QStringLiteral("zcwx"));
    QString sql = list.select;
    // With an empty condition the select runs unfiltered; otherwise the condition's SQL is
    // appended behind a single WHERE.
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    SqlQuery query(sql);
    // Values are bound one by one in the order of the condition's placeholders, so the typed texts
    // never become part of the SQL string.
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QStringList remarks;
    while (query.next())
        remarks << query.value(QStringLiteral("bz")).toString();
    // Sorting makes the comparison independent of the database's row order; every expected list in
    // search_data is written in sorted order.
    remarks.sort();
    return remarks;
}

// Takes (text column index, text) pairs. The indices used are 0, 3, 5 and 8. It first fills one
// empty text per text column of the repair form, so assigning by index stays in range and
// unmentioned columns stay blank.
MovementSearchInput Search(QList<std::pair<int, QString>> texts, TextMatch match = TextMatch::Fuzzy)
{
    MovementSearchInput input;
    input.match = match;
    for (qsizetype i = 0; i < RepairSearchForm().textColumns.size(); ++i)
        input.texts << QString();
    for (const auto &[at, text] : texts)
        input.texts[at] = text;
    // One open date range: the date condition is left unset unless a test replaces it with a pair.
    input.dates = {std::nullopt};
    return input;
}

// A blank search that asks only about the cost. An empty operator means the cost is not asked at
// all, whatever the cost text says.
MovementSearchInput Cost(const QString &op, const QString &cost)
{
    MovementSearchInput input = Search({});
    input.quantityOperator = op;
    input.quantity = cost;
    return input;
}

// Writes rows straight into zc_wx, bypassing RepairEntry's checks. Situation, parts and approver
// are the same on every row. The doubled quote stores O'Neil, which the "quote in the approver"
// row relies on.
void InsertRepair(const char *zcbh, const char *xlrq, const char *xlyy, const char *wxfy, const char *bz)
{
    Execute(QStringLiteral("INSERT INTO zc_wx (zcbh, xlrq, xlyy, wxqk, wxfy, pjsm, pzr, bz)"
                           " VALUES (?, ?, ?, '已修好', ?, '主板', 'O''Neil', ?)"),
            {QString::fromUtf8(zcbh), QString::fromUtf8(xlrq), QString::fromUtf8(xlyy),
             QString::fromUtf8(wxfy), QString::fromUtf8(bz)});
}

} // namespace

class TestRepairEntry : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    // The test database is created once; init resets it before every test function and each data
    // row.
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        // Both assets are registered fresh each time. ZC002 gets the department 技术部, which the
        // voucher and the exact-department search expect.
        LUMORA_RESET_TEST_DATABASE(m_database);
        test::InsertAsset(QStringLiteral("ZC001"), QStringLiteral("电脑"));
        test::InsertAsset(QStringLiteral("ZC002"), QStringLiteral("打印机"), 1, QStringLiteral("技术部"));
    }
    void cleanupTestCase() { m_database.drop(); }

    // The cost as typed: empty is 0 (the save reached before the field's exit rule ran), an
    // amount is stored exactly, anything else is refused by the save.
    void costAsStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        // The CAST to CHAR shows the decimal column's four places: an empty cost is stored as
        // 0.0000 and 12.5 is stored as 12.5000.
        QTest::newRow("empty") << ""
                               << "0.0000";
        QTest::newRow("blanks") << "  "
                                << "0.0000";
        QTest::newRow("12.5") << "12.5"
                              << "12.5000";
        QTest::newRow("150") << "150"
                             << "150.0000";
        // "1.2.3" and "12a" are not amounts, so the save refuses them before anything is written.
        QTest::newRow("two points") << "1.2.3"
                                    << "";
        QTest::newRow("letters") << "12a"
                                 << "";
    }
    void costAsStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The check runs first and alone; only a row that passes it goes on to Add.
        const std::optional<EntryRefusal> refusal = CheckRepair(Typed(QStringLiteral("风扇坏"), typed));
        if (stored.isEmpty()) {
            QVERIFY(refusal);
            QCOMPARE(refusal->message.text, QStringLiteral("维修费用栏里输入的不是货币型数据！请检查。"));
            QCOMPARE(refusal->message.icon, MessageIcon::Critical);
            // The refusal names the cost field, Edtwxfy, as the one to focus.
            QCOMPARE(refusal->focus, QStringLiteral("Edtwxfy"));
            return;
        }
        QVERIFY(!refusal);
        const qint64 id = RepairEntry::Add(QStringLiteral("ZC001"), Typed(QStringLiteral("风扇坏"), typed));
        // Reads the stored value as text so the scale is compared as well as the amount.
        QCOMPARE(
            QueryValue(QStringLiteral("SELECT CAST(wxfy AS CHAR) FROM zc_wx WHERE id = ?"), {id}).toString(),
            stored);
    }

    void reasonBeforeCost()
    {
        // Both the reason and the cost are wrong here: the reason is checked first, and all blanks
        // counts as missing.
        const std::optional<EntryRefusal> refusal =
            CheckRepair(Typed(QStringLiteral("   "), QStringLiteral("1.2.3")));
        QVERIFY(refusal);
        QCOMPARE(refusal->message.text, QStringLiteral("请填写修理原因！"));
        QCOMPARE(refusal->focus, QStringLiteral("Edtxlyy"));
    }

    // Texts trimmed and a quote stored as typed; a modify never moves the record to another
    // asset, and keeps a stored date the window could not show.
    void addAndModify()
    {
        // Spaces around the reason, the remark and the asset number show that Add trims them. The
        // quote in wxqk must come back unchanged.
        RepairInput in = Typed(QStringLiteral(" 风扇坏 "), QStringLiteral("12.5"));
        in.wxqk = QStringLiteral("O'Neil 修好");
        in.bz = QStringLiteral(" 备注 ");
        const qint64 id = RepairEntry::Add(QStringLiteral(" ZC001 "), in);
        std::optional<RepairRecord> r = RepairEntry::Read(id);
        QVERIFY(r);
        QCOMPARE(r->zcbh, QStringLiteral("ZC001"));
        // The asset name is not part of the input; Read brings it in from the register for ZC001.
        QCOMPARE(r->zcmc, QStringLiteral("电脑"));
        QCOMPARE(r->xlrq, QStringLiteral("2026-12-03"));
        QCOMPARE(r->xlyy, QStringLiteral("风扇坏"));
        QCOMPARE(r->wxqk, QStringLiteral("O'Neil 修好"));
        // The stored 12.5000 is shown as 12.5 by toDisplayText.
        QCOMPARE(r->wxfy.toDisplayText(), QStringLiteral("12.5"));
        QCOMPARE(r->bz, QStringLiteral("备注"));

        // An empty cost on modify becomes 0, and the default empty remark clears the old remark.
        RepairInput changed = Typed(QStringLiteral("电源坏"), QString());
        changed.xlrq = QDate(2026, 12, 9);
        RepairEntry::Modify(id, changed);
        r = RepairEntry::Read(id);
        // Modify takes no asset number, so the record stays with ZC001.
        QCOMPARE(r->zcbh, QStringLiteral("ZC001"));
        QCOMPARE(r->xlrq, QStringLiteral("2026-12-09"));
        QCOMPARE(r->xlyy, QStringLiteral("电源坏"));
        QCOMPARE(r->wxfy.toDisplayText(), QStringLiteral("0"));
        QCOMPARE(r->bz, QString());

        // A date no QDate can hold is written directly, and an invalid QDate stands for the window
        // not being able to show it; Modify must then leave the stored text alone.
        Execute(QStringLiteral("UPDATE zc_wx SET xlrq = '2026-13-45' WHERE id = ?"), {id});
        changed.xlrq = QDate();
        changed.xlyy = QStringLiteral("屏幕坏");
        RepairEntry::Modify(id, changed);
        r = RepairEntry::Read(id);
        QCOMPARE(r->xlrq, QStringLiteral("2026-13-45"));
        QCOMPARE(r->xlyy, QStringLiteral("屏幕坏"));
    }

    // Another workstation deleted the record: the modify fails instead of reporting success.
    void modifyOfADeletedRecordFails()
    {
        const qint64 id = RepairEntry::Add(QStringLiteral("ZC001"), Typed(QStringLiteral("风扇坏"), "1"));
        // Deleting the row directly plays the other workstation.
        Execute(QStringLiteral("DELETE FROM zc_wx WHERE id = ?"), {id});
        QVERIFY_THROWS_EXCEPTION(DbError, RepairEntry::Modify(id, Typed(QStringLiteral("电源坏"), "2")));
        // No row afterwards shows that the failed modify did not insert a new record in its place.
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_wx")), 0);
        QVERIFY(!RepairEntry::Read(id));
    }

    // Two repairs alike in asset, date, reason, situation, parts and approver: each voucher holds
    // its own repair alone.
    void voucherOfOneRepairBesideAnIdenticalOne()
    {
        // The quote in the reason and the identical asset, date and reason make the two rows
        // differ only in cost and remark.
        RepairInput in = Typed(QStringLiteral("风扇'坏"), QStringLiteral("10"));
        in.bz = QStringLiteral("第一次");
        const qint64 first = RepairEntry::Add(QStringLiteral("ZC002"), in);
        in.wxfy = QStringLiteral("20");
        in.bz = QStringLiteral("第二次");
        const qint64 second = RepairEntry::Add(QStringLiteral("ZC002"), in);
        // Each voucher must hold exactly one row, with its own remark and the department 技术部 taken
        // from the ZC002 asset.
        for (const auto &[id, bz] : {std::pair{first, "第一次"}, {second, "第二次"}}) {
            const ReportRows rows = RepairEntry::VoucherRows(id);
            QCOMPARE(rows.count(), 1);
            QCOMPARE(ReportValueText(rows.value(0, rows.fieldIndex(QStringLiteral("bz")))),
                     QString::fromUtf8(bz));
            QCOMPARE(ReportValueText(rows.value(0, rows.fieldIndex(QStringLiteral("sybm")))),
                     QStringLiteral("技术部"));
        }
    }

    void search_data()
    {
        QTest::addColumn<MovementSearchInput>("input");
        QTest::addColumn<QStringList>("found");
        // The data rows: R1 costs 0, R2 costs 12.5 and R3 costs 150. The "gone" row on
        // unregistered asset ZC009 never appears.
        QTest::newRow("nothing filled: every listed repair") << Search({}) << QStringList{"R1", "R2", "R3"};
        QTest::newRow("cost <> 0: only what cost something") << Cost("<>", "0") << QStringList{"R2", "R3"};
        QTest::newRow("cost >= 12.5") << Cost(">=", "12.5") << QStringList{"R2", "R3"};
        // "12.50" is compared as an amount, so it equals R2's 12.5.
        QTest::newRow("cost = 12.50") << Cost("=", "12.50") << QStringList{"R2"};
        QTest::newRow("no operator: the cost is not asked")
            << Cost("", "abc") << QStringList{"R1", "R2", "R3"};
        // Column 5 is searched as the reason: only R1's 风扇坏 contains 坏.
        QTest::newRow("reason contains") << Search({{5, "坏"}}) << QStringList{"R1"};
        // A typed % is matched literally rather than as a wildcard. So "50%" and a lone "%" both
        // find only R2, "电源 50%".
        QTest::newRow("% as itself") << Search({{5, "50%"}}) << QStringList{"R2"};
        QTest::newRow("% alone matches only a %") << Search({{5, "%"}}) << QStringList{"R2"};
        // With an exact match on column 3, 技术部 finds only R3, whose asset ZC002 is in that
        // department.
        QTest::newRow("department exact") << Search({{3, "技术部"}}, TextMatch::Exact) << QStringList{"R3"};
        QTest::newRow("quote in the approver") << Search({{8, "O'N"}}) << QStringList{"R1", "R2", "R3"};
        // The pasted text is matched as a plain value, so no row's first text column contains it.
        QTest::newRow("pasted SQL finds nothing") << Search({{0, "' OR '1'='1"}}) << QStringList{};
        MovementSearchInput dates = Search({});
        // Both ends of the range are inclusive: R1 on 01-05 and R2 on 06-30 are in, and R3 on
        // 07-01 is out.
        dates.dates = {std::pair{QDate(2026, 1, 5), QDate(2026, 6, 30)}};
        QTest::newRow("repair dates, both ends in") << dates << QStringList{"R1", "R2"};
    }
    void search()
    {
        QFETCH(MovementSearchInput, input);
        QFETCH(QStringList, found);
        // The rows are inserted per data row, because init has reset the database.
        InsertRepair("ZC001", "2026-01-05", "风扇坏", "0", "R1");
        InsertRepair("ZC001", "2026-06-30", "电源 50%", "12.5", "R2");
        InsertRepair("ZC002", "2026-07-01", "卡纸", "150", "R3");
        InsertRepair("ZC009", "2026-07-02", "卡纸", "9", "gone"); // its asset is not in the register
        const MovementSearchResult result = BuildMovementSearch(RepairSearchForm(), input);
        // A search that is not refused must produce a condition, which Remarks then runs.
        QVERIFY(!result.refusal);
        QCOMPARE(Remarks(result.condition), found);
    }

    void searchRefusesACost_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // A blank cost behind an operator gets an informational prompt to enter it, while
        // non-amounts are refused as critical errors.
        QTest::newRow("blank") << " "
                               << "请输入维修费用！" << int(MessageIcon::Information);
        QTest::newRow("no amount") << "1.2.3"
                                   << "输入的不是货币型数据！请检查。" << int(MessageIcon::Critical);
        QTest::newRow("pasted SQL") << "0 OR 1=1"
                                    << "输入的不是货币型数据！请检查。" << int(MessageIcon::Critical);
    }
    void searchRefusesACost()
    {
        QFETCH(QString, cost);
        QFETCH(QString, message);
        QFETCH(int, icon);
        // The operator <> is given so the cost is actually asked; Cost with an empty operator
        // would skip it.
        const MovementSearchResult result = BuildMovementSearch(RepairSearchForm(), Cost("<>", cost));
        QVERIFY(result.refusal);
        QCOMPARE(result.refusal->text, message);
        QCOMPARE(int(result.refusal->icon), icon);
    }
};

QTEST_MAIN(TestRepairEntry)
#include "tst_repairentry.moc"
