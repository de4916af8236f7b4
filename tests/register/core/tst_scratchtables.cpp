// The tables of the local scratch database: their columns and how they keep values.
#include "scratchtables.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace lumora;

class TestScratchTables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An in-memory SQLite database under its own connection name, shared by every case in this
        // class.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kConnection);
        db.setDatabaseName(":memory:");
        QVERIFY(db.open());
        // Applying the statements to a database that has the tables already changes nothing.
        for (int round = 0; round < 2; ++round) {
            for (const QString &statement : ScratchTableStatements()) {
                QSqlQuery query(db);
                // The second round must succeed too, so every statement must run cleanly against
                // tables that already exist.
                QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
            }
        }
    }
    void cleanupTestCase()
    {
        // Closed before removal, since removeDatabase drops the named connection.
        QSqlDatabase::database(kConnection).close();
        QSqlDatabase::removeDatabase(kConnection);
    }

    void columns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        // The expected columns are in declaration order, separated by single spaces.
        QTest::newRow("tempzcjc") << "tempzcjc"
                                  << "zcbh zcmc ggxh syqk jcbm zcsl jybm jcr jcrq jyr jysl pzr nhrq jc_id bz";
        QTest::newRow("tempzcql") << "tempzcql" << "zcbh zcmc ggxh syqk sybm cfdd bgry qlrq qlfs qlr pzr bz ql_id";
        QTest::newRow("tempzcdb") << "tempzcdb"
                                  << "zcbh zcmc ggxh syqk dcbm ycfdd ybgry dbrq drbm xcfdd xbgry dbr pzr bz db_id";
        QTest::newRow("tempzcinfo") << "tempzcinfo"
                                    << "id zcbh zcmc ggxh zcfl xxpz gbbm sccj ccrq zjfs sybm syqk cfdd bgry gzrq zcsl "
                                       "jldw dj yz jczl ljzj jz yjsynx zjff djrq djr bz zdylb1 zdylb2 zdylb3 zdylb4 "
                                       "zdywb1 zdywb2 zdywb3 zdywb4 zdysz1 zdysz2 zdysz3 zdysz4 zdyrq1 zdyrq2 zdyrq3";
        QTest::newRow("tempzcgh") << "tempzcgh"
                                  << "id zcbh zcmc ggxh jcbm jcr jcrq jybm jyr jysl pzr nhrq bz gh_id";
        QTest::newRow("tempzcpd") << "tempzcpd"
                                  << "id zcbh zcmc ggxh zcfl zcsl pdsl yksl pdrq pdr sybm cfdd sccj ccrq gzrq yz dj "
                                     "zjfs syqk bgry zjff xxpz saved";
        QTest::newRow("temprkwp") << "temprkwp" << "id wpbh wpmc txm ggxh dw dj sl zje";
        QTest::newRow("tempkcpd") << "tempkcpd" << "id wpbh wpmc txm ggxh dw wpfl cbj kcsl pdsl yksl ykje";
    }
    void columns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QSqlQuery info(QSqlDatabase::database(kConnection));
        // Column 1 of table_info holds the column name, and the rows come in declaration order.
        QVERIFY(info.exec(QString("PRAGMA table_info(%1)").arg(table)));
        QStringList found;
        while (info.next())
            found << info.value(1).toString();
        QCOMPARE(found, columns.split(' '));
    }

    void onlyTheScratchTablesExist()
    {
        // There are eight CREATE TABLE statements and exactly eight tables, so no other statement
        // creates one.
        QCOMPARE(ScratchTableStatements().filter("CREATE TABLE").size(), 8);
        QSqlQuery query(QSqlDatabase::database(kConnection));
        QVERIFY(query.exec("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 8);
    }

    void workingCopyKeepsItsStates()
    {
        QSqlDatabase db = QSqlDatabase::database(kConnection);
        QSqlQuery insert(db);
        // Only zcbh, zcsl and yz are given; the checks below read the values the other columns
        // take by default.
        QVERIFY(insert.prepare("INSERT INTO tempzcpd (zcbh, zcsl, yz) VALUES (?, ?, ?)"));
        insert.addBindValue(QString("Zc-0001a"));
        insert.addBindValue(3);
        insert.addBindValue(QString("98765432109876.5432"));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));

        QSqlQuery row(db);
        QVERIFY(row.prepare("SELECT pdrq, pdsl, yksl, pdr, yz, id FROM tempzcpd WHERE zcbh = ?"));
        row.addBindValue(QString("ZC-0001A")); // asset numbers match without regard to letter case
        QVERIFY(row.exec());
        QVERIFY(row.next());
        QVERIFY(row.value(0).isNull()); // not counted yet
        // pdsl and yksl start at 0 and pdr at empty text, while pdrq stays null.
        QCOMPARE(row.value(1).toInt(), 0);
        QCOMPARE(row.value(2).toInt(), 0);
        QCOMPARE(row.value(3).toString(), QString(""));
        // A value with 18 significant digits reads back unchanged as text, which a double would
        // not keep.
        QCOMPARE(row.value(4).toString(), QString("98765432109876.5432")); // money kept exactly
        // id 1 holds only while this is the first row inserted into tempzcpd in the shared
        // database.
        QCOMPARE(row.value(5).toInt(), 1);
    }

    void workingCopyIndexesItsNumbers()
    {
        // Two statements for tempzcpd: the table and an index.
        QCOMPARE(ScratchTableStatements("tempzcpd").size(), 2);
        QSqlQuery plan(QSqlDatabase::database(kConnection));
        // The lookup uses lower case, and column 3 of the plan, its detail text, must name the
        // zcbh index.
        QVERIFY(plan.exec("EXPLAIN QUERY PLAN SELECT id FROM tempzcpd WHERE zcbh = 'a1'"));
        QVERIFY(plan.next());
        QVERIFY2(plan.value(3).toString().contains("ix_tempzcpd_zcbh"), qPrintable(plan.value(3).toString()));
    }

    void returnBasketTakesTheLendId()
    {
        QSqlDatabase db = QSqlDatabase::database(kConnection);
        QSqlQuery insert(db);
        QVERIFY(insert.prepare("INSERT INTO tempzcgh (id, zcbh, nhrq, gh_id) VALUES (?, ?, ?, ?)"));
        // Two rows with the same id 42 and different gh_id values, so id is not unique in
        // tempzcgh.
        for (const QString &number : {QString("GH202401010001"), QString("GH202401010002")}) {
            insert.addBindValue(42);
            insert.addBindValue(QString("A1"));
            insert.addBindValue(QVariant()); // a lend without a planned return date
            insert.addBindValue(number);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        QSqlQuery count(db);
        QVERIFY(count.exec("SELECT COUNT(*) FROM tempzcgh WHERE id = 42"));
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), 2);
    }

private:
    // Initialised at construction, so it is ready before initTestCase uses it.
    const QString kConnection = QStringLiteral("scratch_tables_test");
};

QTEST_GUILESS_MAIN(TestScratchTables)
#include "tst_scratchtables.moc"
