// The asset import window: asset cards from the first sheet of a workbook into `zcinfo`.
#pragma once

#include "spreadsheetimportdialog.h"

namespace lumora {

class Tfrmzc_in_excel : public SpreadsheetImportDialog {
    Q_OBJECT
public:
    explicit Tfrmzc_in_excel(QWidget *parent = nullptr);

    static const QString kTemplateFile;
};

} // namespace lumora
