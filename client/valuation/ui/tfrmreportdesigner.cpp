/*
 * Lists the report templates that can be designed or previewed and runs the chosen one. Each list
 * row is the entry of kEntries at the same index. The design button opens that entry's template
 * file. The preview button turns the entry into a ReportPrint through BuildPreview and hands it to
 * PrintReportTemplate. BuildPreview picks the checks, data binding and filled texts by the entry's
 * EntryData, and the checks pass what they read to the binding through one PreviewState made
 * afresh for each preview.
 */
#include "tfrmreportdesigner.h"

#include "assetreportdata.h"
#include "currentassetprintdata.h"
#include "databaseerror.h"
#include "db.h"
#include "designreporttemplate.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "registerprintdata.h"
#include "registerview.h"
#include "reportdata.h"
#include "reporttemplate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace lumora {

namespace {

// The name of the first data source; most entries bind their main rows under it, and the record
// count is read from it.
const QString kSource1 = QStringLiteral("RMDBDataSet1");

// What an entry's preview reads.
enum class EntryData {
    RegisterRows,      // every row of the main list
    AssetWithAttached, // the current asset and its attached equipment; one row selected at most
    AllAssets,         // every asset, with the record count
    DueAssets,         // the assets past their service life, with the record count
    CurrentAsset,      // the current asset with its attached equipment and movements
    GroupedAssets,     // every asset in the order of a grouping column
};

// emptyText is the notice for an empty main list and is null for the one entry that does not check
// it; groupColumn is set only for GroupedAssets entries.
struct DesignerEntry {
    const char *caption;
    const char *templateFile;
    EntryData data;
    const char *emptyText; // the main list is empty
    CompanyLine companyLine;
    bool customCaptions;
    const char *groupColumn;
};

// The order here is the order of the list rows, and the row number indexes this table in both
// button handlers.
constexpr DesignerEntry kEntries[] = {
    {"固定资产标签(无条码)", "zcbq_wtm.rmf", EntryData::RegisterRows, "表格内没有要预览标签的资产数据！",
     CompanyLine::None, false, nullptr},
    {"固定资产条码标签①", "zcbq_barcode1.rmf", EntryData::RegisterRows,
     "表格内没有要预览条码标签的资产数据！", CompanyLine::None, false, nullptr},
    {"固定资产条码标签②", "zcbq_barcode2.rmf", EntryData::RegisterRows,
     "表格内没有要预览条码标签的资产数据！", CompanyLine::None, false, nullptr},
    {"固定资产条码标签③", "zcbq_barcode3.rmf", EntryData::RegisterRows,
     "表格内没有要预览条码标签的资产数据！", CompanyLine::Alone, false, nullptr},
    {"固定资产档案卡①", "zcdak1.rmf", EntryData::RegisterRows, "表格内没有要预览档案卡的资产数据！",
     CompanyLine::Prefixed, false, nullptr},
    {"固定资产档案卡②", "zcdak2.rmf", EntryData::RegisterRows, "表格内没有要预览档案卡的资产数据！",
     CompanyLine::Prefixed, true, nullptr},
    {"固定资产档案卡③(含附属资产)", "zcdak3.rmf", EntryData::AssetWithAttached,
     "表格内没有要预览档案卡的资产数据！", CompanyLine::Prefixed, false, nullptr},
    {"固定资产档案卡④(含附属资产)", "zcdak4.rmf", EntryData::AssetWithAttached,
     "表格内没有要预览档案卡的资产数据！", CompanyLine::Prefixed, true, nullptr},
    {"固定资产基本信息表", "baseinfo.rmf", EntryData::AllAssets, "表格内没有要预览的资产数据！",
     CompanyLine::Prefixed, false, nullptr},
    {"固定资产到期档案表", "zcdqinfo.rmf", EntryData::DueAssets, nullptr, CompanyLine::Prefixed, false,
     nullptr},
    {"当前固定资产详细报表①", "current_zc1.rmf", EntryData::CurrentAsset, "表格内没有要预览的资产数据！",
     CompanyLine::Prefixed, false, nullptr},
    {"当前固定资产详细报表②", "current_zc2.rmf", EntryData::CurrentAsset, "表格内没有要预览的资产数据！",
     CompanyLine::Prefixed, true, nullptr},
    {"固定资产按“使用部门”分组统计报表", "zcfz_sybm.rmf", EntryData::GroupedAssets,
     "表格内没有要预览的资产数据！", CompanyLine::Alone, false, "sybm"},
    {"固定资产按“资产分类”分组统计报表", "zcfz_zcfl.rmf", EntryData::GroupedAssets,
     "表格内没有要预览的资产数据！", CompanyLine::Alone, false, "zcfl"},
    {"固定资产按“存放地点”分组统计报表", "zcfz_cfdd.rmf", EntryData::GroupedAssets,
     "表格内没有要预览的资产数据！", CompanyLine::Alone, false, "cfdd"},
    {"固定资产按“使用情况”分组统计报表", "zcfz_syqk.rmf", EntryData::GroupedAssets,
     "表格内没有要预览的资产数据！", CompanyLine::Alone, false, "syqk"},
    {"固定资产按“增加方式”分组统计报表", "zcfz_zjfs.rmf", EntryData::GroupedAssets,
     "表格内没有要预览的资产数据！", CompanyLine::Alone, false, "zjfs"},
    {"固定资产按“折旧方法”分组统计报表", "zcfz_zjff.rmf", EntryData::GroupedAssets,
     "表格内没有要预览的资产数据！", CompanyLine::Alone, false, "zjff"},
    {"固定资产按“保管人员”分组统计报表", "zcfz_bgry.rmf", EntryData::GroupedAssets,
     "表格内没有要预览的资产数据！", CompanyLine::Alone, false, "bgry"},
    {"固定资产按“资产名称”分组统计报表", "zcfz_zcmc.rmf", EntryData::GroupedAssets,
     "表格内没有要预览的资产数据！", CompanyLine::Alone, false, "zcmc"},
};

constexpr int kReportCount = int(std::size(kEntries));
// Compilation fails if the table does not hold exactly twenty entries.
static_assert(kReportCount == 20);

MessageText Notice(const QString &text, MessageIcon icon = MessageIcon::Information)
{
    return {QStringLiteral("提示"), text, icon};
}

// Same as Notice but captioned 提醒 and always informational; used for the no-selection reminders
// and the no-due-assets case.
MessageText Reminder(const QString &text)
{
    return {QStringLiteral("提醒"), text, MessageIcon::Information};
}

void FillRecordCount(ReportTemplate &report, const ReportData &data)
{
    // Reads the rows bound under kSource1, so it gives their count only once bindData has run.
    report.setText(QStringLiteral("Meo_hj"), RecordCountText(data.rows(kSource1).count()));
}

// The preview of one entry as the print sequence runs it. State the checks find (the current
// asset's number, the due assets) is shared with the binding through `state`.
struct PreviewState {
    // Set by the current-asset step; empty when the view has no current row.
    QString zcbh;
    ReportRows dueAssets;
    QDate serverToday; // the day the due assets were found for
};

// The shared_ptr lets the lambdas copied into the returned ReportPrint, which outlive this call,
// all read and write one PreviewState.
ReportPrint BuildPreview(const DesignerEntry &entry, RegisterView *view,
                         const std::shared_ptr<PreviewState> &state)
{
    ReportPrint print;
    print.templateFile = QString::fromUtf8(entry.templateFile);
    print.companyLine = entry.companyLine;
    print.customCaptions = entry.customCaptions;

    const auto mainList =
        [view,
         text = QString::fromUtf8(entry.emptyText ? entry.emptyText : "")]() -> std::optional<MessageText> {
        // A missing view is treated like an empty main list.
        if (!view || view->shownIds().isEmpty())
            return Notice(text);
        return std::nullopt;
    };
    // currentAsset is not a check itself; the two beforePermission checks call it before looking
    // up related rows.
    const auto currentAsset = [view, state]() {
        const std::optional<RegisterRow> row = view->currentRow();
        state->zcbh = row ? row->text(QStringLiteral("zcbh")) : QString();
    };

    switch (entry.data) {
    case EntryData::RegisterRows:
        print.beforeTemplate << mainList;
        // Binds the rows of the ids the view shows, not every asset in the database.
        print.bindData = [view](ReportData &data) {
            data.bind(kSource1, AssetReportData::FromRegister(view->rows(view->shownIds())));
        };
        break;
    case EntryData::AssetWithAttached:
        print.beforeTemplate << mainList;
        // Two or more selected rows refuse; none or one pass, and the current row decides which
        // asset is shown.
        print.beforeTemplate << [view]() -> std::optional<MessageText> {
            if (view->selectedIds().size() >= 2)
                return Notice(QStringLiteral("请选取单个资产进行预览！"));
            return std::nullopt;
        };
        // This check fills state->zcbh, which bindData then reads; an asset without attached
        // equipment is refused here.
        print.beforePermission << [currentAsset, state]() -> std::optional<MessageText> {
            currentAsset();
            if (CountAttachedAssets(state->zcbh) == 0)
                return Notice(QStringLiteral("该资产没有附属设备资产信息，不能预览！"));
            return std::nullopt;
        };
        print.bindData = [state](ReportData &data) {
            data.bind(kSource1, ReadCardAsset(state->zcbh));
            data.bind(QStringLiteral("RMDBDataSet2"), ReadAttachedAssets(state->zcbh));
        };
        break;
    case EntryData::AllAssets:
        print.beforeTemplate << mainList;
        print.bindData = [](ReportData &data) { data.bind(kSource1, AssetReportData::AllAssets()); };
        print.fillTexts = FillRecordCount;
        break;
    case EntryData::DueAssets:
        // The due assets decide before the template, whatever the main list shows.
        print.beforeTemplate << [state]() -> std::optional<MessageText> {
            // ReadExpiredAssets also stores the day it used in serverToday, which fillTexts later
            // puts in the Meo_jzrq heading.
            state->dueAssets = ReadExpiredAssets(&state->serverToday);
            if (state->dueAssets.count() == 0)
                return Reminder(QStringLiteral("没有到期资产，不能预览！"));
            return std::nullopt;
        };
        print.bindData = [state](ReportData &data) { data.bind(kSource1, state->dueAssets); };
        print.fillTexts = [state](ReportTemplate &report, const ReportData &data) {
            report.setText(QStringLiteral("Meo_jzrq"), ExpiryHeadingText(state->serverToday));
            FillRecordCount(report, data);
        };
        break;
    case EntryData::CurrentAsset:
        print.beforeTemplate << mainList;
        print.beforePermission << [currentAsset, state]() -> std::optional<MessageText> {
            currentAsset();
            // A total of zero related rows refuses the preview with a warning rather than an
            // information icon.
            if (CountRelatedRows(state->zcbh).total() == 0)
                return Notice(QStringLiteral("该资产没有其它关联数据，无法预览详细报表！"),
                              MessageIcon::Warning);
            return std::nullopt;
        };
        print.bindData = [state](ReportData &data) {
            // Each list of rows is bound under the name at the same index of
            // ReportData::sourceNames, so the two must come in the same order.
            const QList<ReportRows> sources = ReadCurrentAssetSources(state->zcbh);
            const QStringList names = ReportData::sourceNames();
            for (int source = 0; source < sources.size(); ++source)
                data.bind(names.at(source), sources.at(source));
        };
        break;
    case EntryData::GroupedAssets:
        // Every asset of the database, but not from an empty main list.
        print.beforeTemplate << mainList;
        // Captures the grouping column as a QString; for example, the 使用部门 entry passes "sybm" to
        // AllAssetsGroupedBy.
        print.bindData = [column = QString::fromUtf8(entry.groupColumn)](ReportData &data) {
            data.bind(kSource1, AssetReportData::AllAssetsGroupedBy(column));
        };
        break;
    }
    return print;
}

} // namespace

Tfrmreportdesigner::Tfrmreportdesigner(RegisterView *registerView, QWidget *parent)
    : QDialog(parent), m_register(registerView)
{
    setObjectName(QStringLiteral("frmreportdesigner"));
    setWindowTitle(QStringLiteral("报表设计管理"));

    auto *label = new QLabel(QStringLiteral("可设计的报表："), this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const DesignerEntry &entry : kEntries)
        ListBox1->addItem(QString::fromUtf8(entry.caption));
    // Rows from kReportCount up to kEntryCount are blank, and both button handlers ignore them.
    for (int i = kReportCount; i < kEntryCount; ++i)
        ListBox1->addItem(QString());
    // No row starts selected, so pressing a button before choosing one gives the reminder.
    ListBox1->setCurrentRow(-1);
    label->setBuddy(ListBox1);

    BtnDesigner = new QPushButton(QStringLiteral("设计报表(&D)"), this);
    BtnDesigner->setObjectName(QStringLiteral("BtnDesigner"));
    BtnPreview = new QPushButton(QStringLiteral("报表预览(&P)"), this);
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    for (QPushButton *button : {BtnDesigner, BtnPreview, BtnExit})
        button->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BtnDesigner);
    buttons->addWidget(BtnPreview);
    buttons->addStretch();
    buttons->addWidget(BtnExit);
    auto *list = new QVBoxLayout;
    list->addWidget(label);
    list->addWidget(ListBox1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);
    resize(460, 420);

    connect(BtnDesigner, &QPushButton::clicked, this, &Tfrmreportdesigner::BtnDesignerClick);
    connect(BtnPreview, &QPushButton::clicked, this, &Tfrmreportdesigner::BtnPreviewClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmreportdesigner::BtnDesignerClick()
{
    // currentRow is -1 when nothing is chosen; rows at or past kReportCount are the blank ones and
    // do nothing.
    const int entry = ListBox1->currentRow();
    if (entry < 0) {
        Messages::show(Reminder(QStringLiteral("请在列表内选择要设计的报表！")), this);
        return;
    }
    if (entry >= kReportCount)
        return;
    // The right to design was the command's; the window asks none of its own.
    DesignReportTemplate(QString::fromUtf8(kEntries[entry].templateFile), QString(), this);
}

void Tfrmreportdesigner::BtnPreviewClick()
{
    const int entry = ListBox1->currentRow();
    if (entry < 0) {
        Messages::show(Reminder(QStringLiteral("请在列表内选择要预览的报表！")), this);
        return;
    }
    if (entry >= kReportCount)
        return;
    try {
        // A fresh PreviewState per click keeps the asset number and due assets of an earlier
        // preview from reaching this one.
        PrintReportTemplate(BuildPreview(kEntries[entry], m_register, std::make_shared<PreviewState>()),
                            this);
    } catch (const DbError &error) {
        // A check's query failed before the print sequence's own error handling.
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

} // namespace lumora
