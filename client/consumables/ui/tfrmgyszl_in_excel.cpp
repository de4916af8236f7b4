/*
 * Builds the supplier import window by passing the shared spreadsheet import dialog its title,
 * template file and prompt, together with the supplier import rules.
 */
#include "tfrmgyszl_in_excel.h"

#include "supplierimportrules.h"

namespace lumora {

const QString Tfrmgyszl_in_excel::kTemplateFile = QStringLiteral("供应商资料导入模板.xls");

Tfrmgyszl_in_excel::Tfrmgyszl_in_excel(QWidget *parent)
    : SpreadsheetImportDialog({QStringLiteral("从外部Excel数据中导入供应商资料"), kTemplateFile,
                               QStringLiteral("请选择要导入的供应商资料的EXCEL文件！")},
                              std::make_unique<SupplierImportRules>(), parent)
{
    setObjectName(QStringLiteral("frmgyszl_in_excel"));
}

} // namespace lumora
