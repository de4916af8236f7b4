#include "fixedlistlayouts.h"

#include <tuple>

namespace lumora {

namespace {

using ColumnSpec = std::tuple<const char *, const char *, int>; // field, title, width

GridLayout Columns(const QList<ColumnSpec> &columns)
{
    QList<GridColumn> list;
    for (int i = 0; i < columns.size(); ++i) {
        const auto &[field, caption, width] = columns[i];
        list.append({0, QString::fromLatin1(field), QString::fromUtf8(caption), width, true, i});
    }
    return GridLayout(QString(), list);
}

// Settings without a key of their own: nothing is saved, the columns stay as laid out.
GridSettings Settings(const QString &footerLabel)
{
    GridSettings settings;
    settings.footerLabel = footerLabel;
    settings.freezable = false;
    return settings;
}

// The item columns the statistics and the alerts share, then their own.
GridLayout ItemColumns(const QList<ColumnSpec> &more)
{
    return Columns(QList<ColumnSpec>{{"wpbh", "物品编号", 90},
                                     {"wpmc", "物品名称", 140},
                                     {"txm", "条形码", 110},
                                     {"wpfl", "物品分类", 100},
                                     {"ggxh", "规格型号", 100},
                                     {"dw", "单位", 50},
                                     {"cd", "产地", 80}} +
                   more);
}

} // namespace

FixedListLayout SupplierListLayout()
{
    GridSettings settings = Settings(QStringLiteral("合计："));
    settings.leftAligned = {QStringLiteral("mc"), QStringLiteral("lxdz"), QStringLiteral("bz")};
    return {Columns({{"bh", "供应商编号", 90},
                     {"mc", "供应商名称", 160},
                     {"lxr", "联系人", 70},
                     {"lxdh", "联系电话", 100},
                     {"sj", "手机", 100},
                     {"cz", "传真", 100},
                     {"lxdz", "联系地址", 180},
                     {"yhzh", "银行账号", 140},
                     {"bz", "备注", 120}}),
            settings};
}

FixedListLayout StockStatisticsLayout()
{
    GridSettings settings = Settings(QStringLiteral("物品共："));
    settings.leftAligned = {QStringLiteral("wpmc")};
    settings.formats = GridFormats({QStringLiteral("cbj"), QStringLiteral("kccb")}, kGridTwoDecimals);
    settings.footerSums =
        GridSums({QStringLiteral("kcsl")}) + GridSums({QStringLiteral("kccb")}, kGridTwoDecimals);
    return {ItemColumns({{"cbj", "成本价", 80}, {"kcsl", "库存数量", 70}, {"kccb", "库存成本", 100}}),
            settings};
}

FixedListLayout StockAlertLayout()
{
    GridSettings settings = Settings(QStringLiteral("超警戒物品"));
    settings.leftAligned = {QStringLiteral("wpmc")};
    settings.footerSums = GridSums({QStringLiteral("kcsl")});
    return {ItemColumns({{"kcsl", "库存数量", 70}, {"kcsx", "库存上限", 70}, {"kcxx", "库存下限", 70}}),
            settings};
}

} // namespace lumora
