/*
 * Builds fixed column layouts and their grid settings for the consumables lists, each returned as
 * a FixedListLayout pair. Columns turns (field, title, width) triples into GridColumns numbered by
 * position. Settings makes keyless, non-freezable settings with a footer label, and PickSettings,
 * MoneySettings and LineSettings each build on it with alignment, two-decimal formats or footer
 * sums. The public functions choose field lists by DocumentKind or SettlementKind: stock counts
 * show cost and count differences, while stock-in and stock-out show price, quantity and amount.
 * Payment and refund variants differ in their field prefixes and titles.
 */
#include "fixedlistlayouts.h"

#include <tuple>

namespace lumora {

namespace {

using ColumnSpec = std::tuple<const char *, const char *, int>; // field, title, width

// Each column's last value is its index in the list, so the order written here is the order it
// takes. Field names are read as Latin-1 and titles as UTF-8 from the plain char literals. The
// layout itself gets an empty QString as its name.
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
    // Freezing is switched off for every list whose settings start here.
    settings.freezable = false;
    return settings;
}

// The item columns the statistics and the alerts share, then their own.
GridLayout ItemColumns(const QList<ColumnSpec> &more)
{
    // The seven shared item columns always come first, so `more` lands after the origin column cd.
    // For example, StockStatisticsLayout gets ten columns with cost price cbj at index 7.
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
    // Name, address and remark are left-aligned. No formats or sums are set, so the footer carries
    // only its label.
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
    // Stock quantity kcsl is summed without a format, and stock cost kccb is both formatted and
    // summed with two decimals.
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
    // Only the stock quantity is summed. The limits kcsx and kcxx are shown without a format.
    GridSettings settings = Settings(QStringLiteral("超警戒物品"));
    settings.leftAligned = {QStringLiteral("wpmc")};
    settings.footerSums = GridSums({QStringLiteral("kcsl")});
    return {ItemColumns({{"kcsl", "库存数量", 70}, {"kcsx", "库存上限", 70}, {"kcxx", "库存下限", 70}}),
            settings};
}

namespace {

// The pick lists keep each column's own alignment.
GridSettings PickSettings()
{
    GridSettings settings = Settings(QString());
    // Pick lists also get an empty footer label from Settings(QString()).
    settings.alignColumns = false;
    return settings;
}

// Two decimals, each summed in the footer.
GridSettings MoneySettings(const QString &footerLabel, const QStringList &money)
{
    GridSettings settings = Settings(footerLabel);
    settings.formats = GridFormats(money, kGridTwoDecimals);
    // One field list feeds both formats and sums, so every money column passed in is shown and
    // totalled with two decimals.
    settings.footerSums = GridSums(money, kGridTwoDecimals);
    return settings;
}

// A document's lines: price and amount with two decimals, quantity and amount summed.
GridSettings LineSettings(const QString &footerLabel)
{
    // Starts from zje alone, then appends a format for dj and a plain sum for sl. As a result dj
    // is formatted but not summed, and sl is summed but not formatted.
    GridSettings settings = MoneySettings(footerLabel, {QStringLiteral("zje")});
    settings.formats += GridFormats({QStringLiteral("dj")}, kGridTwoDecimals);
    settings.footerSums += GridSums({QStringLiteral("sl")});
    return settings;
}

} // namespace

// A stock count picks against cost price and current stock in eight columns. Every other kind
// shows twelve columns, adding the preset price ysdj, the limits and the remark. Formats are
// assigned outright over what PickSettings set.
FixedListLayout PickCatalogueLayout(DocumentKind kind)
{
    GridSettings settings = PickSettings();
    if (kind == DocumentKind::StockCount) {
        settings.formats = GridFormats({QStringLiteral("cbj")}, kGridTwoDecimals);
        return {Columns({{"wpbh", "物品编号", 90},
                         {"wpmc", "物品名称", 140},
                         {"txm", "条形码", 110},
                         {"wpfl", "物品分类", 100},
                         {"ggxh", "规格型号", 100},
                         {"dw", "单位", 50},
                         {"cbj", "成本价", 80},
                         {"kcsl", "库存数量", 70}}),
                settings};
    }
    settings.formats = GridFormats({QStringLiteral("ysdj")}, kGridTwoDecimals);
    return {Columns({{"wpbh", "物品编号", 90},
                     {"wpmc", "物品名称", 140},
                     {"txm", "条形码", 110},
                     {"wpfl", "物品分类", 100},
                     {"ggxh", "规格型号", 100},
                     {"dw", "单位", 50},
                     {"kcsl", "库存数量", 70},
                     {"ysdj", "预设单价", 80},
                     {"cd", "产地", 80},
                     {"kcsx", "库存上限", 70},
                     {"kcxx", "库存下限", 70},
                     {"bz", "备注", 120}}),
            settings};
}

// The lower pick grid. A stock count has stock, counted and difference quantities, each summed,
// plus the difference amount in two decimals. Other kinds have price, quantity and amount, with
// quantity summed plainly and amount in two decimals. Neither branch includes the category column.
FixedListLayout PickListLayout(DocumentKind kind)
{
    GridSettings settings = PickSettings();
    if (kind == DocumentKind::StockCount) {
        settings.formats = GridFormats({QStringLiteral("cbj"), QStringLiteral("ykje")}, kGridTwoDecimals);
        settings.footerSums = GridSums({QStringLiteral("kcsl"), QStringLiteral("pdsl"), QStringLiteral("yksl")}) +
                              GridSums({QStringLiteral("ykje")}, kGridTwoDecimals);
        return {Columns({{"wpbh", "物品编号", 90},
                         {"wpmc", "物品名称", 140},
                         {"txm", "条形码", 110},
                         {"ggxh", "规格型号", 100},
                         {"cbj", "成本价", 80},
                         {"kcsl", "库存数量", 70},
                         {"pdsl", "盘点数量", 70},
                         {"yksl", "盈亏数量", 70},
                         {"ykje", "盈亏金额", 90}}),
                settings};
    }
    settings.formats = GridFormats({QStringLiteral("dj"), QStringLiteral("zje")}, kGridTwoDecimals);
    settings.footerSums = GridSums({QStringLiteral("sl")}) + GridSums({QStringLiteral("zje")}, kGridTwoDecimals);
    return {Columns({{"wpbh", "物品编号", 90},
                     {"wpmc", "物品名称", 140},
                     {"txm", "条形码", 110},
                     {"ggxh", "规格型号", 100},
                     {"dw", "单位", 50},
                     {"dj", "单价", 80},
                     {"sl", "数量", 60},
                     {"zje", "总金额", 90}}),
            settings};
}

// Stock-count lines use the same format and sum rules as the count branch of RecordLinesLayout,
// but with narrower widths and the label "合计：". The += appends keep MoneySettings' ykje entry.
// Every other kind goes through LineSettings.
FixedListLayout DocumentLinesLayout(DocumentKind kind)
{
    if (kind == DocumentKind::StockCount) {
        GridSettings settings = MoneySettings(QStringLiteral("合计："), {QStringLiteral("ykje")});
        settings.formats += GridFormats({QStringLiteral("cbj")}, kGridTwoDecimals);
        settings.footerSums += GridSums({QStringLiteral("kcsl"), QStringLiteral("pdsl"), QStringLiteral("yksl")});
        return {Columns({{"wpbh", "物品编号", 80},
                         {"wpmc", "物品名称", 120},
                         {"ggxh", "规格型号", 80},
                         {"cbj", "成本价", 70},
                         {"kcsl", "库存数量", 70},
                         {"pdsl", "盘点数量", 70},
                         {"yksl", "盈亏数量", 70},
                         {"ykje", "盈亏金额", 80}}),
                settings};
    }
    return {Columns({{"wpbh", "物品编号", 90},
                     {"wpmc", "物品名称", 140},
                     {"ggxh", "规格型号", 100},
                     {"dw", "单位", 50},
                     {"dj", "单价", 80},
                     {"sl", "数量", 60},
                     {"zje", "总金额", 90}}),
            LineSettings(QStringLiteral("合计："))};
}

// Uses the same formats and sums as the non-count pick list. It swaps the item fields for date,
// document number, type, supplier and people columns, and PickSettings leaves each column's
// alignment as it is.
FixedListLayout StockInHistoryLayout()
{
    GridSettings settings = PickSettings();
    settings.formats = GridFormats({QStringLiteral("dj"), QStringLiteral("zje")}, kGridTwoDecimals);
    settings.footerSums = GridSums({QStringLiteral("sl")}) + GridSums({QStringLiteral("zje")}, kGridTwoDecimals);
    return {Columns({{"rkrq", "入库日期", 80},
                     {"rkdh", "入库单号", 130},
                     {"rklx", "入库类型", 80},
                     {"gysbh", "供应商编号", 80},
                     {"gysmc", "供应商名称", 140},
                     {"dj", "单价", 70},
                     {"sl", "数量", 60},
                     {"zje", "总金额", 90},
                     {"jsr", "经手人", 70},
                     {"czy", "操作员", 70}}),
            settings};
}

// StockIn reuses the supplier payables ledger layout, so both lists show one set of columns.
// StockOut spells out a similar list with the department and recipient added. Both StockOut and
// StockCount end with people-style columns.
FixedListLayout RecordDocumentsLayout(DocumentKind kind)
{
    // people ends with the remark column bz, so the stock-out document list has remark last.
    const QList<ColumnSpec> people{{"jsr", "经手人", 60}, {"czy", "操作员", 70}, {"bz", "备注", 120}};
    switch (kind) {
    case DocumentKind::StockIn:
        return SupplierLedgerLayout(SettlementKind::Payment);
    case DocumentKind::StockOut:
        return {Columns(QList<ColumnSpec>{{"ckdh", "出库单号", 130},
                                          {"ckrq", "出库日期", 80},
                                          {"gysbh", "供应商编号", 80},
                                          {"gysmc", "供应商名称", 150},
                                          {"tkfs", "退款方式", 60},
                                          {"cklx", "出库类型", 70},
                                          {"lybm", "领用部门", 120},
                                          {"lyr", "领用人", 60},
                                          {"ytje", "应退金额", 90},
                                          {"yt", "已退金额", 90},
                                          {"wtje", "未退金额", 90}} +
                        people),
                MoneySettings(QStringLiteral("单据合计："), {"ytje", "yt", "wtje"})};
    case DocumentKind::StockCount:
        break;
    }
    // Reached by StockCount through the break: a plain list with no formats or sums, only the
    // label "单据合计：".
    return {Columns({{"pddh", "盘点单号", 130}, {"pdrq", "盘点日期", 80}, {"pdr", "盘点人", 70}, {"czy", "操作员", 70},
                     {"bz", "备注", 160}}),
            Settings(QStringLiteral("单据合计："))};
}

// Stock-count lines lead with the count number pddh and sum the three quantities plus ykje.
// Stock-in and stock-out share one column list.
FixedListLayout RecordLinesLayout(DocumentKind kind)
{
    if (kind == DocumentKind::StockCount) {
        GridSettings settings = MoneySettings(QStringLiteral("物品合计："), {QStringLiteral("ykje")});
        settings.formats += GridFormats({QStringLiteral("cbj")}, kGridTwoDecimals);
        settings.footerSums += GridSums({QStringLiteral("kcsl"), QStringLiteral("pdsl"), QStringLiteral("yksl")});
        return {Columns({{"pddh", "盘点单号", 130},
                         {"wpbh", "物品编号", 90},
                         {"wpmc", "物品名称", 140},
                         {"ggxh", "规格型号", 100},
                         {"txm", "条形码", 110},
                         {"cbj", "成本价", 80},
                         {"kcsl", "库存数量", 70},
                         {"pdsl", "盘点数量", 70},
                         {"yksl", "盈亏数量", 70},
                         {"ykje", "盈亏金额", 90}}),
                settings};
    }
    // Any kind that is not StockIn, here StockOut, takes ckdh/出库单号 as its first column.
    const bool in = kind == DocumentKind::StockIn;
    return {Columns({{in ? "rkdh" : "ckdh", in ? "入库单号" : "出库单号", 130},
                     {"wpbh", "物品编号", 90},
                     {"wpmc", "物品名称", 140},
                     {"ggxh", "规格型号", 100},
                     {"dw", "单位", 50},
                     {"dj", "单价", 80},
                     {"sl", "数量", 60},
                     {"zje", "总金额", 90}}),
            LineSettings(QStringLiteral("物品合计："))};
}

FixedListLayout SettlementHistoryLayout(SettlementKind kind)
{
    // A payment picks fk-prefixed fields, anything else tk-prefixed ones. The amount field name is
    // held once in `amount`, so the column and its two-decimal sum always name the same field. The
    // source document number comes last.
    const bool payment = kind == SettlementKind::Payment;
    const char *amount = payment ? "fkje" : "tkje";
    return {Columns({{payment ? "fkdh" : "tkdh", payment ? "付款单号" : "退款单号", 130},
                     {payment ? "fkrq" : "tkrq", payment ? "付款日期" : "退款日期", 80},
                     {payment ? "rklx" : "cklx", payment ? "入库类型" : "出库类型", 70},
                     {"gysbh", "供应商编号", 80},
                     {"gysmc", "供应商名称", 150},
                     {amount, payment ? "付款金额" : "退款金额", 90},
                     {"jsr", "经手人", 60},
                     {"czy", "操作员", 70},
                     {"bz", "备注", 120},
                     {payment ? "rkdh" : "ckdh", payment ? "入库单号" : "出库单号", 130}}),
            MoneySettings(payment ? QStringLiteral("付款金额合计：") : QStringLiteral("退款金额合计："),
                          {QString::fromLatin1(amount)})};
}

FixedListLayout SupplierLedgerLayout(SettlementKind kind)
{
    // A payment shows stock-in documents with payable, paid and unpaid amounts. A refund shows
    // stock-out documents with due, refunded and unrefunded amounts. In each case all three money
    // columns are formatted and summed under "单据合计：".
    if (kind == SettlementKind::Payment)
        return {Columns({{"rkdh", "入库单号", 130},
                         {"rkrq", "入库日期", 80},
                         {"gysbh", "供应商编号", 80},
                         {"gysmc", "供应商名称", 150},
                         {"fkfs", "付款方式", 60},
                         {"rklx", "入库类型", 70},
                         {"yfje", "应付金额", 90},
                         {"yf", "已付金额", 90},
                         {"wfje", "未付金额", 90},
                         {"jsr", "经手人", 60},
                         {"czy", "操作员", 70},
                         {"bz", "备注", 120}}),
                MoneySettings(QStringLiteral("单据合计："), {"yfje", "yf", "wfje"})};
    return {Columns({{"ckdh", "出库单号", 130},
                     {"ckrq", "出库日期", 80},
                     {"gysbh", "供应商编号", 80},
                     {"gysmc", "供应商名称", 150},
                     {"tkfs", "退款方式", 60},
                     {"cklx", "出库类型", 70},
                     {"ytje", "应退金额", 90},
                     {"yt", "已退金额", 90},
                     {"wtje", "未退金额", 90},
                     {"jsr", "经手人", 60},
                     {"czy", "操作员", 70},
                     {"bz", "备注", 120}}),
            MoneySettings(QStringLiteral("单据合计："), {"ytje", "yt", "wtje"})};
}

FixedListLayout SettlementRowsLayout(SettlementKind kind)
{
    // The same pattern as SettlementHistoryLayout, without the document type and supplier code
    // columns.
    const bool payment = kind == SettlementKind::Payment;
    const char *amount = payment ? "fkje" : "tkje";
    return {Columns({{payment ? "fkdh" : "tkdh", payment ? "付款单号" : "退款单号", 130},
                     {payment ? "fkrq" : "tkrq", payment ? "付款日期" : "退款日期", 80},
                     {"gysmc", "供应商名称", 150},
                     {amount, payment ? "付款金额" : "退款金额", 90},
                     {"jsr", "经手人", 60},
                     {"czy", "操作员", 70},
                     {"bz", "备注", 120},
                     {payment ? "rkdh" : "ckdh", payment ? "入库单号" : "出库单号", 130}}),
            MoneySettings(payment ? QStringLiteral("付款金额合计：") : QStringLiteral("退款金额合计："),
                          {QString::fromLatin1(amount)})};
}

FixedListLayout LedgerLinesLayout(SettlementKind kind)
{
    // The shared item columns and people (without a remark) follow each branch's own leading
    // columns. Payment lines are labelled "物品合计：" and refund lines "合计：", and both go through
    // LineSettings.
    const QList<ColumnSpec> item{
        {"wpbh", "物品编号", 80}, {"wpmc", "物品名称", 130}, {"ggxh", "规格型号", 90}, {"dw", "单位", 50},
        {"dj", "单价", 70},       {"sl", "数量", 60},        {"zje", "总金额", 90}};
    const QList<ColumnSpec> people{{"jsr", "经手人", 60}, {"czy", "操作员", 70}};
    if (kind == SettlementKind::Payment)
        return {Columns(QList<ColumnSpec>{{"rkdh", "入库单号", 130},
                                          {"gysbh", "供应商编号", 80},
                                          {"gysmc", "供应商名称", 150}} +
                        item + people),
                LineSettings(QStringLiteral("物品合计："))};
    return {Columns(QList<ColumnSpec>{{"ckdh", "出库单号", 130},
                                      {"lybm", "领用部门", 120},
                                      {"lyr", "领用人", 60},
                                      {"gysbh", "供应商编号", 80},
                                      {"gysmc", "供应商名称", 150},
                                      {"cklx", "出库类型", 70},
                                      {"tkfs", "退款方式", 60}} +
                    item + people),
            LineSettings(QStringLiteral("合计："))};
}

FixedListLayout SupplierBalanceLayout()
{
    // Six running totals per supplier, each formatted and summed with two decimals. For example,
    // the footer adds wfzje across every listed supplier.
    return {Columns({{"gysbh", "供应商编号", 90},
                     {"gysmc", "供应商名称", 160},
                     {"jhzje", "应付总金额", 100},
                     {"yfzje", "已付总金额", 100},
                     {"wfzje", "未付总金额", 100},
                     {"thzje", "应退总金额", 100},
                     {"ytzje", "已退总金额", 100},
                     {"wtzje", "未退总金额", 100}}),
            MoneySettings(QStringLiteral("供应商合计："),
                          {"jhzje", "yfzje", "wfzje", "thzje", "ytzje", "wtzje"})};
}

} // namespace lumora
