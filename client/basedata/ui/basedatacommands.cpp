/*
 * Registers the base-data windows with the client's command table. It adds one named command for
 * the ID query tool and a provider for each window request type. Each provider opens its window
 * modally on the context's parent. No right is checked here, and the registration also installs
 * the base-data grid settings.
 */
#include "basedatacommands.h"

#include "basedatagridsettings.h"
#include "commandtable.h"
#include "dictionarylistwindow.h"
#include "tfrmshengfenidsearch.h"
#include "tfrmbmygzl.h"
#include "tfrmchoicedept.h"
#include "tfrmybqhinfo.h"
#include "tfrmzdylbset.h"
#include "tfrmzclb.h"
#include "tfrmzdsz.h"
#include "windowrequests.h"

namespace lumora {

void RegisterBasedataCommands(CommandTable &table)
{
    // Tools: no right is checked.
    table.add(QStringLiteral("Menu_tools_shengfenid"), QString(), [](const CommandContext &context) {
        Tfrmshengfenidsearch window(context.parent);
        window.exec();
    });
    RegisterBasedataGridSettings();

    // The shell's command checks base_bmyg.
    table.provide<CustodianWindowRequest>([](const CustodianWindowRequest &, const CommandContext &c) {
        // Opens in Maintenance mode; the picker form of this window is opened by PickCustodian.
        Tfrmbmygzl window(Tfrmbmygzl::Mode::Maintenance, c.parent);
        window.exec();
    });

    table.provide<CustomFieldsRequest>([](const CustomFieldsRequest &, const CommandContext &c) {
        Tfrmzdsz window(c.parent);
        window.exec();
    });
    table.provide<CustomListsRequest>([](const CustomListsRequest &, const CommandContext &c) {
        Tfrmzdylbset window(c.parent);
        window.exec();
    });
    table.provide<PostalCodesRequest>([](const PostalCodesRequest &, const CommandContext &c) {
        Tfrmybqhinfo window(c.parent);
        window.exec();
    });
    // The eight dictionaries; the shell checked the right of each menu command.
    table.provide<DictionaryWindowRequest>([](const DictionaryWindowRequest &request, const CommandContext &c) {
        // A request naming a table with no dictionary member opens nothing.
        if (const DictionaryMember *member = FindDictionaryMember(request.table)) {
            DictionaryListWindow window(*member, DictionaryListWindow::Mode::Maintenance, c.parent);
            window.exec();
        }
    });
    // The shell's command checks base_zclb and rebuilds the register's tree once this closes.
    table.provide<CategoryWindowRequest>([](const CategoryWindowRequest &, const CommandContext &c) {
        // exec() returns only when the window closes, which is the point the shell takes to
        // rebuild the register's tree.
        Tfrmzclb window(Tfrmzclb::Mode::Maintenance, c.parent);
        window.exec();
    });
    // The department pick is the one provider that returns a value: whatever Tfrmchoicedept::pick
    // gives back goes to the requester.
    table.provide<DepartmentPickRequest>(
        [](const DepartmentPickRequest &, const CommandContext &c) { return Tfrmchoicedept::pick(c.parent); });
}

} // namespace lumora
