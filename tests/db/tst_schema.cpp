// The delivered database: the tables of db/schema.sql, their conventions and keys, and the
// rows of db/seed.sql.
#include "db.h"

#include "testdatabase.h"

#include <algorithm>

#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDir>
#include <QTest>

using namespace lumora;

namespace {

// The 45 tables the program itself reads and writes. exactlyTheSystemTablesExist adds the three
// bookkeeping tables to reach the 48 that the collation check counts, and emptyTablesStartEmpty
// walks only these 45.
const QStringList kSystemTables = {
    "operator",   "baseset",    "rizhi",      "fieldshow",  "cstate",     "bmfl",
    "bgry",       "cfdd_set",   "syqk_set",   "zcmc_set",   "zjfs_set",   "jldw_set",
    "qlfs_set",   "rklx_set",   "cklx_set",   "zcfl",       "zdy1",       "zdy2",
    "zdy3",       "zdy4",       "zdsz",       "ybqh",       "zcinfo",     "zctp",
    "zc_fssb",    "zc_jc",      "zc_gh",      "zc_db",      "zc_ql",      "qlzcinfo",
    "zc_wx",      "zc_zj",      "zc_pd_info", "dzyhp",      "dzyhpfl",    "gyszl",
    "pdd",        "pdinfo",     "rkinfo",     "ckinfo",     "rkd",        "ckd",
    "gysyfkinfo", "gysytkinfo", "gysyfyt",
};

// The rights in the order of the rights tree (the rights window walks them in this order).
const QStringList kRightColumns = {
    // 系统管理
    "xtgl_modi_pass", "xtgl_add_edit_user", "xtgl_setquanxian", "xtgl_xtrz", "xtgl_xtcs",
    // 基础数据
    "base_bmyg", "base_bmyg_addbm", "base_bmyg_editbm", "base_bmyg_deletebm", "base_bmyg_del_all_bm",
    "base_bmyg_addyg", "base_bmyg_edityg", "base_bmyg_deleteyg", "base_bmyg_inexcel",
    "base_bmyg_report_designer", "base_zclb", "base_zclb_del_all", "base_zcmc_set", "base_cfdd_set",
    "base_syqk_set", "base_zjfs_set", "base_jldw_set", "base_qlfs_set", "base_zdylb_set",
    "base_zdy_set", "base_gsxx_set",
    // 资产管理
    "zcgl_addzc", "zcgl_copyaddzc", "zcgl_editzc", "zcgl_zccf", "zcgl_deletezc", "zcgl_zctp",
    "zcgl_batch_editzc", "zcgl_frominexcel",
    "zcgl_zcql", "zcgl_zcql_info", "zcgl_zcql_info_restore", "zcgl_zcql_info_del",
    "zcgl_zcql_info_designer_zcql", "zcgl_zcql_info_designer_single", "zcgl_zcql_info_designer_batch",
    "zcgl_zcjc", "zcgl_zcjc_info", "zcgl_zcjc_info_edit", "zcgl_zcjc_info_del",
    "zcgl_zcjc_info_designer_zcjc", "zcgl_zcjc_info_designer_single", "zcgl_zcjc_info_designer_batch",
    "zcgl_zcgh", "zcgl_zcgh_info", "zcgl_zcgh_info_del", "zcgl_zcgh_designer_info",
    "zcgl_zcgh_designer_single",
    "zcgl_zcdb", "zcgl_zcdb_info", "zcgl_zcdb_info_edit", "zcgl_zcdb_info_del",
    "zcgl_zcdb_info_designer_zcdb", "zcgl_zcdb_info_designer_single", "zcgl_zcdb_info_designer_batch",
    "zcgl_zcwx", "zcgl_zcwx_info", "zcgl_zcwx_info_edit", "zcgl_zcwx_info_del",
    "zcgl_zcwx_info_designer_info", "zcgl_zcwx_info_designer_single",
    "zcgl_zcpd", "zcgl_zcpd_csh", "zcgl_zcpd_indata", "zcgl_zcpd_save", "zcgl_zcpd_designer",
    "zcgl_zcpd_info", "zcgl_zcpd_info_del", "zcgl_zcpd_info_designer",
    "zcgl_zczj", "zcgl_zczj_save", "zcgl_zczj_designer_ptbb1", "zcgl_zczj_designer_ptbb2",
    "zcgl_zczj_designer_zcfl", "zcgl_zczj_designer_sybm", "zcgl_zczj_designer_zcfl_hz",
    "zcgl_zczj_designer_sybm_hz",
    "zcgl_fssb_add", "zcgl_fssb_copyadd", "zcgl_fssb_edit", "zcgl_fssb_delete",
    "zcgl_fssb_designer_wtmbqk", "zcgl_fssb_designer_barcode1", "zcgl_fssb_designer_barcode2",
    "zcgl_fssb_designer_barcode3",
    // 统计报表
    "tjbb_zcslfx", "tjbb_zcbq_wtm", "tjbb_zcbq_barcode1", "tjbb_zcbq_barcode2", "tjbb_zcbq_barcode3",
    "tjbb_dak_one", "tjbb_dak_two", "tjbb_dak_three", "tjbb_dak_four", "tjbb_baseinfo", "tjbb_zcdq",
    "tjbb_currentzc_one", "tjbb_currentzc_two", "tjbb_fzprint", "tjbb_bbsj", "tjbb_bbhf",
    // 低值易耗品管理
    "dzyhp_wpgl", "dzyhp_yhpfl", "dzyhp_rklxset", "dzyhp_cklxset", "dzyhp_gyszl",
    "dzyhp_rkdj", "dzyhp_rkdj_addwp", "dzyhp_rkinfo", "dzyhp_rkinfo_fk", "dzyhp_rkinfo_delete",
    "dzyhp_rkinfo_designer_rkd", "dzyhp_rkinfo_designer_rkdhz", "dzyhp_rkinfo_designer_rkdinfo",
    "dzyhp_ckdj", "dzyhp_ckinfo", "dzyhp_ckinfo_tk", "dzyhp_ckinfo_delete", "dzyhp_ckinfo_designer_ckd",
    "dzyhp_ckinfo_designer_ckdhz", "dzyhp_ckinfo_designer_ckdinfo",
    "dzyhp_kcpd", "dzyhp_pdinfo", "dzyhp_pdinfo_delete", "dzyhp_pdinfo_designer_pdd",
    "dzyhp_pdinfo_designer_pddinfo",
    "dzyhp_kctj", "dzyhp_kctj_editcbj", "dzyhp_kctj_kcalert", "dzyhp_kctj_kcalert_edit",
    "dzyhp_gysbill", "dzyhp_gysyfk", "dzyhp_gysyfk_fk", "dzyhp_gysyfk_designer", "dzyhp_gysytk",
    "dzyhp_gysytk_tk", "dzyhp_gysytk_designer",
};

// Reads a table's column names from information_schema for the current database, in declared
// order, so callers can check both membership and order. An unknown table gives an empty list
// because the query then returns no rows.
QStringList columnsOf(const QString &table)
{
    // The table name is bound as a value here, not spliced into the text, because it is compared
    // against a column of information_schema.
    SqlQuery query("SELECT column_name FROM information_schema.columns"
                   " WHERE table_schema = DATABASE() AND table_name = ? ORDER BY ordinal_position",
                   {table});
    query.exec();
    QStringList names;
    while (query.next())
        names << query.text(0);
    return names;
}

// Tells whether the server refuses a statement. It returns true when Execute throws DbError, such
// as on a duplicate key, and false when the statement goes through. Exceptions of any other type
// are not caught and reach the test runner.
bool insertRefused(const QString &sql, std::initializer_list<QVariant> values)
{
    try {
        Execute(sql, values);
        return false;
    } catch (const DbError &) {
        return true;
    }
}

} // namespace

// QtTest runs the private slots in declaration order. initTestCase and cleanupTestCase run once,
// and init and cleanup wrap every case. Each _data slot feeds rows to the slot of the same name
// without the suffix. The cases that commit their work restore the database and reopen a
// transaction before they return.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all cases. It creates the database, then empties it and loads the delivered
    // rows again.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        // Every check below sees the rows as they are after the tables were emptied and the
        // delivered rows loaded again.
        Execute("INSERT INTO zcinfo (zcbh) VALUES ('before reset')");
        LUMORA_RESET_TEST_DATABASE(m_db);
    }
    // Each case's own rows are rolled back (a refused duplicate ends only its statement).
    void init() { QVERIFY(Db::database().transaction()); }
    // Every case must leave a transaction open for this rollback. The cases that commit therefore
    // start a new transaction in their scope guards.
    void cleanup() { QVERIFY(Db::database().rollback()); }
    // Runs after the last case and removes the whole test database.
    void cleanupTestCase() { m_db.drop(); }

    void exactlyTheSystemTablesExist()
    {
        // DATABASE() limits the listing to the test database, so tables of other schemas on the
        // same server do not count.
        SqlQuery query("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()");
        query.exec();
        QStringList found;
        while (query.next())
            found << query.text(0);
        QStringList expected = kSystemTables;
        expected << "schema_version" << "number_series_lock" << "asset_lend_claim";
        // Pins the list at 45 entries, so a table added to or removed from kSystemTables has to be
        // a deliberate change here too.
        QCOMPARE(kSystemTables.size(), 45);
        // Both lists are sorted because information_schema returns tables in no promised order.
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
    }

    void everyTableIsInnoDbWithTheCaseInsensitiveCollation()
    {
        SqlQuery tables("SELECT table_name, engine, table_collation FROM information_schema.tables"
                        " WHERE table_schema = DATABASE()");
        tables.exec();
        int count = 0;
        while (tables.next()) {
            ++count;
            // The table name becomes the failure message, so a failing row names its table.
            const QByteArray name = tables.text(0).toUtf8();
            QVERIFY2(tables.text(1) == "InnoDB", name);
            QVERIFY2(tables.text(2) == "utf8mb4_uca1400_nopad_as_ci", name);
        }
        // 48 is the 45 system tables plus schema_version, number_series_lock and asset_lend_claim.
        // The count catches a table the loop never saw.
        QCOMPARE(count, 48);

        // No text column overrides the table's character set.
        SqlQuery columns("SELECT CONCAT(table_name, '.', column_name) FROM information_schema.columns"
                         " WHERE table_schema = DATABASE() AND collation_name IS NOT NULL"
                         " AND collation_name <> 'utf8mb4_uca1400_nopad_as_ci'");
        columns.exec();
        // Any column with another collation makes next() succeed, and the message then shows the
        // first such table.column.
        QVERIFY2(!columns.next(), qPrintable(columns.text(0)));
    }

    // Writers leave columns unwritten and the server runs in strict mode, so every column has a
    // default; only the columns whose empty state is NULL may hold NULL.
    void columnsFollowTheConventions()
    {
        // The complete set of nullable columns. The set comparison below fails on an extra
        // nullable column and also on a listed column that has become NOT NULL.
        const QSet<QString> nullable = {"baseset.back1", "baseset.back2", "zctp.photo", "zc_jc.nhrq",
                                        "zc_gh.nhrq", "bgry.ygbh_key", "dzyhp.wpbh_key", "gyszl.bh_key",
                                        "bmfl.last_bm_key", "zcfl.lb_id_key", "zc_ql.qlzcinfo_id"};
        SqlQuery columns("SELECT CONCAT(table_name, '.', column_name), is_nullable, data_type,"
                         " numeric_precision, numeric_scale FROM information_schema.columns"
                         " WHERE table_schema = DATABASE()");
        columns.exec();
        QSet<QString> foundNullable;
        while (columns.next()) {
            const QString column = columns.text(0);
            const QByteArray label = column.toUtf8();
            if (columns.text(1) == "YES")
                foundNullable << column;
            const QString type = columns.text(2);
            // Binary floating types are not allowed anywhere.
            QVERIFY2(type != "float" && type != "double", label);
            if (type == "decimal") {
                // Every decimal must be DECIMAL(19,4), which holds 15 digits before the point and
                // 4 after, as moneyKeepsFourDecimals shows.
                QVERIFY2(columns.integer(3) == 19 && columns.integer(4) == 4, label);
            }
        }
        QCOMPARE(foundNullable, nullable);

        // A row given nothing but its key takes the defaults: '' for text, 0 for numbers.
        Execute("INSERT INTO zcinfo (zcbh) VALUES ('A1')");
        SqlQuery card("SELECT zcmc, ccrq, zcsl, dj, zjff, yjsynx, bz, zdyrq3, zdysz4 FROM zcinfo");
        card.exec();
        QVERIFY(card.next());
        // The raw value is checked first so that an empty zcmc is known to be the text '' and not
        // NULL.
        QVERIFY(!card.value(0).isNull());
        QCOMPARE(card.text(0), QString(""));
        QCOMPARE(card.text(1), QString(""));
        // Not every default is zero or empty: zcsl and yjsynx default to 1, and zjff defaults to a
        // fixed caption.
        QCOMPARE(card.integer(2), 1);
        QCOMPARE(card.money(3), Money());
        QCOMPARE(card.text(4), QString("不计提折旧"));
        QCOMPARE(card.integer(5), 1);
        QCOMPARE(card.text(6), QString(""));
        QCOMPARE(card.text(7), QString(""));
        QCOMPARE(card.money(8), Money());

        // A lend saved without a planned return date has none (NULL), which is not overdue.
        Execute("INSERT INTO zc_jc (zcbh) VALUES ('A1')");
        // The planned return date is one of the allowed nullable columns. It stays NULL, not '',
        // so "no date" is distinct from a date.
        QVERIFY(QueryValue("SELECT nhrq FROM zc_jc").isNull());
        Execute("INSERT INTO rkd (rkdh) VALUES ('RK202401010001')");
        // CONCAT yields NULL if any argument is NULL, so this string proves that none of the three
        // is NULL. The two decimals show their four places as 0.0000. The empty gysbh appears as
        // nothing between the last two slashes.
        QCOMPARE(QueryValue("SELECT CONCAT(yf, '/', wfje, '/', gysbh, '/') FROM rkd").toString(),
                 QString("0.0000/0.0000//"));
    }

    // Each row names a table, one of its text columns, and a text that must come back byte for
    // byte.
    void textTravelsUnchanged_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        // Mixes a single quote, a backslash, a character outside the Basic Multilingual Plane
        // (four bytes in UTF-8) and double quotes.
        const QString awkward = QString::fromUtf8("O'Brien \\ 𠀀 \"x\"");
        QTest::newRow("quotes, backslash, 4-byte character") << "bgry" << "ygxm" << awkward;
        QTest::newRow("multi-line remark") << "zcinfo" << "bz"
                                           << QString::fromUtf8("第一行\r\n第二行 \t%_\\%\n𪚥");
        QTest::newRow("rare name") << "zc_jc" << "jyr" << QString::fromUtf8("𠮷野家 　");
        QTest::newRow("trailing blanks kept") << "dzyhp" << "wpmc" << QString("abc   ");
        // 255 copies of one CJK character, a text of 255 characters that each take three bytes in
        // UTF-8.
        QTest::newRow("long text") << "gyszl" << "lxdz" << QString(255, QChar(0x4E2D));
    }
    void textTravelsUnchanged()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, text);
        // Identifiers cannot be bound, so the table and column come from the data rows by arg().
        // Only the text itself is bound.
        SqlQuery insert(QString("INSERT INTO %1 (%2) VALUES (?)").arg(table, column));
        insert.bind(text).exec();
        // The id of the new row lets the read below find exactly this row.
        const QVariant id = insert.lastInsertId();
        SqlQuery back(QString("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id});
        back.exec();
        QVERIFY(back.next());
        QCOMPARE(back.text(0), text);
        // It also finds itself as a bound value.
        QCOMPARE(QueryValue(QString("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {text}).toInt(),
                 1);
    }

    void moneyKeepsFourDecimals()
    {
        // The amount is bound as a string, so no floating conversion happens on the way in. It
        // uses all 19 digits of DECIMAL(19,4).
        Execute("INSERT INTO zc_wx (zcbh, wxfy) VALUES ('A1', ?)", {QString("123456789012345.6789")});
        QCOMPARE(QueryValue("SELECT wxfy FROM zc_wx").toString(), QString("123456789012345.6789"));
    }

    // Each row inserts first and then second into the same column. refused tells whether the
    // second insert must fail.
    void uniqueKeys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        QTest::newRow("asset number") << "zcinfo" << "zcbh" << "ZC0001" << "ZC0001" << true;
        // The collation ignores letter case, so 'zc0001a' and 'ZC0001A' are the same key.
        QTest::newRow("asset number, other letter case") << "zcinfo" << "zcbh" << "zc0001a" << "ZC0001A" << true;
        QTest::newRow("disposed asset cards may repeat") << "qlzcinfo" << "zcbh" << "ZC0001" << "ZC0001" << false;
        QTest::newRow("stock-in number") << "rkd" << "rkdh" << "RK202401010001" << "RK202401010001" << true;
        QTest::newRow("stock-out number") << "ckd" << "ckdh" << "CK202401010001" << "CK202401010001" << true;
        QTest::newRow("stock-count number") << "pdd" << "pddh" << "PD202401010001" << "PD202401010001" << true;
        QTest::newRow("supplier account") << "gysyfyt" << "gysbh" << "G001" << "G001" << true;
        QTest::newRow("staff number") << "bgry" << "ygbh" << "0001" << "0001" << true;
        // Staff, item and supplier codes are unique when filled in, but any number of rows may
        // leave the code empty.
        QTest::newRow("staff number empty twice") << "bgry" << "ygbh" << "" << "" << false;
        QTest::newRow("item code") << "dzyhp" << "wpbh" << "W01" << "w01" << true;
        QTest::newRow("item code empty twice") << "dzyhp" << "wpbh" << "" << "" << false;
        QTest::newRow("supplier code") << "gyszl" << "bh" << "S01" << "S01" << true;
        QTest::newRow("supplier code empty twice") << "gyszl" << "bh" << "" << "" << false;
        // Lend, return, transfer and disposal numbers name a batch, so several rows share one
        // number.
        QTest::newRow("lend number repeats in a batch") << "zc_jc" << "jc_id" << "JC202401010001"
                                                        << "JC202401010001" << false;
        QTest::newRow("return number repeats") << "zc_gh" << "gh_id" << "GH202401010001" << "GH202401010001"
                                               << false;
        QTest::newRow("transfer number repeats") << "zc_db" << "db_id" << "DB202401010001" << "DB202401010001"
                                                 << false;
        QTest::newRow("disposal number repeats") << "zc_ql" << "ql_id" << "QL202401010001" << "QL202401010001"
                                                 << false;
        QTest::newRow("grid captions may repeat") << "fieldshow" << "f_name" << "备注" << "备注" << false;
        QTest::newRow("stock-in lines share a number") << "rkinfo" << "rkdh" << "RK202401010001"
                                                       << "RK202401010001" << false;
    }
    void uniqueKeys()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        // The same statement text serves both inserts, so only the bound value differs.
        const QString sql = QString("INSERT INTO %1 (%2) VALUES (?)").arg(table, column);
        Execute(sql, {first});
        QCOMPARE(insertRefused(sql, {second}), refused);
        // fieldshow already holds the 239 delivered grid rows, which are subtracted here; the
        // other tables start empty. For example, two identical captions give 239 + 2 - 239 = 2,
        // and a refused second insert gives 1.
        QCOMPARE(QueryValue(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt()
                     - (table == "fieldshow" ? 239 : 0),
                 refused ? 1 : 2);
    }

    // The helper columns behind the code keys never show in a listing.
    void codeKeysStayOutOfListings()
    {
        for (const char *table : {"bgry", "dzyhp", "gyszl"}) {
            // SELECT * lists only the columns a listing would show. The _key columns must not be
            // among the returned fields.
            SqlQuery all(QString("SELECT * FROM %1").arg(table));
            all.exec();
            const QSqlRecord record = all.raw().record();
            for (int i = 0; i < record.count(); ++i)
                QVERIFY2(!record.fieldName(i).endsWith("_key"), qPrintable(record.fieldName(i)));
        }
        // An insert without a column list needs only the visible columns.
        Execute("INSERT INTO gyszl VALUES (NULL, 'S9', 'n', 'N', '', '', '', '', '', '', '')");
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gyszl WHERE bh = 'S9'").toInt(), 1);
    }

    // Disposals from before the card link are linked where one disposal and one card alone hold
    // the number; a number disposed of twice stays unlinked rather than guessed.
    void disposalCardLinkUpgrade()
    {
        // Cards: A1 once and B1 twice. Disposals: A1 once, B1 twice (Q2, Q3), and C1 with no card
        // at all.
        Execute("INSERT INTO qlzcinfo (zcbh) VALUES ('A1'), ('B1'), ('B1')");
        Execute("INSERT INTO zc_ql (zcbh, ql_id) VALUES ('A1', 'Q1'), ('B1', 'Q2'), ('B1', 'Q3'), ('C1', 'Q4')");
        // Marks the database as being at version 8. The check at the end expects the upgrade to
        // leave it at 9.
        Execute("UPDATE schema_version SET version = 8");
        // The upgrade runs on a connection of its own: it must see these rows.
        QVERIFY(Db::database().commit());
        // The guard runs on every way out of the case, including a failed QVERIFY. It removes the
        // committed rows, restores the newest version and opens the transaction that cleanup()
        // rolls back.
        const auto cleanUp = qScopeGuard([] {
            Execute("DELETE FROM zc_ql");
            Execute("DELETE FROM qlzcinfo");
            Execute("UPDATE schema_version SET version = ?", {test::TestDatabase::newestSchemaVersion()});
            QVERIFY(Db::database().transaction());
        });
        QString error;
        // applyUpgradeTwice reports a failure through error, which becomes the test message.
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_db.name(), "0009_disposal_card_link.sql", &error),
                 qPrintable(error));
        // The LEFT JOIN keeps unlinked disposals, and IFNULL shows them as '-'. Only Q1 links,
        // because A1 is the one number with a single disposal and a single card. B1 repeats and C1
        // has no card.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(CONCAT(q.ql_id, ':', IFNULL(c.zcbh, '-')) ORDER BY q.ql_id) "
                            "FROM zc_ql q LEFT JOIN qlzcinfo c ON c.id = q.qlzcinfo_id")
                     .toString(),
                 QString("Q1:A1,Q2:-,Q3:-,Q4:-"));
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 9);
    }

    // A cluster replicates rows by their primary key: every table has one.
    void everyTableHasAPrimaryKey()
    {
        // GROUP_CONCAT over no rows gives NULL, which reads as an empty string. The result is
        // empty only when every table of the database has a primary key.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(t.table_name) FROM information_schema.tables t"
                            " WHERE t.table_schema = DATABASE() AND NOT EXISTS (SELECT 1 FROM"
                            " information_schema.table_constraints c WHERE c.table_schema = t.table_schema"
                            " AND c.table_name = t.table_name AND c.constraint_type = 'PRIMARY KEY')")
                     .toString(),
                 QString());
    }

    // A database from before: schema_version without a key (a stray older row beside the
    // newest, and the newest twice) and lock rows without their claim count.
    void clusterReadyKeysUpgrade()
    {
        // The ALTER TABLE statements below commit implicitly, so the case's transaction is
        // committed first. The guard opens a new one for cleanup().
        QVERIFY(Db::database().commit());
        const auto cleanUp = qScopeGuard([] { QVERIFY(Db::database().transaction()); });
        Execute("ALTER TABLE schema_version DROP PRIMARY KEY");
        Execute("DELETE FROM schema_version");
        // The stray 7 and the newest version twice. A table without a key accepts this duplicate.
        Execute("INSERT INTO schema_version (version) VALUES (7), (9), (9)");
        Execute("ALTER TABLE number_series_lock DROP COLUMN claims");
        QString error;
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_db.name(), "0011_cluster_ready_keys.sql", &error),
                 qPrintable(error));
        // Exactly one row, 11, must remain: the duplicate and the older 7 are gone.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(version) FROM schema_version").toString(), QString("11"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM information_schema.table_constraints WHERE table_schema ="
                            " DATABASE() AND table_name = 'schema_version' AND constraint_type = 'PRIMARY KEY'")
                     .toInt(),
                 1);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE()"
                            " AND table_name = 'number_series_lock' AND column_name = 'claims'")
                     .toInt(),
                 1);
        // The newest version may be above 11, so the version is restored for the cases that
        // follow.
        Execute("UPDATE schema_version SET version = ?", {test::TestDatabase::newestSchemaVersion()});
    }

    // A database from before gets the lend claim table, empty; applied again it keeps its rows.
    void assetLendClaimUpgrade()
    {
        QVERIFY(Db::database().commit());
        const auto cleanUp = qScopeGuard([] { QVERIFY(Db::database().transaction()); });
        // Drops the table and moves the version back to 11, the state just before upgrade 0012.
        Execute("DROP TABLE asset_lend_claim");
        Execute("UPDATE schema_version SET version = 11");
        QString error;
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_db.name(), "0012_asset_lend_claim.sql", &error),
                 qPrintable(error));
        // A row added between the two runs. The third application must keep it, not recreate the
        // table empty.
        Execute("INSERT INTO asset_lend_claim (zcinfo_id, claims) VALUES (7, 1)");
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_db.name(), "0012_asset_lend_claim.sql", &error),
                 qPrintable(error));
        // GROUP_CONCAT joins its three arguments for each row, so the single row reads "7:1".
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(zcinfo_id, ':', claims) FROM asset_lend_claim").toString(),
                 QString("7:1"));
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 12);
        // The row was committed, so it has to be deleted here; the rollback in cleanup() would not
        // remove it.
        Execute("DELETE FROM asset_lend_claim");
    }

    // A new database starts at the version the newest upgrade file sets.
    void schemaVersionIsTheNewestAndSurvivesReset()
    {
        // This case runs after the upgrade cases, so it also checks that their cleanups restored
        // one row with the newest version.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcinfo").toInt(), 0);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM schema_version").toInt(), 1);
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), test::TestDatabase::newestSchemaVersion());
    }

    void treeRootsAreSeeded_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("nameColumn");
        QTest::addColumn<QString>("name");
        QTest::newRow("departments") << "bmfl" << "bm_name" << QString::fromUtf8("部门列表");
        QTest::newRow("asset categories") << "zcfl" << "lb_name" << QString::fromUtf8("资产分类");
        QTest::newRow("consumables categories") << "dzyhpfl" << "fl_name" << QString::fromUtf8("所有分类");
    }
    // Each tree table holds exactly one row, its root: id 0, pid -1 and the delivered name.
    void treeRootsAreSeeded()
    {
        QFETCH(QString, table);
        QFETCH(QString, nameColumn);
        QFETCH(QString, name);
        SqlQuery rows(QString("SELECT id, pid, %1 FROM %2").arg(nameColumn, table));
        rows.exec();
        QVERIFY(rows.next());
        QCOMPARE(rows.integer(0), 0);
        QCOMPARE(rows.integer(1), -1);
        QCOMPARE(rows.text(2), name);
        QVERIFY(!rows.next());
        // The client numbers the nodes itself (the highest id + 1).
        Execute(QString("INSERT INTO %1 (id, pid) VALUES (1, 0)").arg(table));
        QCOMPARE(QueryValue(QString("SELECT MAX(id) FROM %1").arg(table)).toInt(), 1);
    }

    void administratorHasEveryRight()
    {
        // The size check and the set of distinct names together prove 142 names with no repeats.
        QCOMPARE(kRightColumns.size(), 142);
        QCOMPARE(QSet<QString>(kRightColumns.begin(), kRightColumns.end()).size(), 142);
        QStringList expectedColumns = {"id", "czy", "pass"};
        expectedColumns << kRightColumns;
        // The operator table holds id, czy and pass, then the rights in exactly the list's order
        // and nothing else.
        QCOMPARE(columnsOf("operator"), expectedColumns);

        QCOMPARE(QueryValue("SELECT COUNT(*) FROM operator").toInt(), 1);
        SqlQuery admin(QString("SELECT czy, pass, %1 FROM operator").arg(kRightColumns.join(", ")));
        admin.exec();
        QVERIFY(admin.next());
        QCOMPARE(admin.text(0), QString::fromUtf8("系统管理员"));
        QVERIFY(!admin.text(1).isEmpty());
        // Right i sits at result column 2 + i, because czy and pass take columns 0 and 1.
        for (int i = 0; i < kRightColumns.size(); ++i)
            QVERIFY2(admin.integer(2 + i) == 1, qPrintable(kRightColumns.at(i)));

        // A new operator starts without rights.
        Execute("INSERT INTO operator (czy, pass) VALUES ('new', 'x')");
        // The rights are summed in one expression ("xtgl_modi_pass + xtgl_add_edit_user + ..."),
        // and the sum must be 0 for a row given only a name and a password.
        QCOMPARE(QueryValue(QString("SELECT %1 FROM operator WHERE czy = 'new'").arg(kRightColumns.join(" + ")))
                     .toInt(),
                 0);
    }

    void settingsRowIsSeeded()
    {
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM baseset").toInt(), 1);
        SqlQuery row("SELECT softname, zcid_mid, ygid_length, wpid_length, gysid_length, backpath, back1, back2,"
                     " LastBackDate FROM baseset");
        row.exec();
        QVERIFY(row.next());
        QVERIFY(!row.text(0).trimmed().isEmpty());
        const QString middle = row.text(1);
        // The middle part is 1 to 16 characters, and each character must be a digit.
        QVERIFY(middle.size() >= 1 && middle.size() <= 16);
        QVERIFY(std::all_of(middle.begin(), middle.end(), [](QChar c) { return c.isDigit(); }));
        // Columns 2 to 4 are the three length settings, each between 1 and 10.
        for (int i = 2; i <= 4; ++i)
            QVERIFY(row.integer(i) >= 1 && row.integer(i) <= 10);
        QCOMPARE(row.text(5), QString("123"));
        QCOMPARE(row.integer(6), 6);
        QCOMPARE(row.integer(7), 30);
        // No backup has run yet, so LastBackDate is the empty text.
        QCOMPARE(row.text(8), QString(""));
    }

    void customCaptionsAreSeeded()
    {
        // The 15 custom columns in zdsz id order. defaults splits on single spaces into 15
        // captions in the same order.
        const QStringList fields = {"zdylb1", "zdylb2", "zdylb3", "zdylb4", "zdysz1", "zdysz2", "zdysz3", "zdysz4",
                                    "zdywb1", "zdywb2", "zdywb3", "zdywb4", "zdyrq1", "zdyrq2", "zdyrq3"};
        const QStringList defaults = QString::fromUtf8("列表项一 列表项二 列表项三 列表项四 数字项一 数字项二 数字项三 数字项四 "
                                                       "文本项一 文本项二 文本项三 文本项四 日期项一 日期项二 日期项三")
                                         .split(' ');
        // The LEFT JOIN keeps a zdsz row whose column has no caption in the zcinfo grid layout;
        // the comparison below then fails for that row.
        SqlQuery rows("SELECT zdsz.zd, zdsz.old_name, zdsz.new_name, fieldshow.f_name FROM zdsz"
                      " LEFT JOIN fieldshow ON fieldshow.table_name = 'zcinfo' AND fieldshow.field_name = zdsz.zd"
                      " ORDER BY zdsz.id");
        rows.exec();
        int i = 0;
        while (rows.next()) {
            // Stops a sixteenth row before at() would run past the lists.
            QVERIFY(i < fields.size());
            QCOMPARE(rows.text(0), fields.at(i));
            QCOMPARE(rows.text(1), defaults.at(i));
            // The caption in use is the asset grid's caption of the column.
            QCOMPARE(rows.text(2), rows.text(3));
            ++i;
        }
        QCOMPARE(i, 15);
        // Every custom column exists in the asset tables.
        for (const QString &field : fields) {
            // Each custom column must also exist in qlzcinfo, so a disposed card keeps its custom
            // values.
            QVERIFY(columnsOf("zcinfo").contains(field));
            QVERIFY(columnsOf("qlzcinfo").contains(field));
        }
    }

    void gridLayoutsAreSeeded_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("sourceTable"); // the table whose columns the grid shows, or ""
        // Some keys are table names and others name a grid only. An empty sourceTable skips the
        // column check for that grid.
        QTest::newRow("zcinfo") << "zcinfo" << 41 << "zcinfo";
        QTest::newRow("fszc") << "fszc" << 9 << "zc_fssb";
        QTest::newRow("bgry") << "bgry" << 12 << "bgry";
        QTest::newRow("dzyhpgl") << "dzyhpgl" << 12 << "dzyhp";
        QTest::newRow("zcpd") << "zcpd" << 15 << "";
        QTest::newRow("zcpdinfo") << "zcpdinfo" << 16 << "";
        QTest::newRow("zczj") << "zczj" << 19 << "";
        QTest::newRow("dzrkinfo") << "dzrkinfo" << 16 << "";
        QTest::newRow("dzckinfo") << "dzckinfo" << 18 << "";
        QTest::newRow("dzpdinfo") << "dzpdinfo" << 14 << "";
        QTest::newRow("zcql") << "zcql" << 12 << "";
        QTest::newRow("zcjc") << "zcjc" << 13 << "";
        QTest::newRow("zcgh") << "zcgh" << 16 << "";
        QTest::newRow("zcdb") << "zcdb" << 14 << "";
        QTest::newRow("zcwx") << "zcwx" << 12 << "";
    }
    void gridLayoutsAreSeeded()
    {
        QFETCH(QString, key);
        QFETCH(int, rows);
        QFETCH(QString, sourceTable);
        SqlQuery layout("SELECT field_name, f_name, f_width, is_show, index_id, id FROM fieldshow"
                        " WHERE table_name = ? ORDER BY index_id",
                        {key});
        layout.exec();
        QSet<QString> fields;
        QSet<QString> captions;
        // The source table's columns are read once, before the loop.
        const QStringList sourceColumns = sourceTable.isEmpty() ? QStringList() : columnsOf(sourceTable);
        int position = 0;
        int previousId = -1;
        while (layout.next()) {
            const QByteArray label = (key + "." + layout.text(0)).toUtf8();
            QCOMPARE(layout.integer(4), position); // positions 0, 1, 2, ... without gaps or repeats
            // Rows were delivered in position order, so their ids rise with index_id.
            QVERIFY2(layout.integer(5) > previousId, label); // delivery order follows the positions
            previousId = layout.integer(5);
            fields << layout.text(0);
            captions << layout.text(1);
            QVERIFY2(!layout.text(1).trimmed().isEmpty(), label);
            QVERIFY2(layout.integer(2) > 0, label);
            // In the zczj layout only yf and nf start hidden; every other column starts shown.
            const bool hidden = key == "zczj" && (layout.text(0) == "yf" || layout.text(0) == "nf");
            QVERIFY2(layout.integer(3) == (hidden ? 0 : 1), label);
            if (!sourceTable.isEmpty())
                QVERIFY2(sourceColumns.contains(layout.text(0)), label);
            ++position;
        }
        QCOMPARE(position, rows);
        QCOMPARE(fields.size(), rows);
        // Together with the two counts above, this makes fields and captions unique within a
        // layout.
        QCOMPARE(captions.size(), rows); // the column dialog finds a column by its caption
    }

    void gridLayoutsTotal()
    {
        // 239 is the sum of the 15 layout sizes in gridLayoutsAreSeeded_data: 41 + 9 + 12 + 12 +
        // 15 + 16 + 19 + 16 + 18 + 14 + 12 + 13 + 16 + 14 + 12.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM fieldshow").toInt(), 239);
        QCOMPARE(QueryValue("SELECT COUNT(DISTINCT table_name) FROM fieldshow").toInt(), 15);
    }

    void emptyTablesStartEmpty()
    {
        // The tables that must hold delivered rows. Every other system table must be empty.
        const QSet<QString> seeded = {"operator", "baseset", "fieldshow", "bmfl", "zcfl", "zdsz", "dzyhpfl", "ybqh"};
        for (const QString &table : kSystemTables) {
            // The name is quoted with backticks because it is spliced into the statement.
            const int count = QueryValue(QString("SELECT COUNT(*) FROM `%1`").arg(table)).toInt();
            // Checks both directions: a seeded table must have rows, and an unseeded table must
            // have none.
            QVERIFY2((count > 0) == seeded.contains(table), qPrintable(table));
        }
    }

private:
    // Created in initTestCase and dropped in cleanupTestCase. Its name tells the upgrade runs
    // which database to alter.
    test::TestDatabase m_db;
};

// Builds a main() without a GUI application. The moc include supplies the meta-object code of the
// Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
