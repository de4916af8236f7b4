/*
 * Decides, from an export's header rule, which model columns a grid's sheet writes and with what
 * captions, boldness, widths and totals. The constructor fixes the exported columns once. layout()
 * then builds one SheetColumn per exported column, reads stored captions only under FieldShow and
 * fills totals only under Statistics.
 */
#include "gridsheetcolumns.h"

#include "gridlayout.h"

#include <algorithm>

namespace lumora {

namespace {

// Returns the caption of the first field that matches without regard to case. It is empty when
// none matches, which layout() reads as no caption.
QString CaptionOf(const QList<QPair<QString, QString>> &captions, const QString &field)
{
    for (const auto &caption : captions) {
        if (caption.first.compare(field, Qt::CaseInsensitive) == 0)
            return caption.second;
    }
    return {};
}

} // namespace

QList<QPair<QString, QString>> StatisticsSumCaptions()
{
    return {
        {QStringLiteral("sumzcsl"), QStringLiteral("资产数量")},
        {QStringLiteral("zcslbfb"), QStringLiteral("占资产总数百分比(%)")},
        {QStringLiteral("sumzcyz"), QStringLiteral("资产原值")},
        {QStringLiteral("zcyzbfb"), QStringLiteral("占资产原值总额百分比(%)")},
        {QStringLiteral("sumzcjz"), QStringLiteral("资产净值")},
        {QStringLiteral("zcjzbfb"), QStringLiteral("占资产净值总额百分比(%)")},
    };
}

GridSheetColumns::GridSheetColumns(const GridRowsModel &model, SheetGridView view, SheetHeaderOptions options)
    : m_model(model), m_view(std::move(view)), m_options(std::move(options))
{
    // With no visible column, model column 0 stands as the first.
    m_firstColumn = m_view.visibleColumns.isEmpty() ? 0 : m_view.visibleColumns.first();
    // Dictionary exports only the value field's column, or nothing when the model lacks that
    // field. The other rules export the visible columns sorted by model index, not in the grid's
    // order.
    if (m_options.rule == ExcelHeaderRule::Dictionary) {
        const int column = m_model.columnOf(m_options.dictionaryField);
        if (column >= 0)
            m_exported.append(column);
    } else {
        m_exported = m_view.visibleColumns;
        std::sort(m_exported.begin(), m_exported.end());
    }
}

QString GridSheetColumns::title(int column) const
{
    return m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int GridSheetColumns::width(int column) const
{
    // QList::value gives 0 for a column outside the widths list.
    return m_view.widths.value(column);
}

QString GridSheetColumns::firstTitle() const
{
    return title(m_firstColumn);
}

SheetLayout GridSheetColumns::layout() const
{
    SheetLayout sheet;
    // The stored captions, read once for all columns.
    const GridLayout stored = m_options.rule == ExcelHeaderRule::FieldShow
                                  ? GridLayout::load(m_options.fieldShowKey)
                                  : GridLayout();
    for (int i = 0; i < m_exported.size(); ++i) {
        const int c = m_exported[i];
        const QString field = m_model.fieldName(c);
        SheetColumn column{c, field, false, std::nullopt, m_view.settings.formatOf(field)};
        switch (m_options.rule) {
        case ExcelHeaderRule::FieldShow:
            // Only fields found in the stored layout get a caption, bold and a width. Any other
            // field goes out with an empty header and the sheet's default width.
            if (const GridColumn *storedColumn = stored.find(field.trimmed())) {
                column.header = storedColumn->caption;
                column.bold = true;
                column.widthPixels = width(c) + m_options.widthAddend;
            }
            break;
        case ExcelHeaderRule::GridTitles:
            column.header = title(c);
            column.bold = true;
            column.widthPixels = width(c) + m_options.widthAddend;
            break;
        case ExcelHeaderRule::Dictionary:
        case ExcelHeaderRule::CustomList:
            // Only the first exported column is captioned, with the title and width of the grid's
            // first shown column and no addend. Under Dictionary that title belongs to a column
            // other than the one exported, unless they coincide.
            if (i == 0) {
                column.header = title(m_firstColumn);
                column.bold = true;
                column.widthPixels = width(m_firstColumn);
            }
            break;
        case ExcelHeaderRule::Statistics: {
            column.bold = true;
            column.widthPixels = width(c) + m_options.widthAddend;
            const QString grouping = CaptionOf(m_options.groupingCaptions, field);
            const QString sum = CaptionOf(StatisticsSumCaptions(), field);
            // For the same field, a grouping caption wins over a sum caption.
            if (!grouping.isEmpty()) {
                column.header = grouping;
                // As the grid's footer shows it: the label with the count of rows beside it.
                sheet.totals.insert(c, QStringLiteral("记录数合计：") + QString::number(m_model.rowCount()));
            } else if (!sum.isEmpty()) {
                column.header = sum;
                // Only fields starting with "sum" get a total; the other listed fields are
                // captioned but left without one.
                if (field.startsWith(QLatin1String("sum"), Qt::CaseInsensitive))
                    sheet.totals.insert(c, QVariant::fromValue(m_view.footerTotals.sum(field)));
            }
            break;
        }
        }
        sheet.columns.append(column);
    }
    return sheet;
}

} // namespace lumora
