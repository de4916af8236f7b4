// The combined asset search's rules: its 42 criteria in their fixed order (the controls that
// enter them, the register column each one searches, its kind and caption), the defaults of its
// value fields, the expiry condition, and the condition the filled-in criteria give.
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

enum class CombinedCriterionKind {
    Text,      // an edit or combo box
    Integer,   // an operator list and a value field taking digits, "1" when left empty
    Money,     // an operator list and a money field, "0" when left empty
    DateRange, // a check box and two dates, both ends included
    Expiry,    // the check box "包括已到期的资产"
};

struct CombinedCriterion {
    QString control;      // the field, the operator list, the range's check box, Check_DaoQi
    QString valueControl; // the number's value field, the range's "from" date
    QString toControl;    // the range's "to" date
    QString column;       // the zcinfo column; empty for the expiry
    CombinedCriterionKind kind = CombinedCriterionKind::Text;
    QString caption;         // the label; a custom column's design caption
    bool customPage = false; // on "自定义项目", else on "基础项目"
    // What a money field says of a value that is not one.
    MoneyCheckText moneyCheck = MoneyCheckText::NotCurrency;
};

// The 42 criteria in the order their pieces are joined.
const QList<CombinedCriterion> &CombinedSearchCriteria();
const CombinedCriterion *FindCombinedCriterion(const QString &control);
// The criteria of the disposed-asset archive's search: the base page without the expiry box;
// there a wrong net residual rate is refused as invalid data, not as a wrong amount.
const QList<CombinedCriterion> &ArchiveSearchCriteria();

// The items of every operator list: an empty one (no condition), then "=", ">", "<", ">=", "<=".
const QStringList &CombinedSearchOperators();
// "1" for whole numbers, "0" for amounts.
QString CombinedSearchValueDefault(CombinedCriterionKind kind);

// Only the assets whose purchase date moved on by their years of use lies before today's date on
// the database server (so the box keeps the expired assets alone).
SqlCondition ExpiredAssetsCondition();

struct CombinedNumberEntry {
    QString op;    // as chosen; empty: no condition
    QString value; // as typed
};

struct CombinedDateRange {
    QDate from, to;
};

// What the dialog holds, by control name (CombinedCriterion::control).
struct CombinedSearchInput {
    TextMatch match = TextMatch::Fuzzy;
    QHash<QString, QString> texts;
    QHash<QString, CombinedNumberEntry> numbers;
    QHash<QString, CombinedDateRange> ranges; // the ticked ones only
    bool expiredOnly = false;
};

struct CombinedSearchRefusal {
    MessageText message;
    QString control; // gets the focus back
};

// The condition over zcinfo; an empty one lists the whole register. A value field left empty
// takes its default; an amount that is not one is refused as leaving its field refuses it.
// criteria: the dialog's list (the register's 42, or the archive's).
std::variant<SqlCondition, CombinedSearchRefusal>
CombinedSearchCondition(const CombinedSearchInput &input,
                        const QList<CombinedCriterion> &criteria = CombinedSearchCriteria());

} // namespace lumora
