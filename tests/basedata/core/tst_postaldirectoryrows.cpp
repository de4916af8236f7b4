// The rows the postal and area code directory starts with: loaded by the seed, and brought into
// an older database by its upgrade file without touching the rows it already holds.
#include "db.h"

#include "testdatabase.h"

#include <QRegularExpression>
#include <QtTest>

using namespace lumora;

namespace {

// Appended to the source directory; the file is run as it stands, straight against the test
// database.
const char *const kUpgradeFile = "/db/upgrades/0002_postal_directory_rows.sql";

// Every directory row in id order, its four columns joined with '|', so an empty post_id leaves a
// trailing bar, as in 北京市|北京市|010|. Comparing these lists checks the row order as well as the
// content.
QStringList directoryRows()
{
    SqlQuery rows("SELECT province, city, tel_id, post_id FROM ybqh ORDER BY id");
    rows.exec();
    QStringList found;
    while (rows.next())
        found << QStringList{rows.text(0), rows.text(1), rows.text(2), rows.text(3)}.join(u'|');
    return found;
}

} // namespace

class TestPostalDirectoryRows : public QObject {
    Q_OBJECT

    test::TestDatabase m_db;

    // Runs the upgrade file against the test database by name and fails the check with the error
    // text the runner reports.
    void applyUpgrade()
    {
        QString error;
        QVERIFY2(test::TestDatabase::runSqlFile(m_db.name(), test::TestDatabase::sourceDir() + kUpgradeFile, &error),
                 qPrintable(error));
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_db); }
    // Each test starts from a freshly seeded database, which the last test needs because it
    // deletes every directory row and lowers the schema version.
    void init() { LUMORA_RESET_TEST_DATABASE(m_db); }
    void cleanupTestCase() { m_db.drop(); }

    void seedRows()
    {
        const QStringList rows = directoryRows();
        QCOMPARE(rows.size(), 349);
        QCOMPARE(rows.first(), QStringLiteral("北京市|北京市|010|"));
        QVERIFY(rows.contains(QStringLiteral("河北省|石家庄市|0311|")));
        // Found among the counties, and old names under their present ones.
        QVERIFY(rows.contains(QStringLiteral("湖北省|仙桃市|0728|")));
        QVERIFY(rows.contains(QStringLiteral("湖北省|襄阳市|0710|")));
        QVERIFY(rows.contains(QStringLiteral("新疆维吾尔自治区|哈密市|0902|")));
        for (const QString &row : rows) {
            const QStringList fields = row.split(u'|');
            QVERIFY2(!fields.at(0).isEmpty() && fields.at(0).size() <= 10, qPrintable(row));
            QVERIFY2(!fields.at(1).isEmpty(), qPrintable(row));
            // The area code is 0 followed by two or three digits, such as 010 or 0311; every
            // seeded post_id is empty.
            QVERIFY2(QRegularExpression(QStringLiteral("^0\\d{2,3}$")).match(fields.at(2)).hasMatch(), qPrintable(row));
            QVERIFY2(fields.at(3).isEmpty(), qPrintable(row));
            QVERIFY2(!QStringList({"襄樊市", "铜仁地区", "哈密地区", "莱芜市"}).contains(fields.at(1)), qPrintable(row));
        }
        // Distinct pairs equal the row count, so no province and city pair is seeded twice.
        QCOMPARE(QueryValue("SELECT COUNT(DISTINCT province, city) FROM ybqh").toInt(), 349);
        QCOMPARE(QueryValue("SELECT COUNT(DISTINCT province) FROM ybqh").toInt(), 31);
    }

    void upgradeOnTheSeededDatabaseAddsNothing()
    {
        const QStringList before = directoryRows();
        // Applied twice: a second run must add nothing either.
        applyUpgrade();
        applyUpgrade();
        QCOMPARE(directoryRows(), before);
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), test::TestDatabase::newestSchemaVersion());
    }

    void upgradeFillsAnOlderDatabaseAndKeepsItsRows()
    {
        const QStringList seeded = directoryRows();
        // Stands in for an older database: no directory rows and schema version 1, so the upgrade
        // has to supply them.
        Execute("DELETE FROM ybqh");
        Execute("UPDATE schema_version SET version = 1");
        // The operator's own rows: one city the list also has (its area code kept), one it lacks.
        Execute("INSERT INTO ybqh (province, city, tel_id, post_id) VALUES ('河北省', '石家庄市', '0311-x', '050000')");
        Execute("INSERT INTO ybqh (province, city, tel_id, post_id) VALUES ('某省', '某市', '', '')");
        applyUpgrade();
        applyUpgrade();
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 2);

        // The operator's rows come first, since they were inserted before the upgrade and hold the
        // lowest ids. The seeded rows follow in seed order without the seed's own 石家庄市, because
        // the operator's 0311-x and 050000 must survive.
        QStringList expected = {QStringLiteral("河北省|石家庄市|0311-x|050000"), QStringLiteral("某省|某市||")};
        for (const QString &row : seeded) {
            if (!row.startsWith(QStringLiteral("河北省|石家庄市|")))
                expected << row;
        }
        QCOMPARE(directoryRows(), expected);
    }
};

QTEST_GUILESS_MAIN(TestPostalDirectoryRows)
#include "tst_postaldirectoryrows.moc"
