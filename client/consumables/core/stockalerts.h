// The stock alerts: the items whose stock has reached either limit (both inclusive; limits 0
// and 0 always alert), the search that narrows them, and the limits an operator changes.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "searchcriteria.h"

#include <QString>

#include <optional>
#include <variant>

namespace lumora {

struct StockAlertSearchInput {
    QString wpbh, wpmc, txm, wpfl, ggxh, cd;
    TextMatch match = TextMatch::Fuzzy;
};

// Which limit field a refusal gives the focus to.
enum class StockLimitField { Upper, Lower };

struct StockLimitsRefusal {
    MessageText message;
    StockLimitField focus = StockLimitField::Upper;
};

struct StockLimits {
    int upper = 0; // kcsx
    int lower = 0; // kcxx
};

class StockAlerts {
public:
    // "SELECT wpbh,…,kcsl,kcsx,kcxx,id FROM dzyhp", followed by a condition and " ORDER BY id".
    static QString ListSelect();
    // kcsl >= kcsx OR kcsl <= kcxx.
    static SqlCondition AlertRule();
    // The alert rule and the filled fields (bound, LIKE-escaped under "模糊查询").
    static SqlCondition SearchCondition(const StockAlertSearchInput &input);

    // Both limits present and 32-bit integers, upper first.
    static std::variant<StockLimits, StockLimitsRefusal> CheckLimits(const QString &upper,
                                                                     const QString &lower);
    // Writes item id's limits; an item gone is a failure. Throws DbError.
    static void setLimits(qint64 id, const StockLimits &limits, const QSqlDatabase &db = Db::database());
};

} // namespace lumora
