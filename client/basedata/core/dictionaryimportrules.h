// The spreadsheet import of the storage location and asset name dictionaries: one value
// column found by its header, refused when empty, quoted, already in the table or repeated in
// the sheet, and the values written in sheet order.
#pragma once

#include "importrules.h"

#include <QString>
#include <QStringList>

namespace lumora {

// What the two importing dictionaries name differently.
struct DictionaryImportMember {
    QString table;        // "cfdd_set"
    QString column;       // "cfdd"
    QString windowName;   // "frmcfdd_set_in_excel"
    QString caption;      // the window's caption
    QString templateFile; // the sample workbook in the program's folder
    QStringList headers;  // compared exactly
    QString emptyText;    // the texts after the row number
    QString quoteText;
    QString takenText;
    QString repeatedText; // "%1" is the earlier row
    QString missingText;  // a sheet without any accepted header

    // The member of `table`; nullptr for a dictionary without an import.
    static const DictionaryImportMember *of(const QString &table);
    static const QList<DictionaryImportMember> &all();
};

class DictionaryImportRules : public ImportRules {
public:
    explicit DictionaryImportRules(const DictionaryImportMember &member) : m_member(member) {}

    QList<ImportField> fields() const override;
    QString table() const override { return m_member.table; }
    void insertRows(const ImportRows &rows, int first, int count) override;
    int rowsPerInsert() const override { return 1000; }

    // The failure of an insert that finds a value stored by another workstation after the check.
    static QString StoredMeanwhileText(const QString &value);

private:
    DictionaryImportMember m_member;
};

} // namespace lumora
