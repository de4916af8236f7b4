// The item import: which sheet headers feed which `dzyhp` columns, the checks in the order their
// refusals come, and the rows written many at a time with stock 0 and their pinyin code.
#pragma once

#include "importrules.h"

namespace lumora {

class ItemImportRules : public ImportRules {
public:
    QList<ImportField> fields() const override;
    QString table() const override { return QStringLiteral("dzyhp"); }
    void insertRows(const ImportRows &rows, int first, int count) override;
    int rowsPerInsert() const override { return 1000; }
};

} // namespace lumora
