// The custodian search: the fields of the search dialog and the condition they give the list.
#pragma once

#include "sqlcondition.h"

#include <QDate>
#include <QPair>
#include <QString>

#include <optional>

namespace lumora {

struct StaffSearchCriteria {
    QString ygbh, ygxm, pyjm, xb, lxdh, sj, sfzh, bmmc, lxdz, bz;
    bool exact = false; // "精确查询"; the sex is always compared exactly
    enum class Departed { Any, No, Yes } departed = Departed::Any;
    std::optional<QPair<QDate, QDate>> lysj; // both ends included, taken in the given order
    std::optional<QPair<QDate, QDate>> lzsj;
};

// Every filled field as one bound piece, joined by " AND "; empty when nothing is filled.
SqlCondition StaffSearchCondition(const StaffSearchCriteria &criteria);

} // namespace lumora
