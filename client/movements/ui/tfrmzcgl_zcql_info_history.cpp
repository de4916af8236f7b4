/*
 * Shows archived asset cards read-only. It starts with the cards of the asset number it was opened
 * with, and the refresh command widens it to the whole archive. The first show loads the grid's
 * column settings under zcinfo and then the list for m_filter. Search replaces the list with a
 * combined-search condition, and export writes the grid with the zcinfo headers. The photos
 * command opens the current asset's photos only when it counts at least one.
 */
#include "tfrmzcgl_zcql_info_history.h"

#include "assetphotos.h"
#include "assetrequests.h"
#include "commandtable.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "disposalarchive.h"
#include "exportgridtoexcel.h"
#include "messages.h"
#include "tfrmzczhsearch.h"

#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lumora {

Tfrmzcgl_zcql_info_history::Tfrmzcgl_zcql_info_history(const QString &filter, QWidget *parent)
    : RecordListWindow(QStringLiteral("qlzcinfo"), QStringLiteral("zcinfo"), parent), m_filter(filter)
{
    setObjectName(QStringLiteral("frmzcgl_zcql_info_history"));
    setWindowTitle(QStringLiteral("已清理的历史资产"));
    resize(1000, 520);
    DialogKeys::install(this, {true, false});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listPanel());
    setListStatement(DisposalArchive::Select(), DisposalArchive::Order());
    // The register's column settings govern this grid; it offers no layout items of its own.
    grid()->popupMenu()->clear();
    addCommand({QStringLiteral("TBtnSearch"), QStringLiteral("查找(&S)"), {}, {}, {}, [this] {
                    TBtnSearchClick();
                }});
    addCommand({QStringLiteral("TBtnRefresh"), QStringLiteral("全部(&A)"), {}, {}, {}, [this] {
                    TBtnRefreshClick();
                }});
    addCommand({QStringLiteral("TBtnExport"), QStringLiteral("导出Excel(&E)"), {}, {}, {}, [this] {
                    TBtnExportClick();
                }});
    addCommand({QStringLiteral("ToolButton1"),
                QStringLiteral("资产图片(&P)"),
                QStringLiteral("查看该资产的图片信息"),
                {},
                DisposalArchive::PhotosEmptyListMessage().text,
                [this] { ToolButton1Click(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
}

void Tfrmzcgl_zcql_info_history::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // FormShow sets m_shown, so only the first show loads here; refresh calls FormShow directly.
    if (!m_shown)
        FormShow();
}

void Tfrmzcgl_zcql_info_history::FormShow()
{
    m_shown = true;
    // Column settings are reloaded on every FormShow, including each refresh.
    grid()->LoadGirdView(QStringLiteral("zcinfo"));
    loadList(DisposalArchive::OfNumber(m_filter));
}

void Tfrmzcgl_zcql_info_history::TBtnSearchClick()
{
    // A search always runs over the whole archive, whatever number the window was opened on.
    if (const std::optional<SqlCondition> condition =
            Tfrmzczhsearch::search(this, CombinedSearchScope::Archive))
        loadList(*condition);
}

void Tfrmzcgl_zcql_info_history::TBtnRefreshClick()
{
    // Clearing m_filter before FormShow puts the list on the whole archive, and later refreshes
    // stay there.
    m_filter.clear();
    FormShow();
}

void Tfrmzcgl_zcql_info_history::TBtnExportClick()
{
    ExcelExportOptions options;
    options.rule = ExcelHeaderRule::FieldShow;
    options.fieldShowKey = QStringLiteral("zcinfo");
    options.widthAddend = 30;
    options.fileName = QStringLiteral("已清理的历史资产");
    options.emptyMessage = DisposalArchive::ExportEmptyMessage().text;
    exportList(options);
}

void Tfrmzcgl_zcql_info_history::ToolButton1Click()
{
    const QString zcbh = currentText(QStringLiteral("zcbh"));
    // Only the count is guarded here: a read error is shown and stops the command, and a count of
    // zero shows a message instead of opening the photos.
    try {
        if (AssetPhotos().count(zcbh) == 0) {
            Messages::show(DisposalArchive::NoPhotosMessage(), this);
            return;
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // The photos are opened through CommandTable only after the count found some.
    CommandTable::instance().open(AssetPhotosRequest{zcbh, true}, {this, nullptr});
}

} // namespace lumora
