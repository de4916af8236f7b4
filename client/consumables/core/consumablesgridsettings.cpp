/*
 * Registers the grid settings of four lists, one block per key: the item catalogue and the
 * stock-in, stock-out and stock-count detail lists. Each block fills a fresh GridSettings with its
 * left-aligned columns, two-decimal columns, footer sums under the label "合计：", and the texts of
 * the save message and the column dialog. It then hands the settings to RegisterGridSettings.
 */
#include "consumablesgridsettings.h"

#include "gridsettings.h"

namespace lumora {

void RegisterConsumablesGridSettings()
{
    {
        GridSettings s;
        s.key = QStringLiteral("dzyhpgl");
        s.leftAligned = {"wpmc", "bz"};
        // Only the preset price ysdj is formatted with two decimals; the stock quantity kcsl below
        // is summed without kGridTwoDecimals.
        s.formats = GridFormats({"ysdj"}, kGridTwoDecimals);
        s.footerSums = GridSums({"kcsl"});
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("物品资料管理表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("物品资料显示字段设置");
        s.columnDialogMessage = QStringLiteral("物品资料表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("dzrkinfo");
        s.leftAligned = {"wpmc", "gysmc", "bz"};
        s.formats = GridFormats({"dj", "zje"}, kGridTwoDecimals);
        // Quantity and amount are summed as two lists joined with +, so only the amount zje takes
        // two decimals.
        s.footerSums = GridSums({"sl"}) + GridSums({"zje"}, kGridTwoDecimals);
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("入库详单表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("入库详单表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("入库详单表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("dzckinfo");
        s.leftAligned = {"wpmc", "gysmc", "lybm", "bz"};
        s.formats = GridFormats({"dj", "zje"}, kGridTwoDecimals);
        s.footerSums = GridSums({"sl"}) + GridSums({"zje"}, kGridTwoDecimals);
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("出库详单表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("出库详单表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("出库详单表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("dzpdinfo");
        s.leftAligned = {"wpmc", "bz"};
        s.formats = GridFormats({"cbj", "ykje"}, kGridTwoDecimals);
        // The stock, counted and difference quantities are summed without a format; only the
        // difference amount ykje gets two decimals.
        s.footerSums = GridSums({"kcsl", "pdsl", "yksl"}) + GridSums({"ykje"}, kGridTwoDecimals);
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("盘点详单表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("盘点详单表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("盘点详单表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
}

} // namespace lumora
