// The search dialogs of the lend, return and transfer lists: which control searches which column, and the
// condition they build (SearchCriteria: bound values, LIKE escaped, the operator from the fixed
// list, the quantity a whole number).
#pragma once

#include "messagekind.h"
#include "searchcriteria.h"
#include "sqlcondition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace lumora {

// The criteria of one search dialog, in its order.
struct MovementSearchForm {
    QStringList textColumns{}; // one per text box
    QString quantityColumn{};  // 借用数量; empty: the form has none
    QStringList dateColumns{}; // one per ticked date range
    // The number is an amount of money (维修费用) rather than a whole count.
    bool numberIsMoney = false;
};

// What the operator filled in; texts and dates follow the form's columns.
struct MovementSearchInput {
    TextMatch match = TextMatch::Fuzzy;
    QStringList texts{};
    QString quantityOperator{}; // empty: no quantity (or cost) criterion
    QString quantity{};
    QList<std::optional<std::pair<QDate, QDate>>> dates{}; // nullopt: the box is not ticked
};

struct MovementSearchResult {
    SqlCondition condition{};             // empty: the whole list
    std::optional<MessageText> refusal{}; // the dialog shows it, focuses the quantity and stays
};

// 资产编号 … 备注 and 调拨日期 of the transfer search.
const MovementSearchForm &TransferSearchForm();
// 资产编号 … 备注, 借用数量, 借出日期 and 拟还日期 of the lend search.
const MovementSearchForm &LendSearchForm();
// 资产编号 … 备注, 借用数量, 借出日期, 拟还日期 and 归还日期 of the return search.
const MovementSearchForm &ReturnSearchForm();
// 资产编号 … 维修情况, 维修费用 (an amount), 配件说明 … 备注 and 修理日期 of the repair search.
const MovementSearchForm &RepairSearchForm();

MovementSearchResult BuildMovementSearch(const MovementSearchForm &form, const MovementSearchInput &input);

// The operators the quantity's drop-down offers, the empty one first.
QStringList QuantityOperatorItems();

} // namespace lumora
