// The supplier import window: supplier rows from the first sheet of a workbook into `gyszl`.
#pragma once

#include "spreadsheetimportdialog.h"

namespace lumora {

class Tfrmgyszl_in_excel : public SpreadsheetImportDialog {
    Q_OBJECT
public:
    explicit Tfrmgyszl_in_excel(QWidget *parent = nullptr);

    static const QString kTemplateFile;
};

} // namespace lumora
