/*
 * Lets the operator choose paper, orientation, margins and, when shown, label columns for a
 * ReportPageSetup, and refuses OK for a setup that leaves too little printable room or that the
 * template's bands do not fit. The constructor builds the fields, fills them from the given setup,
 * calls paperChosen once, and connects the paper box only after that, so filling it does not run
 * the handler. paperChosen locks width and height to a named paper's size or unlocks them for a
 * custom one. pageSetup() writes the fields over a copy of the given setup, and accept() checks
 * that result against the bands passed in by setBands.
 */
#include "reportpagesetupdialog.h"

#include "dialogkeys.h"
#include "messages.h"
#include "reportdesignmodel.h"
#include "taborder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace lumora {

namespace {

// Example: a page 210 mm wide with left 100 and right 105 leaves 5 mm, under 10, so the setup is
// refused.
constexpr double kLeastPrintableMm = 10; // what the margins must leave of the paper each way

// Fields of one decimal in whole-millimetre steps from 0 to the given maximum, with the unit as
// suffix.
QDoubleSpinBox *millimetres(QWidget *parent, double maximum)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setDecimals(1);
    box->setRange(0, maximum);
    box->setSingleStep(1);
    box->setSuffix(u" 毫米"_s);
    return box;
}

} // namespace

ReportPageSetupDialog::ReportPageSetupDialog(const ReportPageSetup &page, QWidget *parent,
                                             LabelColumns labelColumns)
    : QDialog(parent), m_page(page)
{
    setWindowTitle(u"页面设置"_s);

    paper = new QComboBox(this);
    for (const QString &name : ReportPaperNames())
        paper->addItem(name == u"Custom"_s ? u"自定义"_s : name, name);
    paperWidth = millimetres(this, 2000);
    paperHeight = millimetres(this, 2000);
    // Paper is at least 20 mm each way; margins and the gap may be 0.
    paperWidth->setMinimum(20);
    paperHeight->setMinimum(20);
    auto *paperBox = new QGroupBox(u"纸张"_s, this);
    auto *paperForm = new QFormLayout(paperBox);
    paperForm->addRow(u"纸张大小"_s, paper);
    paperForm->addRow(u"宽度"_s, paperWidth);
    paperForm->addRow(u"高度"_s, paperHeight);

    portrait = new QRadioButton(u"纵向"_s, this);
    landscape = new QRadioButton(u"横向"_s, this);
    auto *orientationBox = new QGroupBox(u"方向"_s, this);
    auto *orientationRow = new QHBoxLayout(orientationBox);
    orientationRow->addWidget(portrait);
    orientationRow->addWidget(landscape);
    orientationRow->addStretch();

    marginLeft = millimetres(this, 500);
    marginTop = millimetres(this, 500);
    marginRight = millimetres(this, 500);
    marginBottom = millimetres(this, 500);
    auto *marginBox = new QGroupBox(u"页边距"_s, this);
    auto *marginGrid = new QGridLayout(marginBox);
    marginGrid->addWidget(new QLabel(u"左"_s, this), 0, 0);
    marginGrid->addWidget(marginLeft, 0, 1);
    marginGrid->addWidget(new QLabel(u"右"_s, this), 0, 2);
    marginGrid->addWidget(marginRight, 0, 3);
    marginGrid->addWidget(new QLabel(u"上"_s, this), 1, 0);
    marginGrid->addWidget(marginTop, 1, 1);
    marginGrid->addWidget(new QLabel(u"下"_s, this), 1, 2);
    marginGrid->addWidget(marginBottom, 1, 3);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportPageSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(orientationBox);
    layout->addWidget(marginBox);
    if (labelColumns == LabelColumns::Shown) {
        auto *labelBox = new QGroupBox(u"标签"_s, this);
        auto *labelForm = new QFormLayout(labelBox);
        // Created only when shown; pageSetup tests columns for null before reading both fields.
        columns = new QSpinBox(labelBox);
        columns->setRange(1, 20);
        columns->setValue(page.columns);
        columnGap = millimetres(this, 500);
        columnGap->setValue(page.columnGapMm);
        labelForm->addRow(u"每行标签数"_s, columns);
        labelForm->addRow(u"标签间距"_s, columnGap);
        layout->addWidget(labelBox);
    }
    layout->addWidget(buttons);
    OrderTabsAsLaidOut(layout);
    DialogKeys::install(this);

    // MatchFixedString compares without regard to case; a stored paper name not in the list falls
    // back to the custom entry, leaving its width and height editable.
    const int known = paper->findData(page.paper, Qt::UserRole, Qt::MatchFixedString);
    paper->setCurrentIndex(known >= 0 ? known : paper->findData(u"Custom"_s));
    // Set before paperChosen below, which overwrites them with the named size when the paper is
    // not custom, so the stored sizes survive only for custom paper.
    paperWidth->setValue(page.widthMm);
    paperHeight->setValue(page.heightMm);
    (page.landscape ? landscape : portrait)->setChecked(true);
    marginLeft->setValue(page.leftMm);
    marginTop->setValue(page.topMm);
    marginRight->setValue(page.rightMm);
    marginBottom->setValue(page.bottomMm);
    paperChosen();
    connect(paper, &QComboBox::currentIndexChanged, this, [this] { paperChosen(); });
}

void ReportPageSetupDialog::paperChosen()
{
    // An empty size, one with no positive width and height, marks the custom entry.
    const QSizeF size = ReportPaperSizeMm(paper->currentData().toString());
    const bool custom = size.isEmpty();
    paperWidth->setEnabled(custom);
    paperHeight->setEnabled(custom);
    // Choosing a named paper overwrites the fields, so sizes typed for custom paper are lost when
    // switching away from it.
    if (!custom) {
        paperWidth->setValue(size.width());
        paperHeight->setValue(size.height());
    }
}

ReportPageSetup ReportPageSetupDialog::pageSetup() const
{
    // Starting from the given setup keeps any member this dialog has no field for, and columns and
    // gap when they are hidden.
    ReportPageSetup page = m_page;
    page.paper = paper->currentData().toString();
    page.widthMm = paperWidth->value();
    page.heightMm = paperHeight->value();
    page.landscape = landscape->isChecked();
    page.leftMm = marginLeft->value();
    page.topMm = marginTop->value();
    page.rightMm = marginRight->value();
    page.bottomMm = marginBottom->value();
    if (columns) {
        page.columns = columns->value();
        page.columnGapMm = columnGap->value();
    }
    return page;
}

void ReportPageSetupDialog::accept()
{
    const ReportPageSetup page = pageSetup();
    // Uses pageWidthMm and pageHeightMm rather than the width and height fields, so the check is
    // made on the page these give.
    if (page.pageWidthMm() - page.leftMm - page.rightMm < kLeastPrintableMm ||
        page.pageHeightMm() - page.topMm - page.bottomMm < kLeastPrintableMm) {
        Messages::warning(u"提示"_s, u"页边距太大，纸张上没有留下可打印的地方！"_s, this);
        return;
    }
    // A template is built from the new page and the bands given by setBands; with no bands set
    // there is nothing to check against. ReportBandsNotFitting gives an empty string when they
    // fit, otherwise the message shown.
    ReportTemplate report;
    report.page = page;
    report.bands = m_bands;
    if (const QString notFitting = ReportBandsNotFitting(report); !notFitting.isEmpty()) {
        Messages::warning(u"提示"_s, notFitting, this);
        return;
    }
    // Reached only when both checks pass; otherwise the dialog stays open with the operator's
    // values.
    QDialog::accept();
}

} // namespace lumora
