// "页面设置" of the preview and the designer: paper (a named size or a custom one for label
// stock), orientation, margins, and in the designer the label columns and their gap.
#pragma once

#include "reporttemplate.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace lumora {

class ReportPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    enum class LabelColumns { Hidden, Shown };
    explicit ReportPageSetupDialog(const ReportPageSetup &page, QWidget *parent = nullptr,
                                   LabelColumns labelColumns = LabelColumns::Hidden);

    // The choice; with the label columns hidden, columns and gap stay the template's.
    ReportPageSetup pageSetup() const;
    // The template's bands: a paper they cannot fit is refused, naming the band.
    void setBands(const QList<ReportBand> &bands) { m_bands = bands; }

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
    QSpinBox *columns = nullptr;         // null when hidden
    QDoubleSpinBox *columnGap = nullptr; // null when hidden

private:
    void paperChosen();

    ReportPageSetup m_page;
    QList<ReportBand> m_bands;
};

} // namespace lumora
