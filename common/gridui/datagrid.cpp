/*
 * Wraps a table view that has a frozen-column view in a widget with a footer row and its own
 * horizontal scroll bar, and applies a stored column layout and its settings to it. setModel hooks
 * the model's reset, row, data and layout signals. modelWasReset, rowsChanged and rowChanged lead
 * to refreshFooter, which takes totals from a provider or from the model and hands the footer its
 * texts through showFooterTotals. applyLayout builds the footer cell map that showFooterTotals
 * reads, and m_applying holds back footer updates while it runs. Each newly selected row gets a
 * rising stamp, so selectedRows can return rows in the order they were picked.
 */
#include "datagrid.h"

#include "databaseerror.h"
#include "datetext.h"
#include "gridfooterrow.h"
#include "gridrowsmodel.h"
#include "gridtableview.h"
#include "messages.h"
#include "tfrmfieldviewset.h"
#include "tfrmfrozencols.h"
#include "waitcursor.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace lumora {

namespace {

// The width of the widest whole date in these metrics: every digit may be the widest.
int WholeDateWidth(const QFontMetrics &metrics)
{
    int widest = 0;
    // Each digit in turn fills all eight digit places of a yyyy-MM-dd text, because in a
    // proportional font one digit can be wider than the others; if '0' is widest, the result is
    // the advance of "0000-00-00".
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString d(1, QLatin1Char(digit));
        widest = std::max(
            widest, metrics.horizontalAdvance(d.repeated(4) + u'-' + d.repeated(2) + u'-' + d.repeated(2)));
    }
    return widest;
}

void WidenDateColumns(GridTableView *view, const GridRowsModel *model, const GridSettings &settings)
{
    // Dates are stored as text, and the stored widths were measured for another font: a date cut
    // to "2026-12…" says nothing. A column whose first rows hold dates and nothing else gets the
    // width of its widest date, and a column the settings know to hold dates the width of any
    // whole date even while its rows hold none; a wider column keeps its width.
    constexpr int kRowsLookedAt = 50;
    // Only the first rows are read, so the cost stays bounded: a model with 10 rows reads 10, and
    // one with 10000 reads 50.
    const int rows = std::min(model->rowCount(), kRowsLookedAt);
    // What the item delegate leaves beside the text, and the grid line.
    const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // With a frame metric of 2, textMargin is 3, so beside is 2*3+1 = 7 pixels when the grid is
    // drawn and 6 when it is not.
    const int beside = 2 * textMargin + (view->showGrid() ? 1 : 0);
    const QFontMetrics metrics(view->font());
    QHeaderView *header = view->horizontalHeader();
    for (int column = 0; column < model->columnCount(); ++column) {
        // Hidden columns and columns the model does not report as Text are left alone.
        if (header->isSectionHidden(column) || model->columnKind(column) != GridRowsModel::ColumnKind::Text)
            continue;
        const bool known = settings.holdsDates(model->fieldName(column));
        // A known date column starts at the whole-date width, so it is wide enough even when every
        // row read is empty.
        int widest = known ? WholeDateWidth(metrics) : 0;
        bool onlyDates = true;
        // An unknown column stops at its first non-date, because it can no longer be widened; a
        // known column reads every row looked at.
        for (int row = 0; row < rows && (known || onlyDates); ++row) {
            const QString text = model->text(row, column);
            // An empty cell neither proves nor disproves that a column holds dates.
            if (text.isEmpty())
                continue;
            onlyDates = ParseDateText(text).isValid();
            if (known && !onlyDates)
                continue; // a known date column is not widened for what is no date
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        // widest > 0 leaves alone an unknown column whose rows were all empty: onlyDates is still
        // true there, but nothing was measured.
        if ((known || onlyDates) && widest > 0 && header->sectionSize(column) < widest + beside)
            header->resizeSection(column, widest + beside);
    }
}

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), m_view(new GridTableView(this)), m_footer(new GridFooterRow(m_view, this)),
      m_scroll(new QScrollBar(Qt::Horizontal, this)), m_popup(new QMenu(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_scroll);
    // Both start hidden; applyLayout shows the footer, and the range handler below shows the bar.
    m_footer->hide();
    m_scroll->hide();

    // The footer sits between the rows and the horizontal scroll bar, so the grid's own bar is
    // replaced by one below the footer that follows it.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar *inner = m_view->horizontalScrollBar();
    // The visible bar copies the inner bar's range and steps, and shows only when the columns are
    // wider than the viewport, that is when maximum exceeds minimum.
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int minimum, int maximum) {
        m_scroll->setRange(minimum, maximum);
        m_scroll->setPageStep(inner->pageStep());
        m_scroll->setSingleStep(inner->singleStep());
        m_scroll->setVisible(maximum > minimum);
    });
    // The two bars mirror each other's value; the loop ends because QScrollBar::setValue emits
    // valueChanged only when the value actually changes.
    connect(inner, &QScrollBar::valueChanged, m_scroll, &QScrollBar::setValue);
    connect(m_scroll, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    // The footer is drawn column by column, so it repaints whenever the columns scroll, resize,
    // move or freeze.
    connect(inner, &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));

    QHeaderView *header = m_view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(m_view, &GridTableView::frozenChanged, m_footer, qOverload<>(&QWidget::update));

    // No sort until the operator clicks a title: the rows keep the statement's order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // The indicator is cleared first because enabling sorting sorts at once by the indicator's
    // section.
    m_view->setSortingEnabled(true);

    // The main view and the frozen view get the same popup and double-click handling, so a click
    // in a frozen column acts like one elsewhere.
    for (QTableView *view : {static_cast<QTableView *>(m_view), m_view->frozenView()}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &position) { showPopup(position, view); });
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            // A double click outside any cell gives an invalid index and emits nothing.
            if (index.isValid())
                emit rowDoubleClicked(index.row());
        });
    }

    // The actions are only created here; they reach the popup when the owner calls
    // appendLayoutItems.
    m_fieldViewSet = new QAction(QStringLiteral("设置表格列显示"), this);
    m_saveLayout = new QAction(QStringLiteral("保存表格的属性"), this);
    m_freezeSeparator = new QAction(this);
    // The separator belongs to the freeze group, so updateFreezeActions hides it together with the
    // two freeze actions.
    m_freezeSeparator->setSeparator(true);
    m_freeze = new QAction(QStringLiteral("固定显示表格前X列"), this);
    m_unfreeze = new QAction(QStringLiteral("取消表格冻结"), this);
    connect(m_fieldViewSet, &QAction::triggered, this, &DataGrid::pop_GridViewSetClick);
    connect(m_saveLayout, &QAction::triggered, this, &DataGrid::pop_GridViewSaveClick);
    connect(m_freeze, &QAction::triggered, this, &DataGrid::pop_Grid_frozenColsClick);
    connect(m_unfreeze, &QAction::triggered, this, &DataGrid::Pop_Grid_UnfrozenClick);
}

void DataGrid::setModel(GridRowsModel *model)
{
    // Signals from the previous model must stop driving the footer and the selection bookkeeping.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_view->setModel(model);
    // Picked row keys belong to the previous model.
    m_picked.clear();
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::modelWasReset);
        connect(model, &QAbstractItemModel::rowsInserted, this, &DataGrid::rowsChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::rowsChanged);
        connect(model, &GridRowsModel::rowAboutToChange, this, &DataGrid::rowAboutToChange);
        connect(model, &QAbstractItemModel::dataChanged, this, &DataGrid::rowChanged);
        connect(model, &GridRowsModel::firstRowsShown, this, &DataGrid::paintFirstRows);
        connect(model, &GridRowsModel::loadFinished, this, &DataGrid::refreshFooter);
        // The wait cursor lives from layoutAboutToBeChanged to layoutChanged, which together
        // bracket a title-click sort; the emptiness check stops a nested signal from creating a
        // second one.
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
            if (m_gridTitleSort && !m_sortCursor)
                m_sortCursor.emplace();
        });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { m_sortCursor.reset(); });
        // Connected after m_view->setModel, because setting a model gives the view a new selection
        // model.
        connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &DataGrid::selectionChanged);
        connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) {
                    emit currentRowChanged(current.isValid() ? current.row() : -1);
                });
    }
    // A layout or key stored before the model arrived is applied to the new model now; otherwise
    // only the footer is refreshed.
    if (!m_layout.isEmpty() || !m_settings.key.isEmpty())
        applyLayout(m_layout, m_settings);
    else
        refreshFooter();
}

// Field names in logical column order, empty without a model; modelWasReset compares them with
// m_appliedFields to notice changed columns.
QStringList DataGrid::modelFields() const
{
    QStringList fields;
    if (m_model) {
        for (int column = 0; column < m_model->columnCount(); ++column)
            fields << m_model->fieldName(column);
    }
    return fields;
}

bool DataGrid::LoadGirdView(const QString &key)
{
    try {
        // If loading the layout or the settings throws, applyLayout is not reached and the grid
        // keeps its current layout.
        applyLayout(GridLayout::load(key), GridSettingsFor(key));
        return true;
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
}

void DataGrid::applyLayout(const GridLayout &layout, const GridSettings &settings)
{
    // Layout and settings are stored even without a model, so setModel can apply them later.
    m_layout = layout;
    m_settings = settings;
    updateFreezeActions();
    m_footerCells.clear();
    if (!m_model) {
        m_appliedFields.clear();
        return;
    }
    // While this is set, rowsChanged and rowChanged skip their footer work, because the header and
    // model changes below would otherwise refresh the footer halfway through.
    m_applying = true;
    // Remembering the fields laid out lets modelWasReset detect a reset that changed the columns.
    m_appliedFields = modelFields();
    m_model->clearDisplaySettings();
    QHeaderView *header = m_view->horizontalHeader();

    QList<int> order;
    QSet<int> placed;
    // Layout columns are matched by field name; unknown fields are skipped, and for a duplicate
    // the first wins. Layout A, B, A places A at 0 and B at 1 and drops the second A.
    for (const GridColumn &column : layout.columns()) {
        const int logical = m_model->columnOf(column.fieldName);
        if (logical < 0 || placed.contains(logical))
            continue;
        placed.insert(logical);
        order.append(logical);
        m_model->setCaption(logical, column.caption);
        header->setSectionHidden(logical, !column.shown);
        // A width of zero or less keeps the section's current width.
        if (column.width > 0)
            header->resizeSection(logical, column.width);
        if (settings.alignColumns)
            m_model->setAlignment(logical, settings.isLeftAligned(column.fieldName)
                                               ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignCenter);
        m_model->setNumberFormat(logical, settings.formatOf(column.fieldName));
    }
    // Model columns the layout does not list go after the listed ones, hidden.
    for (int logical = 0; logical < m_model->columnCount(); ++logical) {
        if (!placed.contains(logical)) {
            order.append(logical);
            header->setSectionHidden(logical, true);
        }
    }
    // Each move settles one visual position, left to right. For order [2,0,1], logical 2 moves to
    // visual 0, then logical 0 to visual 1, and logical 1 is already at 2.
    for (int visual = 0; visual < order.size(); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);

    // The label and the row count stand under the first two columns shown (or together under the
    // first); a summed column keeps its sum wherever it stands.
    QList<int> shown;
    // After the moves, order matches the visual order, so shown lists visible columns left to
    // right.
    for (int logical : order) {
        if (!header->isSectionHidden(logical))
            shown.append(logical);
    }
    // With no label there are no label or count cells at all; the count then shows only through no
    // cell.
    if (!settings.footerLabel.isEmpty() && settings.countBesideLabel) {
        if (!shown.isEmpty())
            m_footerCells.insert(shown[0], {FooterCell::Kind::LabelAndCount, std::nullopt});
    } else if (!settings.footerLabel.isEmpty()) {
        if (!shown.isEmpty())
            m_footerCells.insert(shown[0], {FooterCell::Kind::Label, std::nullopt});
        if (shown.size() > 1)
            m_footerCells.insert(shown[1], {FooterCell::Kind::Count, std::nullopt});
    }
    // Sums are inserted last, so on the same column a sum replaces a label or count cell.
    for (const GridFooterSum &sum : settings.footerSums) {
        const int logical = m_model->columnOf(sum.field);
        if (logical >= 0)
            m_footerCells.insert(logical, {FooterCell::Kind::Sum, sum.format});
    }
    m_footer->setVisible(!settings.footerLabel.isEmpty() || !settings.footerSums.isEmpty());
    // This runs after the layout widths are set, so dates widen only columns that are still too
    // narrow.
    WidenDateColumns(m_view, m_model, m_settings);
    // m_applying is cleared before the final refresh so that refresh is not skipped.
    m_applying = false;
    m_view->syncFrozen();
    refreshFooter();
}

QList<GridColumnState> DataGrid::columnStates() const
{
    QList<GridColumnState> states;
    if (!m_model)
        return states;
    const QHeaderView *header = m_view->horizontalHeader();
    // Walks visual positions, so the saved states follow the on-screen order, hidden columns
    // included.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        states.append(
            {m_model->fieldName(logical), header->sectionSize(logical), !header->isSectionHidden(logical)});
    }
    return states;
}

QList<int> DataGrid::visibleColumns() const
{
    QList<int> columns;
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.append(logical);
    }
    return columns;
}

void DataGrid::setFrozenColumnCount(int count)
{
    m_view->setFrozenColumnCount(count);
    // The footer repaints so its cells line up with the new frozen columns.
    m_footer->update();
}

int DataGrid::frozenColumnCount() const
{
    return m_view->frozenColumnCount();
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

qint64 DataGrid::currentId() const
{
    const int row = currentRow();
    // 0 without a current row or without a model.
    return row >= 0 && m_model ? m_model->rowId(row) : 0;
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    if (!m_model)
        return rows;
    // Pairs are sorted by pick stamp, earliest first. Key 7 picked at stamp 1 and key 3 at stamp 2
    // give the row of 7, then the row of 3, whatever the current sort.
    QList<std::pair<qint64, int>> picks; // (when, key)
    picks.reserve(m_picked.size());
    for (auto it = m_picked.cbegin(); it != m_picked.cend(); ++it)
        picks.append({it.value(), it.key()});
    std::sort(picks.begin(), picks.end());
    for (const auto &pick : picks) {
        const int row = m_model->rowOfKey(pick.second);
        // A key whose row is no longer listed maps to -1 and is dropped.
        if (row >= 0)
            rows.append(row);
    }
    return rows;
}

QList<qint64> DataGrid::selectedIds() const
{
    QList<qint64> ids;
    // selectedRows is empty without a model, so m_model is only used when it is set.
    for (int row : selectedRows())
        ids.append(m_model->rowId(row));
    return ids;
}

void DataGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!m_model)
        return;
    // Deselections are applied before selections, so a row in both ends up picked.
    for (const QItemSelectionRange &range : deselected) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            m_picked.remove(m_model->rowKey(row));
    }
    for (const QItemSelectionRange &range : selected) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const int key = m_model->rowKey(row);
            // Negative keys are ignored, and an already picked row keeps its stamp. A Shift range
            // is stamped top down.
            if (key >= 0 && !m_picked.contains(key))
                m_picked.insert(key, ++m_pickCount);
        }
    }
}

bool DataGrid::goToId(qint64 id)
{
    if (!m_model)
        return false;
    const int row = m_model->rowOfId(id);
    if (row < 0)
        return false;
    const QList<int> columns = visibleColumns();
    // The current index goes on the first shown column, so it never sits on a hidden cell; column
    // 0 is the fallback when none is shown.
    const QModelIndex index = m_model->index(row, columns.isEmpty() ? 0 : columns.first());
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    return true;
}

bool DataGrid::reloadKeepingPosition()
{
    if (!m_model)
        return false;
    // Id, row and scroll positions are read before reload, because the reload resets the model.
    const qint64 id = currentId();
    const int row = currentRow();
    const int vertical = m_view->verticalScrollBar()->value();
    const int horizontal = m_view->horizontalScrollBar()->value();
    try {
        m_model->reload();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    m_view->verticalScrollBar()->setValue(vertical);
    m_view->horizontalScrollBar()->setValue(horizontal);
    // When the id is gone, the same row number is used, clamped to the last row: row 12 of a
    // reloaded list of 10 rows becomes row 9.
    if (!goToId(id) && row >= 0 && m_model->rowCount() > 0) {
        const QModelIndex index = m_model->index(qMin(row, m_model->rowCount() - 1), 0);
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    }
    return true;
}

void DataGrid::modelWasReset()
{
    // After a reset, row keys may no longer mean the same rows.
    m_picked.clear();
    if (m_gridTitleSort) {
        // The marker only: the model has dropped its sort already, so nothing is sorted again.
        for (QHeaderView *header : {m_view->horizontalHeader(), m_view->frozenView()->horizontalHeader()}) {
            // Signals are blocked so clearing the indicator does not start a new sort.
            const QSignalBlocker blocker(header);
            header->setSortIndicator(-1, Qt::AscendingOrder);
            header->viewport()->update();
        }
    }
    // A reset that changed the columns loses the header's order and widths: lay them out again.
    if (modelFields() != m_appliedFields && (!m_layout.isEmpty() || !m_settings.key.isEmpty()))
        applyLayout(m_layout, m_settings);
    else {
        // Unchanged columns keep their header layout, so only date widths and the footer are
        // refreshed.
        WidenDateColumns(m_view, m_model, m_settings);
        refreshFooter();
    }
}

void DataGrid::rowsChanged()
{
    // Inserted or removed rows invalidate any pending single-row update, and the footer is
    // recounted.
    m_changingRow = -1;
    if (!m_applying)
        refreshFooter();
}

void DataGrid::rowAboutToChange(int row)
{
    m_changingRow = -1;
    // Incremental totals are used only when the grid sums its own rows and the model is not
    // loading; in the other cases refreshFooter recomputes.
    if (m_applying || m_totalsProvider || !m_model || m_model->isLoading())
        return;
    m_changingRow = row;
    // The row's old values are taken off the totals now; rowChanged adds the new ones.
    addRowToTotals(row, false);
}

void DataGrid::rowChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // The pending row is taken and cleared in one step, so it can never pair with a later,
    // unrelated dataChanged.
    const int changing = std::exchange(m_changingRow, -1);
    if (m_applying)
        return;
    // Only a change confined to exactly the pending row is added incrementally; any other change
    // recomputes every total from scratch.
    if (changing >= 0 && topLeft.row() == changing && bottomRight.row() == changing) {
        addRowToTotals(changing, true);
        showFooterTotals();
        return;
    }
    refreshFooter();
}

void DataGrid::addRowToTotals(int row, bool add)
{
    // Only sum fields the model has as columns take part.
    for (const QString &field : m_settings.footerSumFields()) {
        const int column = m_model->columnOf(field);
        if (column < 0)
            continue;
        const Money value = m_model->money(row, column);
        m_totals.setSum(field, add ? FooterSum(m_totals.sum(field), value)
                                   : FooterSum(m_totals.sum(field), Money().minus(value).value_or(Money::highest())));
    }
}

void DataGrid::paintFirstRows()
{
    // The rest of the rows are still being read in this call: show the first ones meanwhile.
    m_view->doItemsLayout();
    repaint();
}

void DataGrid::setFooterTotalsProvider(std::function<FooterTotals()> provider)
{
    // Not asked now: a window sets it up before its database is open; the next load sums.
    m_totalsProvider = std::move(provider);
}

void DataGrid::refreshFooter()
{
    if (!m_model) {
        // Without a model, the totals and every footer cell are emptied.
        m_totals = {};
        m_footer->setCells({}, {});
        return;
    }
    if (m_model->isLoading())
        return; // the connection is still reading the rows: the totals follow once they are in
    if (m_totalsProvider) {
        try {
            // When the provider fails, the totals are emptied, the error dialog is shown, and the
            // footer is still redrawn with the empty totals.
            m_totals = m_totalsProvider();
        } catch (const DbError &error) {
            m_totals = {};
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    } else {
        m_totals = FooterTotalsFromModel(*m_model, m_settings.footerSumFields());
    }
    showFooterTotals();
}

void DataGrid::showFooterTotals()
{
    QHash<int, QString> texts;
    QHash<int, Qt::Alignment> alignments;
    // Only columns in m_footerCells get a text; every other footer cell stays empty.
    for (auto it = m_footerCells.cbegin(); it != m_footerCells.cend(); ++it) {
        const int column = it.key();
        const FooterCell &cell = it.value();
        switch (cell.kind) {
        case FooterCell::Kind::Label:
            texts.insert(column, m_settings.footerLabel);
            break;
        case FooterCell::Kind::Count:
            texts.insert(column, QString::number(m_totals.count));
            break;
        case FooterCell::Kind::LabelAndCount:
            texts.insert(column, m_settings.footerLabel + QString::number(m_totals.count));
            break;
        case FooterCell::Kind::Sum: {
            // Sums are kept by field name, so each sum follows its field wherever the column
            // stands.
            const Money sum = m_totals.sum(m_model->fieldName(column));
            texts.insert(column, cell.format ? cell.format->format(sum) : sum.toDisplayText());
            break;
        }
        }
        // With centreFooters every cell is centred; otherwise each cell takes its column's
        // alignment.
        alignments.insert(column, m_settings.centreFooters ? Qt::Alignment(Qt::AlignCenter)
                                                           : m_model->columnAlignment(column));
    }
    m_footer->setCells(texts, alignments);
}

QString DataGrid::footerText(int column) const
{
    return m_footer->text(column);
}

void DataGrid::appendLayoutItems()
{
    // The separator divides the owner's items from the layout items and is added only when the
    // owner added any.
    if (!m_popup->isEmpty())
        m_popup->addSeparator();
    m_popup->addAction(m_fieldViewSet);
    m_popup->addAction(m_saveLayout);
    m_popup->addAction(m_freezeSeparator);
    m_popup->addAction(m_freeze);
    m_popup->addAction(m_unfreeze);
    updateFreezeActions();
}

void DataGrid::updateFreezeActions()
{
    // Grids that do not freeze hide the separator and both freeze actions.
    for (QAction *action : {m_freezeSeparator, m_freeze, m_unfreeze})
        action->setVisible(m_settings.freezable);
}

void DataGrid::showPopup(const QPoint &position, QWidget *source)
{
    // Before any items are added, a right click shows nothing.
    if (m_popup->isEmpty())
        return;
    m_popup->popup(source->mapToGlobal(position));
}

void DataGrid::pop_GridViewSetClick()
{
    // The layout is reloaded only when the dialog reports success.
    if (TfrmFieldViewSet::open(gridKey(), {}, this))
        LoadGirdView(gridKey());
}

bool DataGrid::pop_GridViewSaveClick()
{
    // Without a key there is nowhere to save, so nothing is stored.
    if (gridKey().isEmpty())
        return false;
    WaitCursor cursor;
    const TransactionResult result = SaveGridLayout(gridKey(), columnStates());
    // The cursor is restored before any dialog, so the error or success message does not show the
    // wait cursor.
    cursor.restore();
    if (!result.ok()) {
        ShowDatabaseError(result.message.text, DatabaseAction::Save, this);
        return false;
    }
    try {
        m_layout = GridLayout::load(gridKey()); // what a later re-layout starts from
    } catch (const DbError &) {
        // the save stands; the grid already shows what was stored
    }
    Messages::info(QStringLiteral("提示"), m_settings.saveMessage, this);
    return true;
}

void DataGrid::pop_Grid_frozenColsClick()
{
    if (!m_settings.freezable)
        return;
    // Cancelling the pick returns no value and leaves the frozen count as it is.
    if (const std::optional<int> count = TfrmfrozenCols::pick(this))
        setFrozenColumnCount(*count);
}

void DataGrid::Pop_Grid_UnfrozenClick()
{
    // When no columns are frozen, the operator gets a notice instead of a change.
    if (frozenColumnCount() > 0)
        setFrozenColumnCount(0);
    else
        Messages::info(QStringLiteral("提醒"), QStringLiteral("表格未设置固定列显示！"), this);
}

} // namespace lumora
