/*
 * A transfer records list for the zcdb movement list. It adds search, show-all, modify and delete
 * commands, and a double-click runs modify. Modify opens the transfer entry on this list's grid
 * and refreshes each saved row in place. Delete confirms with the asset name and transfer date,
 * then reloads the list.
 */
#include "tfrmzcgl_zcdb_info.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "gridtableview.h"
#include "queryrowsmodel.h"
#include "tfrmzcgl_zcdb.h"
#include "tfrmzcgl_zcdb_search.h"
#include "transfersave.h"

namespace lumora {

Tfrmzcgl_zcdb_info::Tfrmzcgl_zcdb_info(QWidget *parent)
    : MovementRecordList(MovementList(QStringLiteral("zcdb")), parent)
{
    setObjectName(QStringLiteral("frmzcgl_zcdb_info"));
    // Only one row can be selected at a time.
    grid()->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    addSearchCommand([this] { TBtnSearchClick(); });
    addShowAllCommand();
    addSeparator();
    // The fifth text is the message shown when the table has no transfer to act on.
    addCommand({QStringLiteral("TBtnModify"), QStringLiteral("修改(&M)"), QStringLiteral("修改资产调拨情况"),
                QStringLiteral("zcgl_zcdb_info_edit"), QStringLiteral("表格内没有要修改的资产调拨数据！"),
                [this] { TBtnModifyClick(); }});
    addCommand({QStringLiteral("TBtnDelete"),
                QStringLiteral("删除(&D)"),
                {},
                QStringLiteral("zcgl_zcdb_info_del"),
                QStringLiteral("表格内没有要删除的资产调拨数据！"),
                [this] { TBtnDeleteClick(); }});
    addCommonTail();
    setDoubleClickCommand(QStringLiteral("TBtnModify"));
}

void Tfrmzcgl_zcdb_info::TBtnSearchClick()
{
    Tfrmzcgl_zcdb_search search(this, this);
    search.exec();
}

void Tfrmzcgl_zcdb_info::TBtnModifyClick()
{
    // The transfer entry edits the list's current record and steps through the list; each save
    // shows the record as stored at once.
    Tfrmzcgl_zcdb dialog(grid(), this);
    connect(&dialog, &Tfrmzcgl_zcdb::saved, this, [this](qint64 id) {
        try {
            // Refreshes only the saved row, by id. A read error is reported while the entry dialog
            // stays open.
            model()->refreshRow(id);
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    });
    dialog.exec();
}

void Tfrmzcgl_zcdb_info::TBtnDeleteClick()
{
    // The asset keeps the department, location and custodian the transfer gave it.
    RecordDeleteTexts texts;
    texts.labelField = QStringLiteral("zcbh");
    // Ignores its index and reads the name and transfer date from the current row.
    texts.confirmOne = [this](int) {
        return TransferSave::DeleteQuestion(currentText(QStringLiteral("zcmc")),
                                            currentText(QStringLiteral("dbrq")));
    };
    texts.missingOne = [](const RecordToDelete &row) { return TransferSave::TransferGone(row.label); };
    // A missing row is reported the same way whether one row or several were chosen.
    texts.missingOfSeveral = texts.missingOne;
    // The list is reloaded only when deleteChosenRows reports true.
    if (deleteChosenRows(texts))
        FormShow();
}

} // namespace lumora
