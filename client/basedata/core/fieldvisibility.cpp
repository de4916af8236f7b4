/*
 * Reads and writes which columns of a grid layout are shown, using the `fieldshow` rows whose
 * table_name is the layout key, and supplies each layout's settings-window caption and success
 * text. load splits the rows into shown and hidden lists in id order, and save writes each listed
 * field's is_show back.
 */
#include "fieldvisibility.h"

#include <QHash>

namespace lumora {

FieldVisibility FieldVisibilityStore::load(const QString &key, const QSqlDatabase &db)
{
    SqlQuery query(QStringLiteral("SELECT field_name, f_name, is_show FROM fieldshow WHERE table_name = ? ORDER BY id"),
                   {key}, db);
    query.exec();
    FieldVisibility visibility;
    // is_show picks the list, so each list keeps the id order of the query.
    while (query.next())
        (query.value(2).toBool() ? visibility.shown : visibility.hidden).append({query.text(0), query.text(1)});
    return visibility;
}

void FieldVisibilityStore::save(const QString &key, const FieldVisibility &visibility, const QSqlDatabase &db)
{
    // Shown fields write 1 and hidden fields write 0, with one UPDATE per field; a field in
    // neither list keeps its stored value.
    for (const auto &[list, shown] : {std::pair{&visibility.shown, 1}, std::pair{&visibility.hidden, 0}}) {
        for (const FieldVisibilityItem &item : *list)
            Execute(QStringLiteral("UPDATE fieldshow SET is_show = ? WHERE table_name = ? AND field_name = ?"),
                    {shown, key, item.fieldName}, db);
    }
}

FieldViewSetTexts FieldVisibilityStore::textsFor(const QString &key)
{
    static const QHash<QString, FieldViewSetTexts> texts{
        {"zcinfo", {"固定资产管理表格显示字段设置", "固定资产管理表格显示字段显示设置成功！"}},
        {"fszc", {"附属资产表格显示字段设置", "附属资产表格字段显示设置成功！"}},
        {"bgry", {"保管人员资料显示字段设置", "保管人员资料表格字段显示设置成功！"}},
        {"dzyhpgl", {"物品资料显示字段设置", "物品资料表格字段显示设置成功！"}},
        {"zcpd", {"资产盘点情况表格显示字段设置", "资产盘点表格字段显示设置成功！"}},
        {"zcpdinfo", {"资产盘点记录表格显示字段设置", "资产盘点表格字段显示设置成功！"}},
        {"zczj", {"资产折旧情况表格显示字段设置", "资产折旧表格字段显示设置成功！"}},
        {"dzrkinfo", {"入库详单表格显示字段设置", "入库详单表格字段显示设置成功！"}},
        {"dzckinfo", {"出库详单表格显示字段设置", "出库详单表格字段显示设置成功！"}},
        {"dzpdinfo", {"盘点详单表格显示字段设置", "盘点详单表格字段显示设置成功！"}},
        {"zcql", {"资产清理情况表格显示字段设置", "资产清理表格字段显示设置成功！"}},
        {"zcjc", {"资产借出情况表格显示字段设置", "资产借出表格字段显示设置成功！"}},
        {"zcgh", {"资产归还情况表格显示字段设置", "资产归还表格字段显示设置成功！"}},
        {"zcdb", {"资产调拨情况表格显示字段设置", "资产调拨表格字段显示设置成功！"}},
        {"zcwx", {"资产维修情况表格显示字段设置", "资产维修表格字段显示设置成功！"}},
    };
    // An unknown key gets the generic caption and success text.
    return texts.value(key, {QStringLiteral("表格显示字段设置"), QStringLiteral("表格字段显示设置成功！")});
}

} // namespace lumora
