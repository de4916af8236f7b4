// The depreciation search's rules: its 18 criteria in their fixed order (the control, the column
// of zc_zj or zcinfo it searches, its kind, its default and the message when its value is
// emptied), and the bound condition the filled-in criteria give.
#pragma once

#include "fieldchecks.h"
#include "messagekind.h"
#include "searchcriteria.h"
#include "sqlcondition.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace lumora {

enum class DepreciationCriterionKind {
    Text,      // an edit or list box
    Integer,   // an operator list and a value taking digits, "1" when left empty or 0
    Money,     // an operator list and a money value, "0" when left empty
    DateRange, // Check1 with IN_DTP1 .. IN_DTP2
};

struct DepreciationCriterion {
    QString control;      // the text field, the operator list, or Check1
    QString valueControl; // the number's value field
    QString column;       // qualified: zc_zj.zcbh, zcinfo.zcmc …
    DepreciationCriterionKind kind = DepreciationCriterionKind::Text;
    QString caption;
    QString emptyMessage; // a chosen operator with no value
    MoneyCheckText moneyCheck = MoneyCheckText::NotCurrency;
};

// The 18 criteria in the order their pieces are joined.
const QList<DepreciationCriterion> &DepreciationSearchCriteria();
const DepreciationCriterion *FindDepreciationCriterion(const QString &control);

// "", "=", "<>", ">", "<", ">=", "<=" in the lists' order.
const QStringList &DepreciationSearchOperators();
// The value fields' text when the dialog shows: "1" for whole numbers, "0" for amounts.
QString DepreciationSearchValueDefault(DepreciationCriterionKind kind);
// The methods the list offers.
const QStringList &DepreciationSearchMethods();

struct DepreciationNumberEntry {
    QString op;    // as chosen; empty: no condition
    QString value; // as typed
};

// What the dialog holds, by control name.
struct DepreciationSearchInput {
    TextMatch match = TextMatch::Fuzzy;
    QHash<QString, QString> texts;
    QHash<QString, DepreciationNumberEntry> numbers; // by operator list
    bool dateTicked = false;
    QDate from, to;
};

struct DepreciationSearchRefusal {
    MessageText message;
    QString control; // gets the focus back
};

// The condition over this workstation's rows joined with their assets; an empty one lists them
// all. An operator without a value says the field's message; a value that is no number is
// refused as leaving its field refuses it. Nothing is run then.
std::variant<SqlCondition, DepreciationSearchRefusal>
DepreciationSearchCondition(const DepreciationSearchInput &input);

} // namespace lumora
