// What the stock document benchmarks share: the 50,000 generated item codes their run.sh loads,
// a 500-line stock-in, draft lines written as the pick list copies them, and the document saved.
#pragma once

#include "db.h"
#include "docnumbers.h"
#include "money.h"
#include "stockdocuments.h"
#include "stockinsave.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lumora::bench {

constexpr int kStockItems = 50000;

inline QString ItemCode(int item)
{
    return QStringLiteral("WP%1").arg(item, 6, 10, QLatin1Char('0'));
}

struct DraftLine {
    int item = 0;
    int sl = 0;
    Money dj;
};

// The lines as the pick list copies them: one multi-row insert.
inline void WriteDrafts(const QString &number, const QString &key, const QList<DraftLine> &lines,
                        const QSqlDatabase &db)
{
    QStringList rows;
    QVariantList values;
    for (const DraftLine &line : lines) {
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
        values << number << ItemCode(line.item) << ItemCode(line.item) << line.dj.toSqlText() << line.sl
               << (line.dj * line.sl).toSqlText() << key;
    }
    SqlQuery insert(QStringLiteral("INSERT INTO rkinfo (rkdh, wpbh, wpmc, dj, sl, zje, rkid_bak) VALUES ") +
                        rows.join(u','),
                    db);
    for (const QVariant &value : values)
        insert.bind(value);
    insert.exec();
}

// 400 items from a run's own stretch of the catalogue, then the first 100 of them again.
inline QList<DraftLine> BigDocument(int run)
{
    QList<DraftLine> lines;
    for (int k = 0; k < 400; ++k)
        lines << DraftLine{(run * 4001 + k * 113) % kStockItems + 1, k % 9 + 1,
                           Money::fromUnits(10000 + k * 37)};
    for (int k = 0; k < 100; ++k)
        lines << DraftLine{lines.at(k).item, 2, Money::fromUnits(20000 + k)};
    return lines;
}

// The stock-in of the drafts under key, on account to supplier G001 with 100 paid at entry.
inline StockInDocument BigStockIn(const QString &number, const QString &key, const QDate &day,
                                  const QSqlDatabase &db = Db::database())
{
    StockInDocument d;
    d.number = number;
    d.paymentNumber = DocID_Add(PaymentSeries(), day, db).value_or(QString());
    d.draftKey = key;
    d.rkrq = day;
    d.gysbh = QStringLiteral("G001");
    d.gysmc = QStringLiteral("供应商一");
    d.rklx = QStringLiteral("采购入库");
    d.jsr = QStringLiteral("张三");
    d.czy = QStringLiteral("admin");
    d.settlement.way = SettlementWay::OnAccount;
    d.settlement.partial = Money::fromInt(100);
    return d;
}

} // namespace lumora::bench
