// The consumables catalogue `dzyhp`: the list's statement, the item dialog's checks and writes,
// and the refusal of deleting an item the store still knows. Rows are addressed by `id`: an
// imported item may have an empty code.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "money.h"
#include "recorddeletion.h"
#include "sqlcondition.h"

#include <QString>

#include <optional>

namespace lumora {

// What the item dialog saves: the texts as typed (trimmed on saving), the numbers as texts.
struct ItemInput {
    QString wpbh;
    QString wpmc;
    QString pyjm;
    QString txm;
    QString wpfl;
    QString ggxh;
    QString dw;
    QString cd;
    QString ysdj = QStringLiteral("0");
    QString kcsx = QStringLiteral("0");
    QString kcxx = QStringLiteral("0");
    QString bz;
};

// A stored item as the dialog shows it.
struct ItemRecord {
    qint64 id = 0;
    ItemInput input;
    int kcsl = 0;
    Money cbj;
};

enum class ItemField { Code, Name, Price, Upper, Lower };

struct ItemRefusal {
    MessageText message;
    ItemField focus = ItemField::Code;
};

struct NumberSeries;

class ConsumableItems {
public:
    // The item codes as a number series: the dialog's saves and the import take its lock.
    static NumberSeries Codes();
    // "SELECT wpbh,…,pyjm,id FROM dzyhp": the catalogue's columns, followed by a condition and
    // " ORDER BY id".
    static QString ListSelect();
    // The items of one category: exactly that name, not those of its sub-categories. The root
    // ("所有分类"): every item.
    static SqlCondition CategoryCondition(const QString &categoryName, bool root);

    // The six checks of the dialog in their order: code empty, quote in the code, name empty,
    // price, upper limit, lower limit empty (all trimmed).
    static std::optional<ItemRefusal> Check(const ItemInput &input);

    // Inserts a new item with stock 0 and returns its id. A code in use is refused with
    // CheckFailed numberInUse(), also when another workstation stores it at the same moment (the
    // code's unique key). A price or limit that does not convert fails with CheckFailed. Inside
    // the caller's transaction; throws DbError.
    static qint64 add(const ItemInput &input, const QSqlDatabase &db = Db::database());
    // Writes the row id: every field but the stock and the cost. A changed code is tested
    // leaving this row out; a row gone meanwhile is refused with missingEdited().
    static void edit(qint64 id, const ItemInput &input, const QSqlDatabase &db = Db::database());
    // nullopt when the row is gone. Throws DbError.
    static std::optional<ItemRecord> load(qint64 id, const QSqlDatabase &db = Db::database());

    // The work of the catalogue's delete on the locked rows: an item with stock, or named on a
    // stock-in, stock-out or stock-count line, refuses the whole delete by name.
    static void refuseItemsInUse(const QList<RecordToDelete> &rows, const QSqlDatabase &db = Db::database());

    // The catalogue tree's width, shared by every workstation through baseset.dzyhp_left_width.
    // Both throw DbError; a missing settings row is a failure.
    static int treeWidth(const QSqlDatabase &db = Db::database());
    static void saveTreeWidth(int width, const QSqlDatabase &db = Db::database());

    static MessageText numberInUse();
    static MessageText missingEdited();
    static MessageText missingOne();
    static MessageText inUse(const QString &name);
    static QString deleteQuestion(int count);
};

} // namespace lumora
