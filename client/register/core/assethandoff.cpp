/*
 * Prepares what the register passes to other windows: register row values turned into display
 * text, the field lists each movement or split dialog shows, and the fixed texts of its warnings
 * and batch questions. PhotoCount runs one counting query and throws on failure.
 */
#include "assethandoff.h"

#include "datetext.h"
#include "db.h"
#include "lentassets.h"
#include "money.h"

namespace lumora::AssetHandOff {

QString FieldText(const QVariant &value)
{
    // Money is recognised by its exact meta type so that it uses its own display text; every other
    // value goes through QVariant::toString, and a field missing from the row gives an empty text.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDisplayText();
    return value.toString();
}

AssetFieldTexts FieldTexts(const RegisterRow &row, const QStringList &fields)
{
    AssetFieldTexts texts;
    for (const QString &field : fields)
        texts.insert(field, FieldText(row.values.value(field)));
    return texts;
}

AssetFieldTexts CopyAddPrefill(const RegisterRow &row, const QDate &today, const QString &operatorName)
{
    // Every key of the row is copied first, then djrq and djr are overwritten, so the source row's
    // registration date and registrant never reach the copy.
    AssetFieldTexts texts = FieldTexts(row, row.values.keys());
    texts.insert(QStringLiteral("djrq"), DateText(today));
    texts.insert(QStringLiteral("djr"), operatorName);
    return texts;
}

QStringList SplitFields()
{
    return {"zcbh", "zcmc", "ggxh", "xxpz", "zcfl", "gzrq", "sybm", "bgry", "zcsl"};
}

QStringList MovementFields(MovementKind kind)
{
    switch (kind) {
    case MovementKind::Disposal:
        return {"zcbh", "zcmc", "ggxh", "sybm", "cfdd", "bgry", "syqk"};
    case MovementKind::Lend:
        return {"zcbh", "zcmc", "ggxh", "sybm", "syqk", "zcsl"};
    case MovementKind::Transfer:
        return {"zcbh", "zcmc", "ggxh", "syqk", "sybm", "cfdd", "bgry"};
    case MovementKind::Repair:
        return {"zcbh", "zcmc", "ggxh", "sybm", "syqk"};
    }
    // Reached only for a value outside the enum; it returns no fields.
    return {};
}

MessageText SplitQuantityTooSmall()
{
    return {QStringLiteral("提示"), QStringLiteral("资产数量不足，不能拆分！资产数量必须要大于1"),
            MessageIcon::Warning};
}

MessageText CurrentAssetLent(const QString &zcbh, const QString &zcmc)
{
    // The action word passed is the same one BatchQuestion uses for Disposal.
    return LentAssets::LentWarning(zcbh, zcmc, QStringLiteral("清理"));
}

MessageText SelectedAssetLent(const QString &zcbh, const QString &zcmc)
{
    return {QStringLiteral("提醒"),
            QStringLiteral("所选中的资产中有“编号：") + zcbh + QStringLiteral("”、“名称：") + zcmc +
                QStringLiteral("”借出过，\n\n暂时不能被清理！请另选。。。"),
            MessageIcon::Warning};
}

QString BatchQuestion(MovementKind kind, int count)
{
    QString verb;
    switch (kind) {
    case MovementKind::Disposal:
        verb = QStringLiteral("清理");
        break;
    case MovementKind::Lend:
        verb = QStringLiteral("借出");
        break;
    case MovementKind::Transfer:
        verb = QStringLiteral("调拨");
        break;
    // Repair leaves the verb empty, so the question would be built with nothing between its two
    // parts.
    case MovementKind::Repair: // repairs are entered one asset at a time
        break;
    }
    return QStringLiteral("确实要批量") + verb + QStringLiteral("表格中选中的这些资产吗？  (共计：") +
           QString::number(count) + QStringLiteral("条)");
}

QString BatchEditQuestion(int count)
{
    return QStringLiteral("确实要批量修改表格中选中的这些资产吗？  (共计：") + QString::number(count) +
           QStringLiteral("条)");
}

int PhotoCount(const QString &zcbh)
{
    // COUNT(*) always yields one row, so an asset without photos gives 0.
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM zctp WHERE zcbh = ?"), {zcbh}).toInt();
}

} // namespace lumora::AssetHandOff
