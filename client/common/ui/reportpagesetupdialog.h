// The designer's page setup: paper (a named size or a custom one for label stock),
// orientation, margins, label columns and the gap between them.
#pragma once

#include "reporttemplate.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace lumora {

class ReportPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPageSetupDialog(const ReportPageSetup &page, QWidget *parent = nullptr);

    ReportPageSetup page() const;

private:
    void paperChosen();
    QDoubleSpinBox *millimetres(double maximum);

    QComboBox *m_paper;
    QDoubleSpinBox *m_width, *m_height;
    QRadioButton *m_portrait, *m_landscape;
    QDoubleSpinBox *m_left, *m_top, *m_right, *m_bottom;
    QSpinBox *m_columns;
    QDoubleSpinBox *m_gap;
};

} // namespace lumora
