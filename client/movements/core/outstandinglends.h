// The outstanding lends a return can take back: the rows of zc_jc whose asset is still in the
// register, with the asset's name, model and department. The return window's asset box, its
// picker and its selector each find them by their own condition; every value is bound.
#pragma once

#include "db.h"
#include "sqlcondition.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace lumora {

struct OutstandingLend {
    qint64 id = 0; // zc_jc.id
    QString zcbh{};
    QString zcmc{};
    QString ggxh{};
    QString sybm{}; // the asset's department now (shown as 借出部门)
    QString jcr{};
    QString jcrq{};
    QString jybm{};
    QString jyr{};
    int jysl = 0;
    QString pzr{};
    QVariant nhrq{}; // NULL when the lend was saved without a planned return date
    QString bz{};
};

namespace OutstandingLends {

// The columns of every search, without WHERE; the lend's id is the row's `id`.
QString Select();
// Rows in the order the lends were made.
QString Order();

// The asset box: the exact asset number, a name containing the text, or the exact model.
SqlCondition AssetBoxCondition(const QString &text);
// The picker's search box: number, name, department, borrowing department, lent by or
// borrower containing the text; empty text: every outstanding lend.
SqlCondition PickerCondition(const QString &text);
// The selector's search box: number, name or model containing the text; empty: every lend.
SqlCondition SelectorCondition(const QString &text);

// A planned return date as read: NULL stays NULL, "" stays "".
QVariant NullableText(const QVariant &value);

// A row read with the columns of Select() in their order (the basket keeps the same order).
OutstandingLend ReadLend(const SqlQuery &query);

// Throws DbError.
QList<OutstandingLend> Find(const SqlCondition &condition, const QSqlDatabase &db = Db::database());
std::optional<OutstandingLend> ById(qint64 id, const QSqlDatabase &db = Db::database());

} // namespace OutstandingLends

} // namespace lumora
