// The lend list's overdue filter (an empty planned return date is overdue, none at all is not, one
// due today is not) and the statements of the five movement lists against the schema.
#include "db.h"
#include "lendrecords.h"
#include "movementfixture.h"
#include "movementlists.h"
#include "testdatabase.h"

#include <QSet>
#include <QSqlRecord>
#include <QTest>

using namespace lumora;

class TestLendRecords : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void overdueLends()
    {
        test::InsertAsset(QStringLiteral("ZC001"), QStringLiteral("电脑"));
        const QDate today(2026, 12, 14);
        const qint64 none = test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC1"));
        const qint64 empty =
            test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC2"), QStringLiteral(""));
        const qint64 yesterday =
            test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC3"), QStringLiteral("2026-12-13"));
        test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC4"), QStringLiteral("2026-12-14"));
        test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC5"), QStringLiteral("2026-12-15"));
        // A lend of an asset no longer registered: counted, never listed.
        test::InsertLend(QStringLiteral("GONE"), 1, QStringLiteral("JC6"), QStringLiteral("2026-01-01"));

        QCOMPARE(LendRecords::OverdueCount(today), 3);
        const MovementListConfig &list = MovementList(QStringLiteral("zcjc"));
        const SqlCondition overdue = LendRecords::OverdueCondition(today);
        SqlQuery listed(list.select + QStringLiteral(" WHERE ") + overdue.sql + list.order);
        for (const QVariant &value : overdue.values)
            listed.bind(value);
        listed.exec();
        QSet<qint64> ids;
        while (listed.next())
            ids.insert(listed.value(QStringLiteral("id")).toLongLong());
        QCOMPARE(ids, (QSet<qint64>{empty, yesterday}));
        Q_UNUSED(none);

        // A day before every planned date: nothing but the empty one.
        QCOMPARE(LendRecords::OverdueCount(QDate(2000, 1, 1)), 1);
    }

    // Each list's statement runs on the schema, reads its id, and has a column for every layout
    // row of its key.
    void everyListReadsItsLayoutFields_data()
    {
        QTest::addColumn<QString>("key");
        for (const MovementListConfig &list : MovementLists())
            QTest::newRow(qPrintable(list.key)) << list.key;
    }
    void everyListReadsItsLayoutFields()
    {
        QFETCH(QString, key);
        const MovementListConfig &list = MovementList(key);
        SqlQuery query(list.select + QStringLiteral(" WHERE ") + list.idColumn + QStringLiteral(" = ?") +
                           list.order,
                       {0});
        query.exec();
        const QSqlRecord record = query.raw().record();
        QVERIFY(record.contains(QStringLiteral("id")));
        SqlQuery layout(QStringLiteral("SELECT field_name FROM fieldshow WHERE table_name = ?"), {key});
        layout.exec();
        int rows = 0;
        while (layout.next()) {
            ++rows;
            QVERIFY2(record.contains(layout.text(0)), qPrintable(layout.text(0)));
        }
        QVERIFY(rows > 0);
        QVERIFY(!list.prints.isEmpty());
        QCOMPARE(list.printEmpty, QStringLiteral("表格内没有要打印的") + list.caption.chopped(4) +
                                      QStringLiteral("情况数据！"));
    }
};

QTEST_GUILESS_MAIN(TestLendRecords)
#include "tst_lendrecords.moc"
