// The supplier table on the real database: the dialog's checks in order, add and edit with the
// code and name carried into the five document and account tables in one transaction, and the
// search with pasted characters that match themselves.
#include "db.h"
#include "failingtrigger.h"
#include "suppliers.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>

using namespace lumora;

namespace {

// Setup helper: adds the supplier in its own transaction and aborts the whole run with qFatal when
// refused, since every later check would rest on it.
qint64 AddSupplier(const QString &code, const QString &name)
{
    SupplierRecord r;
    r.bh = code;
    r.mc = name;
    qint64 id = 0;
    const TransactionResult result = RunInTransaction([&] { id = Suppliers::add(r); });
    if (!result.ok())
        qFatal("supplier not added: %s", qPrintable(result.message.text));
    return id;
}

// One row per copy table naming the code, and one of another supplier and one without a
// supplier (an issue to a department).
void AddCopies(const QString &code, const QString &name)
{
    // Five inserts, one per table that carries a supplier code and name, with document numbers
    // built from a prefix and the code.
    Execute("INSERT INTO rkd (rkdh, gysbh, gysmc) VALUES (?, ?, ?)", {"RK" + code, code, name});
    Execute("INSERT INTO ckd (ckdh, gysbh, gysmc) VALUES (?, ?, ?)", {"CK" + code, code, name});
    Execute("INSERT INTO gysyfkinfo (fkdh, gysbh, gysmc) VALUES (?, ?, ?)", {"FK" + code, code, name});
    Execute("INSERT INTO gysytkinfo (tkdh, gysbh, gysmc) VALUES (?, ?, ?)", {"TK" + code, code, name});
    Execute("INSERT INTO gysyfyt (gysbh, gysmc) VALUES (?, ?)", {code, name});
}

// "table:gysbh/gysmc" of every copy row, in table order then id order.
QStringList Copies()
{
    QStringList rows;
    // The tables come from Suppliers::CopyTables(), so the listing follows the set that edit
    // writes to, in that order.
    for (const QString &table : Suppliers::CopyTables()) {
        SqlQuery query("SELECT gysbh, gysmc FROM " + table + " ORDER BY id");
        query.exec();
        while (query.next())
            rows << table + ":" + query.text(0) + "/" + query.text(1);
    }
    return rows;
}

QString Stored(qint64 id)
{
    // Reads bh/mc/lxdh, so a supplier with no telephone reads like "G1/甲/".
    return QueryValue("SELECT CONCAT(bh, '/', mc, '/', lxdh) FROM gyszl WHERE id = ?", {QVariant(id)})
        .toString();
}

// Runs edit in a transaction and gives nothing when it commits, otherwise the refusal or error
// text.
std::optional<QString> EditRefusal(qint64 id, const SupplierRecord &record)
{
    const TransactionResult result = RunInTransaction([&] { Suppliers::edit(id, record); });
    if (result.ok())
        return std::nullopt;
    return result.message.text;
}

} // namespace

class TestSuppliers : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // The checks run in order. A blank code (" " counts) is refused before its missing name, a
    // quote in the code before the name, and only then an empty name. A quote in the name passes,
    // and focus names the field the dialog should select.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("no code, no name") << " "
                                          << ""
                                          << "供应商编号不能为空！" << int(SupplierField::Code);
        QTest::newRow("quote, no name") << "A'1"
                                        << ""
                                        << "供应商编号中不能出现引号！" << int(SupplierField::Code);
        QTest::newRow("no name") << "A1"
                                 << "  "
                                 << "供应商名称不能为空！" << int(SupplierField::Name);
        QTest::newRow("quote in the name is fine") << "A1"
                                                   << "O'Neil"
                                                   << "" << int(SupplierField::None);
    }
    void checksInOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, focus);
        SupplierRecord r;
        r.bh = code;
        r.mc = name;
        const auto refusal = Suppliers::Check(r);
        QCOMPARE(refusal ? refusal->message.text : QString(), message);
        // With no refusal, the message compares as empty and the focus as SupplierField::None.
        QCOMPARE(refusal ? int(refusal->focus) : int(SupplierField::None), focus);
    }

    void addTrimsAndRefusesACodeInUse()
    {
        SupplierRecord r;
        r.bh = " G01 ";
        r.mc = " 甲公司 ";
        r.lxdh = " 123 ";
        qint64 id = 0;
        QVERIFY(RunInTransaction([&] { id = Suppliers::add(r); }).ok());
        // Code, name and telephone are stored trimmed.
        QCOMPARE(Stored(id), QString("G01/甲公司/123"));
        r.mc = "乙公司";
        // Codes compare regardless of letter case, so g01 is refused like G01, as a failed check
        // with its own caption; the table keeps its one row.
        for (const QString code : {"G01", "g01"}) {
            r.bh = code;
            const TransactionResult refused = RunInTransaction([&] { Suppliers::add(r); });
            QCOMPARE(int(refused.status), int(TransactionResult::Status::CheckFailed));
            QCOMPARE(refused.message.text, QString("该供应商编号已存在！请重新输入。"));
            QCOMPARE(refused.message.caption, QString("编号重复"));
        }
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gyszl").toInt(), 1);
    }

    // Two workstations saving one new code at the same moment: the unique key lets one through
    // and the other gets the duplicate message, not the server's error.
    void twoWorkstationsAddingOneCode()
    {
        // Three rounds give the race more chances to show, and the outcomes are sorted because
        // either workstation may win. Each round expects exactly one row and the duplicate
        // message, never a server error.
        for (int round = 0; round < 3; ++round) {
            Execute("DELETE FROM gyszl");
            const auto work = [](QSqlDatabase db) {
                return test::CommitOrRefusal(db, [db] {
                    SupplierRecord r;
                    r.bh = "G9";
                    r.mc = "并发";
                    Suppliers::add(r, db);
                    return QStringLiteral("stored");
                });
            };
            QStringList outcomes = test::RunAsWorkstations(m_database.name(), {work, work});
            outcomes.sort();
            QCOMPARE(outcomes, QStringList({"stored", "该供应商编号已存在！请重新输入。"}));
            QCOMPARE(QueryValue("SELECT COUNT(*) FROM gyszl").toInt(), 1);
        }
    }

    void editCarriesCodeAndName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("telephone");
        // The G1 rows of each table become code/name; G2's rows and those without a supplier stay.
        QTest::newRow("code and name changed") << "G7"
                                               << "新甲"
                                               << "";
        // Even when only the telephone changes, the copies are written, and with code and name
        // unchanged they look the same.
        QTest::newRow("only the telephone: copies written again unchanged") << "G1"
                                                                            << "甲"
                                                                            << "555";
        QTest::newRow("only the name") << "G1"
                                       << "甲二"
                                       << "";
        // A rename that changes only letter case (g1) does not clash with the supplier's own code.
        QTest::newRow("letter case of the code") << "g1"
                                                 << "甲"
                                                 << "";
    }
    void editCarriesCodeAndName()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, telephone);
        // G1, G2 and supplier-less copies go into every table in that order, so each table lists
        // G1's row, G2's, then the empty one; only G1's take the new code and name.
        const qint64 id = AddSupplier("G1", "甲");
        AddSupplier("G2", "乙");
        AddCopies("G1", "甲");
        AddCopies("G2", "乙");
        AddCopies("", "");
        SupplierRecord r;
        r.bh = code;
        r.mc = name;
        r.lxdh = telephone;
        QCOMPARE(EditRefusal(id, r), std::nullopt);
        QCOMPARE(Stored(id), code + "/" + name + "/" + telephone);
        QStringList expected;
        for (const QString &table : Suppliers::CopyTables())
            expected << table + ":" + code + "/" + name << table + ":G2/乙" << table + ":/";
        QCOMPARE(Copies(), expected);
    }

    void editToAnotherSuppliersCodeIsRefused()
    {
        const qint64 id = AddSupplier("G1", "甲");
        AddSupplier("G2", "乙");
        AddCopies("G1", "甲");
        const QStringList before = Copies();
        SupplierRecord r;
        r.bh = "g2";
        r.mc = "甲";
        QCOMPARE(EditRefusal(id, r), QString("该供应商编号已存在！请重新输入。"));
        QCOMPARE(Copies(), before);
        QCOMPARE(Stored(id), QString("G1/甲/"));
    }

    // A code a deleted supplier left in its documents and account is free: the supplier renamed
    // to it takes the documents of both, and the two account rows become one adding up both
    // (under the new name), as the one row per code must. Only sums beyond what an amount holds
    // are refused, with the reason, and nothing changes.
    void editToACodeADeletedSupplierLeft_data()
    {
        // Joined sums add field by field: 100 + 5.5 = 105.5 for yfje, 60 + 5.5 = 65.5 for wfje and
        // 10 + 2 = 12 for ytje. With no own row, the left one is kept and renamed. 900000000000000
        // + 100000000000000 is the sum that gets refused.
        QTest::addColumn<QString>("ownAccount"); // G1's yfje/yf/wfje/ytje/yt/wtje, or empty: no row
        QTest::addColumn<QString>("leftAccount");
        QTest::addColumn<QString>("after"); // the G2 row's name and amounts, or the refusal
        QTest::newRow("both accounts joined")
            << "100/40/60/10/10/0" << "5.5/0/5.5/2/1/1" << "甲/105.5000/40.0000/65.5000/12.0000/11.0000/1.0000";
        QTest::newRow("only the left account") << "" << "5.5/0/5.5/2/1/1" << "甲/5.5000/0.0000/5.5000/2.0000/1.0000/1.0000";
        QTest::newRow("sums beyond the range")
            << "900000000000000/0/0/0/0/0" << "100000000000000/0/0/0/0/0"
            << "供应商编号“G2”留有已删除供应商的往来账，与本供应商的往来账合并后金额超出了本系统能处理的范围，"
               "不能改用这个编号！";
    }
    void editToACodeADeletedSupplierLeft()
    {
        QFETCH(QString, ownAccount);
        QFETCH(QString, leftAccount);
        QFETCH(QString, after);
        const qint64 id = AddSupplier("G1", "甲");
        const qint64 deleted = AddSupplier("G2", "乙");
        AddCopies("G1", "甲");
        AddCopies("G2", "乙");
        // Deleting G2's supplier row leaves its documents and account row behind, which is what
        // frees the code.
        Execute("DELETE FROM gyszl WHERE id = ?", {QVariant(deleted)});
        const auto setAccount = [](const QString &code, const QString &amounts) {
            // An empty amounts string removes the supplier's account row instead of setting it.
            if (amounts.isEmpty()) {
                Execute("DELETE FROM gysyfyt WHERE gysbh = ?", {code});
                return;
            }
            const QStringList a = amounts.split('/');
            Execute("UPDATE gysyfyt SET yfje = ?, yf = ?, wfje = ?, ytje = ?, yt = ?, wtje = ? WHERE gysbh = ?",
                    {a[0], a[1], a[2], a[3], a[4], a[5], code});
        };
        setAccount("G1", ownAccount);
        setAccount("G2", leftAccount);
        const QStringList before = Copies();
        SupplierRecord r;
        r.bh = "G2";
        r.mc = "甲";
        const std::optional<QString> refusal = EditRefusal(id, r);
        // A row result starts with the new name 甲; anything else is the expected refusal text.
        if (after.startsWith("甲/")) {
            QCOMPARE(refusal, std::nullopt);
            QCOMPARE(Stored(id), QString("G2/甲/"));
            // The two account rows have become one, under G2.
            QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysyfyt").toInt(), 1);
            QCOMPARE(QueryValue("SELECT CONCAT_WS('/', gysmc, yfje, yf, wfje, ytje, yt, wtje) FROM gysyfyt "
                                "WHERE gysbh = 'G2'")
                         .toString(),
                     after);
            // Every document under the code is the renamed supplier's now; the left ones keep
            // the name they were written with until the next edit.
            QCOMPARE(QueryValue("SELECT GROUP_CONCAT(gysmc ORDER BY id) FROM rkd WHERE gysbh = 'G2'").toString(),
                     QString("甲,乙"));
        } else {
            QCOMPARE(refusal, after);
            QCOMPARE(Copies(), before);
            // A refused edit leaves the copies as they were and the supplier at G1.
            QCOMPARE(Stored(id), QString("G1/甲/"));
        }
    }

    // The supplier's own row is written last: when it fails, the five tables come back too.
    void failingRowUpdateLeavesEverything()
    {
        const qint64 id = AddSupplier("G1", "甲");
        AddCopies("G1", "甲");
        const QStringList before = Copies();
        // The trigger makes any update of gyszl fail, so the edit fails at the supplier's own row
        // after the copy tables were written.
        test::FailingTrigger refuse("gyszl", test::RefusedWrite::Update, {}, "refused by test");
        SupplierRecord r;
        r.bh = "G8";
        r.mc = "新甲";
        const std::optional<QString> refusal = EditRefusal(id, r);
        // Removed before the checks, so a failing check cannot leave the trigger in place for
        // later tests.
        refuse.remove();
        QVERIFY(refusal);
        QVERIFY2(refusal->contains("refused by test"), qPrintable(*refusal));
        // The copy rows come back as they were, showing that the whole edit ran in one
        // transaction.
        QCOMPARE(Copies(), before);
        QCOMPARE(Stored(id), QString("G1/甲/"));
    }

    // An imported supplier without a code: the documents without a supplier are not its own.
    void emptyStoredCodeCarriesNothing()
    {
        // Inserted directly with an empty code; editing it must not claim the supplier-less copies
        // added next, whose code is also empty.
        Execute("INSERT INTO gyszl (bh, mc) VALUES ('', '导入的')");
        const qint64 id = QueryValue("SELECT id FROM gyszl").toLongLong();
        AddCopies("", "");
        const QStringList before = Copies();
        SupplierRecord r;
        r.bh = "G5";
        r.mc = "导入的";
        QCOMPARE(EditRefusal(id, r), std::nullopt);
        QCOMPARE(Stored(id), QString("G5/导入的/"));
        QCOMPARE(Copies(), before);
    }

    void editOfARowGoneIsRefused()
    {
        const qint64 id = AddSupplier("G1", "甲");
        Execute("DELETE FROM gyszl");
        SupplierRecord r;
        r.bh = "G1";
        r.mc = "甲";
        // An edit of a deleted row is refused with missingEdited's text and writes no new row.
        QCOMPARE(EditRefusal(id, r), Suppliers::missingEdited().text);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gyszl").toInt(), 0);
    }

    // Each pasted character matches only itself: "50%" finds 折扣50% but not 折扣500, and "A_B" finds
    // A_B商行 but not AxB商. An exact search needs the whole name, so AxB finds nothing, and a blank
    // name lists every supplier.
    void search_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << "O'" << false << QStringList{"O'Neil"};
        QTest::newRow("percent") << "50%" << false << QStringList{"折扣50%"};
        QTest::newRow("underscore") << "A_B" << false << QStringList{"A_B商行"};
        QTest::newRow("backslash") << "C\\D" << false << QStringList{"C\\D"};
        QTest::newRow("contains") << "商" << false << QStringList{"A_B商行", "AxB商"};
        QTest::newRow("exact") << "AxB商" << true << QStringList{"AxB商"};
        QTest::newRow("exact part finds nothing") << "AxB" << true << QStringList{};
        QTest::newRow("empty: every supplier")
            << " " << false << QStringList{"O'Neil", "折扣50%", "折扣500", "A_B商行", "AxB商", "C\\D"};
    }
    void search()
    {
        QFETCH(QString, name);
        QFETCH(bool, exact);
        QFETCH(QStringList, found);
        // Only names are inserted; the search reads mc back in id order.
        for (const QString n : {"O'Neil", "折扣50%", "折扣500", "A_B商行", "AxB商", "C\\D"})
            Execute("INSERT INTO gyszl (mc) VALUES (?)", {n});
        SupplierSearchInput input;
        input.mc = name;
        input.match = exact ? TextMatch::Exact : TextMatch::Fuzzy;
        const SqlCondition condition = Suppliers::SearchCondition(input);
        // Same pattern as the listing helper: WHERE only for a non-empty condition, values bound
        // in order, rows in id order.
        SqlQuery query("SELECT mc FROM gyszl" +
                       (condition.isEmpty() ? QString() : " WHERE " + condition.sql) + " ORDER BY id");
        for (const QVariant &value : condition.values)
            query.bind(value);
        query.exec();
        QStringList names;
        while (query.next())
            names << query.text(0);
        QCOMPARE(names, found);
    }
};

QTEST_GUILESS_MAIN(TestSuppliers)
#include "tst_suppliers.moc"
