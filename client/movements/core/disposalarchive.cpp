/*
 * Builds the archive window's SELECT from AssetRecord's column list, the filter for one asset
 * number, and the three messages of its commands.
 */
#include "disposalarchive.h"

#include "assetrecord.h"

namespace lumora {

QString DisposalArchive::Select()
{
    // id comes first, followed by the card columns in the order AssetRecord::Columns() lists them.
    return QStringLiteral("SELECT id, ") + AssetRecord::Columns().join(QStringLiteral(", ")) +
           QStringLiteral(" FROM qlzcinfo");
}

SqlCondition DisposalArchive::OfNumber(const QString &zcbh)
{
    // An empty number returns the empty condition, so the list reads the whole archive.
    if (zcbh.isEmpty())
        return {};
    return {QStringLiteral("zcbh = ?"), {zcbh}};
}

MessageText DisposalArchive::ExportEmptyMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("没有要导出的清理历史资产数据！"),
            MessageIcon::Information};
}

MessageText DisposalArchive::PhotosEmptyListMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("表格内没有要查看图片的资产数据！"),
            MessageIcon::Information};
}

MessageText DisposalArchive::NoPhotosMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("没有该资产的图片信息！"), MessageIcon::Information};
}

} // namespace lumora
