/*
 * Registers one handler per valuation window request in the command table. Each of the seven
 * handlers builds its window on the stack from the context's parent, adding the register view
 * where the window takes one. It runs the window modally with exec() and returns only after the
 * operator closes it, so the window is destroyed when the handler ends.
 * RegisterValuationGridSettings runs before any handler is added.
 */
#include "valuationcommands.h"

#include "commandtable.h"
#include "workstationid.h"
#include "tfrmreportdesigner.h"
#include "tfrmreportrestore.h"
#include "tfrmzcfz_print_select.h"
#include "tfrmzcgl_zczjgl.h"
#include "tfrmzcpd.h"
#include "tfrmzcpd_info.h"
#include "tfrmzcsltjfx.h"
#include "valuationgridsettings.h"
#include "windowrequests.h"

namespace lumora {

void RegisterValuationCommands(CommandTable &table)
{
    // Runs before any handler is provided, so the grid settings exist before any request can open
    // one of these windows.
    RegisterValuationGridSettings();

    // The shell's commands check the rights before they ask for these windows.
    table.provide<ReportDesignerRequest>([](const ReportDesignerRequest &, const CommandContext &c) {
        Tfrmreportdesigner window(c.registerView, c.parent);
        window.exec();
    });
    table.provide<ReportRestoreRequest>([](const ReportRestoreRequest &, const CommandContext &c) {
        Tfrmreportrestore window(c.parent);
        window.exec();
    });
    table.provide<GroupedReportSelectionRequest>(
        [](const GroupedReportSelectionRequest &, const CommandContext &c) {
            Tfrmzcfz_print_select window(c.parent);
            window.exec();
        });
    table.provide<DepreciationRequest>([](const DepreciationRequest &, const CommandContext &c) {
        // WorkstationId() is read anew on each request, not once when the command is registered.
        Tfrmzcgl_zczjgl window(c.registerView, WorkstationId(), c.parent);
        window.exec();
    });
    table.provide<StocktakeRequest>([](const StocktakeRequest &, const CommandContext &c) {
        Tfrmzcpd window(c.registerView, c.parent);
        window.exec();
    });
    table.provide<StocktakeRecordsRequest>([](const StocktakeRecordsRequest &, const CommandContext &c) {
        Tfrmzcpd_info window(c.registerView, c.parent);
        window.exec();
    });
    table.provide<StatisticsChartRequest>([](const StatisticsChartRequest &, const CommandContext &c) {
        // Unlike most of these windows it gets no register view, only the parent.
        Tfrmzcsltjfx window(c.parent);
        window.exec();
    });
}

} // namespace lumora
