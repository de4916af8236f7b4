/*
 * Sets up the shared spreadsheet import dialog for assets. It passes a caption, the template name
 * kTemplateFile and a file prompt, and hands ownership of AssetImportRules to the base dialog.
 */
#include "tfrmzc_in_excel.h"

#include "assetimportrules.h"

namespace lumora {

const QString Tfrmzc_in_excel::kTemplateFile = QStringLiteral("固定资产数据导入模板.xls");

Tfrmzc_in_excel::Tfrmzc_in_excel(QWidget *parent)
    : SpreadsheetImportDialog({QStringLiteral("从外部Excel数据中导入固定资产资料"), kTemplateFile,
                               QStringLiteral("请选择要导入资产数据的外部EXCEL文件！")},
                              std::make_unique<AssetImportRules>(), parent)
{
    setObjectName(QStringLiteral("frmzc_in_excel"));
}

} // namespace lumora
