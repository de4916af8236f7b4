/*
 * Registers the register grid's print commands and runs each one as a ReportPrint through
 * PrintReportTemplate. A ReportPrint holds the template file, title, right and company line, then
 * lists of checks, a data binder and optional text fillers. The paired grid prints come from
 * kGridPrints as _select and _all commands, the card prints from kCardPrints, and the expiry list
 * stands alone. Each grid-based print first waits for the grid's rows to finish loading. Every
 * command holds the grid through a QPointer and does nothing once the grid is gone.
 */
#include "registerprints.h"

#include "commandtable.h"
#include "datagrid.h"
#include "gridrowsmodel.h"
#include "gridtableview.h"
#include "printreporttemplate.h"
#include "registerprintdata.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "tdm.h"
#include "tempzcinfo.h"

#include <QItemSelectionModel>
#include <QPointer>

#include <memory>

namespace lumora {

namespace {

// These are the dataset names the templates bind to: kRows for the main rows and kAttached for a
// card's attached assets.
const QString kRows = QStringLiteral("RMDBDataSet1");
const QString kAttached = QStringLiteral("RMDBDataSet2");

// The prints that come as a pair: every row of the grid, or the selected rows.
struct GridPrint {
    const char *command; // + "_select" / "_all"
    const char *templateFile;
    const char *title; // the preview's caption
    const char *permission;
    const char *emptyText;
    // companyLine and customCaptions are copied straight into the ReportPrint. recordCount adds a
    // filler for the template's Meo_hj text.
    CompanyLine companyLine;
    bool customCaptions;
    bool recordCount; // Meo_hj
};

// Each entry yields two commands. For example, Menu_tjbb_bq_select and Menu_tjbb_bq_all both print
// zcbq_wtm.rmf under the right tjbb_zcbq_wtm.
constexpr GridPrint kGridPrints[] = {
    {"Menu_tjbb_bq", "zcbq_wtm.rmf", "固定资产标签(无条码)", "tjbb_zcbq_wtm", "表格内没有要打印标签的资产数据！", CompanyLine::None, false,
     false},
    {"Menu_tjbb_barcode_one", "zcbq_barcode1.rmf", "固定资产条码标签①", "tjbb_zcbq_barcode1", "表格内没有要打印条码标签的资产数据！",
     CompanyLine::None, false, false},
    {"Menu_tjbb_barcode_two", "zcbq_barcode2.rmf", "固定资产条码标签②", "tjbb_zcbq_barcode2", "表格内没有要打印条码标签的资产数据！",
     CompanyLine::None, false, false},
    {"Menu_tjbb_barcode_three", "zcbq_barcode3.rmf", "固定资产条码标签③", "tjbb_zcbq_barcode3", "表格内没有要打印条码标签的资产数据！",
     CompanyLine::Alone, false, false},
    {"Menu_tjbb_dak_one", "zcdak1.rmf", "固定资产档案卡①", "tjbb_dak_one", "表格内没有要打印档案卡的资产数据！", CompanyLine::Prefixed,
     false, false},
    {"Menu_tjbb_dak_two", "zcdak2.rmf", "固定资产档案卡②", "tjbb_dak_two", "表格内没有要打印档案卡的资产数据！", CompanyLine::Prefixed,
     true, false},
    {"Menu_tjbb_zcbaseinfo", "baseinfo.rmf", "固定资产基本信息表", "tjbb_baseinfo", "表格内没有要打印的资产数据！", CompanyLine::Prefixed,
     false, true},
};

// Cards of one asset with its attached assets.
struct CardPrint {
    const char *command;
    const char *templateFile;
    const char *title;
    const char *permission;
    bool customCaptions;
};

// Single commands with no _select/_all pair. PrintCard always prints the current row with the
// Prefixed company line.
constexpr CardPrint kCardPrints[] = {
    {"Menu_tjbb_dak_three", "zcdak3.rmf", "固定资产档案卡③(含附属资产)", "tjbb_dak_three", false},
    {"Menu_tjbb_dak_four", "zcdak4.rmf", "固定资产档案卡④(含附属资产)", "tjbb_dak_four", true},
};

MessageText Notice(const QString &text, MessageIcon icon = MessageIcon::Information)
{
    return {QStringLiteral("提示"), text, icon};
}

// The grid's rows once they are all in: a list still streaming in is waited for.
GridRowsModel *LoadedRows(DataGrid *grid)
{
    // A null grid gives a null model. The empty-grid checks turn that into their notice instead of
    // reading rows.
    GridRowsModel *model = grid ? grid->model() : nullptr;
    if (model)
        model->waitUntilLoaded();
    return model;
}

ReportCheck EmptyGridCheck(GridRowsModel *model, const QString &text)
{
    // The model pointer is taken when the command runs, but the test itself runs later, among
    // PrintReportTemplate's before-template checks.
    return [model, text]() -> std::optional<MessageText> {
        if (!model || model->rowCount() == 0)
            return Notice(text);
        return std::nullopt;
    };
}

ReportPrint BasePrint(const GridPrint &print)
{
    ReportPrint result;
    result.templateFile = QString::fromUtf8(print.templateFile);
    result.title = QString::fromUtf8(print.title);
    result.permission = QString::fromUtf8(print.permission);
    result.companyLine = print.companyLine;
    result.customCaptions = print.customCaptions;
    // Only the basic information list sets recordCount. Its Meo_hj text then counts the rows bound
    // under kRows.
    if (print.recordCount) {
        result.fillTexts = [](ReportTemplate &report, const ReportData &data) {
            report.setText(QStringLiteral("Meo_hj"), RecordCountText(data.rows(kRows).count()));
        };
    }
    return result;
}

void PrintAllRows(const GridPrint &print, DataGrid *grid, QWidget *parent)
{
    GridRowsModel *model = LoadedRows(grid);
    ReportPrint report = BasePrint(print);
    // The empty test comes before the template, and the right in report.permission comes after it.
    report.beforeTemplate << EmptyGridCheck(model, QString::fromUtf8(print.emptyText));
    report.bindData = [model](ReportData &data) { data.bind(kRows, ReportRowsFromGrid(*model)); };
    PrintReportTemplate(report, parent);
}

QString ScratchFolder()
{
    const TDM *dm = TDM::instance();
    // Without a TDM instance, the folder is an empty string.
    return dm ? dm->programFolder() : QString();
}

void PrintSelectedRows(const GridPrint &print, DataGrid *grid, QWidget *parent)
{
    GridRowsModel *model = LoadedRows(grid);
    ReportPrint report = BasePrint(print);
    report.beforeTemplate << EmptyGridCheck(model, QString::fromUtf8(print.emptyText));
    // A missing selection is reported at the permission stage, later than the empty-grid test that
    // runs before the template.
    report.beforePermission << [grid]() -> std::optional<MessageText> {
        // The grid's own selection: a current row alone is no choice of rows.
        if (grid->selectedIds().isEmpty())
            return Notice(QStringLiteral("请在表格内选择要打印的行！"), MessageIcon::Warning);
        return std::nullopt;
    };
    report.bindData = [model, grid](ReportData &data) {
        // shown holds the ids in the grid's row order. The selection is arranged against it, so
        // the rows are copied top to bottom as the grid shows them.
        QList<qint64> shown;
        shown.reserve(model->rowCount());
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->rowId(row);
        const QList<qint64> ordered = InGridOrder(shown, grid->selectedIds());
        data.bind(kRows, FillTempzcinfo(*model, ordered, ScratchFolder()));
        // The copy walked the rows down the grid: the last one copied is the current row.
        const int last = ordered.isEmpty() ? -1 : model->rowOfId(ordered.last());
        if (last >= 0) {
            const QList<int> columns = grid->visibleColumns();
            // NoUpdate moves only the current index and keeps the selection. The column is the
            // first visible one, or 0 when none is visible.
            grid->view()->selectionModel()->setCurrentIndex(model->index(last, columns.isEmpty() ? 0 : columns.first()),
                                                            QItemSelectionModel::NoUpdate);
        }
    };
    PrintReportTemplate(report, parent);
}

void PrintCard(const CardPrint &print, DataGrid *grid, QWidget *parent)
{
    GridRowsModel *model = LoadedRows(grid);
    // The third check fills zcbh and bindData reads it. Both lambdas capture it by reference, so
    // PrintReportTemplate has to run them before PrintCard returns, with the checks first.
    QString zcbh;
    ReportPrint report;
    report.templateFile = QString::fromUtf8(print.templateFile);
    report.title = QString::fromUtf8(print.title);
    report.permission = QString::fromUtf8(print.permission);
    report.companyLine = CompanyLine::Prefixed;
    report.customCaptions = print.customCaptions;
    // The checks run in the order added, and each returns a message or nullopt. The third reads
    // grid->currentRow(), which only this first check proves to be a row.
    report.beforeTemplate << [model, grid]() -> std::optional<MessageText> {
        if (!model || model->rowCount() == 0 || grid->currentRow() < 0)
            return Notice(QStringLiteral("表格内没有要打印档案卡的资产数据！"));
        return std::nullopt;
    };
    report.beforeTemplate << [grid]() -> std::optional<MessageText> {
        // One selected row or none: the card is the current asset's.
        if (grid->selectedIds().size() >= 2)
            return Notice(QStringLiteral("请选取单个资产进行打印！"));
        return std::nullopt;
    };
    report.beforeTemplate << [model, grid, &zcbh]() -> std::optional<MessageText> {
        zcbh = model->value(grid->currentRow(), model->columnOf(QStringLiteral("zcbh"))).toString();
        // Attached assets are counted by the zcbh read from the grid, and a count of 0 gives the
        // notice.
        if (CountAttachedAssets(zcbh) == 0)
            return Notice(QStringLiteral("该资产没有附属设备资产信息，不能打印！"));
        return std::nullopt;
    };
    report.bindData = [&zcbh](ReportData &data) {
        data.bind(kRows, ReadCardAsset(zcbh));
        data.bind(kAttached, ReadAttachedAssets(zcbh));
    };
    PrintReportTemplate(report, parent);
}

void PrintExpiryList(QWidget *parent)
{
    ReportPrint report;
    report.templateFile = QStringLiteral("zcdqinfo.rmf");
    report.title = QStringLiteral("固定资产到期档案表");
    report.permission = QStringLiteral("tjbb_zcdq");
    report.companyLine = CompanyLine::Prefixed;
    // The heading names the server's day the rows were compared with, not the workstation's.
    auto serverToday = std::make_shared<QDate>();
    report.bindData = [serverToday](ReportData &data) {
        data.bind(kRows, ReadExpiredAssets(serverToday.get()));
    };
    // With no grid behind this print, the empty test runs on the bound rows, after bindData.
    report.checkRows = [](const ReportData &data) -> std::optional<MessageText> {
        if (data.rows(kRows).count() == 0)
            return MessageText{QStringLiteral("提醒"), QStringLiteral("没有到期资产，不能打印！"), MessageIcon::Information};
        return std::nullopt;
    };
    report.fillTexts = [serverToday](ReportTemplate &report, const ReportData &data) {
        report.setText(QStringLiteral("Meo_jzrq"), ExpiryHeadingText(*serverToday));
        report.setText(QStringLiteral("Meo_hj"), RecordCountText(data.rows(kRows).count()));
    };
    PrintReportTemplate(report, parent);
}

} // namespace

// Each command holds the grid as a QPointer. After the grid is destroyed, running the command does
// nothing.
QStringList RegisterRegisterPrints(CommandTable &table, DataGrid *registerGrid)
{
    QStringList names;
    const QPointer<DataGrid> grid(registerGrid);
    auto add = [&](const QString &name, std::function<void(DataGrid *, QWidget *)> print) {
        // No right in the table: each print asks for its own after the template test.
        table.add(name, QString(), [grid, print = std::move(print)](const CommandContext &context) {
            if (grid)
                print(grid, context.parent);
        });
        names << name;
    };
    // print refers into kGridPrints, a namespace-scope array with static storage, so the reference
    // captured below stays valid for every later run.
    for (const GridPrint &print : kGridPrints) {
        const QString command = QString::fromUtf8(print.command);
        add(command + QStringLiteral("_select"),
            [&print](DataGrid *g, QWidget *parent) { PrintSelectedRows(print, g, parent); });
        add(command + QStringLiteral("_all"), [&print](DataGrid *g, QWidget *parent) { PrintAllRows(print, g, parent); });
    }
    for (const CardPrint &print : kCardPrints)
        add(QString::fromUtf8(print.command), [&print](DataGrid *g, QWidget *parent) { PrintCard(print, g, parent); });
    // The expiry list never uses the grid, yet add still skips it once the grid is gone, because
    // every print is wrapped in the QPointer test.
    add(QStringLiteral("Menu_tjbb_zcdq"), [](DataGrid *, QWidget *parent) { PrintExpiryList(parent); });
    return names;
}

} // namespace lumora
