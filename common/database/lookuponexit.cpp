#include "lookuponexit.h"

namespace lumora {

LookupOutcome LookupOnExit(LookupKind kind, const QString &text, const LookupOptions &options,
                           const QSqlDatabase &db)
{
    const QString value = text.trimmed();
    if (options.skipEmpty && value.isEmpty())
        return {text, std::nullopt};
    if (options.refuseQuote && HasQuote(value))
        return {text, RejectQuoteLookupMessage(options.fieldWord, options.ending)};

    // The typed text is a value, never part of the statement; "%" and "_" in it match themselves.
    // Each kind: its statement, then whether its second value is the text itself or a pattern.
    struct Statement {
        const char *sql;
        int values;
        bool exactSecond;
    };
    // In the order of LookupKind.
    static const Statement statements[] = {
        {"SELECT bm_name FROM bmfl WHERE bm_name LIKE ? ORDER BY id LIMIT 1", 1, false},
        {"SELECT ygxm FROM bgry WHERE pyjm LIKE ? OR ygxm LIKE ? ORDER BY id LIMIT 1", 2, false},
        {"SELECT ygxm FROM bgry WHERE pyjm LIKE ? ORDER BY id LIMIT 1", 1, false},
        {"SELECT lb_name FROM zcfl WHERE pyjm LIKE ? OR lb_name = ? ORDER BY id LIMIT 1", 2, true},
        {"SELECT fl_name FROM dzyhpfl WHERE pyjm LIKE ? ORDER BY id LIMIT 1", 1, false},
    };
    const Statement &statement = statements[int(kind)];
    SqlQuery query(QString::fromUtf8(statement.sql), db);
    query.bind(Db::LikeContains(value));
    if (statement.values == 2)
        query.bind(statement.exactSecond ? value : Db::LikeContains(value));
    query.exec();
    const QVariant name = query.next() ? query.value(0) : QVariant();
    if (!name.isValid())
        return {text, std::nullopt};
    return {name.toString(), std::nullopt};
}

} // namespace lumora
