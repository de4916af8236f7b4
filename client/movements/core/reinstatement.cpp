/*
 * Reinstates a disposed asset inside the caller's transaction: it locks the asset numbers and the
 * disposal, reads the archived card for update, picks a free number, inserts the card into the
 * register and deletes the archived card and the disposal row. The static builders return the
 * texts for the outcomes; each refusal is thrown as CheckFailed with one of them. A number clash
 * between the lock and the write is reported through NumberTakenMessage, which the guard holds.
 */
#include "reinstatement.h"

#include "assetnumbering.h"
#include "disposalcard.h"
#include "numberseriesguard.h"

namespace lumora {

Reinstatement::Reinstatement(QSqlDatabase db) : m_db(db), m_repository(db) {}

MessageText Reinstatement::RenumberedMessage(const QString &number)
{
    return {QStringLiteral("资产编号重新赋值"),
            QStringLiteral("因准备恢复的该资产编号已经重复，现恢复后的新资产编号为：") + number +
                QStringLiteral("！"),
            MessageIcon::Warning};
}

MessageText Reinstatement::DoneMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("该清理资产恢复成功！"), MessageIcon::Information};
}

MessageText Reinstatement::NoNumberMessage(const QString &zcbh)
{
    return {QStringLiteral("提示"),
            QStringLiteral("资产编号【%1】已被其他资产使用，且无法按资产编号规则生成新的资产编号，不能恢复！"
                           "请检查系统参数中的资产编号规则。")
                .arg(zcbh),
            MessageIcon::Warning};
}

MessageText Reinstatement::SuffixTakenMessage(const QString &number)
{
    return {QStringLiteral("提示"),
            QStringLiteral("准备重新赋值的资产编号【%1】也已被其他资产使用，不能恢复！").arg(number),
            MessageIcon::Warning};
}

MessageText Reinstatement::CardGoneMessage(const QString &zcbh)
{
    return {QStringLiteral("提示"),
            QStringLiteral("资产【%1】已清理的资产卡片已不存在，不能恢复！").arg(zcbh), MessageIcon::Warning};
}

MessageText Reinstatement::NumberTakenMessage()
{
    return {QStringLiteral("提示"),
            QStringLiteral("恢复时资产编号已被其他用户使用，资产没有恢复，请重新操作！"),
            MessageIcon::Warning};
}

Reinstated Reinstatement::reinstate(qint64 disposalId)
{
    NumberSeriesGuard guard(AssetRepository::AssetNumbers(), NumberTakenMessage(), m_db);
    // The numbers' lock first, as every writer of asset numbers takes it: from here to the
    // commit nobody else can take the number chosen below.
    guard.lock();
    const DisposalOfCard disposal = DisposalCard::Lock(disposalId, QStringLiteral("恢复"), m_db);
    std::optional<AssetRecord> card;
    // A cardId of 0 and a card that readForUpdate cannot find both end in the same refusal.
    if (disposal.cardId != 0)
        card = m_repository.readForUpdate(disposal.cardId, AssetTable::Archive);
    if (!card)
        throw CheckFailed(CardGoneMessage(disposal.zcbh));

    Reinstated done;
    done.zcbh = card->zcbh;
    // The number is chosen in three steps: e.g. old "A1" taken, proposal "B7" free gives "B7"; if
    // "B7" is taken too, "B7-A" is tried, and if that is taken the reinstatement is refused.
    if (IsNumberStored(guard.series(), done.zcbh, std::nullopt, m_db)) {
        const std::optional<QString> proposal = ProposeAssetNumber(m_db);
        if (!proposal || proposal->trimmed().isEmpty())
            throw CheckFailed(NoNumberMessage(done.zcbh));
        done.zcbh = *proposal;
        if (IsNumberStored(guard.series(), done.zcbh, std::nullopt, m_db)) {
            done.zcbh += QStringLiteral("-A");
            if (IsNumberStored(guard.series(), done.zcbh, std::nullopt, m_db))
                throw CheckFailed(SuffixTakenMessage(done.zcbh));
        }
        done.renumbered = true;
    }
    // The number is claimed only after all checks, while the lock taken above is still held.
    guard.claim(done.zcbh);

    AssetRecord restored = *card;
    // Id 0 so the insert gets a fresh row; done.id takes the id the repository returns.
    restored.id = 0;
    restored.zcbh = done.zcbh;
    guard.write(done.zcbh, [&] { done.id = m_repository.insert(restored); });
    // Both deletes follow the insert, so a failed insert throws before the archived card or the
    // disposal is removed.
    ExecuteOneRow(QStringLiteral("DELETE FROM qlzcinfo WHERE id = ?"), {card->id}, m_db);
    ExecuteOneRow(QStringLiteral("DELETE FROM zc_ql WHERE id = ?"), {disposalId}, m_db);
    return done;
}

} // namespace lumora
