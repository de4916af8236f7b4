// The basket of a batch movement window: the rows the register put into its scratch table,
// each known by its SQLite rowid (two rows may share a number and a name), removed one or all,
// stamped with the document's values for the batch voucher, and emptied when the window closes.
#pragma once

#include "scratchdb.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace lumora {

// One column of the window's checkable list: caption, basket field, width, alignment.
struct BasketColumn {
    QString caption;
    QString field;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// What differs between the batch windows' baskets.
struct BasketKind {
    QString table;               // "tempzcjc"; the program's fixed name
    QString pending;             // "待借资产", the words of the list's pop-up commands
    QList<BasketColumn> columns; // the list's columns, the asset number first, the name second
};

struct BasketRow {
    qint64 rowId = 0;
    QHash<QString, QVariant> values; // by basket field
    QString text(const QString &field) const { return values.value(field).toString(); }
};

class MovementBasket {
public:
    // The scratch connection is taken at each call (TempDb()), so the window may connect and
    // disconnect it in between.
    explicit MovementBasket(BasketKind kind);

    const BasketKind &kind() const { return m_kind; }
    // Every row in the order the register wrote them. Throws DbError.
    QList<BasketRow> rows() const;
    void remove(qint64 rowId) const;
    void removeAll() const;
    // The print: the ticked rows get the document's values, the others leave the basket (they
    // stay in the window's list), in one scratch transaction. Throws DbError.
    void stampForPrint(const QList<qint64> &ticked, const QHash<QString, QVariant> &values,
                       const QList<qint64> &unticked) const;

    // The pop-up commands' texts.
    QString nothingToSelect() const;   // "表格内没有要选择的待借资产！"
    QString nothingToUnselect() const; // "表格内没有要取消的待借资产！"
    QString nothingToRemove() const;   // "表格内没有要移除的待借资产！"
    QString noneHighlighted() const;   // "没有在表格内选取要移除的待借资产！"
    QString removeOneQuestion(const QString &zcbh, const QString &zcmc) const;
    QString removeAllQuestion() const;

private:
    BasketKind m_kind;
};

} // namespace lumora
