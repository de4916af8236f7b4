/*
 * A QTableView with a second, child QTableView laid over the left of its viewport. The child
 * shares the model and selection model and shows only the first m_frozenCount shown columns.
 * syncFrozen copies the main header's order, hidden state and widths to the child's header and
 * computes m_frozenWidth. It runs on section moves, count changes, resizes, model resets and
 * layout changes. m_syncing stops the two headers' resize and sort signals from feeding back into
 * each other, and updateFrozenGeometry places the overlay after each resize or geometry update.
 */
#include "gridtableview.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

namespace lumora {

namespace {

// Both views get the same settings so they select and look alike.
void configure(QTableView *view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are read and picked whole: Tab leaves the list for the next control instead of
    // walking its cells without end.
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Fixed row heights, together with the copied default size in syncFrozen, keep the two views'
    // rows level.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setHighlightSections(false);
}

} // namespace

GridTableView::GridTableView(QWidget *parent) : QTableView(parent), m_frozen(new QTableView(this))
{
    configure(this);
    // Pixel scrolling lets scrollTo shift the bar by exact pixel amounts.
    setHorizontalScrollMode(ScrollPerPixel);
    horizontalHeader()->setSectionsMovable(true);

    configure(m_frozen);
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frozen header takes its order only from the main header, through syncFrozen.
    m_frozen->horizontalHeader()->setSectionsMovable(false);
    m_frozen->horizontalHeader()->setSortIndicatorShown(true);
    m_frozen->horizontalHeader()->setSectionsClickable(true);
    m_frozen->hide();
    // The viewport sits under the overlay, so the frozen view paints over the columns it covers.
    viewport()->stackUnder(m_frozen);

    QHeaderView *header = horizontalHeader();
    QHeaderView *frozenHeader = m_frozen->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!m_syncing)
            syncFrozen();
    });
    connect(header, &QHeaderView::sectionMoved, this, &GridTableView::syncFrozen);
    connect(header, &QHeaderView::sectionCountChanged, this, &GridTableView::syncFrozen);
    // Dragging a frozen title's edge resizes the main column, which then syncs back through the
    // main header's sectionResized.
    connect(frozenHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!m_syncing)
            setColumnWidth(logical, size);
    });
    // m_syncing is set while the indicator is mirrored, so the frozen header's handler does not
    // sort the grid a second time.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int logical, Qt::SortOrder order) {
        m_syncing = true;
        m_frozen->horizontalHeader()->setSortIndicator(logical, order);
        m_syncing = false;
    });
    // A title click on a frozen column sorts the grid as a click on the main title does.
    connect(frozenHeader, &QHeaderView::sortIndicatorChanged, this, [this](int logical, Qt::SortOrder order) {
        if (!m_syncing)
            sortByColumn(logical, order);
    });
    // Linked both ways; QAbstractSlider emits valueChanged only on a real change, so the pair does
    // not loop.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void GridTableView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    m_frozen->setModel(model);
    if (model) {
        // One selection for both views: a pick in the frozen columns is a pick of the row.
        QItemSelectionModel *own = m_frozen->selectionModel();
        // The frozen view's own selection model is replaced and deleted unless it is already the
        // shared one.
        m_frozen->setSelectionModel(selectionModel());
        if (own && own != selectionModel())
            delete own;
        // UniqueConnection avoids doubled connections when the same model is set again.
        connect(model, &QAbstractItemModel::modelReset, this, &GridTableView::syncFrozen,
                Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::layoutChanged, this, &GridTableView::syncFrozen,
                Qt::UniqueConnection);
    }
    // With a null model the count is 0, so the width is 0 and the overlay hides.
    syncFrozen();
}

void GridTableView::setFrozenColumnCount(int count)
{
    // A negative count is treated as 0.
    m_frozenCount = qMax(0, count);
    syncFrozen();
}

bool GridTableView::isFrozenColumn(int logical) const
{
    return m_frozenWidth > 0 && !m_frozen->isColumnHidden(logical) && !isColumnHidden(logical);
}

void GridTableView::syncFrozen()
{
    if (m_syncing)
        return;
    m_syncing = true;
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->setSelectionMode(selectionMode());
    m_frozen->setSelectionBehavior(selectionBehavior());
    QHeaderView *header = horizontalHeader();
    QHeaderView *frozenHeader = m_frozen->horizontalHeader();
    const int count = model() ? header->count() : 0;
    int width = 0;
    // Runs only when both headers have the same section count; otherwise the width stays 0 and the
    // overlay hides.
    if (frozenHeader->count() == count) {
        int shown = 0;
        for (int visual = 0; visual < count; ++visual) {
            const int logical = header->logicalIndex(visual);
            const int frozenVisual = frozenHeader->visualIndex(logical);
            if (frozenVisual != visual)
                frozenHeader->moveSection(frozenVisual, visual);
            // The first m_frozenCount unhidden columns in visual order: with count 2 and A hidden,
            // B, C, D shown, B and C are frozen.
            const bool frozen = !header->isSectionHidden(logical) && shown < m_frozenCount;
            frozenHeader->setSectionHidden(logical, !frozen);
            if (frozen) {
                ++shown;
                frozenHeader->resizeSection(logical, header->sectionSize(logical));
                width += header->sectionSize(logical);
            }
        }
    }
    // Cleared before the emit so handlers of frozenChanged can sync again.
    m_syncing = false;
    const bool changed = width != m_frozenWidth;
    m_frozenWidth = width;
    m_frozen->setVisible(width > 0);
    updateFrozenGeometry();
    if (changed)
        emit frozenChanged();
}

void GridTableView::updateFrozenGeometry()
{
    if (m_frozenWidth == 0)
        return;
    // Skips the frame and, when shown, the vertical header.
    const int left = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    const int width = qMin(m_frozenWidth, viewport()->width());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The height includes the header because the overlay also covers the title strip.
    m_frozen->setGeometry(left, frameWidth(), width, viewport()->height() + horizontalHeader()->height());
}

void GridTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || m_frozenWidth == 0) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar *bar = horizontalScrollBar();
    if (isFrozenColumn(index.column())) {
        // Only the rows scroll for a frozen cell; its column is always in view.
        const int keep = bar->value();
        QTableView::scrollTo(index, hint);
        bar->setValue(keep);
        return;
    }
    QTableView::scrollTo(index, hint);
    const int x = columnViewportPosition(index.column());
    // A cell scrolled into view may still lie under the overlay; the bar moves left by the covered
    // amount. With a 120 px frozen width and the column at x=50, the bar drops by 70.
    if (x < m_frozenWidth)
        bar->setValue(bar->value() - (m_frozenWidth - x));
}

void GridTableView::resizeEvent(QResizeEvent *event)
{
    // The overlay is placed after the base class has laid out the viewport and headers.
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

void GridTableView::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

} // namespace lumora
