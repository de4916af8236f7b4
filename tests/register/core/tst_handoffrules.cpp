// The hand-off rules without a window: a register value as the dialogs show it, and the first
// lent asset of a selection, found by one statement in selection order.
#include "assethandoff.h"
#include "db.h"
#include "lentassets.h"
#include "money.h"
#include "testdatabase.h"

#include <QtTest>

using namespace lumora;
using namespace lumora::test;

class TestHandOffRules : public QObject {
    Q_OBJECT

    TestDatabase m_db;

    // Looks up the row id of an asset number in zcinfo, so cases can state their expectations in
    // asset numbers.
    qint64 idOf(const QString &zcbh)
    {
        return QueryValue(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ?"), {zcbh}).toLongLong();
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        DbParams params;
        params.host = TestDatabase::host();
        params.port = TestDatabase::port();
        params.user = QStringLiteral("root");
        params.database = m_db.name();
        QString error;
        // Opens the Db connection that QueryValue, Execute and LentAssets use, with the test
        // server's host and port and the created database.
        QVERIFY2(Db::open(params, &error), qPrintable(error));
        // Four assets with only a number and a name. The loans below refer to them by zcbh.
        for (const char *zcbh : {"A1", "A2", "A3", "A4"})
            Execute("INSERT INTO zcinfo (zcbh, zcmc) VALUES (?, '资产')", {QString::fromUtf8(zcbh)});
        // Numbers compare as the table's collation compares them: letter case aside.
        Execute("INSERT INTO zc_jc (zcbh, jcrq, jc_id) VALUES ('a3', '2024-01-01', 'JC1'), ('A2', '2024-01-01', 'JC2')");
    }
    void cleanupTestCase()
    {
        Db::close();
        m_db.drop();
    }

    void fieldText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // Money counts ten-thousandths: 125000 units give 12.5, with trailing zeros dropped, and 1
        // unit gives 0.0001.
        QTest::newRow("money 12.5") << QVariant::fromValue(Money::fromUnits(125000)) << "12.5";
        QTest::newRow("money 0.0001") << QVariant::fromValue(Money::fromUnits(1)) << "0.0001";
        // A whole amount prints with no decimal point.
        QTest::newRow("money whole") << QVariant::fromValue(Money::fromInt(1200)) << "1200";
        QTest::newRow("money zero") << QVariant::fromValue(Money()) << "0";
        QTest::newRow("money negative") << QVariant::fromValue(Money::fromUnits(-35000)) << "-3.5";
        // A quantity prints as its plain integer, here the largest int.
        QTest::newRow("quantity") << QVariant(qlonglong(2147483647)) << "2147483647";
        // Text comes back exactly as stored, spaces included.
        QTest::newRow("text as stored") << QVariant(QStringLiteral(" 财务部/会计科 ")) << " 财务部/会计科 ";
        QTest::newRow("date") << QVariant(QStringLiteral("2019-04-02")) << "2019-04-02";
        // A missing value gives empty text.
        QTest::newRow("missing") << QVariant() << "";
    }

    void fieldText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(AssetHandOff::FieldText(value), text);
    }

    void firstLent_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("lent"); // empty: none
        QTest::newRow("none lent") << QStringList{"A1", "A4"} << "";
        // A3 is lent only under "a3", so this also checks the case-blind match on the number.
        QTest::newRow("third of the selection") << QStringList{"A4", "A1", "A3", "A2"} << "A3";
        // A2 is listed first and is lent, so it is returned even where id order would give a
        // different answer.
        QTest::newRow("selection order, not id order") << QStringList{"A2", "A3"} << "A2";
        // An empty selection finds no lent asset.
        QTest::newRow("empty") << QStringList{} << "";
    }

    void firstLent()
    {
        QFETCH(QStringList, selection);
        QFETCH(QString, lent);
        // Ids are built in selection order, the order FirstLent must respect.
        QList<qint64> ids;
        for (const QString &zcbh : selection)
            ids << idOf(zcbh);
        const std::optional<qint64> found = LentAssets::FirstLent(ids);
        // An empty expectation means FirstLent must return no value.
        QCOMPARE(found.has_value(), !lent.isEmpty());
        if (found)
            QCOMPARE(*found, idOf(lent));
    }

    // A selection larger than any list of placeholders is still one statement.
    void aLargeSelection()
    {
        // 70000 copies of A1, which is not lent, followed by A3 as the only lent asset, at the
        // very end.
        QList<qint64> ids(70000, idOf(QStringLiteral("A1")));
        ids << idOf(QStringLiteral("A3"));
        QCOMPARE(LentAssets::FirstLent(ids), std::optional<qint64>(idOf(QStringLiteral("A3"))));
    }
};

QTEST_MAIN(TestHandOffRules)
#include "tst_handoffrules.moc"
