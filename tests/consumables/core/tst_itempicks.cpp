// The pick lists of the stock documents: the scratch rows, the close decision, the count's
// figures, what a stock-out may still issue, and the copy into draft lines on the real
// database (one transaction; a failure keeps the picks).
#include "conflictsweep.h"
#include "db.h"
#include "failingtrigger.h"
#include "fieldchecks.h"
#include "itempickcatalogue.h"
#include "itempicks.h"
#include "scratchdb.h"
#include "storedrows.h"
#include "testdatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

// Lets QTest carry PickCloseStep in a data column and compare it in QCOMPARE.
Q_DECLARE_METATYPE(lumora::PickCloseStep)

namespace {

// Dereferences the parse result without checking it, so it must only be given literals that parse.
Money M(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

const QString kNumber = QStringLiteral("CK202612150001");
// The draft key is the document number followed by a host suffix. Lines stored under the bare
// number count as saved, while lines under a longer key count as drafts of that host.
const QString kKey = kNumber + QStringLiteral("HOSTA");

// Only the code, price and quantity vary between picks. The name is 名称 followed by the code, which
// is why the copied lines read 名称W1.
QuantityPick Pick(const char *wpbh, const char *dj, int sl)
{
    return {QString::fromUtf8(wpbh),
            QStringLiteral("名称") + wpbh,
            QStringLiteral("TXM"),
            QStringLiteral("A4"),
            QStringLiteral("包"),
            M(dj),
            sl};
}

// cbj is passed as text, so the database converts it to its money column.
void InsertItem(const QString &wpbh, int kcsl, const char *cbj = "0")
{
    Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, cbj) VALUES (?, ?, ?, ?)",
            {wpbh, QStringLiteral("物品") + wpbh, kcsl, QString::fromLatin1(cbj)});
}

} // namespace

class TestItemPicks : public QObject {
    Q_OBJECT
    test::TestDatabase m_database;
    QTemporaryDir m_folder;

private slots:
    // The scratch file is created and connected once. Pick rows such as those in temprkwp are read
    // through TempDb() rather than the main database.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QString error;
        QVERIFY2(CreateScratchFile(m_folder.filePath(kScratchFileName), &error), qPrintable(error));
        QCOMPARE(ConnectTempDb(m_folder.path(), &error), ScratchStatus::Connected);
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // StockOut picks are counted through the same rows as StockIn ones, as
        // pickRowsKeepTheirFigures shows, so these two clears empty the lists that the tests use.
        ItemPicks::Clear(DocumentKind::StockIn);
        ItemPicks::Clear(DocumentKind::StockCount);
    }
    void cleanupTestCase()
    {
        DisconnectTempDb();
        m_database.drop();
    }

    void closeDecision_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("hasPicks");
        QTest::addColumn<PickCloseStep>("step");
        QTest::newRow("cancelled, nothing picked") << false << false << PickCloseStep::Close;
        QTest::newRow("cancelled with picks") << false << true << PickCloseStep::AskToKeep;
        QTest::newRow("confirmed with picks") << true << true << PickCloseStep::Copy;
        QTest::newRow("confirmed, nothing picked") << true << false << PickCloseStep::Close;
    }
    // A confirmation with nothing picked closes just like a cancel. Only a cancel with picks asks
    // to keep them.
    void closeDecision()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, hasPicks);
        QFETCH(PickCloseStep, step);
        QCOMPARE(PickConfirmedDecision(confirmed, hasPicks), step);
    }

    void countFigures_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<int>("kcsl");
        QTest::addColumn<qint64>("pdsl");
        QTest::addColumn<QString>("figures"); // cbj/yksl/ykje, or "refused"
        // 12.3456 rounds to 12.35, yksl is 13 − 10 = 3, and ykje is 3 × 12.35 = 37.05.
        QTest::newRow("cost to two decimals, 3 over") << "12.3456" << 10 << qint64(13) << "12.35/3/37.05";
        QTest::newRow("a half goes away from zero") << "0.125" << 0 << qint64(1) << "0.13/1/0.13";
        // 4 − 10 gives −6, and −6 × 2.5 gives −15.
        QTest::newRow("short") << "2.5" << 10 << qint64(4) << "2.5/-6/-15";
        QTest::newRow("counted below zero") << "1" << 0 << qint64(-3) << "1/-3/-3";
        // The difference 2147483647 − (−2) does not fit in 32 bits, so the line is refused rather
        // than wrapped.
        QTest::newRow("difference beyond 32 bits") << "1" << -2 << qint64(2147483647) << "refused";
        // 999999999999 × 2000000000 is about 2×10^21, far beyond the money range.
        QTest::newRow("amount beyond a line") << "999999999999" << 0 << qint64(2000000000) << "refused";
        // Within DECIMAL(19,4) but beyond what an amount holds: never wrapped round.
        QTest::newRow("amount beyond the range") << "999999999999.99" << 0 << qint64(1000) << "refused";
    }

    // A line's amount, exact up to the end of the range and refused past it, never wrapped:
    // 999999999999.9999 × 1000 once came out as -844674407370955.2616.
    void lineAmount_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("amount"); // or "refused"
        QTest::newRow("plain") << "2.5" << qint64(3) << "7.5";
        QTest::newRow("wrapped once") << "999999999999.9999" << qint64(1000) << "refused";
        // 922337203685.4775 × 1000 is 922337203685477.5, which still fits under the largest value,
        // 922337203685477.5807.
        QTest::newRow("up to the end") << "922337203685.4775" << qint64(1000) << "922337203685477.5";
        // Here the product is 922337203685477.6, just past the top, so the line is refused.
        QTest::newRow("past the end") << "922337203685.4776" << qint64(1000) << "refused";
        // The lowest representable amount times 1 is kept exactly, which shows the negative end is
        // one ten-thousandth wider.
        QTest::newRow("below the end") << "-922337203685477.5808" << qint64(1) << "-922337203685477.5808";
    }
    void lineAmount()
    {
        QFETCH(QString, price);
        QFETCH(qint64, quantity);
        QFETCH(QString, amount);
        const std::optional<Money> line = LineAmount(*Money::parse(price), quantity);
        // The display text drops trailing zeros, so 7.5 is compared rather than 7.5000.
        QCOMPARE(line ? line->toDisplayText() : QStringLiteral("refused"), amount);
    }

    // Why a count line is refused: its difference, or its amount.
    void countLineRefusal()
    {
        // A difference that overflows produces the same text as the integer check, for the same
        // inputs as the refused countFigures row.
        QCOMPARE(CountLineRefusal(-2, 2147483647).text, IntegerCheckOnExit("x").refusal->text);
        // With a difference of 1000 that fits, the refusal can only come from the amount, which
        // has its own message.
        QVERIFY(CountLineRefusal(0, 1000).text.startsWith("单价与数量相乘的金额超出了本系统能处理的范围"));
    }
    void countFigures()
    {
        QFETCH(QString, cost);
        QFETCH(int, kcsl);
        QFETCH(qint64, pdsl);
        QFETCH(QString, figures);
        // f is empty when the line is refused, and it is shown as "refused" to match the data
        // column.
        const auto f = CountLineFigures(*Money::parse(cost), kcsl, pdsl);
        QCOMPARE(f ? f->cbj.toDisplayText() + "/" + QString::number(f->yksl) + "/" + f->ykje.toDisplayText()
                   : QStringLiteral("refused"),
                 figures);
    }

    void pickRowsKeepTheirFigures()
    {
        // The blanks around " W1 " are trimmed on the way in, as p.wpbh shows later. zje is stored
        // as 2.5 × 3 = 7.5000.
        const qint64 first = ItemPicks::Add(Pick(" W1 ", "2.5", 3));
        ItemPicks::Add(Pick("W2", "1", 1));
        QCOMPARE(ItemPicks::RowCount(DocumentKind::StockOut), 2);
        QCOMPARE(QueryValue("SELECT zje FROM temprkwp WHERE id = ?", {first}, TempDb()).toString(),
                 QString("7.5000"));
        // Setting the quantity recomputes zje: 0.0001 × 7 = 0.0007.
        ItemPicks::SetQuantity(first, M("0.0001"), 7);
        const QuantityPick p = ItemPicks::Quantity(first);
        QCOMPARE(p.wpbh, QString("W1"));
        QCOMPARE(p.dj, M("0.0001"));
        QCOMPARE(p.sl, 7);
        QCOMPARE(QueryValue("SELECT zje FROM temprkwp WHERE id = ?", {first}, TempDb()).toString(),
                 QString("0.0007"));
        ItemPicks::Remove(DocumentKind::StockOut, first);
        // The row removed through StockOut is gone when counted through StockIn, so the two kinds
        // share the same rows.
        QCOMPARE(ItemPicks::RowCount(DocumentKind::StockIn), 1);
        // Once the row is gone, updating it throws DbError instead of silently changing nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, ItemPicks::SetQuantity(first, M("1"), 1));
    }

    void oneItemTwiceGivesTwoDraftLines()
    {
        ItemPicks::Add(Pick("W1", "2", 1));
        ItemPicks::Add(Pick("W1", "3", 2));
        ItemPicks::Add(Pick("W2", "1.25", 4));
        // The two W1 picks stay separate lines with their own dj and zje, 2 and 6, in pick order.
        // Each line is tagged with the draft key in rkid_bak.
        const TransactionResult result =
            CopyPicksToDraftLines(DocumentKind::StockIn, "RK202612150001", "RK202612150001HOSTA");
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        QCOMPARE(test::StoredRows("rkinfo", "rkdh, wpbh, wpmc, ggxh, dw, dj, sl, zje, rkid_bak"),
                 QStringList({"RK202612150001/W1/名称W1/A4/包/2.0000/1/2.0000/RK202612150001HOSTA",
                              "RK202612150001/W1/名称W1/A4/包/3.0000/2/6.0000/RK202612150001HOSTA",
                              "RK202612150001/W2/名称W2/A4/包/1.2500/4/5.0000/RK202612150001HOSTA"}));
        // A successful copy empties the picks within the same run.
        QCOMPARE(ItemPicks::RowCount(DocumentKind::StockIn), 0);
    }

    void countPicksCopyEveryColumn()
    {
        // cbj, yksl and ykje start empty and are filled from CountLineFigures. The inputs are the
        // 10/13 figures accepted earlier, so f can be dereferenced.
        CountPick p{"W1", "纸", "690", "A4", "包", "办公", {}, 10, 13, 0, {}};
        const auto f = CountLineFigures(M("12.3456"), p.kcsl, p.pdsl);
        p.cbj = f->cbj;
        p.yksl = f->yksl;
        p.ykje = f->ykje;
        ItemPicks::Add(p);
        QVERIFY(
            CopyPicksToDraftLines(DocumentKind::StockCount, "PD202612150001", "PD202612150001HOSTA").ok());
        QCOMPARE(
            test::StoredRows("pdinfo",
                             "pddh, wpbh, wpmc, ggxh, txm, wpfl, dw, cbj, kcsl, pdsl, yksl, ykje, pdid_bak"),
            QStringList({"PD202612150001/W1/纸/A4/690/办公/包/12.3500/10/13/3/37.0500/PD202612150001HOSTA"}));
    }

    void aFailedCopyKeepsThePicks()
    {
        ItemPicks::Add(Pick("W1", "2", 1));
        ItemPicks::Add(Pick("W2", "2", 1));
        {
            // The trigger refuses only the second insert, yet the first one is rolled back with
            // it. The retry outside the block expects the trigger to be gone.
            test::FailingTrigger refuse("ckinfo", test::RefusedWrite::Insert, "NEW.wpbh = 'W2'", "refused");
            const TransactionResult result = CopyPicksToDraftLines(DocumentKind::StockOut, kNumber, kKey);
            QVERIFY(!result.ok());
        }
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM ckinfo").toInt(), 0);
        QCOMPARE(ItemPicks::RowCount(DocumentKind::StockOut), 2);
        QVERIFY(CopyPicksToDraftLines(DocumentKind::StockOut, kNumber, kKey).ok());
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM ckinfo").toInt(), 2);
    }

    // A copy stopped by another workstation's transaction runs again: the lines go in once and
    // the picks are emptied with them, as in one clean run.
    void aCopyRunAgainEqualsACleanRun()
    {
        // prepare puts the tables and picks back in their starting state before each run, save
        // runs the copy, and stored snapshots the result that every run must match.
        test::SaveUnderConflicts copy;
        copy.prepare = [] {
            Execute("DELETE FROM rkinfo");
            ItemPicks::Clear(DocumentKind::StockIn);
            ItemPicks::Add(Pick("W1", "2", 1));
            ItemPicks::Add(Pick("W2", "1.25", 4));
        };
        copy.save = [] {
            const TransactionResult result =
                CopyPicksToDraftLines(DocumentKind::StockIn, "RK202612150001", "RK202612150001HOSTA");
            return result.ok() ? QStringLiteral("copied") : result.message.text;
        };
        copy.stored = [] {
            return test::StoredRows("rkinfo", "rkdh, wpbh, dj, sl, zje, rkid_bak").join(u'\n') +
                   QStringLiteral("\npicks left: ") + QString::number(ItemPicks::RowCount(DocumentKind::StockIn));
        };
        const test::ConflictSweep sweep = test::SweepConflicts(copy);
        QVERIFY2(sweep.failure.isEmpty(), qPrintable(sweep.failure));
        // The copy has three points where another transaction can stop it: each of the two line
        // inserts and the commit.
        QCOMPARE(sweep.points, 3); // the two lines and the commit
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM rkinfo").toInt(), 2);
        QCOMPARE(ItemPicks::RowCount(DocumentKind::StockIn), 0);
    }

    void issueAvailability_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<qint64>("available");
        // picked counts only W1's picks, 2 + 1 = 3, and drafted counts only the kKey line of 4, so
        // 10 − 3 − 4 = 3.
        QTest::newRow("picking: stock less picks and own drafts") << 0 << qint64(10 - 3 - 4);
        // own is the quantity of the pick being edited, added back so it is not counted twice: 10
        // + 3 − 3 − 4 = 6.
        QTest::newRow("editing a pick of 3 counts it again") << 3 << qint64(10 + 3 - 3 - 4);
    }
    void issueAvailability()
    {
        QFETCH(int, own);
        QFETCH(qint64, available);
        InsertItem("W1", 10);
        ItemPicks::Add(Pick("W1", "1", 2));
        ItemPicks::Add(Pick("W1", "1", 1));
        ItemPicks::Add(Pick("W2", "1", 50));
        // Drafts of this document count; another host's under the same number, saved lines and
        // another item do not.
        Execute("INSERT INTO ckinfo (ckdh, wpbh, sl, ckid_bak) VALUES (?, 'W1', 4, ?), (?, 'W1', 20, ?), "
                "(?, 'W1', 30, ?), (?, 'W2', 40, ?)",
                {kNumber, kKey, kNumber, kNumber + "HOSTB", kNumber, kNumber, kNumber, kKey});
        // The arguments are the code, its stock, the pick being edited and this document's draft
        // key.
        const IssueAvailability a = ReadIssueAvailability("W1", 10, own, kKey);
        QCOMPARE(a.picked, qint64(3));
        QCOMPARE(a.drafted, qint64(4));
        QCOMPARE(a.available(), available);
    }

    void catalogueSearchIsBoundAndEscaped()
    {
        // The codes hold a LIKE wildcard and a quote, to show that search text is escaped and
        // bound.
        InsertItem("A%1", 1);
        InsertItem("AB1", 1);
        InsertItem("O'K", 1);
        auto codes = [](const PickSearchInput &input) {
            const SqlCondition c = PickCatalogueCondition(input);
            QStringList list;
            SqlQuery rows(PickCatalogueSelect(DocumentKind::StockIn) +
                          (c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.sql) + " ORDER BY id");
            // The condition's values are bound in order to its placeholders, never spliced into
            // the SQL.
            for (const QVariant &v : c.values)
                rows.bind(v);
            rows.exec();
            while (rows.next())
                list << rows.text(1);
            return list;
        };
        QCOMPARE(codes({}), QStringList({"A%1", "AB1", "O'K"}));
        // "%" matches only the literal % in A%1, not every code.
        QCOMPARE(codes({.wpbh = "%"}), QStringList({"A%1"}));
        // The leading blank is trimmed, and the quote matches O'K as plain text.
        QCOMPARE(codes({.wpbh = " O'"}), QStringList({"O'K"}));
        // The lower-case "a" matches codes in any case, and both fields must match, so only AB1 is
        // left.
        QCOMPARE(codes({.wpbh = "a", .wpmc = "B1"}), QStringList({"AB1"}));
    }

    void historyCountsDraftsButListsSavedLines()
    {
        Execute("INSERT INTO rkd (rkdh, gysmc, rkrq) VALUES ('RK1', '甲_公司', '2026-12-01'), "
                "('RK2', '乙公司', '2026-12-02')");
        // RK9 is a draft line, since its rkid_bak carries a host suffix, and has no rkd row. The
        // W2 line belongs to another item.
        Execute("INSERT INTO rkinfo (rkdh, wpbh, sl, rkid_bak) VALUES ('RK2', 'W1', 2, 'RK2'), "
                "('RK1', 'W1', 1, 'RK1'), ('RK9', 'W1', 5, 'RK9HOSTA'), ('RK1', 'W2', 7, 'RK1')");
        // The code is trimmed, and the drafted RK9 line counts along with the two saved W1 lines.
        QCOMPARE(StockInHistory::LineCount(" W1 "), 3);
        auto list = [](const QString &supplier) {
            const SqlCondition c = StockInHistory::Condition("W1", supplier);
            SqlQuery rows(StockInHistory::Select() + " WHERE " + c.sql + StockInHistory::Order());
            for (const QVariant &v : c.values)
                rows.bind(v);
            rows.exec();
            QStringList numbers;
            while (rows.next())
                numbers << rows.value("rkdh").toString();
            return numbers;
        };
        // The list shows only saved lines with a header, so RK9 is left out. RK1 comes first
        // although its line was inserted second.
        QCOMPARE(list(QString()), QStringList({"RK1", "RK2"}));
        // The blanks are trimmed and _ is matched literally, so 乙公司 does not match.
        QCOMPARE(list(" _ "), QStringList({"RK1"}));
        // The supplier filter matches part of the name.
        QCOMPARE(list("乙"), QStringList({"RK2"}));
    }
};

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestItemPicks)
#include "tst_itempicks.moc"
