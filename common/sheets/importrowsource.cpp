#include "importrowsource.h"

namespace lumora {

SheetRowSource SheetRowSource::FromFile(const QString &path)
{
    return SheetRowSource(SpreadsheetReader::ReadFirstSheet(path));
}

} // namespace lumora
