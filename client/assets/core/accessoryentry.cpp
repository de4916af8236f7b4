/*
 * Checks and writes one attached-equipment row under a parent asset. Both add and edit follow the
 * same path. First CheckAccessory runs the checks that need no database. Then rowOf turns the
 * typed text into a row, and claimNumber locks the parent and looks for a clashing number before
 * the statement runs. Each refusal is stored in m_refusal before CheckFailed is thrown, so the
 * dialog reads refusal() for the message and the field to focus; both entry points clear it first,
 * so an earlier call's refusal never shows.
 */
#include "accessoryentry.h"

#include "assetrepository.h"
#include "datetext.h"
#include "quotecheck.h"

namespace lumora {

namespace {

// Every refusal shares one title; the text arrives as a UTF-8 literal and is paired with the field
// the dialog should focus.
AccessoryRefusal refusal(const char *text, MessageIcon icon, AccessoryField focus)
{
    return {{QStringLiteral("提示"), QString::fromUtf8(text), icon}, focus};
}

} // namespace

// Returns only the first failure. A number or name of only spaces counts as empty, but the quote
// test looks at the number untrimmed.
std::optional<AccessoryRefusal> CheckAccessory(const AccessoryInput &input)
{
    if (input.szcbh.trimmed().isEmpty())
        return refusal("请填写附属资产设备编号！", MessageIcon::Information, AccessoryField::Edtfszcbh);
    if (input.szcmc.trimmed().isEmpty())
        return refusal("请填写附属资产设备名称！", MessageIcon::Information, AccessoryField::Edtfszcmc);
    if (HasQuote(input.szcbh))
        return AccessoryRefusal{RejectQuoteEntryMessage(QStringLiteral("附属资产设备编号")),
                                AccessoryField::Edtfszcbh};
    return std::nullopt;
}

// The rule turns a zero into one, so a quantity is never left at zero by the exit check.
ExitCheckOutcome AccessoryQuantityOnExit(const QString &text)
{
    IntegerFieldRule rule;
    rule.zeroBecomesOne = true;
    return IntegerCheckOnExit(text, rule);
}

ExitCheckOutcome AccessoryPriceOnExit(const QString &text)
{
    return CurrencyCheckOnExit(text);
}

// Both texts are trimmed. The quantity must be a base-10 int and the price must pass Money::parse,
// so a quantity of "abc" or "1.5" yields nullopt rather than an amount.
std::optional<QString> AccessoryAmount(const QString &price, const QString &quantity)
{
    const std::optional<Money> unit = Money::parse(price.trimmed());
    bool ok = false;
    const int count = quantity.trimmed().toInt(&ok, 10);
    if (!unit || !ok)
        return std::nullopt;
    return (*unit * count).toDisplayText();
}

AccessoryEntry::AccessoryEntry(QSqlDatabase db) : m_db(std::move(db)) {}

MessageText AccessoryEntry::DuplicateMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("附属资产设备编号重复，请检查！"), MessageIcon::Critical};
}

// The trimmed name is set inside the brackets; the edit message below differs only in its last
// words.
MessageText AccessoryEntry::AddedMessage(const QString &szcmc)
{
    return {QStringLiteral("提示"),
            QStringLiteral("附属资产设备〖") + szcmc.trimmed() + QStringLiteral("〗资料录入成功！"),
            MessageIcon::Information};
}

MessageText AccessoryEntry::EditedMessage(const QString &szcmc)
{
    return {QStringLiteral("提示"),
            QStringLiteral("附属资产设备〖") + szcmc.trimmed() + QStringLiteral("〗资料修改成功！"),
            MessageIcon::Information};
}

MessageText AccessoryEntry::ParentGoneMessage(const QString &fzcbh)
{
    return {QStringLiteral("提示"),
            QStringLiteral("资产“") + fzcbh.trimmed() + QStringLiteral("”已不存在，可能已被其他用户删除。"),
            MessageIcon::Critical};
}

// The quantity is checked before the prices, so a form with both wrong reports the quantity. The
// message comes from running the exit check on "x", which it refuses, so it matches what leaving
// the field would show. A bad shown amount is also refused on the price field.
AccessoryRow AccessoryEntry::rowOf(const AccessoryInput &input)
{
    AccessoryRow row;
    row.fzcbh = input.fzcbh.trimmed();
    row.szcbh = input.szcbh.trimmed();
    row.szcmc = input.szcmc.trimmed();
    row.sggxh = input.sggxh.trimmed();
    row.sjldw = input.sjldw.trimmed();
    const std::optional<Money> price = Money::parse(input.sdj.trimmed());
    const std::optional<Money> amount = Money::parse(input.szje.trimmed());
    bool counted = false;
    row.ssl = input.ssl.trimmed().toInt(&counted, 10);
    if (!counted) {
        m_refusal =
            AccessoryRefusal{*AccessoryQuantityOnExit(QStringLiteral("x")).refusal, AccessoryField::Edtsl};
        throw CheckFailed(m_refusal->message);
    }
    if (!price || !amount) {
        m_refusal =
            AccessoryRefusal{*AccessoryPriceOnExit(QStringLiteral("x")).refusal, AccessoryField::Edtdj};
        throw CheckFailed(m_refusal->message);
    }
    row.sdj = *price;
    // Stored as shown: the dialog computed it when the quantity or the price was left.
    row.szje = *amount;
    row.sdjrq = DateText(input.sdjrq);
    row.sbz = input.sbz.trimmed();
    return row;
}

void AccessoryEntry::claimNumber(const AccessoryInput &input, std::optional<qint64> exceptId)
{
    // The parent's row is the lock every writer of its attached rows takes, held to the commit.
    if (!AssetRepository(m_db).idOf(input.fzcbh.trimmed(), true)) {
        m_refusal = AccessoryRefusal{ParentGoneMessage(input.fzcbh), AccessoryField::None};
        throw CheckFailed(m_refusal->message);
    }
    // On add, 0 is bound in place of an id. On edit, the row's own id is left out, so keeping its
    // number never counts as a duplicate.
    SqlQuery query(QStringLiteral("SELECT COUNT(*) FROM zc_fssb WHERE fzcbh = ? AND szcbh = ? AND id <> ?"),
                   m_db);
    query.bind(input.fzcbh.trimmed()).bind(input.szcbh.trimmed()).bind(QVariant(exceptId.value_or(0))).exec();
    if (query.next() && query.integer(0) > 0) {
        m_refusal = AccessoryRefusal{DuplicateMessage(), AccessoryField::Edtfszcbh};
        throw CheckFailed(m_refusal->message);
    }
}

// The lock and number check come after the row is built, just before the insert, so they and the
// insert run back to back in the caller's transaction.
qint64 AccessoryEntry::add(const AccessoryInput &input)
{
    m_refusal.reset();
    if (const std::optional<AccessoryRefusal> early = CheckAccessory(input)) {
        m_refusal = early;
        throw CheckFailed(early->message);
    }
    const AccessoryRow row = rowOf(input);
    claimNumber(input, std::nullopt);
    SqlQuery insert(
        QStringLiteral("INSERT INTO zc_fssb (fzcbh, szcbh, szcmc, sggxh, sjldw, sdj, `ssl`, szje, sdjrq, sbz)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        m_db);
    insert.bind(row.fzcbh).bind(row.szcbh).bind(row.szcmc).bind(row.sggxh).bind(row.sjldw).bind(row.sdj);
    insert.bind(row.ssl).bind(row.szje).bind(row.sdjrq).bind(row.sbz).exec();
    return insert.lastInsertId().toLongLong();
}

// When the number is unchanged, claimNumber is skipped, so the parent is neither looked up nor
// locked here.
void AccessoryEntry::edit(qint64 id, const QString &storedNumber, const AccessoryInput &input)
{
    m_refusal.reset();
    if (const std::optional<AccessoryRefusal> early = CheckAccessory(input)) {
        m_refusal = early;
        throw CheckFailed(early->message);
    }
    const AccessoryRow row = rowOf(input);
    // Compared exactly: only a changed number is checked, and never against the row itself.
    if (row.szcbh != storedNumber)
        claimNumber(input, id);
    ExecuteOneRow(
        QStringLiteral("UPDATE zc_fssb SET fzcbh = ?, szcbh = ?, szcmc = ?, sggxh = ?, sjldw = ?, sdj = ?,"
                       " `ssl` = ?, szje = ?, sdjrq = ?, sbz = ? WHERE id = ?"),
        {row.fzcbh, row.szcbh, row.szcmc, row.sggxh, row.sjldw, row.sdj.toSqlText(), row.ssl,
         row.szje.toSqlText(), row.sdjrq, row.sbz, QVariant(id)},
        m_db);
}

} // namespace lumora
