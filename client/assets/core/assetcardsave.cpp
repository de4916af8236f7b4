#include "assetcardsave.h"

namespace lumora {

AssetCardSave::AssetCardSave(QSqlDatabase db) : m_db(db), m_repository(db) {}

MessageText AssetCardSave::DuplicateMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("资产编号重复，请检查！"), MessageIcon::Critical};
}

MessageText AssetCardSave::AddedMessage(const QString &zcmc)
{
    return {QStringLiteral("提示"), QStringLiteral("资产〖") + zcmc.trimmed() + QStringLiteral("〗信息录入成功！"),
            MessageIcon::Information};
}

MessageText AssetCardSave::BatchQuestion(const QString &countText)
{
    return {QStringLiteral("提示"), QStringLiteral("确实要批量增加") + countText.trimmed() + QStringLiteral("个资产资料吗？"),
            MessageIcon::Question};
}

MessageText AssetCardSave::BatchAddedMessage(const QString &countText)
{
    return {QStringLiteral("提醒"), QStringLiteral("批量增加了") + countText.trimmed() + QStringLiteral("个资产资料！"),
            MessageIcon::Information};
}

MessageText AssetCardSave::EditedMessage(const QString &zcmc)
{
    return {QStringLiteral("提示"), QStringLiteral("资产〖") + zcmc.trimmed() + QStringLiteral("〗信息修改成功！"),
            MessageIcon::Information};
}

template <typename Work>
auto AssetCardSave::refusing(Work work) -> decltype(work())
{
    m_refusal.reset();
    m_clashingNumber.clear();
    try {
        return work();
    } catch (const NumberTaken &taken) {
        m_refusal = AssetCardRefusal{taken.message(), AssetCardField::Edtzcbh};
        m_clashingNumber = taken.number();
        throw;
    } catch (const CheckFailed &check) {
        m_refusal = AssetCardRefusal{check.message(), AssetCardField::None};
        throw;
    }
}

qint64 AssetCardSave::add(const AssetRecord &record)
{
    return refusing([&] {
        NumberSeriesGuard guard(AssetRepository::AssetNumbers(), DuplicateMessage(), m_db);
        guard.claim(record.zcbh);
        qint64 id = 0;
        guard.write(record.zcbh, [&] { id = m_repository.insert(record); });
        return id;
    });
}

AssetCardSave::BatchAdded AssetCardSave::addBatch(const AssetRecord &first, int count)
{
    return refusing([&] {
        BatchAdded added;
        if (count < 1)
            return added;
        // Inside this transaction the asset inserted last is always the batch's own previous
        // one, so the proposals follow from the numbers alone; knowing them all first lets one
        // read check them all.
        const AssetNumberFormat format = LoadAssetNumberFormat(m_db);
        const QStringList numbers = AssetNumberSeries(format, first.zcbh, count);
        NumberSeriesGuard guard(AssetRepository::AssetNumbers(), DuplicateMessage(), m_db);
        ClaimAssetNumbers(guard, numbers, DuplicateMessage());

        AssetRecord record = first;
        for (const QString &number : numbers) {
            record.zcbh = number;
            guard.write(number, [&] { added.ids << m_repository.insert(record); });
        }
        added.numbers = numbers;
        added.nextNumber = ZCID_Add(format, numbers.last());
        return added;
    });
}

void AssetCardSave::edit(const AssetRecord &record)
{
    refusing([&] {
        static const QString gone = QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。");
        NumberSeriesGuard guard(AssetRepository::AssetNumbers(), DuplicateMessage(), m_db);
        // A renumbering takes the numbers' lock before the row's, in the order every add takes
        // them, so that an edit and an add never wait for each other in a circle.
        const std::optional<QString> shown = m_repository.numberOf(record.id);
        if (!shown)
            throw DbError(gone);
        if (record.zcbh != *shown)
            guard.lock();
        const std::optional<QString> stored = m_repository.numberOf(record.id, true);
        if (!stored)
            throw DbError(gone);
        // Compared exactly: a change of letter case is a change, and only the other assets
        // can hold the number already.
        if (record.zcbh != *stored) {
            guard.claim(record.zcbh, record.id);
            m_repository.renumber(*stored, record.zcbh);
        }
        guard.write(record.zcbh, [&] { m_repository.update(record); });
    });
}

} // namespace lumora
