// Automatic asset numbers: the rule as a table, and the proposal fed from the settings row and
// the asset inserted last.
#include "assetnumbering.h"
#include "db.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

// Each slot runs against the one test database made in initTestCase, emptied again before every
// slot by init and dropped once all slots have run.
class TestAssetNumbering : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void rule_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("hasNewest");
        QTest::addColumn<QString>("newest");
        // The proposal column holds the expected number, or an empty string when ZCID_Add is
        // expected to propose nothing.
        QTest::addColumn<QString>("proposal"); // empty: none

        QTest::newRow("empty register") << "ZC" << 4 << "" << false << "" << "ZC0001";
        // A width of 0 means no zero-padding, so the first number is written bare: 1 gives ZC1.
        QTest::newRow("empty register, width 0") << "ZC" << 0 << "" << false << "" << "ZC1";
        QTest::newRow("empty register, suffix") << "" << 3 << "-A" << false << "" << "001-A";
        QTest::newRow("ZC0009") << "ZC" << 4 << "" << true << "ZC0009" << "ZC0010";
        QTest::newRow("ZC0999") << "ZC" << 4 << "" << true << "ZC0999" << "ZC1000";
        QTest::newRow("outgrows the width") << "ZC" << 4 << "" << true << "ZC9999" << "ZC10000";
        // Only width characters after the prefix are read: ZC10000 yields 1000, and the next
        // number is 1001.
        QTest::newRow("read through the width only") << "ZC" << 4 << "" << true << "ZC10000" << "ZC1001";
        QTest::newRow("hand-typed letter") << "ZC" << 4 << "" << true << "ZCX001" << "";
        QTest::newRow("suffix appended") << "" << 3 << "-A" << true << "007-A" << "008-A";
        // The newest number's own suffix -B is not read; the rule's suffix -A is appended to 0008.
        QTest::newRow("suffix never examined") << "ZC" << 4 << "-A" << true << "ZC0007-B" << "ZC0008-A";
        // The digits are taken at the prefix's length whatever letters stand there: AB0041 reads
        // 0041 and gets the rule's ZC.
        QTest::newRow("prefix not checked") << "ZC" << 4 << "" << true << "AB0041" << "ZC0042";
        // Fewer digits than the width are still read and the result is padded: 12 becomes 13,
        // written 0013.
        QTest::newRow("shorter than the width") << "ZC" << 4 << "" << true << "ZC12" << "ZC0013";
        QTest::newRow("nothing at the position") << "ZC" << 4 << "" << true << "ZC" << "";
        // With width 0 nothing is read after the prefix, so an existing asset gives no proposal.
        QTest::newRow("width 0 with an asset") << "ZC" << 0 << "" << true << "ZC5" << "";
        QTest::newRow("plus sign") << "ZC" << 4 << "" << true << "ZC+009" << "ZC0010";
        // -005 parses as -5; adding one gives -4, and left-padding its two characters to width 4
        // gives 00-4.
        QTest::newRow("minus sign") << "ZC" << 4 << "" << true << "ZC-005" << "ZC00-4";
        QTest::newRow("minus one") << "ZC" << 4 << "" << true << "ZC-001" << "ZC0000";
        QTest::newRow("sign alone") << "ZC" << 4 << "" << true << "ZC-" << "";
        QTest::newRow("blank inside") << "ZC" << 4 << "" << true << "ZC 12" << "";
        QTest::newRow("full-width digits") << "ZC" << 4 << "" << true << "ZC００１２" << "";
        QTest::newRow("16 digits") << "" << 16 << "" << true << "0000000000000041" << "0000000000000042";
        QTest::newRow("16 nines") << "" << 16 << "" << true << "9999999999999999" << "10000000000000000";
        // 2147483647 is the largest 32-bit int; the expected GD002147483648 needs wider
        // arithmetic.
        QTest::newRow("beyond 32 bits") << "GD" << 12 << "" << true << "GD002147483647" << "GD002147483648";
        // Twenty nines exceed the largest signed 64-bit value, so no proposal is expected.
        QTest::newRow("beyond 64 bits") << "" << 20 << "" << true << "99999999999999999999" << "";
        QTest::newRow("Chinese prefix") << "资产" << 3 << "号" << true << "资产099号" << "资产100号";
    }
    void rule()
    {
        QFETCH(QString, prefix);
        QFETCH(int, width);
        QFETCH(QString, suffix);
        QFETCH(bool, hasNewest);
        QFETCH(QString, newest);
        QFETCH(QString, proposal);
        // hasNewest false stands for an empty register and becomes nullopt rather than an empty
        // string.
        const std::optional<QString> next =
            ZCID_Add({prefix, width, suffix}, hasNewest ? std::optional<QString>(newest) : std::nullopt);
        // value_or(QString()) turns no proposal into the empty string the table uses for none.
        QCOMPARE(next.value_or(QString()), proposal);
    }

    // The asset inserted last decides, not the highest number.
    void proposalFollowsTheNewestAsset()
    {
        // The expected ZC0001 shows the four characters of zcid_mid setting a width of 4.
        Execute("UPDATE baseset SET zcid_first = 'ZC', zcid_mid = '0000', zcid_last = ''");
        QCOMPARE(ProposeAssetNumber().value_or("none"), QString("ZC0001"));
        Execute("INSERT INTO zcinfo (zcbh) VALUES ('ZC0050')");
        QCOMPARE(ProposeAssetNumber().value_or("none"), QString("ZC0051"));
        // ZC0003 inserted after ZC0050 yields ZC0004, not ZC0051.
        Execute("INSERT INTO zcinfo (zcbh) VALUES ('ZC0003')");
        QCOMPARE(ProposeAssetNumber().value_or("none"), QString("ZC0004"));
        // A hand-typed number with no digits as the newest asset leaves no proposal at all.
        Execute("INSERT INTO zcinfo (zcbh) VALUES ('手工编号')");
        QVERIFY(!ProposeAssetNumber());
    }

    void proposalSeesTheTransactionsOwnInsert()
    {
        Execute("UPDATE baseset SET zcid_first = 'A', zcid_mid = '00', zcid_last = 'B'");
        // The insert and the proposal share this connection's open transaction, so the uncommitted
        // A41B is what gives A42B.
        QVERIFY(Db::database().transaction());
        Execute("INSERT INTO zcinfo (zcbh) VALUES ('A41B')");
        QCOMPARE(ProposeAssetNumber().value_or("none"), QString("A42B"));
        QVERIFY(Db::database().rollback());
        // After the rollback the register is empty again, so the rule starts over at 01 between A
        // and B.
        QCOMPARE(ProposeAssetNumber().value_or("none"), QString("A01B"));
    }

    void autoNumberingFlagRoundTrips()
    {
        // Saving true and then false shows the flag is stored both ways, not merely left at a
        // default.
        SaveAutoNumbering(true);
        QVERIFY(LoadAutoNumbering());
        SaveAutoNumbering(false);
        QVERIFY(!LoadAutoNumbering());
    }
};

QTEST_GUILESS_MAIN(TestAssetNumbering)
#include "tst_assetnumbering.moc"
