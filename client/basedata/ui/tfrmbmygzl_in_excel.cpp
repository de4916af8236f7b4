/*
 * Builds the custodian import dialog on the shared spreadsheet import dialog, giving it a title,
 * the template file name and custodian import rules, and opens it behind a permission check.
 */
#include "tfrmbmygzl_in_excel.h"

#include "checkpermission.h"
#include "custodianimportrules.h"

namespace lumora {

const QString Tfrmbmygzl_in_excel::kTemplateFile = QStringLiteral("保管人员资料导入模板.xls");

Tfrmbmygzl_in_excel::Tfrmbmygzl_in_excel(QWidget *parent)
    : SpreadsheetImportDialog({QStringLiteral("保管人员资料Excel导入"), kTemplateFile},
                              std::make_unique<CustodianImportRules>(), parent)
{
    setObjectName(QStringLiteral("frmbmygzl_in_excel"));
}

bool OpenCustodianImport(QWidget *parent)
{
    if (!CheckPermission(QStringLiteral("base_bmyg_inexcel"), parent))
        return false;
    Tfrmbmygzl_in_excel dialog(parent);
    dialog.exec();
    // Returns false whenever no row went in, however the dialog was closed.
    return dialog.importedRows() > 0;
}

} // namespace lumora
