#include "dictionaryimport.h"

namespace lumora {

bool ImportDictionaryFromExcel(const QString &, QWidget *)
{
    return false; // the import windows arrive with the dictionary import
}

} // namespace lumora
