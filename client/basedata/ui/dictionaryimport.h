// The spreadsheet import of the storage location and asset name dictionaries.
#pragma once

#include <QString>

class QWidget;

namespace lumora {

// Opens the import window of `table` ("cfdd_set" or "zcmc_set"); true when rows were imported,
// so the caller reloads its list.
bool ImportDictionaryFromExcel(const QString &table, QWidget *parent);

} // namespace lumora
