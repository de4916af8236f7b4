#include "tfrmzcwx_info.h"

#include "checkpermission.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "gridtableview.h"
#include "queryrowsmodel.h"
#include "repairentry.h"
#include "tfrmzcwx.h"
#include "tfrmzcwx_info_search.h"

namespace lumora {

Tfrmzcwx_info::Tfrmzcwx_info(QWidget *parent)
    : MovementRecordList(MovementList(QStringLiteral("zcwx")), parent)
{
    setObjectName(QStringLiteral("frmzcwx_info"));
    // One record is current at a time; commands work on it.
    grid()->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    addSearchCommand([this] { TBtnSearchClick(); });
    addShowAllCommand();
    addSeparator();
    // Without a record the modify does nothing, before its right is asked.
    addCommand({QStringLiteral("TBtnModify"), QStringLiteral("修改(&M)"), {}, {}, {}, [this] {
                    TBtnModifyClick();
                }});
    addCommand({QStringLiteral("TBtnDelete"),
                QStringLiteral("删除(&D)"),
                {},
                QStringLiteral("zcgl_zcwx_info_del"),
                QStringLiteral("表格内没有要删除的资产维修数据！"),
                [this] { TBtnDeleteClick(); }});
    addCommonTail();
    setDoubleClickCommand(QStringLiteral("TBtnModify"));
}

void Tfrmzcwx_info::TBtnSearchClick()
{
    Tfrmzcwx_info_search search(this, this);
    search.exec();
}

void Tfrmzcwx_info::TBtnModifyClick()
{
    if (!hasRows() || !CheckPermission(QStringLiteral("zcgl_zcwx_info_edit"), this))
        return;
    // The repair entry edits the list's current record and steps through the list; each save
    // shows the record as stored at once.
    Tfrmzcwx dialog(grid(), this);
    connect(&dialog, &Tfrmzcwx::saved, this, [this](qint64 id) {
        try {
            model()->refreshRow(id);
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    });
    dialog.exec();
}

void Tfrmzcwx_info::TBtnDeleteClick()
{
    RecordDeleteTexts texts;
    texts.labelField = QStringLiteral("zcbh");
    texts.confirmOne = [this](int) {
        return RepairEntry::DeleteQuestion(currentText(QStringLiteral("zcmc")),
                                           currentText(QStringLiteral("xlrq")));
    };
    texts.missingOne = [](const RecordToDelete &row) { return RepairEntry::RecordGone(row.label); };
    texts.missingOfSeveral = texts.missingOne;
    // A search in force gives way to the whole list.
    if (deleteChosenRows(texts))
        FormShow();
}

} // namespace lumora
