/*
 * Checks and performs an asset split. CheckAssetSplit runs the form checks in a fixed order and
 * returns the first refusal, together with the field to focus. AssetSplit::split repeats those
 * checks inside the caller's transaction, locks the number series and then the source row, and
 * rechecks the stored quantity. It then claims the new numbers and writes the new rows and the
 * lowered source. A refusal is stored in m_refusal, and a clashing number in m_clashingNumber,
 * before the exception leaves, so both stay readable after the transaction gives up. The static
 * builders supply the question, duplicate, notice and success texts.
 */
#include "assetsplit.h"

#include "assetnumbering.h"
#include "datetext.h"
#include "numberseriesguard.h"
#include "quotecheck.h"

namespace lumora {

namespace {

using F = AssetSplitField;

// Pairs the fixed caption and the UTF-8 text with the field to focus.
AssetSplitRefusal refusal(const char *text, MessageIcon icon, F focus)
{
    return {{QStringLiteral("提醒"), QString::fromUtf8(text), icon}, focus};
}

// The count as typed: nullopt when it is no 32-bit integer.
std::optional<int> countOf(const QString &text)
{
    bool ok = false;
    // Trimmed and read in base 10, so " 12 " gives 12, while "1.5", "12a" or a value beyond 32
    // bits gives nullopt.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

MessageText notLess(bool batch)
{
    return batch ? MessageText{QStringLiteral("提醒"), QStringLiteral("批量拆分数量必须小于资产数量！"),
                               MessageIcon::Warning}
                 : MessageText{QStringLiteral("提醒"), QStringLiteral("拆分数量必须小于资产数量！"),
                               MessageIcon::Warning};
}

} // namespace

std::optional<AssetSplitRefusal> CheckAssetSplit(const AssetSplitInput &input)
{
    // The batch dialog has its own count and number fields; each later refusal focuses whichever
    // matches the mode.
    const F countField = input.batch ? F::Edtcfsl_pl : F::Edtcfsl;
    const F numberField = input.batch ? F::Edtnewzcbh_pl : F::Edtnewzcbh;
    // A count of 0 would store an asset of no units; it is no count.
    const QString count = input.count.trimmed();
    // Empty and exactly "0" are both treated as not filled in.
    if (count.isEmpty() || count == u"0")
        return input.batch ? refusal("请填写批量一次性拆分的数量！", MessageIcon::Information, countField)
                           : refusal("请填写拆分数量！", MessageIcon::Information, countField);
    const std::optional<int> k = countOf(count);
    // A count that does not parse takes its refusal text from the integer field's exit check.
    if (!k)
        return AssetSplitRefusal{*IntegerCheckOnExit(count).refusal, countField};
    // At least one unit must stay on the source. With zcsl "5", a count of 4 passes and 5 is
    // refused. This compares against the dialog's text; split compares against the stored quantity
    // again.
    if (*k >= input.zcsl.trimmed().toInt())
        return AssetSplitRefusal{notLess(input.batch), countField};
    if (input.number.trimmed().isEmpty())
        return input.batch ? refusal("请填写批量拆分资产的起始编号！", MessageIcon::Information, numberField)
                           : refusal("请填写新资产编号！", MessageIcon::Information, numberField);
    // Bound, a quote would be stored; asset numbers never hold one.
    if (HasQuote(input.number))
        return AssetSplitRefusal{RejectQuoteEntryMessage(QStringLiteral("新资产编号")), numberField};
    // sybm, cfdd and bgry are required in that order, and the first empty one is refused with its
    // own field focused.
    if (input.sybm.trimmed().isEmpty())
        return refusal("请填写新资产的使用部门！", MessageIcon::Information, F::Edtnewsybm);
    if (input.cfdd.trimmed().isEmpty())
        return refusal("请填写新资产的存放地点！", MessageIcon::Information, F::Edtnewcfdd);
    if (input.bgry.trimmed().isEmpty())
        return refusal("请填写新资产的保管人员！", MessageIcon::Information, F::Edtnewbgry);
    return std::nullopt;
}

ExitCheckOutcome SplitCountOnExit(const QString &text, const QString &defaultText)
{
    const QString trimmed = text.trimmed();
    // Empty or "0" is replaced by the caller's default with no refusal, for example "1" for k;
    // anything else goes to the integer check.
    if (trimmed.isEmpty() || trimmed == u"0")
        return {defaultText, std::nullopt};
    return IntegerCheckOnExit(text);
}

AssetSplit::AssetSplit(QSqlDatabase db) : m_db(db), m_repository(db) {}

MessageText AssetSplit::Question(const AssetSplitInput &input)
{
    return {QStringLiteral("提示"),
            input.batch ? QStringLiteral("确实要将该资产批量拆分成") + input.count.trimmed() +
                              QStringLiteral("个资产吗？")
                        : QStringLiteral("确实要拆分当前资产吗？"),
            MessageIcon::Question};
}

MessageText AssetSplit::DuplicateMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("拆分后的新资产编号重复，请检查！"),
            MessageIcon::Critical};
}

MessageText AssetSplit::BatchDuplicateMessage(const QString &number)
{
    return {QStringLiteral("提示"),
            QStringLiteral("拆分后的新资产编号：") + number + QStringLiteral(" 重复，请检查！"),
            MessageIcon::Critical};
}

MessageText AssetSplit::DepreciationNotice()
{
    return {QStringLiteral("提醒"), QStringLiteral("拆分的资产有计提折旧，请保存后重新进行计提折旧计算！"),
            MessageIcon::Information};
}

MessageText AssetSplit::DoneMessage(bool batch)
{
    return {QStringLiteral("提醒"),
            batch ? QStringLiteral("当前资产批量拆分成功！") : QStringLiteral("当前资产拆分成功！"),
            MessageIcon::Information};
}

AssetSplit::Done AssetSplit::split(const AssetSplitInput &input, const QDate &today, const QString &registrar)
{
    // Cleared first so that a refusal from an earlier call never shows after this one.
    m_refusal.reset();
    m_clashingNumber.clear();
    const F countField = input.batch ? F::Edtcfsl_pl : F::Edtcfsl;
    const F numberField = input.batch ? F::Edtnewzcbh_pl : F::Edtnewzcbh;
    try {
        // The checks before the question hold here too: nothing unchecked is written.
        if (const std::optional<AssetSplitRefusal> early = CheckAssetSplit(input)) {
            m_refusal = early;
            // The refusal and its focus are stored before the throw, because the exception carries
            // only the message.
            throw CheckFailed(early->message);
        }
        // Dereferenced without a check because CheckAssetSplit has just parsed the same text.
        const int q = *countOf(input.count);
        NumberSeriesGuard guard(AssetRepository::AssetNumbers(), DuplicateMessage(), m_db);
        // The numbers' lock before the row's, in the order the card's edit takes them.
        guard.lock();
        const std::optional<AssetRecord> source = m_repository.readForUpdate(input.sourceId);
        if (!source)
            throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
        // The quantity as stored now, not as the list showed it.
        if (q >= source->zcsl) {
            // Keeps the count field in focus, the same as the matching check before the question.
            m_refusal = AssetSplitRefusal{notLess(input.batch), countField};
            throw CheckFailed(m_refusal->message);
        }

        // Inside this transaction the asset inserted last is always the split's own previous
        // one, so each proposal follows from the number before it.
        const QStringList numbers = input.batch
                                        ? AssetNumberSeries(LoadAssetNumberFormat(m_db), input.number.trimmed(), q)
                                        : QStringList{input.number.trimmed()};
        // Claimed before any row is written, so a refusal here leaves every table untouched.
        ClaimAssetNumbers(guard, numbers, DuplicateMessage());

        // The new row starts as a copy of the locked source. An id of 0 marks it unsaved, and the
        // lines below override what the split changes.
        AssetRecord added = *source;
        added.id = 0;
        added.zcmc = source->zcmc.trimmed();
        added.ggxh = source->ggxh.trimmed();
        added.zcfl = source->zcfl.trimmed();
        added.xxpz = source->xxpz.trimmed();
        added.sybm = input.sybm.trimmed();
        added.cfdd = input.cfdd.trimmed();
        added.bgry = input.bgry.trimmed();
        added.zcsl = input.batch ? 1 : q;
        // The original value follows the unit price: dj 250.00 with zcsl 3 gives yz 750.00. With
        // ljzj reset to zero, jz starts equal to yz.
        added.yz = source->dj * added.zcsl;
        added.ljzj = Money();
        added.jz = added.yz;
        added.bz = input.bz.trimmed();
        added.djrq = DateText(today);
        added.djr = registrar;

        Done done;
        // Set when the source has accumulated depreciation above zero; it also selects how the
        // source's jz is written below.
        done.depreciated = source->ljzj > Money();
        const auto lowerSource = [&] {
            // Splitting 3 off a zcsl of 10 leaves 7, and yz becomes dj × 7. Without depreciation,
            // jz is yz minus ljzj; with depreciation, the stored jz is written back unchanged.
            const int remaining = source->zcsl - q;
            const Money yz = source->dj * remaining;
            // With depreciation booked the net value waits for the next depreciation run.
            const Money jz = done.depreciated ? source->jz : yz - source->ljzj;
            ExecuteOneRow(QStringLiteral("UPDATE zcinfo SET yz = ?, jz = ?, zcsl = ? WHERE id = ?"),
                          {yz.toSqlText(), jz.toSqlText(), remaining, input.sourceId}, m_db);
        };
        const auto insertAll = [&] {
            for (const QString &number : numbers) {
                added.zcbh = number;
                // Each insert runs through the guard under its own number, and the new id is
                // appended in insert order.
                guard.write(number, [&] { done.newIds << m_repository.insert(added); });
            }
        };
        // Single: the source first; batch: the new rows first.
        if (input.batch) {
            insertAll();
            lowerSource();
        } else {
            lowerSource();
            insertAll();
        }
        return done;
    } catch (const NumberTaken &taken) {
        m_clashingNumber = taken.number();
        m_refusal = input.batch ? AssetSplitRefusal{BatchDuplicateMessage(taken.number()), F::None}
                                : AssetSplitRefusal{DuplicateMessage(), numberField};
        throw NumberTaken(m_refusal->message, taken.number());
    } catch (const CheckFailed &check) {
        // A CheckFailed raised deeper without a stored refusal is kept with no field to focus; a
        // refusal stored above is left as it is.
        if (!m_refusal)
            m_refusal = AssetSplitRefusal{check.message(), F::None};
        throw;
    }
}

} // namespace lumora
