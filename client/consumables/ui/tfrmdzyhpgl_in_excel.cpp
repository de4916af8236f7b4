/*
 * Sets up the item import window by giving the shared spreadsheet import dialog its title, its
 * template file and the item import rules.
 */
#include "tfrmdzyhpgl_in_excel.h"

#include "itemimportrules.h"

namespace lumora {

const QString Tfrmdzyhpgl_in_excel::kTemplateFile = QStringLiteral("物品资料导入模板.xls");

Tfrmdzyhpgl_in_excel::Tfrmdzyhpgl_in_excel(QWidget *parent)
    : SpreadsheetImportDialog({QStringLiteral("低值易耗品资料EXCEL数据导入"), kTemplateFile},
                              std::make_unique<ItemImportRules>(), parent)
{
    setObjectName(QStringLiteral("frmdzyhpgl_in_excel"));
}

} // namespace lumora
