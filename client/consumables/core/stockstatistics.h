// The stock statistics: the items in stock with their stock value (quantity × cost price), the
// filter of "统计(&T)", and the cost price an operator corrects by hand.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "money.h"
#include "sqlcondition.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

struct StockStatisticsFilter {
    QString wpmc, ggxh, wpfl, cd;
};

class StockStatistics {
public:
    // "SELECT wpbh,…,kcsl,(kcsl*cbj) AS kccb,id FROM dzyhp", followed by a condition and
    // " ORDER BY id".
    static QString ListSelect();
    // The items in stock (kcsl above 0).
    static SqlCondition InStock();
    // In stock, and each filled field contained in its column (bound, LIKE-escaped); the category
    // is a containment test on the name, not a walk of the tree.
    static SqlCondition FilterCondition(const StockStatisticsFilter &filter);

    // The names of the filters' category drop-down: every consumables category but the root,
    // in id order. Throws DbError.
    static QStringList CategoryNames(const QSqlDatabase &db = Db::database());

    // The new price as typed: empty, or not an amount, is refused.
    static std::optional<MessageText> CheckCostPrice(const QString &typed);
    static QString CostQuestion(const Money &old, const QString &typed);
    // Writes item id's cost price; an item gone is a failure. Throws DbError.
    static void setCostPrice(qint64 id, const Money &price, const QSqlDatabase &db = Db::database());
};

} // namespace lumora
