// Name completion on leaving a department, custodian or category field: each kind's match,
// the first row in id order, the switches for empty text and quotes, and typed text kept as it is.
#include "db.h"
#include "lookuponexit.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

// Lets LookupKind be a column type in the data table.
Q_DECLARE_METATYPE(lumora::LookupKind)

class TestLookupOnExit : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // 张三丰 is inserted before 张三, so where both match the lower id wins; the names with '_' and
        // '%' show that these are not wildcards.
        Execute("INSERT INTO bgry (ygxm, pyjm) VALUES ('张三丰', 'ZSF'), ('张三', 'ZS'), ('李四', 'LS'),"
                " ('王_五', 'W_W'), ('100%达标', 'BFBDB')");
        Execute("INSERT INTO bmfl (id, bm_name, pid) VALUES (1, '财务部', 0), (2, '财务一科', 1)");
        Execute("INSERT INTO zcfl (id, lb_id, lb_name, pyjm, pid) VALUES (1, '01', '办公设备', 'BGSB', 0),"
                " (2, '0101', '办公家具', 'BGJJ', 1)");
        Execute("INSERT INTO dzyhpfl (id, fl_name, pyjm, pid) VALUES (1, '文具', 'WJ', 0)");
    }
    void cleanupTestCase() { m_database.drop(); }

    void kinds_data()
    {
        QTest::addColumn<LookupKind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("skipEmpty");
        QTest::addColumn<bool>("refuseQuote");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: none

        const auto custodian = LookupKind::Custodian;
        // Both ZSF and ZS contain 'zs' regardless of case, and 张三丰 comes first by id.
        QTest::newRow("initials, first in id order") << custodian << "zs" << true << true << "张三丰" << "";
        // The spaces around the text are trimmed for the search.
        QTest::newRow("whole initials") << custodian << " LS " << true << true << "李四" << "";
        QTest::newRow("part of a name") << custodian << "三" << true << true << "张三丰" << "";
        // With no match, the typed text comes back untouched, spaces included.
        QTest::newRow("no match keeps the text") << custodian << " 赵六 " << true << true << " 赵六 " << "";
        QTest::newRow("percent matches itself") << custodian << "0%" << true << true << "100%达标" << "";
        // '%%' as literal text is in no name; as a wildcard it would match every row.
        QTest::newRow("percent alone matches no wildcard") << custodian << "%%" << true << true << "%%" << "";
        QTest::newRow("underscore matches itself") << custodian << "王_" << true << true << "王_五" << "";
        // Text of only spaces counts as empty and, with skipEmpty, is returned as typed without a
        // lookup.
        QTest::newRow("empty skipped") << custodian << "  " << true << true << "  " << "";
        // Without skipEmpty, empty text matches every row and gives the first by id.
        QTest::newRow("empty looked up") << custodian << "" << false << true << "张三丰" << "";
        // The refusal text is built from options.fieldWord, which every row sets to 保管人员.
        QTest::newRow("quote refused") << custodian << "张'" << true << true << "张'"
                                       << "保管人员栏内数值里不能出现引号，否则无法快速定位！";
        QTest::newRow("quote looked up as text") << custodian << "张'" << true << false << "张'" << "";
        // The initials-only kind ignores names, so a name character finds nothing.
        QTest::newRow("initials only: names do not match")
            << LookupKind::CustodianInitials << "李" << true << true << "李" << "";
        QTest::newRow("initials only") << LookupKind::CustodianInitials << "sf" << true << true << "张三丰" << "";
        QTest::newRow("department by part of its name")
            << LookupKind::Department << "一科" << true << true << "财务一科" << "";
        QTest::newRow("category by initials") << LookupKind::AssetCategory << "bgjj" << true << true << "办公家具"
                                              << "";
        QTest::newRow("category by its whole name")
            << LookupKind::AssetCategory << "办公设备" << true << true << "办公设备" << "";
        // Categories match by initials or by whole name; a part of the name is kept as typed.
        QTest::newRow("category not by part of its name")
            << LookupKind::AssetCategory << "办公" << true << true << "办公" << "";
        QTest::newRow("consumables category") << LookupKind::ConsumablesCategory << "wj" << true << true << "文具"
                                              << "";
    }
    void kinds()
    {
        QFETCH(LookupKind, kind);
        QFETCH(QString, typed);
        QFETCH(bool, skipEmpty);
        QFETCH(bool, refuseQuote);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        LookupOptions options;
        options.skipEmpty = skipEmpty;
        options.refuseQuote = refuseQuote;
        options.fieldWord = QString::fromUtf8("保管人员");
        const LookupOutcome outcome = LookupOnExit(kind, typed, options);
        QCOMPARE(outcome.text, text);
        // A missing refusal compares as an empty string, which matches the data's empty column.
        QCOMPARE(outcome.refusal ? outcome.refusal->text : QString(), refusal);
        if (outcome.refusal) {
            QCOMPARE(outcome.refusal->caption, QString::fromUtf8("失败"));
            QCOMPARE(outcome.refusal->icon, MessageIcon::Warning);
        }
    }
};

QTEST_GUILESS_MAIN(TestLookupOnExit)
#include "tst_lookuponexit.moc"
