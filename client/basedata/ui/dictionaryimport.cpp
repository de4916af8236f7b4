#include "dictionaryimport.h"

#include "dictionaryimportwindow.h"

namespace lumora {

bool ImportDictionaryFromExcel(const QString &table, QWidget *parent)
{
    const DictionaryImportMember *member = DictionaryImportMember::of(table);
    if (!member)
        return false; // only the storage locations and asset names import
    DictionaryImportWindow window(*member, parent);
    window.exec();
    return window.importedRows() > 0;
}

} // namespace lumora
