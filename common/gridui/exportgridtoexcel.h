// The export command of every list window: the rows of a grid to an .xlsx file chosen in the
// save dialog, then the offer to open it. Each window calls it with its own parameters.
#pragma once

#include "gridsheetcolumns.h"

#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace lumora {

class DataGrid;

struct ExcelExportOptions {
    ExcelHeaderRule rule = ExcelHeaderRule::FieldShow;
    QString fieldShowKey;   // FieldShow: the key of the `fieldshow` rows
    int widthAddend = 20;   // pixels added to each captioned column's grid width
    QString fileName;       // proposed name without extension (Dictionary: the first title)
    QString question;       // asked before the save dialog; empty: none
    QString emptyMessage;   // shown under "提示" when the list has no row
    QString dictionaryField; // Dictionary: the value field
    // Statistics: the grouping fields' captions, in the statistics window's order.
    QList<QPair<QString, QString>> groupingCaptions;
};

// Returns true when a file was written. The columns follow the rule (GridSheetColumns); this
// asks, picks the file and shows the progress and the outcome.
bool ExportGridToExcel(DataGrid *grid, const ExcelExportOptions &options, QWidget *parent);

} // namespace lumora
