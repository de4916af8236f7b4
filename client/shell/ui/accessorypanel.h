// The page under the asset grid that lists the current asset's attached equipment, with its
// add, copy-add, edit and delete commands.
#pragma once

#include "accessorylist.h"
#include "gridfooter.h"
#include "messagekind.h"
#include "assetrequests.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QToolBar;

namespace lumora {

class DataGrid;
class QueryRowsModel;

class AccessoryPanel : public QWidget {
    Q_OBJECT

public:
    explicit AccessoryPanel(QWidget *parent = nullptr);

    // The asset under the cursor of the asset grid; nullopt when the asset list is empty,
    // which closes the attached list.
    void setCurrentAsset(const std::optional<CurrentAsset> &asset);
    const std::optional<CurrentAsset> &currentAsset() const { return m_asset; }
    // Reads the current asset's rows again, staying on the current row where it still exists.
    void reload();
    // Applies the stored layout of the grid (key "fszc").
    bool LoadFszc_GirdView();

    bool isOpen() const { return m_open; }
    int rowCount() const;
    // The rows in the grid's order.
    QList<AccessoryRow> rows() const;
    // The row under the cursor, or nullopt.
    std::optional<AccessoryRow> currentRow() const;
    void setCurrentRow(int row);
    const FooterTotals &totals() const;

    // Add, copy-add and edit open the AccessoryEntryRequest of the command table; the dialog
    // steps through this list and shows each save here at once.

    void TBtn_AddFszcClick();
    void TBtn_Copy_AddFszcClick();
    void TBtn_EditFszcClick();
    void TBtn_DeleteFszcClick();
    // The export of the attached list; the button and the pop-up item run it as the command
    // "TBtn_ExportFszc" of the command table, which the main window registers.
    void TBtn_ExportFszcClick();
    void DBGridEh_FssbDblClick(int row);

    QToolBar *ToolBar3;
    QAction *TBtn_AddFszc;
    QAction *TBtn_Copy_AddFszc;
    QAction *TBtn_EditFszc;
    QAction *TBtn_DeleteFszc;
    QAction *TBtn_ExportFszc;
    QAction *TBtn_PrintFszc;
    QAction *ToolButton2; // 打印标签, drops PopupMenu4 down
    QAction *ToolButton4; // 报表设计, drops PopupMenu5 down
    QMenu *PopupMenu4;
    QMenu *PopupMenu5;
    DataGrid *DBGridEh_Fssb;
    QueryRowsModel *FDQy_Fssb;
    QAction *pop_addfszc;
    QAction *pop_editfszc;
    QAction *pop_deletefszc;
    QAction *pop_exportfszc;
    QAction *pop_printfszc;
    // The print, label and design items by command name ("TBtn_PrintFszc", "pop_fszc_bq_1", ...).
    QList<QAction *> commandActions() const { return m_commandActions; }

signals:
    // A print, label or report-design control of the panel was chosen: the main window runs the
    // command of that name with its register.
    void commandRequested(const QString &name);

private:
    AccessoryRow rowAt(int row) const;
    void openEntryDialog(AccessoryEntryRequest request);
    std::optional<AccessoryRow> step(RecordStep to);

    QAction *addCommandAction(QMenu *menu, const char *name, const char *caption);

    QList<QAction *> m_commandActions;
    std::optional<CurrentAsset> m_asset;
    bool m_open = false;
};

} // namespace lumora
