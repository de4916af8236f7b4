/*
 * Registers the print and design commands that work on the register's current asset and on its
 * attached-asset panel, driven by three constant tables. Each print command builds a ReportPrint
 * and hands it to PrintReportTemplate. Checks run before the template (an empty grid or panel)
 * and, for the detailed reports, before the right. bindData fills the report's data sets. The
 * commands go into the table with no right, since the reports and designs carry their own. The
 * grid and panel are held through QPointer, so a command whose widget has gone does nothing.
 */
#include "currentassetprints.h"

#include "accessorypanel.h"
#include "commandtable.h"
#include "currentassetprintdata.h"
#include "datagrid.h"
#include "designreporttemplate.h"
#include "gridrowsmodel.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "reporttemplate.h"

#include <QPointer>

#include <memory>

namespace lumora {

namespace {

// A message captioned "提示" with the given text; the icon is Information unless the caller asks for
// another, as the related-data check does with Warning.
MessageText Notice(const QString &text, MessageIcon icon = MessageIcon::Information)
{
    return {QStringLiteral("提示"), text, icon};
}

// title: the preview's caption and the PDF name offered, as the menu names the print.
struct DetailedReport {
    // command is the name registered in the table; templateFile, permission and customCaptions
    // pass straight into the ReportPrint.
    const char *command;
    const char *templateFile;
    const char *permission;
    bool customCaptions;
    const char *title;
};

// Both detailed reports print with the company line Prefixed, which PrintDetailedReport sets
// rather than this table.
constexpr DetailedReport kDetailedReports[] = {
    {"Menu_tjbb_currentzc_one", "current_zc1.rmf", "tjbb_currentzc_one", false, "当前固定资产详细报表①"},
    {"Menu_tjbb_currentzc_two", "current_zc2.rmf", "tjbb_currentzc_two", true, "当前固定资产详细报表②"},
};

// A label card has no right of its own and prints every attached row; companyLine goes to the
// report as it stands, None for three cards and Alone for the third barcode card.
struct LabelCard {
    const char *command;
    const char *templateFile;
    const char *emptyText;
    CompanyLine companyLine;
    const char *title;
};

constexpr LabelCard kLabelCards[] = {
    {"pop_fszc_bq_wtm", "fszcsb_bqwtm.rmf", "表格内没有要打印标签的附属资产设备数据！", CompanyLine::None,
     "附属资产设备标签卡(无条码)"},
    {"pop_fszc_bq_1", "fszcsb_barcode1.rmf", "表格内没有要打印条码标签的附属资产设备数据！",
     CompanyLine::None, "附属资产设备条码标签卡①"},
    {"pop_fszc_bq_2", "fszcsb_barcode2.rmf", "表格内没有要打印条码标签的附属资产设备数据！",
     CompanyLine::None, "附属资产设备条码标签卡②"},
    {"pop_fszc_bq_3", "fszcsb_barcode3.rmf", "表格内没有要打印条码标签的附属资产设备数据！",
     CompanyLine::Alone, "附属资产设备条码标签卡③"},
};

struct LabelDesign {
    const char *command;
    const char *templateFile;
    const char *permission;
};

// Each design opens the template file a label card prints, e.g. pop_designer_bqk_1 edits
// fszcsb_barcode1.rmf, which pop_fszc_bq_1 prints; the third field is the right the designer asks
// for.
constexpr LabelDesign kLabelDesigns[] = {
    {"pop_designer_bqk_wtm", "fszcsb_bqwtm.rmf", "zcgl_fssb_designer_wtmbqk"},
    {"pop_designer_bqk_1", "fszcsb_barcode1.rmf", "zcgl_fssb_designer_barcode1"},
    {"pop_designer_bqk_2", "fszcsb_barcode2.rmf", "zcgl_fssb_designer_barcode2"},
    {"pop_designer_bqk_3", "fszcsb_barcode3.rmf", "zcgl_fssb_designer_barcode3"},
};

// The asset number of the grid's current row; the selection plays no part.
QString CurrentAssetNumber(DataGrid *grid)
{
    GridRowsModel *model = grid->model();
    if (!model)
        return {};
    // Waits for the model's rows so the range check sees them all; a current row outside them (-1
    // with none) gives an empty number.
    model->waitUntilLoaded();
    const int row = grid->currentRow();
    if (row < 0 || row >= model->rowCount())
        return {};
    return model->value(row, model->columnOf(QStringLiteral("zcbh"))).toString();
}

void PrintDetailedReport(const DetailedReport &print, DataGrid *grid, QWidget *parent)
{
    GridRowsModel *model = grid->model();
    if (model)
        model->waitUntilLoaded();
    // Taken once when the command runs and captured by value, so the checks and the data below all
    // refer to the asset that was current then.
    const bool hasAsset = model && model->rowCount() > 0 && grid->currentRow() >= 0;
    const QString zcbh = hasAsset ? CurrentAssetNumber(grid) : QString();
    ReportPrint report;
    report.templateFile = QString::fromUtf8(print.templateFile);
    report.title = QString::fromUtf8(print.title);
    report.permission = QString::fromUtf8(print.permission);
    report.companyLine = CompanyLine::Prefixed;
    report.customCaptions = print.customCaptions;
    report.beforeTemplate << [hasAsset]() -> std::optional<MessageText> {
        if (!hasAsset)
            return Notice(QStringLiteral("表格内没有要打印的资产数据！"));
        return std::nullopt;
    };
    // After the template test and before the right: an asset with nothing besides itself has
    // no detailed report.
    report.beforePermission << [zcbh]() -> std::optional<MessageText> {
        if (CountRelatedRows(zcbh).total() == 0)
            return Notice(QStringLiteral("该资产没有其它关联数据，无法打印详细报表！"), MessageIcon::Warning);
        return std::nullopt;
    };
    // The i-th source read for the asset is bound under the i-th name of ReportData::sourceNames,
    // so the two lists are matched by position.
    report.bindData = [zcbh](ReportData &data) {
        const QList<ReportRows> sources = ReadCurrentAssetSources(zcbh);
        const QStringList names = ReportData::sourceNames();
        for (qsizetype i = 0; i < sources.size(); ++i)
            data.bind(names.at(i), sources.at(i));
    };
    PrintReportTemplate(report, parent);
}

ReportCheck EmptyAttachedCheck(AccessoryPanel *panel, const QString &text)
{
    return [panel, text]() -> std::optional<MessageText> {
        // The check runs when the print runs, once loading has finished; a closed panel counts as
        // empty, as does one with no rows.
        panel->FDQy_Fssb->waitUntilLoaded();
        if (!panel->isOpen() || panel->rowCount() == 0)
            return Notice(text);
        return std::nullopt;
    };
}

// Every attached row in the grid's order, whatever is selected.
void BindAttachedRows(AccessoryPanel *panel, ReportData &data)
{
    panel->FDQy_Fssb->waitUntilLoaded();
    // The attached list and every label card read this one data set, "RMDBDataSet1".
    data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(*panel->FDQy_Fssb));
}

void PrintAttachedList(AccessoryPanel *panel, QWidget *parent)
{
    ReportPrint report;
    report.templateFile = QStringLiteral("fszcinfo.rmf");
    report.title = QStringLiteral("附属资产设备清单");
    report.companyLine = CompanyLine::Prefixed;
    report.beforeTemplate << EmptyAttachedCheck(panel,
                                                QStringLiteral("表格内没有要打印的附属资产设备数据！"));
    report.bindData = [panel](ReportData &data) { BindAttachedRows(panel, data); };
    // The count text comes from the rows actually bound, so it matches what the list prints.
    report.fillTexts = [](ReportTemplate &report, const ReportData &data) {
        report.setText(QStringLiteral("Meo_count"),
                       AttachedListCountText(data.rows(QStringLiteral("RMDBDataSet1")).count()));
    };
    PrintReportTemplate(report, parent);
}

void PrintLabelCard(const LabelCard &card, AccessoryPanel *panel, QWidget *parent)
{
    ReportPrint report;
    report.templateFile = QString::fromUtf8(card.templateFile);
    report.title = QString::fromUtf8(card.title);
    report.companyLine = card.companyLine;
    report.beforeTemplate << EmptyAttachedCheck(panel, QString::fromUtf8(card.emptyText));
    report.bindData = [panel](ReportData &data) { BindAttachedRows(panel, data); };
    PrintReportTemplate(report, parent);
}

} // namespace

QStringList RegisterCurrentAssetPrints(CommandTable &table, DataGrid *registerGrid, AccessoryPanel *attached)
{
    QStringList names;
    // A QPointer turns null when its widget is destroyed, so a command that outlives its grid or
    // panel just returns.
    const QPointer<DataGrid> grid(registerGrid);
    const QPointer<AccessoryPanel> panel(attached);
    // No right in the table: the reports and designs ask for theirs after the template test.
    auto add = [&](const QString &name, std::function<void(QWidget *)> run) {
        table.add(name, QString(),
                  [run = std::move(run)](const CommandContext &context) { run(context.parent); });
        names << name;
    };
    for (const DetailedReport &print : kDetailedReports) {
        // print refers to an element of the constexpr table, which has static storage, so the
        // reference stays valid after this function returns.
        add(QString::fromUtf8(print.command), [grid, &print](QWidget *parent) {
            if (grid)
                PrintDetailedReport(print, grid, parent);
        });
    }
    add(QStringLiteral("TBtn_PrintFszc"), [panel](QWidget *parent) {
        if (panel)
            PrintAttachedList(panel, parent);
    });
    for (const LabelCard &card : kLabelCards) {
        add(QString::fromUtf8(card.command), [panel, &card](QWidget *parent) {
            if (panel)
                PrintLabelCard(card, panel, parent);
        });
    }
    for (const LabelDesign &design : kLabelDesigns) {
        add(QString::fromUtf8(design.command), [&design](QWidget *parent) {
            DesignReportTemplate(QString::fromUtf8(design.templateFile), QString::fromUtf8(design.permission),
                                 parent);
        });
    }
    return names;
}

} // namespace lumora
