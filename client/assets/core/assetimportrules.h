// The asset import: which sheet headers feed which `zcinfo` columns, the checks in the order
// their refusals come, and the rows written many at a time with their derived values.
#pragma once

#include "importrules.h"

namespace lumora {

class AssetImportRules : public ImportRules {
public:
    QList<ImportField> fields() const override;
    QString table() const override { return QStringLiteral("zcinfo"); }
    // Claims the rows' numbers under the asset number series' lock, then writes them; a number
    // saved since the checking pass refuses its row (ImportRowRefused) and nothing is written.
    void insertRows(const ImportRows &rows, int first, int count) override;
    // One bulk execution per thousand rows: few round trips, and progress still moves.
    int rowsPerInsert() const override { return 1000; }

    // The columns written, in the order insertRows binds them.
    static const QStringList &Columns();
    // The stored texts of one data row, in Columns() order, into values (reused from row to row:
    // one list per row would cost an allocation each); false when quantity × price does not fit
    // the value column. Expects a row that passed the checking pass.
    static bool StoredValues(const ImportRows &rows, int row, QStringList &values);
};

} // namespace lumora
