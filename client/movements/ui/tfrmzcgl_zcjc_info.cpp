/*
 * The lend records list, built on MovementRecordList for "zcjc". Its commands are search, an
 * overdue filter, show all, modify, return and delete. Modify opens the lend entry over this grid
 * and refreshes each saved row by id. Return hands the current lend to the return basket, opens
 * the return dialog and reloads the whole list if anything was returned. Delete also reloads after
 * a successful delete.
 */
#include "tfrmzcgl_zcjc_info.h"

#include "clock.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "docnumbers.h"
#include "gridtableview.h"
#include "lendrecords.h"
#include "messages.h"
#include "outstandinglends.h"
#include "queryrowsmodel.h"
#include "returnbasket.h"
#include "returnentry.h"
#include "scratchdb.h"
#include "tfrmzcgl_zcgh.h"
#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcjc_search.h"
#include "waitcursor.h"

namespace lumora {

Tfrmzcgl_zcjc_info::Tfrmzcgl_zcjc_info(QWidget *parent)
    : MovementRecordList(MovementList(QStringLiteral("zcjc")), parent)
{
    setObjectName(QStringLiteral("frmzcgl_zcjc_info"));
    // One record is current at a time; commands work on it.
    grid()->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    addSearchCommand([this] { TBtnSearchClick(); });
    addCommand({QStringLiteral("TBtnGuoqi"),
                QStringLiteral("过期(&G)"),
                QStringLiteral("显示已过期的借出资产"),
                {},
                {},
                [this] { TBtnGuoqiClick(); }});
    addShowAllCommand();
    addSeparator();
    addCommand({QStringLiteral("TBtnModify"), QStringLiteral("修改(&M)"), QStringLiteral("修改借出资产"),
                QStringLiteral("zcgl_zcjc_info_edit"), QStringLiteral("表格内没有要修改的资产借出情况数据！"),
                [this] { TBtnModifyClick(); }});
    addCommand({QStringLiteral("TBtnReturn"), QStringLiteral("归还(&R)"), QStringLiteral("归还借出资产"),
                QStringLiteral("zcgl_zcgh"), QStringLiteral("表格内没有要准备归还的借出资产数据！"),
                [this] { TBtnReturnClick(); }});
    addCommand({QStringLiteral("TBtnDelete"),
                QStringLiteral("删除(&D)"),
                {},
                QStringLiteral("zcgl_zcjc_info_del"),
                QStringLiteral("表格内没有要删除的资产借出情况数据！"),
                [this] { TBtnDeleteClick(); }});
    addCommonTail();
    // Double-clicking a row runs the modify command.
    setDoubleClickCommand(QStringLiteral("TBtnModify"));
}

void Tfrmzcgl_zcjc_info::TBtnSearchClick()
{
    Tfrmzcgl_zcjc_search search(this, this);
    search.exec();
}

void Tfrmzcgl_zcjc_info::TBtnGuoqiClick()
{
    WaitCursor wait;
    // One date is used for both the count and the condition so that the two agree.
    const QDate today = Clock::today();
    try {
        // The count is checked first so the user gets a message instead of an empty list.
        if (LendRecords::OverdueCount(today) == 0) {
            wait.restore();
            Messages::show(LendRecords::NoOverdue(), this);
            return;
        }
    } catch (const DbError &error) {
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // The list is reloaded with only the overdue lends.
    loadList(LendRecords::OverdueCondition(today));
}

void Tfrmzcgl_zcjc_info::TBtnModifyClick()
{
    // The lend entry edits the list's current record and steps through the list; each save shows
    // the record as stored at once.
    Tfrmzcgl_zcjc dialog(grid(), this);
    // Each save refreshes just that row; a read failure is reported but the entry dialog stays
    // open.
    connect(&dialog, &Tfrmzcgl_zcjc::saved, this, [this](qint64 id) {
        try {
            model()->refreshRow(id);
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    });
    dialog.exec();
}

void Tfrmzcgl_zcjc_info::TBtnReturnClick()
{
    const qint64 lendId = grid()->currentId();
    QString number;
    std::optional<OutstandingLend> lend;
    try {
        // A return number is drawn for today in the return series; if none comes back the number
        // is an empty string.
        number = DocID_Add(ReturnEntry::Series(), Clock::today()).value_or(QString());
        lend = OutstandingLends::ById(lendId);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // The lend is no longer outstanding: the user is told which asset, and the list is reloaded.
    if (!lend) {
        Messages::show(LendRecords::LendGone(currentText(QStringLiteral("zcbh"))), this);
        FormShow();
        return;
    }
    QString error;
    // The scratch database must be connected before HandOver puts the lend in the return basket.
    if (ConnectTempDb(QString(), &error) != ScratchStatus::Connected) {
        Messages::databaseError(error, this);
        return;
    }
    try {
        // The lend is placed in the return basket under the drawn number, ready for the return
        // dialog.
        ReturnBasket::HandOver(*lend, number);
    } catch (const DbError &failure) {
        ShowDatabaseError(failure, DatabaseAction::Save, this);
        return;
    }
    // The return dialog opens on that number, marked as coming from the lend records.
    Tfrmzcgl_zcgh dialog(Tfrmzcgl_zcgh::Opening::FromLendRecords, number, this);
    dialog.exec();
    // After a return the list shows every outstanding lend again, whatever filter it had.
    if (dialog.savedOnce())
        FormShow();
}

void Tfrmzcgl_zcjc_info::TBtnDeleteClick()
{
    RecordDeleteTexts texts;
    texts.labelField = QStringLiteral("zcbh");
    // The question names the current row's asset and lend date; the count argument is ignored.
    texts.confirmOne = [this](int) {
        return LendRecords::DeleteQuestion(currentText(QStringLiteral("zcmc")),
                                           currentText(QStringLiteral("jcrq")));
    };
    texts.missingOne = [](const RecordToDelete &row) { return LendRecords::LendGone(row.label); };
    // The same gone message is used whether one row or several were chosen.
    texts.missingOfSeveral = texts.missingOne;
    // The list is reloaded only when the delete went through.
    if (deleteChosenRows(texts))
        FormShow();
}

} // namespace lumora
