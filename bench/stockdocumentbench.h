// What the stock document benchmarks share: the 50,000 generated item codes their run.sh loads,
// a 500-line document, draft lines written as the pick list copies them, the documents saved, the
// ledger's writes and locks as their set-based scripts send them, and the rounds printed.
#pragma once

#include "benchdatabase.h"
#include "db.h"
#include "docnumbers.h"
#include "money.h"
#include "stockdocuments.h"
#include "stockinsave.h"
#include "stockledger.h"
#include "stockoutsave.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariantList>

#include <algorithm>
#include <vector>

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

// The lines as the pick list copies them into the document's draft table: one multi-row insert.
inline void WriteDrafts(DocumentKind kind, const QString &number, const QString &key,
                        const QList<DraftLine> &lines, const QSqlDatabase &db)
{
    QStringList rows;
    QVariantList values;
    for (const DraftLine &line : lines) {
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
        values << number << ItemCode(line.item) << ItemCode(line.item) << line.dj.toSqlText() << line.sl
               << (line.dj * line.sl).toSqlText() << key;
    }
    const QString columns = kind == DocumentKind::StockIn
                                ? QStringLiteral("rkinfo (rkdh, wpbh, wpmc, dj, sl, zje, rkid_bak)")
                                : QStringLiteral("ckinfo (ckdh, wpbh, wpmc, dj, sl, zje, ckid_bak)");
    SqlQuery insert(QStringLiteral("INSERT INTO ") + columns + QStringLiteral(" VALUES ") + rows.join(u','),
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

// The stock-out of the drafts under key: a return to supplier G001 on account, 100 refunded at
// entry.
inline StockOutDocument BigStockOut(const QString &number, const QString &key, const QDate &day,
                                    const QSqlDatabase &db = Db::database())
{
    StockOutDocument d;
    d.number = number;
    d.refundNumber = DocID_Add(RefundSeries(), day, db).value_or(QString());
    d.draftKey = key;
    d.ckrq = day;
    d.gysbh = QStringLiteral("G001");
    d.gysmc = QStringLiteral("供应商一");
    d.cklx = QStringLiteral("退货出库");
    d.person = QStringLiteral("张三");
    d.czy = QStringLiteral("admin");
    d.settlement.way = SettlementWay::OnAccount;
    d.settlement.partial = Money::fromInt(100);
    return d;
}

inline QString Literal(const QVariant &value)
{
    return LiteralSql(QStringLiteral("?"), {value});
}

// The ledger's reads written out: the codes put in the code index's order, then each code's
// item looked up and locked in that order.
inline QString ItemsLockSql(const QStringList &codes)
{
    const QString codesAsRows =
        QStringLiteral(
            "JSON_TABLE(%1, '$[*]' COLUMNS (n FOR ORDINALITY, code VARCHAR(255) CHARACTER SET utf8mb4 "
            "COLLATE utf8mb4_uca1400_nopad_as_ci PATH '$')) AS c")
            .arg(Literal(QStringLiteral("[\"%1\"]").arg(codes.join(QStringLiteral("\",\"")))));
    return QStringLiteral("SELECT n FROM ") + codesAsRows +
           QStringLiteral(" ORDER BY code, n; SELECT STRAIGHT_JOIN c.n, d.id, d.kcsl, d.cbj, d.wpmc FROM ") +
           codesAsRows +
           QStringLiteral(" JOIN dzyhp d FORCE INDEX (ix_dzyhp_wpbh) ON d.wpbh = c.code FOR UPDATE;");
}

// The ledger's one write written out: each code's item gains its quantity (negative: loses it);
// the cost 2.5 stands for the figure worked out under the lock.
inline QString StockWriteSql(const QList<std::pair<QString, int>> &quantities, bool withCost)
{
    QStringList literals;
    for (const auto &[code, quantity] : quantities)
        literals << Literal(code);
    QHash<QString, qint64> ids;
    SqlQuery read(QStringLiteral("SELECT wpbh, id FROM dzyhp WHERE wpbh IN (") + literals.join(u',') +
                  QStringLiteral(")"));
    read.exec();
    while (read.next())
        ids.insert(read.text(0), read.value(1).toLongLong());
    QStringList rows;
    for (const auto &[code, quantity] : quantities)
        rows << QStringLiteral("[%1,%2,\"2.5\"]").arg(ids.value(code)).arg(quantity);
    return LiteralSql(StockLedger::stockWriteStatement(withCost), {u'[' + rows.join(u',') + u']'}) + u';';
}

// The save's locking read of its draft lines under key, written out.
inline QString DraftLinesReadSql(DocumentKind kind, const QString &columns, const QString &key)
{
    return LiteralSql(DraftLinesToSaveStatement(kind, columns), {key}) + u';';
}

// The save's stamp of the draft lines under key with number, written out with the ids they have.
inline QString StampSql(DocumentKind kind, const QString &key, const QString &number)
{
    const DocumentLineTable &t = LineTableOf(kind);
    QList<qint64> ids;
    SqlQuery read(QStringLiteral("SELECT id FROM ") + t.table + QStringLiteral(" WHERE ") + t.keyColumn +
                      QStringLiteral(" = ? ORDER BY id"),
                  {key});
    read.exec();
    while (read.next())
        ids << read.value(0).toLongLong();
    return LiteralSql(StampStatement(kind), {Db::JsonIdArray(ids), number, number, key}) + u';';
}

// A document series claimed and its numbers of the day from numberSql on read locking, as the
// save's number re-check does, written out.
inline QString NumberClaimSql(const QString &prefix, const QString &table, const QString &column,
                              const QString &numberSql)
{
    return QStringLiteral("INSERT INTO number_series_lock (series) VALUES ('document.") + prefix +
           QStringLiteral("') ON DUPLICATE KEY UPDATE claims = claims + 1; SELECT DISTINCT RIGHT(") + column +
           QStringLiteral(", 4) FROM ") + table + QStringLiteral(" WHERE ") + column +
           QStringLiteral(" LIKE '") + prefix + QStringLiteral("20261213%' AND ") + column +
           QStringLiteral(" >= ") + numberSql + QStringLiteral(" AND CHAR_LENGTH(") + column +
           QStringLiteral(") = 14 LOCK IN SHARE MODE; ");
}

// The codes of the lines (code, quantity) in their first line's order, and sign × what the lines
// of each add up to.
inline QList<std::pair<QString, int>> QuantitiesOf(const QList<std::pair<QString, int>> &lines, int sign)
{
    QList<std::pair<QString, int>> quantities;
    QHash<QString, qsizetype> at;
    for (const auto &[code, quantity] : lines) {
        auto found = at.constFind(code);
        if (found == at.constEnd()) {
            found = at.insert(code, quantities.size());
            quantities.append({code, 0});
        }
        quantities[*found].second += sign * quantity;
    }
    return quantities;
}

inline QList<std::pair<QString, int>> QuantitiesOf(const QList<DraftLine> &lines, int sign)
{
    QList<std::pair<QString, int>> coded;
    for (const DraftLine &line : lines)
        coded.append({ItemCode(line.item), line.sl});
    return QuantitiesOf(coded, sign);
}

// The codes of the quantities, in their order.
inline QStringList CodesOf(const QList<std::pair<QString, int>> &quantities)
{
    QStringList codes;
    for (const auto &[code, quantity] : quantities)
        codes << code;
    return codes;
}

// Milliseconds of each round, then their min / median / max.
inline QString MsRounds(const std::vector<double> &ms)
{
    if (ms.empty())
        return QStringLiteral("no rounds");
    QStringList rounds;
    for (double value : ms)
        rounds << QString::number(value, 'f', 1);
    const auto [low, high] = std::minmax_element(ms.begin(), ms.end());
    return QStringLiteral("by round %1; min %2 / median %3 / max %4 ms")
        .arg(rounds.join(u' '))
        .arg(*low, 0, 'f', 1)
        .arg(Median(ms), 0, 'f', 1)
        .arg(*high, 0, 'f', 1);
}

// The mariadb client started, connected and ended with nothing to do: how much of a script's
// time is the client's own.
inline double ClientStartMs(const QStringList &clientArguments, QTextStream &out)
{
    return TimeClientQuery(clientArguments, QStringLiteral("DO 0"), QStringLiteral("/dev/null"), out);
}

// The milliseconds of each round: the program's side, the script's and the bare client's.
struct Rounds {
    std::vector<double> ours;
    std::vector<double> script;
    std::vector<double> clientStart;
};

// Rounds of a 500-line document of the kind: the save that makeSave(number, key) returns, run in
// one transaction, then the mariadb client running script(number, key, lines) on a document of
// its own, drafted the day before so the proposals of the saves stay apart, then the client alone.
// makeSave runs before the clock starts: the document as the window holds it when the operator
// confirms, its numbers proposed when the window showed it.
template <typename MakeSave, typename Script>
Rounds SaveRounds(DocumentKind kind, const QDate &day, int runs, const QStringList &clientArguments,
                  QTextStream &out, const MakeSave &makeSave, const Script &script)
{
    Rounds rounds;
    const DocSeries &series = TablesOf(kind).number;
    for (int run = 0; run < runs; ++run) {
        const QString number = *DocID_Add(series, day);
        const QString key = number + QStringLiteral("BENCH");
        WriteDrafts(kind, number, key, BigDocument(run), Db::database());
        const auto save = makeSave(number, key);
        QElapsedTimer clock;
        clock.start();
        const TransactionResult result = RunInTransaction(save);
        rounds.ours.push_back(MsSince(clock));
        if (!result.ok()) {
            out << "the save failed: " << result.message.text << Qt::endl;
            std::exit(1);
        }

        const QString other = series.prefix + day.addDays(-1).toString(QStringLiteral("yyyyMMdd")) +
                              QStringLiteral("%1").arg(run + 1, 4, 10, QLatin1Char('0'));
        const QString otherKey = other + QStringLiteral("SCRIPT");
        const QList<DraftLine> lines = BigDocument(run + runs);
        WriteDrafts(kind, other, otherKey, lines, Db::database());
        rounds.script.push_back(TimeClientQuery(clientArguments, script(other, otherKey, lines),
                                                QStringLiteral("/dev/null"), out));
        rounds.clientStart.push_back(ClientStartMs(clientArguments, out));
    }
    return rounds;
}

// Both sides' rounds and the ratio of each round, as every stock document bench prints them;
// true when the median of the rounds' ratios is within the bound.
inline bool PrintRounds(QTextStream &out, const QString &what, const Rounds &rounds, double bound)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < rounds.ours.size() && i < rounds.script.size(); ++i)
        ratios.push_back(rounds.ours[i] / rounds.script[i]);
    const double ratio = Median(ratios);
    out << what
        << QStringLiteral(": %1 ms, mariadb script %2 ms (median ratio %3×, target within %4×)")
               .arg(Median(rounds.ours), 0, 'f', 1)
               .arg(Median(rounds.script), 0, 'f', 1)
               .arg(ratio, 0, 'f', 2)
               .arg(bound, 0, 'f', 0)
        << Qt::endl
        << "  ours:         " << MsRounds(rounds.ours) << Qt::endl
        << "  script:       " << MsRounds(rounds.script) << Qt::endl
        << "  client alone: " << MsRounds(rounds.clientStart) << Qt::endl
        << "  ratio:        " << RatioRounds(rounds.ours, rounds.script) << Qt::endl;
    return ratio <= bound;
}

} // namespace lumora::bench
