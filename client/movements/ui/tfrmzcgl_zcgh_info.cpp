/*
 * Lists the asset return records through MovementRecordList with search, show-all and delete
 * commands. Search opens the return search dialog on this list, and a delete that removes rows
 * reloads the list through FormShow.
 */
#include "tfrmzcgl_zcgh_info.h"

#include "tfrmzcgl_zcgh_search.h"

#include "datagrid.h"
#include "gridtableview.h"

namespace lumora {

Tfrmzcgl_zcgh_info::Tfrmzcgl_zcgh_info(QWidget *parent)
    : MovementRecordList(MovementList(QStringLiteral("zcgh")), parent)
{
    setObjectName(QStringLiteral("frmzcgl_zcgh_info"));
    // One record is current at a time; commands work on it.
    grid()->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    addSearchCommand([this] { TBtnSearchClick(); });
    addShowAllCommand();
    // The delete command carries its own name, caption, key text and the message shown when the
    // grid has nothing to delete.
    addCommand({QStringLiteral("TBtnDelete"),
                QStringLiteral("删除(&D)"),
                {},
                QStringLiteral("zcgl_zcgh_info_del"),
                QStringLiteral("表格内没有要删除的资产归还数据！"),
                [this] { TBtnDeleteClick(); }});
    addCommonTail();
}

void Tfrmzcgl_zcgh_info::TBtnSearchClick()
{
    Tfrmzcgl_zcgh_search search(this, this);
    search.exec();
}

// The confirmation names the current record's zcmc and ghrq. A record already gone is reported by
// its zcbh label, with the same wording whether one or several rows were chosen.
void Tfrmzcgl_zcgh_info::TBtnDeleteClick()
{
    RecordDeleteTexts texts;
    texts.labelField = QStringLiteral("zcbh");
    texts.confirmOne = [this](int) {
        return QStringLiteral("确实要删除资产【") + currentText(QStringLiteral("zcmc")) +
               QStringLiteral("】在归还日期〖") + currentText(QStringLiteral("ghrq")) +
               QStringLiteral("〗的这条归还记录吗？");
    };
    texts.missingOne = [](const RecordToDelete &row) {
        return MessageText{QStringLiteral("提醒"),
                           QStringLiteral("资产“") + row.label +
                               QStringLiteral("”的这条归还记录已经不存在（已被删除）！"),
                           MessageIcon::Warning};
    };
    texts.missingOfSeveral = texts.missingOne;
    // Deleting a return takes back no lend: the asset does not become lent again.
    if (deleteChosenRows(texts))
        FormShow();
}

} // namespace lumora
