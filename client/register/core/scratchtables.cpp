/*
 * Holds the statements that build the scratch database: eight CREATE TABLE statements and one
 * CREATE INDEX, each with IF NOT EXISTS. Running the whole list again on a file that already has
 * the tables therefore changes nothing and keeps their rows. It also means that changing a column
 * here does not alter a table already present in a scratch file. The one-argument overload picks
 * out the statements of one table by matching the text of each statement against the table name.
 */
#include "scratchtables.h"

namespace lumora {

namespace {

// Matches " EXISTS name (" for a CREATE TABLE and " ON name (" for a CREATE INDEX. The space
// before and the " (" after keep a name from matching a longer one: "tempzc" matches nothing,
// although every basket name begins with it. The match is case-sensitive.
bool IsStatementOf(const QString &statement, const QString &table)
{
    // Relies on the exact spacing of the statements below: one space before the table name and one
    // before the opening parenthesis; a statement written otherwise would not be found.
    return statement.contains(QStringLiteral(" EXISTS ") + table + QStringLiteral(" (")) ||
           statement.contains(QStringLiteral(" ON ") + table + QStringLiteral(" ("));
}

} // namespace

// "tempzcpd" gives two statements, its table and then its index. An unknown name gives an empty
// list.
QStringList ScratchTableStatements(const QString &table)
{
    QStringList statements;
    // Filters the full list each call, so the result keeps its order and the table still comes
    // before its index.
    for (const QString &statement : ScratchTableStatements()) {
        if (IsStatementOf(statement, table))
            statements << statement;
    }
    // Callers can run the result in order to create just that table on its own.
    return statements;
}

// Column kinds: text is TEXT NOT NULL DEFAULT '' (dates as "yyyy-mm-dd"); quantities are
// INTEGER; money is kept as its exact decimal text (TEXT, never REAL); an auto-number id is
// INTEGER PRIMARY KEY, so ids follow the order of insertion.
QStringList ScratchTableStatements()
{
    // A new list is built on each call. Order matters where an index depends on a table:
    // ix_tempzcpd_zcbh must follow tempzcpd, and because zcbh is declared COLLATE NOCASE there the
    // index uses that collation too. The basket columns match BasketFill's names, and only
    // tempzcjc takes zcsl as an integer. nhrq in tempzcjc and tempzcgh, and pdrq in tempzcpd, are
    // the only nullable columns; pdrq has no default, so a row stays NULL there until counted.
    return {
        // Batch lend basket: the first six columns come from the main grid, the rest from the
        // batch dialog's print.
        QStringLiteral("CREATE TABLE IF NOT EXISTS tempzcjc ("
                       "zcbh TEXT NOT NULL DEFAULT '', "
                       "zcmc TEXT NOT NULL DEFAULT '', "
                       "ggxh TEXT NOT NULL DEFAULT '', "
                       "syqk TEXT NOT NULL DEFAULT '', "
                       "jcbm TEXT NOT NULL DEFAULT '', "
                       "zcsl INTEGER NOT NULL DEFAULT 0, "
                       "jybm TEXT NOT NULL DEFAULT '', "
                       "jcr TEXT NOT NULL DEFAULT '', "
                       "jcrq TEXT NOT NULL DEFAULT '', "
                       "jyr TEXT NOT NULL DEFAULT '', "
                       "jysl INTEGER NOT NULL DEFAULT 0, "
                       "pzr TEXT NOT NULL DEFAULT '', "
                       "nhrq TEXT DEFAULT '', "
                       "jc_id TEXT NOT NULL DEFAULT '', "
                       "bz TEXT NOT NULL DEFAULT '')"),

        // Batch disposal basket (all text).
        QStringLiteral("CREATE TABLE IF NOT EXISTS tempzcql ("
                       "zcbh TEXT NOT NULL DEFAULT '', "
                       "zcmc TEXT NOT NULL DEFAULT '', "
                       "ggxh TEXT NOT NULL DEFAULT '', "
                       "syqk TEXT NOT NULL DEFAULT '', "
                       "sybm TEXT NOT NULL DEFAULT '', "
                       "cfdd TEXT NOT NULL DEFAULT '', "
                       "bgry TEXT NOT NULL DEFAULT '', "
                       "qlrq TEXT NOT NULL DEFAULT '', "
                       "qlfs TEXT NOT NULL DEFAULT '', "
                       "qlr TEXT NOT NULL DEFAULT '', "
                       "pzr TEXT NOT NULL DEFAULT '', "
                       "bz TEXT NOT NULL DEFAULT '', "
                       "ql_id TEXT NOT NULL DEFAULT '')"),

        // Batch transfer basket (all text).
        QStringLiteral("CREATE TABLE IF NOT EXISTS tempzcdb ("
                       "zcbh TEXT NOT NULL DEFAULT '', "
                       "zcmc TEXT NOT NULL DEFAULT '', "
                       "ggxh TEXT NOT NULL DEFAULT '', "
                       "syqk TEXT NOT NULL DEFAULT '', "
                       "dcbm TEXT NOT NULL DEFAULT '', "
                       "ycfdd TEXT NOT NULL DEFAULT '', "
                       "ybgry TEXT NOT NULL DEFAULT '', "
                       "dbrq TEXT NOT NULL DEFAULT '', "
                       "drbm TEXT NOT NULL DEFAULT '', "
                       "xcfdd TEXT NOT NULL DEFAULT '', "
                       "xbgry TEXT NOT NULL DEFAULT '', "
                       "dbr TEXT NOT NULL DEFAULT '', "
                       "pzr TEXT NOT NULL DEFAULT '', "
                       "bz TEXT NOT NULL DEFAULT '', "
                       "db_id TEXT NOT NULL DEFAULT '')"),

        // Copy of the asset rows selected for a selected-rows print, in the order copied.
        QStringLiteral("CREATE TABLE IF NOT EXISTS tempzcinfo ("
                       "id INTEGER PRIMARY KEY, "
                       "zcbh TEXT NOT NULL DEFAULT '', "
                       "zcmc TEXT NOT NULL DEFAULT '', "
                       "ggxh TEXT NOT NULL DEFAULT '', "
                       "zcfl TEXT NOT NULL DEFAULT '', "
                       "xxpz TEXT NOT NULL DEFAULT '', "
                       "gbbm TEXT NOT NULL DEFAULT '', "
                       "sccj TEXT NOT NULL DEFAULT '', "
                       "ccrq TEXT NOT NULL DEFAULT '', "
                       "zjfs TEXT NOT NULL DEFAULT '', "
                       "sybm TEXT NOT NULL DEFAULT '', "
                       "syqk TEXT NOT NULL DEFAULT '', "
                       "cfdd TEXT NOT NULL DEFAULT '', "
                       "bgry TEXT NOT NULL DEFAULT '', "
                       "gzrq TEXT NOT NULL DEFAULT '', "
                       "zcsl INTEGER NOT NULL DEFAULT 0, "
                       "jldw TEXT NOT NULL DEFAULT '', "
                       "dj TEXT NOT NULL DEFAULT '0', "
                       "yz TEXT NOT NULL DEFAULT '0', "
                       "jczl TEXT NOT NULL DEFAULT '0', "
                       "ljzj TEXT NOT NULL DEFAULT '0', "
                       "jz TEXT NOT NULL DEFAULT '0', "
                       "yjsynx INTEGER NOT NULL DEFAULT 0, "
                       "zjff TEXT NOT NULL DEFAULT '', "
                       "djrq TEXT NOT NULL DEFAULT '', "
                       "djr TEXT NOT NULL DEFAULT '', "
                       "bz TEXT NOT NULL DEFAULT '', "
                       "zdylb1 TEXT NOT NULL DEFAULT '', "
                       "zdylb2 TEXT NOT NULL DEFAULT '', "
                       "zdylb3 TEXT NOT NULL DEFAULT '', "
                       "zdylb4 TEXT NOT NULL DEFAULT '', "
                       "zdywb1 TEXT NOT NULL DEFAULT '', "
                       "zdywb2 TEXT NOT NULL DEFAULT '', "
                       "zdywb3 TEXT NOT NULL DEFAULT '', "
                       "zdywb4 TEXT NOT NULL DEFAULT '', "
                       "zdysz1 TEXT NOT NULL DEFAULT '0', "
                       "zdysz2 TEXT NOT NULL DEFAULT '0', "
                       "zdysz3 TEXT NOT NULL DEFAULT '0', "
                       "zdysz4 TEXT NOT NULL DEFAULT '0', "
                       "zdyrq1 TEXT NOT NULL DEFAULT '', "
                       "zdyrq2 TEXT NOT NULL DEFAULT '', "
                       "zdyrq3 TEXT NOT NULL DEFAULT '')"),

        // Return basket: id is the id of the lend record (zc_jc.id), not an auto-number;
        // nhrq is copied from the lend and may be NULL there.
        QStringLiteral("CREATE TABLE IF NOT EXISTS tempzcgh ("
                       "id INTEGER NOT NULL DEFAULT 0, "
                       "zcbh TEXT NOT NULL DEFAULT '', "
                       "zcmc TEXT NOT NULL DEFAULT '', "
                       "ggxh TEXT NOT NULL DEFAULT '', "
                       "jcbm TEXT NOT NULL DEFAULT '', "
                       "jcr TEXT NOT NULL DEFAULT '', "
                       "jcrq TEXT NOT NULL DEFAULT '', "
                       "jybm TEXT NOT NULL DEFAULT '', "
                       "jyr TEXT NOT NULL DEFAULT '', "
                       "jysl INTEGER NOT NULL DEFAULT 0, "
                       "pzr TEXT NOT NULL DEFAULT '', "
                       "nhrq TEXT DEFAULT '', "
                       "bz TEXT NOT NULL DEFAULT '', "
                       "gh_id TEXT NOT NULL DEFAULT '')"),

        // Stock-take working copy: pdrq stays NULL until the row is counted; asset numbers
        // match without regard to letter case; saved is 1 once a save wrote the row's count,
        // 0 again when it is counted anew.
        QStringLiteral("CREATE TABLE IF NOT EXISTS tempzcpd ("
                       "id INTEGER PRIMARY KEY, "
                       "zcbh TEXT NOT NULL DEFAULT '' COLLATE NOCASE, "
                       "zcmc TEXT NOT NULL DEFAULT '', "
                       "ggxh TEXT NOT NULL DEFAULT '', "
                       "zcfl TEXT NOT NULL DEFAULT '', "
                       "zcsl INTEGER NOT NULL DEFAULT 0, "
                       "pdsl INTEGER NOT NULL DEFAULT 0, "
                       "yksl INTEGER NOT NULL DEFAULT 0, "
                       "pdrq TEXT, "
                       "pdr TEXT NOT NULL DEFAULT '', "
                       "sybm TEXT NOT NULL DEFAULT '', "
                       "cfdd TEXT NOT NULL DEFAULT '', "
                       "sccj TEXT NOT NULL DEFAULT '', "
                       "ccrq TEXT NOT NULL DEFAULT '', "
                       "gzrq TEXT NOT NULL DEFAULT '', "
                       "yz TEXT NOT NULL DEFAULT '0', "
                       "dj TEXT NOT NULL DEFAULT '0', "
                       "zjfs TEXT NOT NULL DEFAULT '', "
                       "syqk TEXT NOT NULL DEFAULT '', "
                       "bgry TEXT NOT NULL DEFAULT '', "
                       "zjff TEXT NOT NULL DEFAULT '', "
                       "xxpz TEXT NOT NULL DEFAULT '', "
                       "saved INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_tempzcpd_zcbh ON tempzcpd (zcbh)"),

        // Stock-in / stock-out pick list.
        QStringLiteral("CREATE TABLE IF NOT EXISTS temprkwp ("
                       "id INTEGER PRIMARY KEY, "
                       "wpbh TEXT NOT NULL DEFAULT '', "
                       "wpmc TEXT NOT NULL DEFAULT '', "
                       "txm TEXT NOT NULL DEFAULT '', "
                       "ggxh TEXT NOT NULL DEFAULT '', "
                       "dw TEXT NOT NULL DEFAULT '', "
                       "dj TEXT NOT NULL DEFAULT '0', "
                       "sl INTEGER NOT NULL DEFAULT 0, "
                       "zje TEXT NOT NULL DEFAULT '0')"),

        // Stock-count pick list.
        QStringLiteral("CREATE TABLE IF NOT EXISTS tempkcpd ("
                       "id INTEGER PRIMARY KEY, "
                       "wpbh TEXT NOT NULL DEFAULT '', "
                       "wpmc TEXT NOT NULL DEFAULT '', "
                       "txm TEXT NOT NULL DEFAULT '', "
                       "ggxh TEXT NOT NULL DEFAULT '', "
                       "dw TEXT NOT NULL DEFAULT '', "
                       "wpfl TEXT NOT NULL DEFAULT '', "
                       "cbj TEXT NOT NULL DEFAULT '0', "
                       "kcsl INTEGER NOT NULL DEFAULT 0, "
                       "pdsl INTEGER NOT NULL DEFAULT 0, "
                       "yksl INTEGER NOT NULL DEFAULT 0, "
                       "ykje TEXT NOT NULL DEFAULT '0')"),
    };
}

} // namespace lumora
