/*
 * Registers how the custodian grid, keyed "bgry", shows its columns: which columns align left, the
 * footer label, and the messages for saving and for the column dialog.
 */
#include "basedatagridsettings.h"

#include "gridsettings.h"

namespace lumora {

void RegisterBasedataGridSettings()
{
    {
        GridSettings s;
        s.key = QStringLiteral("bgry");
        s.leftAligned = {"bmmc", "sfzh", "lxdh", "sj", "lxdz", "bz"};
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("保管人员资料管理表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("保管人员资料显示字段设置");
        s.columnDialogMessage = QStringLiteral("保管人员资料表格字段显示设置成功！");
        RegisterGridSettings(s);
    }
}

} // namespace lumora
