// The custodian import: which sheet headers feed which `bgry` columns, the checks in the order
// their refusals come, and the rows written many at a time.
#pragma once

#include "importrules.h"

namespace lumora {

class CustodianImportRules : public ImportRules {
public:
    QList<ImportField> fields() const override;
    QString table() const override { return QStringLiteral("bgry"); }
    void insertRows(const ImportRows &rows, int first, int count) override;
    // One bulk execution per thousand rows: few round trips, and progress still moves.
    int rowsPerInsert() const override { return 1000; }

    // "是" and TRUE in any letter case are true; "否" and FALSE false.
    static bool IsLeftWord(const QString &text);
    static bool HasLeft(const QString &text) { return text == u"是" || text.compare(u"TRUE", Qt::CaseInsensitive) == 0; }
};

} // namespace lumora
