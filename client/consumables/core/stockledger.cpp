#include "stockledger.h"

#include "movingaveragecost.h"
#include "textlength.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace lumora {

namespace {

struct LockedRow {
    qint64 id = 0;
    std::int64_t kcsl = 0;
    Money cbj;
    QString wpmc;
};

constexpr int kCodeLength = 255; // dzyhp.wpbh, and the code column of the codes sent

bool isLockWait(const DbError &error)
{
    return error.isLockTimeout() || error.serverCode() == 1213; // 1213: chosen as a deadlock's victim
}

} // namespace

StockLedger::StockLedger(QSqlDatabase db) : m_db(std::move(db)) {}

MessageText StockLedger::lockTimeoutMessage()
{
    return {
        QStringLiteral("提示"),
        QStringLiteral("其他工作站正在使用单据上的物品，本次保存未能完成，什么也没有写入。请稍后再保存！"),
        MessageIcon::Warning};
}

MessageText StockLedger::reversalLockTimeoutMessage()
{
    return {
        QStringLiteral("提示"),
        QStringLiteral("其他工作站正在使用单据上的物品，本次删除未能完成，什么也没有改变。请稍后再删除！"),
        MessageIcon::Warning};
}

MessageText StockLedger::reversedCostOutOfRange(const QString &wpmc)
{
    return {QStringLiteral("提示"),
            QStringLiteral("“") + wpmc +
                QStringLiteral("”删除入库单后的成本价超出了金额的范围，单据不能删除！"),
            MessageIcon::Warning};
}

MessageText StockLedger::unknownItem(const QString &wpbh)
{
    return {QStringLiteral("提示"),
            QStringLiteral("物品编号“") + wpbh + QStringLiteral("”在物品资料中不存在，单据不能保存！"),
            MessageIcon::Warning};
}

MessageText StockLedger::ambiguousItem(const QString &wpbh)
{
    return {QStringLiteral("提示"),
            QStringLiteral("物品编号“") + wpbh +
                QStringLiteral("”在物品资料中有多个物品，单据不能保存！请先在物品资料中修改编号。"),
            MessageIcon::Warning};
}

MessageText StockLedger::ambiguousItemOnDelete(const QString &wpbh)
{
    return {QStringLiteral("提示"),
            QStringLiteral("物品编号“") + wpbh +
                QStringLiteral("”在物品资料中有多个物品，单据不能删除！请先在物品资料中修改编号。"),
            MessageIcon::Warning};
}

MessageText StockLedger::notEnoughStock(const QString &wpmc)
{
    return {QStringLiteral("提示"),
            QStringLiteral("“") + wpmc + QStringLiteral("”出库数量不能大于库存数量！"), MessageIcon::Warning};
}

MessageText StockLedger::costOutOfRange(const QString &wpmc)
{
    return {QStringLiteral("提示"),
            QStringLiteral("“") + wpmc + QStringLiteral("”入库后的成本价超出了金额的范围，单据不能保存！"),
            MessageIcon::Warning};
}

MessageText StockLedger::stockBeyondColumn(const QString &wpmc, std::int64_t stock, bool deleting)
{
    return {QStringLiteral("提示"),
            QStringLiteral("“%1”的库存数量将成为%2，超出了库存数量的范围（%3 至 %4），单据不能%5！")
                .arg(wpmc, QString::number(stock), QString::number(kStockLowest),
                     QString::number(kStockHighest),
                     deleting ? QStringLiteral("删除") : QStringLiteral("保存")),
            MessageIcon::Warning};
}

MessageText StockLedger::receiptAlreadyIssued(const QString &wpmc, std::int64_t kcsl, std::int64_t received)
{
    return {QStringLiteral("提示"),
            QStringLiteral("“%1”现有库存数量%2，少于本入库单入库的数量%3，已有部分出库，入库单不能删除！")
                .arg(wpmc, QString::number(kcsl), QString::number(received)),
            MessageIcon::Warning};
}

void StockLedger::refuseStockBeyondColumn(Purpose purpose) const
{
    for (const Item &item : m_items) {
        if (item.kcsl > kStockHighest || item.kcsl < kStockLowest)
            throw CheckFailed(stockBeyondColumn(item.wpmc, item.kcsl, purpose == Purpose::Delete));
    }
}

QList<int> StockLedger::lockItems(const QList<StockLine> &lines, Missing missing, Purpose purpose)
{
    m_items.clear();
    // The distinct codes as written; which item a code names is decided by the database's
    // comparison, never here.
    QStringList codes;
    QHash<QString, int> codeAt;
    QList<int> codeOfLine;
    codeOfLine.reserve(lines.size());
    for (const StockLine &line : lines) {
        auto found = codeAt.constFind(line.wpbh);
        if (found == codeAt.constEnd())
            found = codeAt.insert(line.wpbh, int(codes.size())), codes << line.wpbh;
        codeOfLine << *found;
    }
    if (codes.isEmpty())
        return {};

    // The codes travel as one JSON array typed as the column, so a document of any size is one
    // bound value and which item a code names is decided by the column's comparison, never here.
    const auto codeTable = [](const QStringList &list) {
        QJsonArray array;
        for (const QString &code : list)
            array.append(code);
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    };
    const QString codesAsRows =
        QStringLiteral(
            "JSON_TABLE(?, '$[*]' COLUMNS (n FOR ORDINALITY, code VARCHAR(%1) CHARACTER SET utf8mb4 "
            "COLLATE utf8mb4_uca1400_nopad_as_ci PATH '$')) AS c")
            .arg(kCodeLength);
    // First the codes in the code index's order, without a lock: every document then locks its
    // items in that one order, so two documents never wait for each other crosswise.
    SqlQuery order(QStringLiteral("SELECT n FROM ") + codesAsRows + QStringLiteral(" ORDER BY code, n"),
                   m_db);
    order.bind(codeTable(codes)).exec();
    QStringList ordered;
    QList<int> codeAtOrdered;
    while (order.next()) {
        const int n = order.integer(0) - 1; // counted from 1
        // A code longer than the column names no item; typed as the column it would be cut to
        // one that might.
        if (n < 0 || n >= codes.size() || CharacterCount(codes.at(n)) > kCodeLength)
            continue;
        ordered << codes.at(n);
        codeAtOrdered << n;
    }
    // Then each code looked up through the code index in that order, its rows locked as they are
    // met: only the document's own items are read, whatever the catalogue's size (a scan of the
    // index would lock every row it passes).
    SqlQuery locked(
        QStringLiteral("SELECT STRAIGHT_JOIN c.n, d.id, d.kcsl, d.cbj, d.wpmc FROM ") + codesAsRows +
            QStringLiteral(" JOIN dzyhp d FORCE INDEX (ix_dzyhp_wpbh) ON d.wpbh = c.code FOR UPDATE"),
        m_db);
    try {
        locked.bind(codeTable(ordered)).exec();
    } catch (const DbError &error) {
        if (isLockWait(error))
            throw CheckFailed(purpose == Purpose::Save ? lockTimeoutMessage() : reversalLockTimeoutMessage());
        throw;
    }
    QList<QList<LockedRow>> rowsOfCode(codes.size());
    while (locked.next()) {
        const int n = locked.integer(0) - 1;
        if (n >= 0 && n < codeAtOrdered.size())
            rowsOfCode[codeAtOrdered.at(n)] << LockedRow{
                locked.value(1).toLongLong(), locked.value(2).toLongLong(), locked.money(3), locked.text(4)};
    }

    // Items in the order their first line names them; a line's code decides its item.
    QHash<qint64, int> itemAt;
    QList<int> itemOfLine;
    itemOfLine.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<LockedRow> &rows = rowsOfCode.at(codeOfLine.at(i));
        if (rows.size() > 1)
            throw CheckFailed(purpose == Purpose::Save ? ambiguousItem(lines.at(i).wpbh)
                                                       : ambiguousItemOnDelete(lines.at(i).wpbh));
        if (rows.isEmpty()) {
            if (missing == Missing::Refuse)
                throw CheckFailed(unknownItem(lines.at(i).wpbh));
            itemOfLine << -1;
            continue;
        }
        const LockedRow &row = rows.front();
        auto found = itemAt.constFind(row.id);
        if (found == itemAt.constEnd()) {
            found = itemAt.insert(row.id, int(m_items.size()));
            m_items << Item{row.id, row.kcsl, row.cbj, row.wpmc, 0, false};
        }
        itemOfLine << *found;
    }
    return itemOfLine;
}

QString StockLedger::stockWriteStatement(bool withCost)
{
    // The array drives the join and reaches each item through its key, both forced: left to
    // itself the server scans a small catalogue instead, locking every item in it.
    return QStringLiteral(
               "UPDATE JSON_TABLE(?, '$[*]' COLUMNS ("
               "id BIGINT PATH '$[0]' ERROR ON EMPTY ERROR ON ERROR, "
               "added BIGINT PATH '$[1]' ERROR ON EMPTY ERROR ON ERROR, "
               "cbj DECIMAL(19,4) PATH '$[2]' ERROR ON EMPTY ERROR ON ERROR)) AS v "
               "STRAIGHT_JOIN dzyhp d FORCE INDEX (PRIMARY) ON d.id = v.id SET d.kcsl = d.kcsl + v.added") +
           (withCost ? QStringLiteral(", d.cbj = v.cbj") : QString());
}

void StockLedger::writeStock(bool withCost)
{
    // Every changed item in one statement, whatever the document's size: the figures worked out
    // under the lock travel as integers and the cost's own text, which the DECIMAL column takes
    // exactly.
    QString rows;
    for (const Item &item : std::as_const(m_items)) {
        if (item.added == 0 && !item.costChanged)
            continue;
        rows += rows.isEmpty() ? u'[' : u',';
        rows += QStringLiteral("[%1,%2,\"%3\"]").arg(item.id).arg(item.added).arg(item.cbj.toSqlText());
    }
    if (rows.isEmpty())
        return;
    rows += u']';
    SqlQuery update(stockWriteStatement(withCost), m_db);
    update.bind(rows).exec();
}

void StockLedger::receive(const QList<StockLine> &lines)
{
    const QList<int> itemOfLine = lockItems(lines, Missing::Refuse, Purpose::Save);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const StockLine &line = lines.at(i);
        Item &item = m_items[itemOfLine.at(i)];
        const std::optional<Money> cost =
            MovingAverageCost(item.kcsl, item.cbj, line.quantity, line.amount, line.price);
        if (!cost)
            throw CheckFailed(costOutOfRange(item.wpmc));
        item.cbj = *cost;
        item.costChanged = true;
        item.kcsl += line.quantity;
        item.added += line.quantity;
    }
    refuseStockBeyondColumn(Purpose::Save);
    writeStock(true);
}

void StockLedger::issue(const QList<StockLine> &lines)
{
    const QList<int> itemOfLine = lockItems(lines, Missing::Refuse, Purpose::Save);
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_items[itemOfLine.at(i)].added -= lines.at(i).quantity;
    for (Item &item : m_items) {
        if (item.kcsl + item.added < 0)
            throw CheckFailed(notEnoughStock(item.wpmc));
        item.kcsl += item.added;
    }
    writeStock(false);
}

void StockLedger::addQuantities(const QList<StockLine> &lines, const QList<int> &itemOfLine, int sign,
                                Purpose purpose)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (itemOfLine.at(i) >= 0)
            m_items[itemOfLine.at(i)].added += sign * lines.at(i).quantity;
    }
    for (Item &item : m_items)
        item.kcsl += item.added;
    refuseStockBeyondColumn(purpose);
    writeStock(false);
}

void StockLedger::adjust(const QList<StockLine> &lines)
{
    addQuantities(lines, lockItems(lines, Missing::Skip, Purpose::Save), 1, Purpose::Save);
}

void StockLedger::reverseReceipt(const QList<StockLine> &lines)
{
    const QList<int> itemOfLine = lockItems(lines, Missing::Skip, Purpose::Delete);
    // What the lines take off each item, against what it holds under the lock.
    QList<std::int64_t> received(m_items.size(), 0);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (itemOfLine.at(i) >= 0)
            received[itemOfLine.at(i)] += lines.at(i).quantity;
    }
    for (qsizetype n = 0; n < m_items.size(); ++n) {
        const Item &item = m_items.at(n);
        if (received.at(n) > item.kcsl)
            throw CheckFailed(receiptAlreadyIssued(item.wpmc, item.kcsl, received.at(n)));
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (itemOfLine.at(i) < 0)
            continue;
        const StockLine &line = lines.at(i);
        Item &item = m_items[itemOfLine.at(i)];
        const std::optional<Money> cost =
            ReversedMovingAverageCost(item.kcsl, item.cbj, line.quantity, line.amount);
        if (!cost)
            throw CheckFailed(reversedCostOutOfRange(item.wpmc));
        item.cbj = *cost;
        item.costChanged = true;
        item.kcsl -= line.quantity;
        item.added -= line.quantity;
    }
    writeStock(true);
}

void StockLedger::reverseIssue(const QList<StockLine> &lines)
{
    addQuantities(lines, lockItems(lines, Missing::Skip, Purpose::Delete), 1, Purpose::Delete);
}

void StockLedger::reverseAdjust(const QList<StockLine> &lines)
{
    addQuantities(lines, lockItems(lines, Missing::Skip, Purpose::Delete), -1, Purpose::Delete);
}

} // namespace lumora
