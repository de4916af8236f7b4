#include "pickdictionary.h"

namespace lumora {

std::optional<DictionaryPick> PickDictionaryValue(const QString &, QWidget *)
{
    return std::nullopt; // the dictionary windows arrive with the dictionaries
}

} // namespace lumora
