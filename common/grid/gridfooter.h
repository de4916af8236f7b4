// The totals a grid's footer row shows: the row count and the sums of some columns, taken from
// the rows a model holds or from one aggregate statement over the list's condition.
#pragma once

#include "db.h"
#include "money.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lumora {

class GridRowsModel;

struct FooterTotals {
    qint64 count = 0;
    QHash<QString, Money> sums; // by lower-case field

    Money sum(const QString &field) const { return sums.value(field.toLower()); }
    void setSum(const QString &field, Money value) { sums.insert(field.toLower(), value); }
    bool operator==(const FooterTotals &) const = default;
};

// A shown total's next step: beyond what an amount holds it stays at the end of the range (a
// footer or a printed total, never written back), where a wrapped sum would show the wrong sign.
Money FooterSum(Money sum, Money add);

// Sums of the model's number and money columns over every row it holds; a field the model lacks
// sums to 0.
FooterTotals FooterTotalsFromModel(const GridRowsModel &model, const QStringList &fields);

// "SELECT COUNT(*), SUM(field)... " + fromAndWhere, run with values bound: the footer of a list
// too long to add up on the workstation. fromAndWhere is the list's own "FROM ... WHERE ..." with
// placeholders; field names are identifiers of the program (anything else throws DbError).
FooterTotals QueryFooterTotals(const QString &fromAndWhere, const QVariantList &values,
                               const QStringList &fields, const QSqlDatabase &db = Db::database());

} // namespace lumora
