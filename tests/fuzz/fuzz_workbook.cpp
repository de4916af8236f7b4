// Any bytes through a workbook reader (.xlsx, or .xls when built with LUMORA_FUZZ_XLS): read, or
// refused with a SpreadsheetError; nothing else.
#include "fuzzfile.h"
#include "spreadsheetreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
#ifdef LUMORA_FUZZ_XLS
    const QString path = FuzzInputFile(reinterpret_cast<const char *>(data), size, ".xls");
    const auto read = &lumora::SpreadsheetReader::ReadXls;
#else
    const QString path = FuzzInputFile(reinterpret_cast<const char *>(data), size, ".xlsx");
    const auto read = &lumora::SpreadsheetReader::ReadXlsx;
#endif
    try {
        const lumora::SheetCells sheet = read(path);
        for (int row = 0; row < sheet.rowCount() && row < 1000; ++row)
            sheet.row(row);
    } catch (const lumora::SpreadsheetError &) {
    }
    return 0;
}
