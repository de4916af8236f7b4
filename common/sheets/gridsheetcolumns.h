// The columns of a grid's sheet by the export's header rule: which model columns go out, their
// captions, boldness and widths, and the statistics' totals row. Takes the grid on screen as
// plain values, so the rules run without a window.
#pragma once

#include "gridfooter.h"
#include "gridrowsmodel.h"
#include "gridsettings.h"
#include "gridsheetexport.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace lumora {

enum class ExcelHeaderRule {
    FieldShow,  // captions of the grid key's `fieldshow` rows, bold where found
    GridTitles, // the grid's column titles, all bold
    Dictionary, // one value column, captioned with the grid's first title; no question
    CustomList, // the visible columns; the first captioned with the grid's first title
    Statistics, // grouping and sum captions, a totals row
};

struct SheetHeaderOptions {
    ExcelHeaderRule rule = ExcelHeaderRule::FieldShow;
    QString fieldShowKey;    // FieldShow: the key of the `fieldshow` rows
    int widthAddend = 20;    // pixels added to each captioned column's grid width
    QString dictionaryField; // Dictionary: the value field
    // Statistics: the grouping fields' captions, in the statistics window's order.
    QList<QPair<QString, QString>> groupingCaptions;
};

// What the export takes of the grid on screen.
struct SheetGridView {
    QList<int> visibleColumns; // model columns shown, in the grid's order
    QList<int> widths;         // pixels, by model column
    GridSettings settings;     // number formats
    FooterTotals footerTotals; // Statistics: the sums of the totals row
};

struct SheetLayout {
    QList<SheetColumn> columns;
    QHash<int, QVariant> totals; // by model column; Statistics only
};

class GridSheetColumns {
public:
    GridSheetColumns(const GridRowsModel &model, SheetGridView view, SheetHeaderOptions options);

    // The model columns written, in the order of the list's statement (not the order the
    // operator arranged the grid); Dictionary: the value column alone. Empty: nothing to export.
    const QList<int> &exported() const { return m_exported; }
    // The title of the grid's first shown column.
    QString firstTitle() const;
    // The sheet's columns and totals. FieldShow reads the stored captions; throws DbError.
    SheetLayout layout() const;

private:
    QString title(int column) const;
    int width(int column) const;

    const GridRowsModel &m_model;
    SheetGridView m_view;
    SheetHeaderOptions m_options;
    int m_firstColumn = 0;
    QList<int> m_exported;
};

// The captions the statistics export gives its sum columns.
QList<QPair<QString, QString>> StatisticsSumCaptions();

} // namespace lumora
