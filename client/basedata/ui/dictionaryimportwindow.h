// The import windows of the storage location and asset name dictionaries: one window, told
// its dictionary; the two class names stay as thin subclasses.
#pragma once

#include "dictionaryimportrules.h"
#include "spreadsheetimportdialog.h"

namespace lumora {

class DictionaryImportWindow : public SpreadsheetImportDialog {
    Q_OBJECT
public:
    DictionaryImportWindow(const DictionaryImportMember &member, QWidget *parent = nullptr);

    const DictionaryImportMember &member() const { return m_member; }

private:
    DictionaryImportMember m_member;
};

class Tfrmcfdd_set_in_excel : public DictionaryImportWindow {
    Q_OBJECT
public:
    explicit Tfrmcfdd_set_in_excel(QWidget *parent = nullptr);
};

class Tfrmzcmc_set_in_excel : public DictionaryImportWindow {
    Q_OBJECT
public:
    explicit Tfrmzcmc_set_in_excel(QWidget *parent = nullptr);
};

} // namespace lumora
