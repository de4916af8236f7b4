/*
 * Lists every disposal record and works on the current one. Search opens Tfrmzcgl_zcql_search over
 * this list. Restore reinstates the asset through Reinstatement inside a transaction. Delete
 * removes the chosen rows and hands them to DisposalRecords::RemoveCards. History opens the
 * archive on the current asset number. Restore and delete reload the list with FormShow after they
 * run.
 */
#include "tfrmzcgl_zcql_info.h"

#include "datagrid.h"
#include "disposalcard.h"
#include "disposalrecords.h"
#include "gridtableview.h"
#include "messages.h"
#include "registerevents.h"
#include "reinstatement.h"
#include "tfrmzcgl_zcql_info_history.h"
#include "tfrmzcgl_zcql_search.h"
#include "transactionui.h"

namespace lumora {

Tfrmzcgl_zcql_info::Tfrmzcgl_zcql_info(QWidget *parent)
    : MovementRecordList(MovementList(QStringLiteral("zcql")), parent)
{
    setObjectName(QStringLiteral("frmzcgl_zcql_info"));
    // One record is current at a time; commands work on it.
    grid()->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    addSearchCommand([this] { TBtnSearchClick(); });
    addShowAllCommand();
    addSeparator();
    addCommand({QStringLiteral("TBtnRecove"), QStringLiteral("恢复(&R)"), QStringLiteral("取消该资产清理"),
                QStringLiteral("zcgl_zcql_info_restore"), QStringLiteral("表格内没有准备要恢复的资产数据！"),
                [this] { TBtnRecoveClick(); }});
    addCommand({QStringLiteral("TBtnDelete"),
                QStringLiteral("删除(&D)"),
                {},
                QStringLiteral("zcgl_zcql_info_del"),
                QStringLiteral("表格内没有要删除的资产清理数据！"),
                [this] { TBtnDeleteClick(); }});
    addExportCommand();
    addCommand({QStringLiteral("TBtnHistory"),
                QStringLiteral("历史记录(&H)"),
                QStringLiteral("查看已清理的历史资产记录"),
                {},
                {},
                [this] { TBtnHistoryClick(); }});
    addPrintAndClose();
}

void Tfrmzcgl_zcql_info::TBtnSearchClick()
{
    // The dialog gets this list both as its target and as its parent, and runs modally.
    Tfrmzcgl_zcql_search search(this, this);
    search.exec();
}

void Tfrmzcgl_zcql_info::TBtnRecoveClick()
{
    // The id and the texts for the question all come from the current row before anything is
    // asked.
    const qint64 disposalId = grid()->currentId();
    const QString question = DisposalRecords::ReinstateQuestion(currentText(QStringLiteral("zcbh")),
                                                                currentText(QStringLiteral("zcmc")));
    if (!Messages::question(QStringLiteral("提示"), question, this))
        return;
    Reinstated done;
    const bool ok = RunInTransaction(this, [&] { done = Reinstatement().reinstate(disposalId); });
    // The list is reloaded whether or not the transaction committed.
    FormShow();
    if (!ok)
        return;
    // The change is announced by the reinstated id that Reinstatement returned, not by the
    // disposal id.
    RegisterEvents::instance().notifyAssetsChanged({done.id});
    // An asset that was given a new number gets an extra message naming the new zcbh before the
    // done message.
    if (done.renumbered)
        Messages::show(Reinstatement::RenumberedMessage(done.zcbh), this);
    Messages::show(Reinstatement::DoneMessage(), this);
}

void Tfrmzcgl_zcql_info::TBtnDeleteClick()
{
    RecordDeleteTexts texts;
    texts.labelField = QStringLiteral("zcbh");
    // confirmOne ignores its count argument and builds the question from the current row's zcmc
    // and qlrq.
    texts.confirmOne = [this](int) {
        return DisposalRecords::DeleteQuestion(currentText(QStringLiteral("zcmc")),
                                               currentText(QStringLiteral("qlrq")));
    };
    texts.missingOne = [](const RecordToDelete &) { return DisposalCard::GoneMessage(); };
    // A missing row gets the same card-gone message whether one row or several were chosen.
    texts.missingOfSeveral = texts.missingOne;
    texts.beforeDelete = [](const QList<RecordToDelete> &rows) { DisposalRecords::RemoveCards(rows); };
    // The list is reloaded only when deleteChosenRows reports true.
    if (deleteChosenRows(texts))
        FormShow();
}

QString Tfrmzcgl_zcql_info::DisposalArchiveFilter() const
{
    // hasRows guards the read of the current row when the list is empty.
    return hasRows() ? currentText(QStringLiteral("zcbh")) : QString();
}

void Tfrmzcgl_zcql_info::TBtnHistoryClick()
{
    Tfrmzcgl_zcql_info_history archive(DisposalArchiveFilter(), this);
    archive.exec();
}

} // namespace lumora
