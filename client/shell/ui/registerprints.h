// The register's prints of the menu "统计报表(&T)" and the grid's "打印资产": labels, barcode
// labels, record cards and the basic information list for all rows or the selected rows, cards
// ③ and ④ of the current asset with its attached assets, and the list of assets past their
// service life. Each runs PrintReportTemplate with its own checks in its own order.
#pragma once

#include <QStringList>

namespace lumora {

class CommandTable;
class DataGrid;

// Registers the print commands over the register grid; returns their names, which the main
// window withdraws when it goes. The commands check their right themselves, after the
// template test.
QStringList RegisterRegisterPrints(CommandTable &table, DataGrid *registerGrid);

} // namespace lumora
