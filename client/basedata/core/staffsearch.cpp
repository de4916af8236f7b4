/*
 * Turns the search dialog's criteria into one SQL condition with bound values. Each filled text
 * field, the departed choice and each date range adds a piece, and the pieces are joined by " AND
 * ". Values are appended in the same order as their pieces, so placeholders and values line up.
 */
#include "staffsearch.h"

#include "datetext.h"
#include "db.h"

#include <QStringList>

namespace lumora {

SqlCondition StaffSearchCondition(const StaffSearchCriteria &c)
{
    QStringList pieces;
    SqlCondition condition;
    // A blank or whitespace-only field adds nothing. Otherwise an exact search compares with "=",
    // and any other search is a contains match. For example, ygxm " 王 " gives "ygxm LIKE ?" bound
    // to Db::LikeContains("王").
    const auto text = [&](const QString &column, const QString &value, bool alwaysExact) {
        const QString typed = value.trimmed();
        if (typed.isEmpty())
            return;
        if (c.exact || alwaysExact) {
            pieces << column + QStringLiteral(" = ?");
            condition.values << typed;
        } else {
            pieces << column + QStringLiteral(" LIKE ?");
            condition.values << Db::LikeContains(typed);
        }
    };
    text(QStringLiteral("ygbh"), c.ygbh, false);
    text(QStringLiteral("ygxm"), c.ygxm, false);
    text(QStringLiteral("pyjm"), c.pyjm, false);
    text(QStringLiteral("xb"), c.xb, true);
    text(QStringLiteral("lxdh"), c.lxdh, false);
    text(QStringLiteral("sj"), c.sj, false);
    text(QStringLiteral("sfzh"), c.sfzh, false);
    text(QStringLiteral("bmmc"), c.bmmc, false);
    text(QStringLiteral("lxdz"), c.lxdz, false);
    text(QStringLiteral("bz"), c.bz, false);
    // Any adds no piece, so both present and departed staff match.
    if (c.departed == StaffSearchCriteria::Departed::No)
        pieces << QStringLiteral("sflz = 0");
    else if (c.departed == StaffSearchCriteria::Departed::Yes)
        pieces << QStringLiteral("sflz = 1");
    const auto range = [&](const QString &column, const std::optional<QPair<QDate, QDate>> &dates) {
        if (!dates)
            return;
        pieces << column + QStringLiteral(" BETWEEN ? AND ?");
        // Both ends are bound as DateText in the given order, so a first date later than the
        // second matches no row.
        condition.values << DateText(dates->first) << DateText(dates->second);
    };
    range(QStringLiteral("lysj"), c.lysj);
    range(QStringLiteral("lzsj"), c.lzsj);
    condition.sql = pieces.join(QStringLiteral(" AND "));
    return condition;
}

} // namespace lumora
