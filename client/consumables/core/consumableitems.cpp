/*
 * Validates and writes consumable items in dzyhp inside the caller's transaction. Check tests the
 * texts for emptiness and quotes, then Numbers converts the price and stock limits, throwing
 * CheckFailed before anything is written. Codes are claimed through a NumberSeriesGuard. load and
 * ListSelect share one column order, and refuseItemsInUse guards deletion.
 */
#include "consumableitems.h"

#include "numberseriesguard.h"
#include "quotecheck.h"
#include "storedtext.h"
#include "wholenumber.h"

#include <limits>

namespace lumora {

namespace {

const QString kTip = QStringLiteral("提示");

// The numbers as the columns take them; a text that does not convert refuses the save.
struct ItemNumbers {
    Money ysdj;
    int kcsx = 0;
    int kcxx = 0;
};

int Limit(const QString &text, const QString &caption)
{
    // Any whole number outside int gets the same format message; for example, "3000000000" exceeds
    // 2147483647.
    const std::optional<qint64> value = ParseWholeNumber(text.trimmed());
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw CheckFailed(kTip, caption + QStringLiteral("格式不是整数型数据！"));
    return int(*value);
}

ItemNumbers Numbers(const ItemInput &input)
{
    ItemNumbers n;
    // The price is converted first, so a bad price is reported before either limit.
    const std::optional<Money> price = Money::parse(input.ysdj);
    if (!price)
        throw CheckFailed(kTip, QStringLiteral("预设单价格式不是货币型数据！"));
    n.ysdj = *price;
    n.kcsx = Limit(input.kcsx, QStringLiteral("库存上限"));
    n.kcxx = Limit(input.kcxx, QStringLiteral("库存下限"));
    return n;
}

// Adds, code changes and imports queue on the codes' lock row until their commit, so a check and
// its insert never interleave with another workstation's.
NumberSeriesGuard CodeGuard(const QSqlDatabase &db)
{
    return NumberSeriesGuard(ConsumableItems::Codes(), ConsumableItems::numberInUse(), db);
}

} // namespace

NumberSeries ConsumableItems::Codes()
{
    return {QStringLiteral("dzyhp.wpbh"), QStringLiteral("dzyhp"), QStringLiteral("wpbh")};
}

QString ConsumableItems::ListSelect()
{
    // load() reads these columns by index 0 to 13, and it finds ",id FROM" in this text to add cbj
    // as index 14, so both must change together.
    return QStringLiteral("SELECT wpbh,wpmc,txm,wpfl,ggxh,dw,kcsl,ysdj,cd,kcsx,kcxx,bz,pyjm,id FROM dzyhp");
}

SqlCondition ConsumableItems::CategoryCondition(const QString &categoryName, bool root)
{
    // The root selects every item, so no condition is added.
    if (root)
        return {};
    return {QStringLiteral("wpfl = ?"), {categoryName.trimmed()}};
}

std::optional<ItemRefusal> ConsumableItems::Check(const ItemInput &input)
{
    // Checks run in field order and the first failure wins, returned together with the field it
    // concerns.
    const auto refuse = [](const QString &text, ItemField field) { return ItemRefusal{{kTip, text}, field}; };
    if (input.wpbh.trimmed().isEmpty())
        return refuse(QStringLiteral("物品编号不能为空！"), ItemField::Code);
    if (HasQuote(input.wpbh))
        return refuse(QStringLiteral("物品编号中不能出现引号！"), ItemField::Code);
    if (input.wpmc.trimmed().isEmpty())
        return refuse(QStringLiteral("物品名称不能为空！"), ItemField::Name);
    if (input.ysdj.trimmed().isEmpty())
        return refuse(QStringLiteral("预设单价不能为空！"), ItemField::Price);
    if (input.kcsx.trimmed().isEmpty())
        return refuse(QStringLiteral("库存上限不能为空！"), ItemField::Upper);
    if (input.kcxx.trimmed().isEmpty())
        return refuse(QStringLiteral("库存下限不能为空！"), ItemField::Lower);
    return std::nullopt;
}

qint64 ConsumableItems::add(const ItemInput &input, const QSqlDatabase &db)
{
    const ItemNumbers n = Numbers(input);
    const QString code = StoredText(input.wpbh);
    NumberSeriesGuard guard = CodeGuard(db);
    // The code is claimed under the guard before the insert, so a code already stored is refused
    // with numberInUse().
    guard.claim(code);
    SqlQuery insert(
        QStringLiteral("INSERT INTO dzyhp (wpbh, wpmc, pyjm, txm, wpfl, ggxh, dw, cd, bz, ysdj, kcsl, "
                       "kcsx, kcxx) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
        db);
    // Bound in the order of the column list: the nine texts, then the price and the two limits;
    // kcsl starts at 0.
    for (const QString *text : {&input.wpbh, &input.wpmc, &input.pyjm, &input.txm, &input.wpfl, &input.ggxh,
                                &input.dw, &input.cd, &input.bz})
        insert.bind(StoredText(*text));
    insert.bind(n.ysdj).bind(n.kcsx).bind(n.kcxx);
    // The new row's id is read from the executed insert.
    guard.write(code, [&insert] { insert.exec(); });
    return insert.lastInsertId().toLongLong();
}

void ConsumableItems::edit(qint64 id, const ItemInput &input, const QSqlDatabase &db)
{
    const ItemNumbers n = Numbers(input);
    // Locking the row keeps it in place while its code is compared and claimed.
    const QVariant oldCode =
        QueryValue(QStringLiteral("SELECT wpbh FROM dzyhp WHERE id = ? FOR UPDATE"), {QVariant(id)}, db);
    if (!oldCode.isValid())
        throw CheckFailed(missingEdited());
    const QString code = StoredText(input.wpbh);
    NumberSeriesGuard guard = CodeGuard(db);
    // An unchanged code is not tested; the own row never counts, so a change of letter case is saved.
    if (code != oldCode.toString())
        guard.claim(code, id);
    SqlQuery update(
        QStringLiteral("UPDATE dzyhp SET wpbh = ?, wpmc = ?, pyjm = ?, txm = ?, wpfl = ?, ggxh = ?, dw = ?, "
                       "cd = ?, bz = ?, ysdj = ?, kcsx = ?, kcxx = ? WHERE id = ?"),
        db);
    for (const QString *text : {&input.wpbh, &input.wpmc, &input.pyjm, &input.txm, &input.wpfl, &input.ggxh,
                                &input.dw, &input.cd, &input.bz})
        update.bind(StoredText(*text));
    // The id is bound last, for the WHERE clause.
    update.bind(n.ysdj).bind(n.kcsx).bind(n.kcxx).bind(QVariant(id));
    guard.write(code, [&update] { update.exec(); });
    // A row count other than one after the update is refused as a row gone meanwhile.
    if (update.rowsAffected() != 1)
        throw CheckFailed(missingEdited());
}

std::optional<ItemRecord> ConsumableItems::load(qint64 id, const QSqlDatabase &db)
{
    SqlQuery query(ListSelect().replace(QStringLiteral(",id FROM"), QStringLiteral(",id,cbj FROM")) +
                       QStringLiteral(" WHERE id = ?"),
                   {QVariant(id)}, db);
    query.exec();
    if (!query.next())
        return std::nullopt;
    ItemRecord r;
    ItemInput &i = r.input;
    i.wpbh = query.text(0);
    i.wpmc = query.text(1);
    i.txm = query.text(2);
    i.wpfl = query.text(3);
    i.ggxh = query.text(4);
    i.dw = query.text(5);
    r.kcsl = query.integer(6);
    // Numbers come back as the texts the entry fields show, so a loaded record can go through
    // Numbers() again when saved.
    i.ysdj = query.money(7).toDisplayText();
    i.cd = query.text(8);
    i.kcsx = QString::number(query.integer(9));
    i.kcxx = QString::number(query.integer(10));
    i.bz = query.text(11);
    i.pyjm = query.text(12);
    r.id = query.value(13).toLongLong();
    r.cbj = query.money(14);
    return r;
}

void ConsumableItems::refuseItemsInUse(const QList<RecordToDelete> &rows, const QSqlDatabase &db)
{
    for (const RecordToDelete &row : rows) {
        SqlQuery item(QStringLiteral("SELECT wpmc, wpbh, kcsl FROM dzyhp WHERE id = ?"), {QVariant(row.id)},
                      db);
        item.exec();
        // A selected row that is already deleted is skipped rather than refused.
        if (!item.next())
            continue;
        // Any stock on hand, positive or negative, counts as in use before the line tables are
        // read.
        bool used = item.integer(2) != 0;
        // Lines name their item by code only; read as committed now, so a line saved meanwhile counts.
        for (const char *table : {"rkinfo", "ckinfo", "pdinfo"}) {
            if (used)
                break;
            used = QueryValue(QStringLiteral("SELECT 1 FROM %1 WHERE wpbh = ? LIMIT 1 LOCK IN SHARE MODE")
                                  .arg(QLatin1String(table)),
                              {item.text(1)}, db)
                       .isValid();
        }
        // The first item in use refuses the whole delete and names that item.
        if (used)
            throw CheckFailed(inUse(item.text(0)));
    }
}

int ConsumableItems::treeWidth(const QSqlDatabase &db)
{
    // The width lives on the first baseset row by id, and saveTreeWidth writes that same row.
    const QVariant width =
        QueryValue(QStringLiteral("SELECT dzyhp_left_width FROM baseset ORDER BY id LIMIT 1"), {}, db);
    if (!width.isValid())
        throw DbError(QStringLiteral("系统参数表 baseset 中没有记录。"));
    return width.toInt();
}

void ConsumableItems::saveTreeWidth(int width, const QSqlDatabase &db)
{
    ExecuteOneRow(QStringLiteral("UPDATE baseset SET dzyhp_left_width = ? ORDER BY id LIMIT 1"), {width}, db);
}

MessageText ConsumableItems::numberInUse()
{
    return {QStringLiteral("编号重复"), QStringLiteral("该物品编号已存在！请重新输入。")};
}

MessageText ConsumableItems::missingEdited()
{
    return {QStringLiteral("提醒"),
            QStringLiteral("准备修改的这条物品资料不存在，可能已经被其它客户端删除！"), MessageIcon::Warning};
}

MessageText ConsumableItems::missingOne()
{
    return {QStringLiteral("提醒"), QStringLiteral("准备删除的物品资料不存在，可能已经被其它客户端删除！"),
            MessageIcon::Warning};
}

MessageText ConsumableItems::inUse(const QString &name)
{
    return {kTip, QStringLiteral("物品“") + name + QStringLiteral("”已有库存或出入库记录，不能删除！"),
            MessageIcon::Warning};
}

QString ConsumableItems::deleteQuestion(int count)
{
    // For example, 3 selected rows give a question that contains the number 3.
    return QStringLiteral("确实要删除选中的") + QString::number(count) + QStringLiteral("条物品资料吗？");
}

} // namespace lumora
