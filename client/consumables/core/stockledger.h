// The one place where the stock `dzyhp.kcsl` and the cost price `dzyhp.cbj` of items change by a
// document: a receipt, an issue and a count adjustment, each inside the caller's transaction.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>

namespace lumora {

// One line of a document as the ledger sees it: the item's code, its quantity (a received or
// issued quantity, or a counted difference) and, for a receipt, its amount and unit price.
struct StockLine {
    QString wpbh;
    std::int64_t quantity = 0;
    Money amount;
    Money price;
};

class StockLedger {
public:
    explicit StockLedger(QSqlDatabase db = Db::database());

    // Each call locks every item its lines name with one locking read in code order (two
    // documents never wait for each other crosswise), reads the stock and cost as committed now,
    // applies the lines in their order (a second line of an item sees the first) and writes every
    // changed item's stock, by a relative update, in one statement. A line code matching no item, or several,
    // is refused naming it; a lock held by another workstation longer than the server waits is refused with
    // lockTimeoutMessage(). Refusals throw CheckFailed before anything is written; failures of
    // the database throw DbError.

    // Adds each quantity and makes the cost the moving average (MovingAverageCost); refused with
    // stockBeyondColumn when an item's stock would leave what its column holds.
    void receive(const QList<StockLine> &lines);
    // Takes each quantity off, without costing; refused with notEnoughStock when the lines of an
    // item together take more than it holds.
    void issue(const QList<StockLine> &lines);
    // Adds each counted difference (negative lowers the stock, which may go below zero); a line
    // whose item is gone is passed over. A stock beyond its column is refused as by receive.
    void adjust(const QList<StockLine> &lines);

    // The reversals of saved documents' lines when they are deleted, in the lines' order: an item
    // gone since is passed over, and nothing refuses but a lock waited on too long
    // (reversalLockTimeoutMessage()), a code matching several items (ambiguousItemOnDelete), a
    // stock beyond its column, or, for a receipt, a cost beyond range or goods already issued.

    // Takes each received quantity off and works the cost backwards (ReversedMovingAverageCost);
    // a second line of an item sees what the first left. Refused with receiptAlreadyIssued when
    // the lines of an item take off more than it holds now: the goods went out since, and the
    // stock would go below zero at no cost.
    void reverseReceipt(const QList<StockLine> &lines);
    // Adds each issued quantity back; the cost stays.
    void reverseIssue(const QList<StockLine> &lines);
    // Takes each counted difference back out of the stock.
    void reverseAdjust(const QList<StockLine> &lines);

    static MessageText lockTimeoutMessage();
    static MessageText reversalLockTimeoutMessage();
    static MessageText reversedCostOutOfRange(const QString &wpmc);
    static MessageText unknownItem(const QString &wpbh);
    static MessageText ambiguousItem(const QString &wpbh);
    static MessageText ambiguousItemOnDelete(const QString &wpbh);
    static MessageText notEnoughStock(const QString &wpmc);
    static MessageText costOutOfRange(const QString &wpmc);
    // The stock an item would have leaves the INT column kcsl.
    static MessageText stockBeyondColumn(const QString &wpmc, std::int64_t stock, bool deleting);
    static MessageText receiptAlreadyIssued(const QString &wpmc, std::int64_t kcsl, std::int64_t received);
    // The one statement by which a call writes its items: bound to one JSON array of the changed
    // items, [[id, quantity added, "cost"], ...]; the cost is left alone unless withCost.
    static QString stockWriteStatement(bool withCost);
    static constexpr std::int64_t kStockHighest = 2147483647;
    static constexpr std::int64_t kStockLowest = -2147483648LL;

private:
    struct Item {
        qint64 id = 0;
        std::int64_t kcsl = 0;
        Money cbj;
        QString wpmc;
        std::int64_t added = 0;
        bool costChanged = false;
    };
    enum class Missing { Refuse, Skip };

    // The locked items and, per line, the index of its item (-1: passed over).
    // What the locking serves, for the words of its refusals.
    enum class Purpose { Save, Delete };

    QList<int> lockItems(const QList<StockLine> &lines, Missing missing, Purpose purpose);
    // Adds sign × each line's quantity to its item, passing over lines without one.
    void addQuantities(const QList<StockLine> &lines, const QList<int> &itemOfLine, int sign,
                       Purpose purpose);
    // Refuses, before anything is written, a stock that would leave its column.
    void refuseStockBeyondColumn(Purpose purpose) const;
    void writeStock(bool withCost);

    QSqlDatabase m_db;
    QList<Item> m_items;
};

} // namespace lumora
