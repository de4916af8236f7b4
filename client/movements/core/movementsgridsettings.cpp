/*
 * Registers the column behaviour of the five movement lists under their fieldshow keys: zcql,
 * zcjc, zcgh, zcdb and zcwx. Each block fills a fresh GridSettings with its left-aligned columns,
 * its footer label and sums, and the texts shown after saving and in the column dialog, then hands
 * it to RegisterGridSettings.
 */
#include "movementsgridsettings.h"

#include "gridsettings.h"

namespace lumora {

void RegisterMovementsGridSettings()
{
    {
        GridSettings s;
        s.key = QStringLiteral("zcql");
        // The disposal list sets a footer label but no footerSums, so its footer row carries no
        // totals.
        s.leftAligned = {"zcbh", "zcmc", "sybm", "bz"};
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("资产清理情况表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("资产清理情况表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("资产清理表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcjc");
        s.leftAligned = {"zcbh", "zcmc", "jcbm", "jybm", "bz"};
        s.footerLabel = QStringLiteral("合计：");
        // Only jysl is totalled on the lend list; the return list below does the same.
        s.footerSums = GridSums({"jysl"});
        s.saveMessage = QStringLiteral("资产借出情况表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("资产借出情况表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("资产借出表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcgh");
        s.leftAligned = {"zcbh", "zcmc", "jcbm", "jybm", "bz"};
        s.footerLabel = QStringLiteral("合计：");
        s.footerSums = GridSums({"jysl"});
        s.saveMessage = QStringLiteral("资产归还情况表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("资产归还情况表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("资产归还表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcdb");
        // The transfer list has no numeric column to total, so it also sets only the label.
        s.leftAligned = {"zcbh", "zcmc", "dcbm", "drbm", "bz"};
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("资产调拨情况表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("资产调拨情况表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("资产调拨表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcwx");
        s.leftAligned = {"zcbh", "zcmc", "sybm", "wxqk", "xlyy", "pjsm", "bz"};
        s.footerLabel = QStringLiteral("合计：");
        // Cells and footer total of wxfy share kGridTwoDecimals, so the sum is shown the same way
        // as the amounts it adds up.
        s.formats = GridFormats({"wxfy"}, kGridTwoDecimals);
        s.footerSums = GridSums({"wxfy"}, kGridTwoDecimals);
        s.saveMessage = QStringLiteral("资产维修情况表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("资产维修情况表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("资产维修表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
}

} // namespace lumora
