// Any bytes as a stock-take count file: its lines and fields, or a SpreadsheetError.
#include "importrowsource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const lumora::TextRowSource text(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        for (int row = 0; row < text.rowCount(); ++row) {
            for (int field = 0; field <= text.fieldCount(row) && field < 8; ++field)
                text.cellView(row, field);
        }
    } catch (const lumora::SpreadsheetError &) {
    }
    return 0;
}
