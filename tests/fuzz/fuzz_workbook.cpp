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
        // Read as an import reads it, each column from the top, over a bounded number of cells:
        // a sheet of a million rows and thousands of columns costs the reader little, and the
        // time a slow input reports is then the reader's.
        constexpr qint64 kCellsRead = 200000;
        qint64 cells = 0;
        for (int column = 0; column < sheet.columnCount() && cells < kCellsRead; ++column) {
            for (int row = 0; row < sheet.rowCount() && cells < kCellsRead; ++row, ++cells)
                sheet.cellView(row, column);
        }
    } catch (const lumora::SpreadsheetError &) {
    }
    return 0;
}
