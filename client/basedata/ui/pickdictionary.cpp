#include "pickdictionary.h"

#include "checkpermission.h"
#include "dictionarylistwindow.h"

namespace lumora {

std::optional<DictionaryPick> PickDictionaryValue(const QString &table, QWidget *parent)
{
    const DictionaryMember *member = FindDictionaryMember(table);
    if (!member || !member->isPicker())
        return std::nullopt;
    if (!CheckPermission(member->permission, parent))
        return std::nullopt;
    DictionaryListWindow window(*member, DictionaryListWindow::Mode::Picker, parent);
    window.exec();
    const std::optional<QString> picked = window.pickedValue();
    if (!picked)
        return std::nullopt;
    // The whole list as the window showed it at the pick, values added meanwhile included.
    return DictionaryPick{*picked, window.shownValues()};
}

} // namespace lumora
