/*
 * Edits the template's band list and the current band's properties in the designer, all through
 * the shared ReportDesignModel. refresh() rebuilds the list and fields from the model whenever it
 * signals changed or selectionChanged. User edits go back to the model, which then signals again.
 * m_refreshing keeps refresh's own setValue and setCurrentRow calls from being written back as
 * edits. Removal only emits removeRequested.
 */
#include "reportbandpanel.h"

#include "reportdata.h"
#include "reportdesigncanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Menu order of the add-band button; each entry pairs a band kind with its caption.
const std::pair<ReportBandKind, const char *> kAddable[] = {
    {ReportBandKind::Title, "报表标题"},    {ReportBandKind::PageHeader, "页眉"},
    {ReportBandKind::ColumnHeader, "栏头"}, {ReportBandKind::Data, "数据"},
    {ReportBandKind::GroupHeader, "分组头"}, {ReportBandKind::GroupFooter, "分组尾"},
    {ReportBandKind::Footer, "数据尾"},     {ReportBandKind::Summary, "报表合计"},
    {ReportBandKind::PageFooter, "页脚"},
};

} // namespace

ReportBandPanel::ReportBandPanel(ReportDesignModel *model, QWidget *parent) : QWidget(parent), m_model(model)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setMinimumHeight(90);
    layout->addWidget(m_list);

    auto *buttons = new QHBoxLayout;
    m_add = new QToolButton(this);
    m_add->setText(QStringLiteral("添加栏"));
    m_add->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_add);
    for (const auto &[kind, caption] : kAddable) {
        // Copied to a named local so the lambda captures the kind by value.
        const ReportBandKind added = kind;
        menu->addAction(QString::fromUtf8(caption), this, [this, added] {
            // The new band is placed relative to the current band, which is -1 when none is
            // selected; where it lands is up to addBand.
            m_model->addBand(added, m_model->currentBand());
        });
    }
    m_add->setMenu(menu);
    m_remove = new QToolButton(this);
    m_remove->setText(QStringLiteral("删除栏"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *form = new QFormLayout;
    m_height = new QDoubleSpinBox(this);
    m_height->setRange(0, 1000);
    m_height->setDecimals(2);
    m_height->setSingleStep(1);
    m_height->setSuffix(QStringLiteral(" 毫米"));
    // With keyboard tracking off, a typed height reaches the model once, on Enter or focus loss,
    // not at each digit.
    m_height->setKeyboardTracking(false);
    m_source = new QComboBox(this);
    // The empty first entry stands for a band with no source.
    m_source->addItem(QString());
    m_source->addItems(ReportData::sourceNames());
    m_groupField = new QComboBox(this);
    m_groupField->setEditable(true);
    m_stretch = new QCheckBox(QStringLiteral("随内容伸展"), this);
    form->addRow(QStringLiteral("高度"), m_height);
    form->addRow(QStringLiteral("数据源"), m_source);
    form->addRow(QStringLiteral("分组字段"), m_groupField);
    form->addRow(m_stretch);
    layout->addLayout(form);

    // Ignores row changes caused by refresh and a click on the band already current, so the model
    // is not set again to the same band.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0 && row != m_model->currentBand())
            m_model->setCurrentBand(row);
    });
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_model->currentBand() >= 0)
            emit removeRequested(m_model->currentBand());
    });
    connect(m_height, &QDoubleSpinBox::valueChanged, this, [this](double height) {
        if (!m_refreshing)
            m_model->setBandHeight(m_model->currentBand(), height);
    });
    // activated fires only on a user's choice, so this needs no m_refreshing guard.
    connect(m_source, &QComboBox::activated, this, [this] {
        m_model->setBandSource(m_model->currentBand(), m_source->currentText());
    });
    // Shared by a list pick and the end of typing; comparing with the stored value avoids a model
    // change when editing ends with the text unchanged.
    auto applyGroupField = [this] {
        if (!m_refreshing && m_model->currentBand() >= 0 &&
            m_groupField->currentText() != m_model->report().bands.at(m_model->currentBand()).groupField)
            m_model->setBandGroupField(m_model->currentBand(), m_groupField->currentText());
    };
    connect(m_groupField, &QComboBox::activated, this, applyGroupField);
    connect(m_groupField->lineEdit(), &QLineEdit::editingFinished, this, applyGroupField);
    // clicked, unlike toggled, is not emitted by setChecked in refresh.
    connect(m_stretch, &QCheckBox::clicked, this, [this](bool on) {
        m_model->setBandStretch(m_model->currentBand(), on);
    });
    connect(m_model, &ReportDesignModel::changed, this, &ReportBandPanel::refresh);
    connect(m_model, &ReportDesignModel::selectionChanged, this, &ReportBandPanel::refresh);
    refresh();
}

void ReportBandPanel::refresh()
{
    m_refreshing = true;
    const ReportTemplate &report = m_model->report();
    // The list is rebuilt wholesale, so row i is always band i of the model.
    m_list->clear();
    for (const ReportBand &band : report.bands)
        m_list->addItem(ReportBandCaption(band));
    const int current = m_model->currentBand();
    m_list->setCurrentRow(current);
    const bool has = current >= 0;
    m_remove->setEnabled(has);
    m_height->setEnabled(has);
    m_source->setEnabled(has);
    m_groupField->setEnabled(has);
    m_stretch->setEnabled(has);
    if (has) {
        const ReportBand &band = report.bands.at(current);
        m_height->setValue(band.heightMm);
        // A source name not among the known sources falls back to index 0, the empty entry.
        m_source->setCurrentIndex(std::max(0, m_source->findText(band.source)));
        m_groupField->clear();
        m_groupField->addItem(QString());
        // The choices are the fields declared for the band's source; the combo stays editable for
        // any other name.
        m_groupField->addItems(m_model->declaredFields(band.source));
        m_groupField->setCurrentText(band.groupField);
        m_stretch->setChecked(band.stretch);
    }
    m_refreshing = false;
}

} // namespace lumora
