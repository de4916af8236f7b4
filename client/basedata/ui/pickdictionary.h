// What the entry dialogs' dictionary buttons run (storage location, usage state, asset name,
// acquisition way...): the dictionary's list window as a picker.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace lumora {

struct DictionaryPick {
    QString value;     // the chosen value
    QStringList values; // the whole list in the order the window showed it, for the caller's drop-down
};

// Checks the dictionary's right, shows its list window as a picker and returns the chosen value
// with the list; nullopt when refused or left without choosing. `table`: "cfdd_set", "zcmc_set"...
std::optional<DictionaryPick> PickDictionaryValue(const QString &table, QWidget *parent);

} // namespace lumora
