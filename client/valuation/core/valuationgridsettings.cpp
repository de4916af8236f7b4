/*
 * Registers the column formats, footer sums, date columns and messages of three grids, keyed zcpd,
 * zcpdinfo and zczj; each block fills a fresh GridSettings and passes it to RegisterGridSettings.
 */
#include "valuationgridsettings.h"

#include "gridsettings.h"

namespace lumora {

void RegisterValuationGridSettings()
{
    {
        GridSettings s;
        s.key = QStringLiteral("zcpd");
        s.footerLabel = QStringLiteral("合计：");
        s.alignColumns = false;
        s.formats = GridFormats({"yz"}, kGridTwoDecimals);
        // Sums are concatenated per format: yz totals with two decimals, while the three quantity
        // columns take GridSums' default format.
        s.footerSums = GridSums({"yz"}, kGridTwoDecimals) + GridSums({"zcsl", "pdsl", "yksl"});
        s.centreFooters = false;
        // The count date is empty until the first count, when the list is laid out.
        s.dateColumns = {"pdrq", "ccrq", "gzrq"};
        s.saveMessage = QStringLiteral("资产盘点情况表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("资产盘点情况表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("资产盘点表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcpdinfo");
        s.footerLabel = QStringLiteral("合计：");
        s.alignColumns = false;
        // Unlike zcpd, this grid also formats dj, and only pdrq is treated as a date column.
        s.formats = GridFormats({"dj", "yz"}, kGridTwoDecimals);
        s.footerSums = GridSums({"yz"}, kGridTwoDecimals) + GridSums({"zcsl", "pdsl", "yksl"});
        s.centreFooters = false;
        s.dateColumns = {"pdrq"};
        s.saveMessage = QStringLiteral("资产盘点表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("资产盘点记录表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("资产盘点表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zczj");
        s.leftAligned = {"zcbh", "zcmc", "zcfl", "sybm"};
        // This grid lists its left-aligned columns instead of clearing alignColumns, shows its
        // money columns with three decimals and jczl as a percentage, and totals zcsl with the
        // default format.
        s.formats = GridFormats({"yz", "byzj", "ljzj", "jz", "cz"}, kGridThreeDecimals) +
                    GridFormats({"jczl"}, kGridPercent);
        s.footerSums = GridSums({"yz", "byzj", "ljzj", "jz", "cz"}, kGridThreeDecimals) + GridSums({"zcsl"});
        s.centreFooters = false;
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("资产折旧情况表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("资产折旧情况表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("资产折旧表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
}

} // namespace lumora
