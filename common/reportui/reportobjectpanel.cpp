/*
 * Edits the properties of the design model's selected report objects through a form of fields.
 * Each field's edit signal goes through change(), which hands the model's changeSelection a label
 * naming the change and a small function that sets one member on a ReportObject. The model then
 * emits changed, and refresh() reloads every field from the first selected object. m_refreshing is
 * set while refresh writes the fields, so the signals that filling them fires are not sent back to
 * the model as edits. The name does not go through the model: it is sent out as renameRequested,
 * and only for a single selection.
 */
#include "reportobjectpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace lumora {

ReportObjectPanel::ReportObjectPanel(ReportDesignModel *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    auto *form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_name = new QLineEdit(this);
    m_text = new QLineEdit(this);
    m_family = new QFontComboBox(this);
    m_family->setEditable(true);
    m_size = new QDoubleSpinBox(this);
    // Font size runs from 1 to 200 points in half-point steps. With keyboard tracking off,
    // valueChanged fires only when typing is finished, so typing 12 is not applied first as 1 and
    // then as 12, each as its own model change.
    m_size->setRange(1, 200);
    m_size->setDecimals(1);
    m_size->setSingleStep(0.5);
    m_size->setKeyboardTracking(false);
    m_bold = new QCheckBox(QStringLiteral("粗体"), this);
    m_align = new QComboBox(this);
    m_align->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    m_wrap = new QCheckBox(QStringLiteral("自动换行"), this);
    m_frame = new QCheckBox(QStringLiteral("边框"), this);
    m_visible = new QCheckBox(QStringLiteral("可见"), this);
    m_format = new QComboBox(this);
    m_format->setEditable(true);
    // The first entry is empty, so choosing it stores an empty format; the field is editable, so
    // patterns other than these can be typed.
    m_format->addItems({QString(), QStringLiteral("###0.00"), QStringLiteral("#,##0.00"), QStringLiteral("0.000"),
                        QStringLiteral("0"), QStringLiteral("0.00%")});
    m_x = millimetres();
    m_y = millimetres();
    m_width = millimetres();
    m_height = millimetres();

    form->addRow(QStringLiteral("名称"), m_name);
    form->addRow(QStringLiteral("内容"), m_text);
    form->addRow(QStringLiteral("字体"), m_family);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_size);
    fontRow->addWidget(m_bold);
    form->addRow(QStringLiteral("字号"), fontRow);
    form->addRow(QStringLiteral("对齐"), m_align);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_wrap);
    flags->addWidget(m_frame);
    flags->addWidget(m_visible);
    form->addRow(flags);
    form->addRow(QStringLiteral("显示格式"), m_format);
    auto *place = new QHBoxLayout;
    place->addWidget(m_x);
    place->addWidget(m_y);
    form->addRow(QStringLiteral("左、上(毫米)"), place);
    auto *size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(m_height);
    form->addRow(QStringLiteral("宽、高(毫米)"), size);

    // Asks only when exactly one object is selected and the text differs from that object's name,
    // so leaving the field unchanged sends nothing; the panel does not rename, it only requests.
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        if (!m_refreshing && m_model->selection().size() == 1 &&
            m_name->text() != m_model->object(m_model->selection().first()).name)
            emit renameRequested(m_name->text());
    });
    // Only what the operator typed applies: leaving the field of a multiple selection must not
    // give every object the first one's text.
    connect(m_text, &QLineEdit::editingFinished, this, [this] {
        if (!m_text->isModified())
            return;
        // setText in refresh also clears the flag, so only typing sets it; clearing it here keeps
        // a second editingFinished (Enter, then leaving the field) from applying the same text
        // again.
        m_text->setModified(false);
        const QString text = m_text->text();
        change(QStringLiteral("内容"), [text](ReportObject &o) { o.text = text; });
    });
    connect(m_family, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        const QString family = font.family();
        change(QStringLiteral("字体"), [family](ReportObject &o) { o.font.family = family; });
    });
    // Also fires when refresh sets the value; change() drops it then because m_refreshing is set.
    connect(m_size, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        change(QStringLiteral("字号"), [size](ReportObject &o) { o.font.sizePt = size; });
    });
    // clicked, unlike toggled, comes only from the operator, so refresh's setChecked sends nothing
    // here.
    connect(m_bold, &QCheckBox::clicked, this, [this](bool on) {
        change(QStringLiteral("粗体"), [on](ReportObject &o) { o.font.bold = on; });
    });
    connect(m_align, &QComboBox::activated, this, [this](int index) {
        // The item index is cast straight to ReportHAlign, and refresh casts back with
        // int(object.align), so the three items must stay in the enum's order.
        const auto align = ReportHAlign(index);
        change(QStringLiteral("对齐"), [align](ReportObject &o) { o.align = align; });
    });
    bindFlag(m_wrap, QStringLiteral("换行"), &ReportObject::wrap);
    bindFlag(m_frame, QStringLiteral("边框"), &ReportObject::frame);
    bindFlag(m_visible, QStringLiteral("可见"), &ReportObject::visible);
    // Picking a list entry does not mark the line edit modified; this slot marks it and, being
    // connected before applyFormat to the same signal, runs first, so applyFormat then applies the
    // choice.
    connect(m_format, &QComboBox::activated, this, [this] { m_format->lineEdit()->setModified(true); });
    auto applyFormat = [this] {
        if (!m_format->lineEdit()->isModified())
            return;
        m_format->lineEdit()->setModified(false);
        // Trimmed, so " 0.00 " is stored as "0.00".
        const QString format = m_format->currentText().trimmed();
        change(QStringLiteral("显示格式"), [format](ReportObject &o) { o.format = format; });
    };
    connect(m_format, &QComboBox::activated, this, applyFormat);
    connect(m_format->lineEdit(), &QLineEdit::editingFinished, this, applyFormat);
    // x and y share one label, as do width and height; each box still sends its own change.
    bindMillimetres(m_x, QStringLiteral("位置"), &ReportObject::xMm);
    bindMillimetres(m_y, QStringLiteral("位置"), &ReportObject::yMm);
    bindMillimetres(m_width, QStringLiteral("大小"), &ReportObject::widthMm);
    bindMillimetres(m_height, QStringLiteral("大小"), &ReportObject::heightMm);

    // Both model signals refresh the panel, so after any edit, including one made here, the fields
    // show what the model holds.
    connect(m_model, &ReportDesignModel::changed, this, &ReportObjectPanel::refresh);
    connect(m_model, &ReportDesignModel::selectionChanged, this, &ReportObjectPanel::refresh);
    refresh();
}

// Positions and sizes run from 0 to 2000 mm with two decimals, without keyboard tracking for the
// same reason as the font size.
QDoubleSpinBox *ReportObjectPanel::millimetres()
{
    auto *box = new QDoubleSpinBox(this);
    box->setRange(0, 2000);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setKeyboardTracking(false);
    return box;
}

void ReportObjectPanel::bindFlag(QCheckBox *box, const QString &what, bool ReportObject::*flag)
{
    connect(box, &QCheckBox::clicked, this, [this, what, flag](bool on) {
        change(what, [flag, on](ReportObject &o) { o.*flag = on; });
    });
}

void ReportObjectPanel::bindMillimetres(QDoubleSpinBox *box, const QString &what, double ReportObject::*value)
{
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, what, value](double mm) {
        change(what, [value, mm](ReportObject &o) { o.*value = mm; });
    });
}

void ReportObjectPanel::change(const QString &what, const std::function<void(ReportObject &)> &edit)
{
    // The one gate for every field edit: while refresh fills the fields, nothing reaches the
    // model.
    if (!m_refreshing)
        m_model->changeSelection(what, edit);
}

void ReportObjectPanel::refresh()
{
    m_refreshing = true;
    const QList<ReportObjectRef> &selection = m_model->selection();
    setEnabled(!selection.isEmpty());
    // With nothing selected a default ReportObject fills the fields and the whole panel is
    // disabled; with several, the first one's values are shown while an edit applies to all of
    // them.
    const ReportObject object = selection.isEmpty() ? ReportObject() : m_model->object(selection.first());
    // Renaming is offered only for a single selection, matching the check in the name field's
    // handler.
    m_name->setEnabled(selection.size() == 1);
    m_name->setText(object.name);
    m_text->setText(object.text);
    m_family->setCurrentFont(QFont(object.font.family));
    m_family->setEditText(object.font.family); // kept as written when the font is not installed
    m_size->setValue(object.font.sizePt);
    m_bold->setChecked(object.font.bold);
    m_align->setCurrentIndex(int(object.align));
    m_wrap->setChecked(object.wrap);
    m_frame->setChecked(object.frame);
    m_visible->setChecked(object.visible);
    m_format->setCurrentText(object.format);
    m_x->setValue(object.xMm);
    m_y->setValue(object.yMm);
    m_width->setValue(object.widthMm);
    m_height->setValue(object.heightMm);
    m_refreshing = false;
}

} // namespace lumora
