// The search dialogs of the stock-take: over the working copy (scratch file) and over the saved
// records (joined with the register). The criteria come in the dialog's order; values are bound.
#pragma once

#include "messagekind.h"
#include "searchcriteria.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

struct StocktakeTextCriterion {
    QString column;
    QString value;
};

struct StocktakeNumberCriterion {
    QString column;
    QString op; // empty: no criterion
    QString value;
    QString emptyMessage; // shown when an operator is chosen and the value is empty
};

struct StocktakeDateCriterion {
    QString column;
    bool ticked = false;
    QDate from;
    QDate to;
};

struct StocktakeSearch {
    TextMatch match = TextMatch::Fuzzy;
    QList<StocktakeTextCriterion> texts;
    QList<StocktakeNumberCriterion> numbers;
    QList<StocktakeDateCriterion> dates;
};

struct StocktakeSearchResult {
    SqlCondition condition;
    std::optional<MessageText> refusal; // the first number criterion without a fit value
    int refusedNumber = -1;             // its index in StocktakeSearch::numbers
};

// The working copy's search: columns zcbh … pdr, yz, zcsl, pdsl, yksl, pdrq, ccrq, gzrq.
// `yz` is money kept as text in the scratch file: it compares as a number.
StocktakeSearchResult BuildStocktakeSearch(const StocktakeSearch &search);
// The records' search: the same over zc_pd_info joined with zcinfo (qualified names).
StocktakeSearchResult BuildStocktakeRecordSearch(const StocktakeSearch &search);

const QStringList &StocktakeSearchColumns();
const QStringList &StocktakeRecordSearchColumns();

} // namespace lumora
