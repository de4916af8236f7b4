// The supplier views of the stock documents: what is owed to suppliers stock-in by stock-in with
// the payments made ("供应商应付款"), and what suppliers owe back return by return with the
// refunds received ("供应商应退款"); and the suppliers' running totals ("供应商账务情况").
// The two document views are twins over their own tables; this is their statements, their
// one-field search and the sums their notes print.
#pragma once

#include "db.h"
#include "money.h"
#include "onefieldsearch.h"
#include "settlement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

struct SupplierLedger {
    SettlementKind kind = SettlementKind::Payment;
    QString listSelect; // the documents, with their id; a condition and listOrder follow
    QString listOrder;
    // The payments or refunds of one document, by its number.
    QString settlementsSelect;
    // The saved lines of one document with its header's supplier columns; a condition follows.
    QString linesSelect;
    QString linesIdColumn;
    QString linesOrder;
    QList<OneFieldSearchField> searchFields;
};

const SupplierLedger &SupplierLedgerOf(SettlementKind kind);

// The condition of the search on field (an index of searchFields): OneFieldSearchCondition.
SqlCondition LedgerSearchCondition(SettlementKind kind, int field, const QString &value, const QDate &from,
                                   const QDate &to, TextMatch match);

// The staff names a handler is chosen from, in the staff list's order. Throws DbError.
QStringList StaffNames(const QSqlDatabase &db = Db::database());

// The saved lines of document number: drafts of any workstation under the same number are not
// among them (a saved line's key is the number alone).
SqlCondition LedgerLinesCondition(SettlementKind kind, const QString &number);

// What has been paid against a stock-in, or refunded against a return (0 when nothing).
// Throws DbError.
Money SettledSum(SettlementKind kind, const QString &number, const QSqlDatabase &db = Db::database());

// The suppliers' running totals, one row per code and name.
struct SupplierBalances {
    static QString Select();
    static QString Order();
    // The supplier of that exact name (trimmed; bound); empty: every supplier.
    static SqlCondition ByName(const QString &name);
    // Every supplier name, in the suppliers' order. Throws DbError.
    static QStringList SupplierNames(const QSqlDatabase &db = Db::database());
};

} // namespace lumora
