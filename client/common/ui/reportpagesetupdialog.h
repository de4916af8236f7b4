// "页面设置" of the report preview: paper, orientation and margins for a fresh layout.
#pragma once

#include "reporttemplate.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace lumora {

class ReportPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPageSetupDialog(const ReportPageSetup &page, QWidget *parent = nullptr);

    // The choice; columns and gap stay the template's.
    ReportPageSetup pageSetup() const;

    void accept() override;

    QComboBox *paper = nullptr;
    QDoubleSpinBox *paperWidth = nullptr;
    QDoubleSpinBox *paperHeight = nullptr;
    QRadioButton *portrait = nullptr;
    QRadioButton *landscape = nullptr;
    QDoubleSpinBox *marginLeft = nullptr;
    QDoubleSpinBox *marginTop = nullptr;
    QDoubleSpinBox *marginRight = nullptr;
    QDoubleSpinBox *marginBottom = nullptr;

private:
    void paperChosen();

    ReportPageSetup m_page;
};

} // namespace lumora
