// The list grid every window of the system uses: a table over grid rows with a footer row,
// frozen leading columns, title-click sorting, multi-selection kept in the order the operator
// picked the rows, its layout from `fieldshow`, and the layout items of its popup menu.
#pragma once

#include "gridfooter.h"
#include "gridlayout.h"
#include "gridsettings.h"
#include "waitcursor.h"

#include <QHash>
#include <QItemSelection>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QScrollBar;

namespace lumora {

class GridFooterRow;
class GridTableView;
class GridRowsModel;

class DataGrid : public QWidget {
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);

    // The grid does not own the model.
    void setModel(GridRowsModel *model);
    GridRowsModel *model() const { return m_model; }
    GridTableView *view() const { return m_view; }
    GridFooterRow *footer() const { return m_footer; }

    // Applies the stored layout of key with the key's settings; a database error shows the
    // standard error dialog and returns false.
    bool LoadGirdView(const QString &key);
    // Captions, widths, order and hidden columns from the layout (in position order; a column of
    // the model without a row stays hidden), alignment, number formats and footers from settings.
    void applyLayout(const GridLayout &layout, const GridSettings &settings);
    const QString &gridKey() const { return m_layout.key(); }
    const GridSettings &settings() const { return m_settings; }
    // The model's columns in the order shown, hidden ones at their places.
    QList<GridColumnState> columnStates() const;
    // The model's columns shown, in the order shown (for exports and prints).
    QList<int> visibleColumns() const;

    // The grid title sort (with QueryRowsModel::setGridTitleSort): every reset of the model, a
    // reload included, clears the title's sort marker, as the rows are back in the statement's
    // order; the hourglass shows while a title click sorts.
    void setGridTitleSort(bool on) { m_gridTitleSort = on; }

    void setFrozenColumnCount(int count);
    int frozenColumnCount() const;

    int currentRow() const;
    qint64 currentId() const; // 0 without a current row
    // Rows selected, in the order they were picked (Ctrl-click order; a Shift range top down).
    QList<int> selectedRows() const;
    QList<qint64> selectedIds() const;
    // Makes the row with this id current and the only one selected; false when it is not listed.
    bool goToId(qint64 id);
    // Reads the list again and stays on the same row and scroll position where it still exists.
    // A database error shows the standard error dialog and returns false.
    bool reloadKeepingPosition();

    // Footer totals from the owner (an aggregate statement over the list's condition) instead of
    // adding up the rows held; called whenever the rows change or a layout is applied, not when set.
    void setFooterTotalsProvider(std::function<FooterTotals()> provider);
    void refreshFooter();
    const FooterTotals &footerTotals() const { return m_totals; }
    QString footerText(int column) const;

    // Right-click menu of the grid: the owner adds its items, then appendLayoutItems().
    QMenu *popupMenu() const { return m_popup; }
    // "设置表格列显示", "保存表格的属性" and, for grids that freeze, "固定显示表格前X列" and
    // "取消表格冻结".
    void appendLayoutItems();
    // What "设置表格列显示" opens (the column visibility dialog of the grid's key).
    QAction *fieldViewSetAction() const { return m_fieldViewSet; }
    QAction *saveLayoutAction() const { return m_saveLayout; }
    QAction *freezeAction() const { return m_freeze; }
    QAction *unfreezeAction() const { return m_unfreeze; }

public slots:
    void pop_GridViewSetClick();
    // Stores widths and order; the key's success message or the standard error dialog.
    bool pop_GridViewSaveClick();
    void pop_Grid_frozenColsClick();
    void Pop_Grid_UnfrozenClick();

signals:
    void rowDoubleClicked(int row);
    void currentRowChanged(int row);

private:
    struct FooterCell {
        enum class Kind { Label, Count, LabelAndCount, Sum } kind = Kind::Label;
        std::optional<GridNumberFormat> format;
    };

    void modelWasReset();
    void rowsChanged();
    void rowAboutToChange(int row);
    void rowChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void addRowToTotals(int row, bool add);
    void showFooterTotals();
    void paintFirstRows();
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void updateFreezeActions();
    void showPopup(const QPoint &position, QWidget *source);
    QStringList modelFields() const;

    GridTableView *m_view = nullptr;
    GridFooterRow *m_footer = nullptr;
    QScrollBar *m_scroll = nullptr;
    GridRowsModel *m_model = nullptr;

    GridLayout m_layout;
    GridSettings m_settings;
    QStringList m_appliedFields;
    QHash<int, FooterCell> m_footerCells;
    FooterTotals m_totals;
    std::function<FooterTotals()> m_totalsProvider;
    bool m_applying = false;
    int m_changingRow = -1; // its old values are off m_totals until its dataChanged()
    bool m_gridTitleSort = false;
    std::optional<WaitCursor> m_sortCursor; // between the model's layout signals of a sort

    QHash<int, qint64> m_picked; // row key -> when it was picked
    qint64 m_pickCount = 0;

    QMenu *m_popup = nullptr;
    QAction *m_fieldViewSet = nullptr;
    QAction *m_saveLayout = nullptr;
    QAction *m_freezeSeparator = nullptr;
    QAction *m_freeze = nullptr;
    QAction *m_unfreeze = nullptr;
};

} // namespace lumora
