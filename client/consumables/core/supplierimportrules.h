// The supplier import: which sheet headers feed which `gyszl` columns, the checks in the order
// their refusals come, and the rows written many at a time.
#pragma once

#include "importrules.h"

namespace lumora {

class SupplierImportRules : public ImportRules {
public:
    QList<ImportField> fields() const override;
    QString table() const override { return QStringLiteral("gyszl"); }
    // A code another workstation saved since the checking pass refuses its row; nothing is
    // written.
    void insertRows(const ImportRows &rows, int first, int count) override;
    int rowsPerInsert() const override { return 1000; }

    static const QString kCodeInTable;
};

} // namespace lumora
