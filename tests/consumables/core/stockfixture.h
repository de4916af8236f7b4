// Items and draft lines for the stock document tests, written straight into the tables.
#pragma once

#include "db.h"
#include "money.h"
#include "stockinsave.h"
#include "stockoutsave.h"

#include <QDate>
#include <QString>

namespace lumora::test {

inline Money M(const char *text)
{
    return *Money::parse(QString::fromUtf8(text));
}

inline const QDate kDay(2026, 5, 31);

inline void AddItem(const QString &code, const QString &name, int stock, const char *cost,
                    const QSqlDatabase &db = Db::database())
{
    Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, cbj) VALUES (?, ?, ?, ?)",
            {code, name, stock, M(cost).toSqlText()}, db);
}

// "stock@cost" of the item with the code.
inline QString Stock(const QString &code, const QSqlDatabase &db = Db::database())
{
    return QueryValue("SELECT CONCAT(kcsl, '@', cbj) FROM dzyhp WHERE wpbh = ?", {code}, db).toString();
}

// A draft line of a stock-in or stock-out (table rkinfo or ckinfo) under the number and key.
inline void AddLine(const QString &table, const QString &number, const QString &key, const QString &code,
                    int sl, const char *price, const QSqlDatabase &db = Db::database())
{
    const bool in = table == u"rkinfo";
    const Money dj = M(price);
    Execute(QStringLiteral("INSERT INTO %1 (%2, wpbh, wpmc, dj, sl, zje, %3) VALUES (?, ?, ?, ?, ?, ?, ?)")
                .arg(table, in ? "rkdh" : "ckdh", in ? "rkid_bak" : "ckid_bak"),
            {number, code, code, dj.toSqlText(), sl, (dj * sl).toSqlText(), key}, db);
}

inline void AddCountLine(const QString &number, const QString &key, const QString &code, int yksl,
                         const QSqlDatabase &db = Db::database())
{
    Execute("INSERT INTO pdinfo (pddh, wpbh, wpmc, yksl, pdid_bak) VALUES (?, ?, ?, ?, ?)",
            {number, code, code, yksl, key}, db);
}

// A stock-in of the day drafted on host under the first number, to supplier gysbh (none when
// empty), on account unless the test sets the settlement.
inline StockInDocument StockInOn(const QString &host, const QString &gysbh = QStringLiteral("G1"))
{
    StockInDocument d;
    d.number = QStringLiteral("RK202605310001");
    d.paymentNumber = QStringLiteral("FK202605310001");
    d.draftKey = d.number + host;
    d.rkrq = kDay;
    d.gysbh = gysbh;
    d.gysmc = gysbh.isEmpty() ? QString() : QStringLiteral("供应商") + gysbh;
    d.rklx = QStringLiteral("采购入库");
    d.jsr = QStringLiteral("张三");
    d.czy = QStringLiteral("admin");
    return d;
}

// A stock-out likewise: an issue to 办公室 without a supplier, else a return.
inline StockOutDocument StockOutOn(const QString &host, const QString &gysbh = QString())
{
    StockOutDocument d;
    d.number = QStringLiteral("CK202605310001");
    d.refundNumber = QStringLiteral("TK202605310001");
    d.draftKey = d.number + host;
    d.ckrq = kDay;
    d.gysbh = gysbh;
    d.gysmc = gysbh.isEmpty() ? QString() : QStringLiteral("供应商") + gysbh;
    d.cklx = QStringLiteral("领用出库");
    d.lybm = QStringLiteral("办公室");
    d.person = QStringLiteral("李四");
    d.czy = QStringLiteral("admin");
    return d;
}

// A settlement at entry: its way ("现付", "挂帐") and the partial amount recorded, if any.
inline EntrySettlement Way(const char *way, const char *partial = nullptr)
{
    EntrySettlement s;
    s.way = *SettlementWayFromText(QString::fromUtf8(way));
    if (partial)
        s.partial = M(partial);
    return s;
}

// The save in its own transaction: the saved number, or the refusal's text.
template <typename Save> QString Saved(Save save)
{
    QString number;
    const TransactionResult result = RunInTransaction([&] { number = save(); });
    return result.ok() ? number : result.message.text;
}

inline int Count(const QString &sql, const QSqlDatabase &db = Db::database())
{
    return QueryValue(sql, {}, db).toInt();
}

} // namespace lumora::test
