// The item import window: items from the first sheet of a workbook into `dzyhp`.
#pragma once

#include "spreadsheetimportdialog.h"

namespace lumora {

class Tfrmdzyhpgl_in_excel : public SpreadsheetImportDialog {
    Q_OBJECT
public:
    explicit Tfrmdzyhpgl_in_excel(QWidget *parent = nullptr);

    static const QString kTemplateFile;
};

} // namespace lumora
