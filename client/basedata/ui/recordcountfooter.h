// The footer of a one-column list: "共" + the row count + "条记录" under its column, kept up to
// date whenever the rows change.
#pragma once

#include <QString>

namespace lumora {

class DataGrid;

// field: the column the footer stands under. Call after the grid's layout is applied.
void ShowRecordCountFooter(DataGrid *grid, const QString &field);

// "共n条记录".
QString ListCountFooterText(int count);

} // namespace lumora
