// The export and the print the stock statistics and the stock alerts share: the grid's own
// titles in the workbook, the list in its template with the company and "单据总数：".
#pragma once

#include <QString>

namespace lumora {

class RecordListWindow;

struct StockListOutputs {
    QString exportName; // the tool button's name
    QString exportText; // its text
    QString fileName;   // proposed, and the preview's title
    QString question;   // asked before the save dialog
    QString printName;
    QString templateFile;
};

void AddStockListOutputs(RecordListWindow *window, const StockListOutputs &outputs);

} // namespace lumora
