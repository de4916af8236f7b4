/*
 * A modal editor for a report's page setup. The constructor builds the paper, margin and label
 * groups and loads a ReportPageSetup into them, and page() reads the controls back into a new
 * ReportPageSetup. Choosing a named paper fills its fixed width and height and disables those two
 * boxes, while the custom paper leaves them editable.
 */
#include "reportpagesetupdialog.h"

#include "dialogkeys.h"
#include "reportdesignmodel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Only the combo's caption changes here; the item data keeps the key "Custom", which paperChosen()
// looks up and page() stores.
QString PaperCaption(const QString &paper)
{
    return paper == QLatin1String("Custom") ? QStringLiteral("自定义（标签纸）") : paper;
}

} // namespace

ReportPageSetupDialog::ReportPageSetupDialog(const ReportPageSetup &page, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("页面设置"));
    auto *layout = new QVBoxLayout(this);

    auto *paperBox = new QGroupBox(QStringLiteral("纸张"), this);
    auto *paperForm = new QFormLayout(paperBox);
    m_paper = new QComboBox(paperBox);
    for (const QString &name : ReportPaperNames())
        m_paper->addItem(PaperCaption(name), name);
    // Width and height accept up to 2000 mm, and the margins and label gap up to 500 mm, each with
    // one decimal.
    m_width = millimetres(2000);
    m_height = millimetres(2000);
    paperForm->addRow(QStringLiteral("纸张大小"), m_paper);
    auto *size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(m_height);
    paperForm->addRow(QStringLiteral("宽、高"), size);
    m_portrait = new QRadioButton(QStringLiteral("纵向"), paperBox);
    m_landscape = new QRadioButton(QStringLiteral("横向"), paperBox);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch();
    paperForm->addRow(QStringLiteral("方向"), orientation);
    layout->addWidget(paperBox);

    auto *marginBox = new QGroupBox(QStringLiteral("页边距"), this);
    auto *marginForm = new QFormLayout(marginBox);
    m_left = millimetres(500);
    m_top = millimetres(500);
    m_right = millimetres(500);
    m_bottom = millimetres(500);
    marginForm->addRow(QStringLiteral("左"), m_left);
    marginForm->addRow(QStringLiteral("上"), m_top);
    marginForm->addRow(QStringLiteral("右"), m_right);
    marginForm->addRow(QStringLiteral("下"), m_bottom);
    layout->addWidget(marginBox);

    auto *labelBox = new QGroupBox(QStringLiteral("标签"), this);
    auto *labelForm = new QFormLayout(labelBox);
    m_columns = new QSpinBox(labelBox);
    // Allows one to twenty labels per row; a stored count outside that range is clamped by the
    // spin box when it is loaded.
    m_columns->setRange(1, 20);
    m_gap = millimetres(500);
    labelForm->addRow(QStringLiteral("每行标签数"), m_columns);
    labelForm->addRow(QStringLiteral("标签间距"), m_gap);
    layout->addWidget(labelBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    DialogKeys::install(this);

    // MatchFixedString compares the stored paper name without regard to case, and a name not in
    // the list falls back to the custom paper.
    const int paper = m_paper->findData(page.paper, Qt::MatchFixedString);
    m_paper->setCurrentIndex(paper >= 0 ? paper : m_paper->findData(QStringLiteral("Custom")));
    // Width and height are loaded as stored, but paperChosen() below replaces them with the
    // paper's fixed size unless the paper is custom.
    m_width->setValue(page.widthMm);
    m_height->setValue(page.heightMm);
    (page.landscape ? m_landscape : m_portrait)->setChecked(true);
    m_left->setValue(page.leftMm);
    m_top->setValue(page.topMm);
    m_right->setValue(page.rightMm);
    m_bottom->setValue(page.bottomMm);
    m_columns->setValue(page.columns);
    m_gap->setValue(page.columnGapMm);
    // The signal is connected only after every value is loaded, so setting the index above does
    // not run paperChosen() early; the explicit call then applies the size and enabled state once.
    connect(m_paper, &QComboBox::currentIndexChanged, this, &ReportPageSetupDialog::paperChosen);
    paperChosen();
}

QDoubleSpinBox *ReportPageSetupDialog::millimetres(double maximum)
{
    auto *box = new QDoubleSpinBox(this);
    box->setRange(0, maximum);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" 毫米"));
    return box;
}

void ReportPageSetupDialog::paperChosen()
{
    // An empty size marks the custom paper. For example, a paper whose size is 210 × 297 writes
    // those values and disables both boxes, while Custom keeps the typed values.
    const QSizeF size = ReportPaperSizeMm(m_paper->currentData().toString());
    const bool custom = size.isEmpty();
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
    if (!custom) {
        m_width->setValue(size.width());
        m_height->setValue(size.height());
    }
}

ReportPageSetup ReportPageSetupDialog::page() const
{
    ReportPageSetup page;
    page.paper = m_paper->currentData().toString();
    page.widthMm = m_width->value();
    page.heightMm = m_height->value();
    // Portrait is whatever is not landscape, because the constructor always checks one of the two
    // buttons.
    page.landscape = m_landscape->isChecked();
    page.leftMm = m_left->value();
    page.topMm = m_top->value();
    page.rightMm = m_right->value();
    page.bottomMm = m_bottom->value();
    page.columns = m_columns->value();
    page.columnGapMm = m_gap->value();
    return page;
}

} // namespace lumora
