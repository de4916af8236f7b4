// The return against the database: the basket and its duplicate test, the hand-over from the lend
// list, the save of several lends under one number, and a lend that is gone by the time of the
// save (deleted meanwhile, or returned at another workstation at the same moment).
#include "db.h"
#include "docnumbers.h"
#include "movementfixture.h"
#include "returnbasket.h"
#include "returnentry.h"
#include "scratchdb.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

namespace {

// Fixes the return day, so the day's numbers come out as GH20261214 followed by a four-digit
// counter.
const QDate kDay(2026, 12, 14);

ReturnInput Input()
{
    // The fields are the return date, 注销人, approver and remark, in that order. The spaces around
    // 赵六 and 完好 must be trimmed by Save, as the zc_gh checks show.
    return {kDay, QStringLiteral(" 赵六 "), QStringLiteral("钱七"), QStringLiteral(" 完好 ")};
}

// The approver and the remark left empty.
ReturnInput BareInput()
{
    return {kDay, QStringLiteral("赵六"), QString(), QString()};
}

} // namespace

class TestReturnEntry : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // Holds the scratch file created in initTestCase; the scratch database is disconnected before
    // the test database is dropped.
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QString error;
        // The scratch file is created and connected once, before any test runs, and a failed
        // creation reports its error text.
        QVERIFY2(CreateScratchFile(m_folder.filePath(kScratchFileName), &error), qPrintable(error));
        QCOMPARE(ConnectTempDb(m_folder.path(), &error), ScratchStatus::Connected);
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // The basket is emptied each time, so rows from an earlier test do not carry over.
        ReturnBasket::Clear();
        test::InsertAsset(QStringLiteral("ZC001"), QStringLiteral("电脑"));
        test::InsertAsset(QStringLiteral("ZC002"), QStringLiteral("打印机"));
    }
    void cleanupTestCase()
    {
        DisconnectTempDb();
        m_database.drop();
    }

    void checksComeInTheirOrder_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("zxr");
        QTest::addColumn<QString>("message");
        // The empty basket is reported even though 注销人 is also missing, which shows the basket
        // check comes first.
        QTest::newRow("empty basket first")
            << 0 << QString() << QStringLiteral("表格内还没有选择有要归还的资产！");
        QTest::newRow("no 注销人") << 2 << QStringLiteral("  ") << QStringLiteral("请填写注销人！");
        QTest::newRow("passes") << 1 << QStringLiteral("赵六") << QString();
    }
    void checksComeInTheirOrder()
    {
        QFETCH(int, rows);
        QFETCH(QString, zxr);
        QFETCH(QString, message);
        const auto refusal = ReturnEntry::Check(rows, zxr);
        // A passing check yields no refusal, compared here as an empty text.
        QCOMPARE(refusal ? refusal->text : QString(), message);
    }

    void aLendStandsInTheBasketOncePerNumber()
    {
        // Two lends of the same asset under different lend numbers.
        const qint64 first = test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC202612010001"));
        const qint64 second = test::InsertLend(QStringLiteral("ZC001"), 2, QStringLiteral("JC202612010002"));
        QVERIFY(ReturnBasket::Add(test::Lend(first), QStringLiteral("GH202612140001")));
        // Adding the same lend a second time under the same return number is refused.
        QVERIFY(!ReturnBasket::Add(test::Lend(first), QStringLiteral("GH202612140001")));
        // The same asset's other lend is a row of its own.
        QVERIFY(ReturnBasket::Add(test::Lend(second), QStringLiteral("GH202612140001")));
        QCOMPARE(ReturnBasket::Count(QStringLiteral("GH202612140001")), 2);
    }

    void handOverLeavesTheOneLendWithItsId()
    {
        // The stale row is put in the basket first; HandOver must leave only the handed-over lend,
        // with its id, asset, quantity and department.
        const qint64 stale = test::InsertLend(QStringLiteral("ZC002"), 1, QStringLiteral("JC202612010001"));
        const qint64 lend = test::InsertLend(QStringLiteral("ZC001"), 3, QStringLiteral("JC202612010002"));
        QVERIFY(ReturnBasket::Add(test::Lend(stale), QStringLiteral("GH202612140001")));

        ReturnBasket::HandOver(test::Lend(lend), QStringLiteral("GH202612140001"));

        const QList<OutstandingLend> rows = ReturnBasket::Rows(QStringLiteral("GH202612140001"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().id, lend);
        QCOMPARE(rows.first().zcbh, QStringLiteral("ZC001"));
        QCOMPARE(rows.first().jysl, 3);
        QCOMPARE(rows.first().sybm, QStringLiteral("办公室"));
    }

    void returnOfThreeWritesThreeRowsUnderOneNumber()
    {
        const qint64 a = test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC202612010001"));
        // The three lends cover a planned return date left unset, an empty text and a real date.
        const qint64 b = test::InsertLend(QStringLiteral("ZC001"), 2, QStringLiteral("JC202612010002"),
                                          QStringLiteral(""));
        const qint64 c = test::InsertLend(QStringLiteral("ZC002"), 1, QStringLiteral("JC202612010002"),
                                          QStringLiteral("2026-12-20"));
        // This lend is never put in the basket, so the save must leave it in zc_jc.
        const qint64 kept = test::InsertLend(QStringLiteral("ZC002"), 1, QStringLiteral("JC202612010003"));
        // The first number of kDay in the return series is GH202612140001.
        const QString number = DocID_Add(ReturnEntry::Series(), kDay).value();
        QCOMPARE(number, QStringLiteral("GH202612140001"));
        for (qint64 id : {a, b, c})
            QVERIFY(ReturnBasket::Add(test::Lend(id), number));

        QString stored;
        // Save runs inside a transaction and returns the number it stored under.
        const TransactionResult result = RunInTransaction(
            [&] { stored = ReturnEntry::Save(number, ReturnBasket::Rows(number), Input()); });
        QVERIFY2(result.ok(), qPrintable(result.message.text));

        QCOMPARE(stored, number);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_gh WHERE gh_id = 'GH202612140001'")), 3);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(DISTINCT gh_id) FROM zc_gh")), 1);
        // Each returned lend is deleted from zc_jc, while the kept one remains.
        QCOMPARE(
            test::Count(
                QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE id IN (%1, %2, %3)").arg(a).arg(b).arg(c)),
            0);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE id = %1").arg(kept)), 1);
        // The lend's columns come over as they were, the planned return date NULL, "" or a date.
        SqlQuery rows(
            QStringLiteral("SELECT zcbh, jysl, jcpzr, nhrq, ghrq, zxr, zxpzr, bz, jcr, jyr, jybm FROM zc_gh "
                           "ORDER BY id"));
        rows.exec();
        QVERIFY(rows.next());
        QCOMPARE(rows.text(0), QStringLiteral("ZC001"));
        QCOMPARE(rows.integer(1), 1);
        // 王五, 张三, 李四 and 财务部 come from the lend rows InsertLend wrote and are copied over
        // unchanged.
        QCOMPARE(rows.text(2), QStringLiteral("王五"));
        QVERIFY(rows.value(3).isNull());
        // The return date is the input's kDay, and the trimmed texts 赵六 and 完好 are stored.
        QCOMPARE(rows.text(4), QStringLiteral("2026-12-14"));
        QCOMPARE(rows.text(5), QStringLiteral("赵六"));
        QCOMPARE(rows.text(6), QStringLiteral("钱七"));
        QCOMPARE(rows.text(7), QStringLiteral("完好"));
        QCOMPARE(rows.text(8), QStringLiteral("张三"));
        QCOMPARE(rows.text(9), QStringLiteral("李四"));
        QCOMPARE(rows.text(10), QStringLiteral("财务部"));
        QVERIFY(rows.next());
        // b's empty planned date stays an empty text rather than becoming NULL.
        QVERIFY(!rows.value(3).isNull());
        QCOMPARE(rows.text(3), QString());
        QVERIFY(rows.next());
        QCOMPARE(rows.text(3), QStringLiteral("2026-12-20"));

        // The next return of the day takes the next number.
        QCOMPARE(DocID_Add(ReturnEntry::Series(), kDay).value(), QStringLiteral("GH202612140002"));
    }

    void aLendGoneMeanwhileStopsTheWholeReturn()
    {
        const qint64 a = test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC202612010001"));
        const qint64 b = test::InsertLend(QStringLiteral("ZC002"), 1, QStringLiteral("JC202612010001"));
        const QString number = QStringLiteral("GH202612140001");
        QVERIFY(ReturnBasket::Add(test::Lend(a), number));
        QVERIFY(ReturnBasket::Add(test::Lend(b), number));
        // b is deleted after it went into the basket, as if another workstation had done it.
        Execute(QStringLiteral("DELETE FROM zc_jc WHERE id = ?"), {b});

        const TransactionResult result =
            RunInTransaction([&] { ReturnEntry::Save(number, ReturnBasket::Rows(number), BareInput()); });

        // The whole return is refused and rolled back: a's return row is not written either, and a
        // stays lent.
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, ReturnEntry::LendGone(QStringLiteral("ZC002")).text);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_gh")), 0);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE id = %1").arg(a)), 1);
    }

    void oneLendReturnedAtTwoWorkstationsAtOnce()
    {
        const qint64 lend = test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC202612010001"));
        const QList<OutstandingLend> rows{test::Lend(lend)};
        // Each workstation saves the same lend through its own connection with an empty number.
        // The winner still reports GH202612140001, so the number is drawn inside Save.
        const auto work = [rows](QSqlDatabase db) {
            return test::CommitOrRefusal(db,
                                         [&] { return ReturnEntry::Save(QString(), rows, BareInput(), db); });
        };
        // Both workstations run at once against the same database.
        const QStringList outcomes = test::RunAsWorkstations(m_database.name(), {work, work});

        const QString gone = ReturnEntry::LendGone(QStringLiteral("ZC001")).text;
        // Exactly one workstation loses with the gone message, and the lend is returned once: one
        // zc_gh row and no zc_jc row remain.
        QCOMPARE(outcomes.count(gone), 1);
        QCOMPARE(outcomes.count(QStringLiteral("GH202612140001")), 1);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_gh")), 1);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_jc")), 0);
    }
};

QTEST_GUILESS_MAIN(TestReturnEntry)
#include "tst_returnentry.moc"
