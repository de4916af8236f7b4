#include "stockdocumentprint.h"

namespace lumora {

void PrintStockDocument(const StockDocumentPrint &, QWidget *) {}

} // namespace lumora
