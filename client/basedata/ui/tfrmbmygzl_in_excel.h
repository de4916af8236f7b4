// The custodian import window: staff rows from the first sheet of a workbook into `bgry`.
#pragma once

#include "spreadsheetimportdialog.h"

namespace lumora {

class Tfrmbmygzl_in_excel : public SpreadsheetImportDialog {
    Q_OBJECT
public:
    explicit Tfrmbmygzl_in_excel(QWidget *parent = nullptr);

    static const QString kTemplateFile;
};

// "导入(&I)" of the departments and custodians window: the right `base_bmyg_inexcel` is
// checked, the window shown modally; true when rows were imported, so the list reloads.
bool OpenCustodianImport(QWidget *parent);

} // namespace lumora
