/*
 * Builds the one-field search dialog for one document kind. TiaoJianCmb lists the kind's search
 * fields, and picking one shows only the control that field takes: a text edit, an editable list,
 * a department edit with its picker, or a date range. 查询 turns the chosen field, its value, both
 * dates and the match mode into a RecordSearchCondition and emits it through searched; the dialog
 * itself stays open.
 */
#include "stockrecordsearch.h"

#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "messages.h"
#include "pickdepartment.h"
#include "stockrecords.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

using Control = RecordSearchField::Control;

// Object names are Latin-1 literals, while the group caption is UTF-8 text; the list's object name
// is the one part that differs by kind.
struct SearchNames {
    const char *objectName, *group, *list;
};

// The stock count's names are returned after the switch, so a value outside the three cases gets
// them too.
SearchNames NamesOf(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::StockIn:
        return {"frmdzyhp_rkinfo_search", "入库查询", "Cmbfkfs"};
    case DocumentKind::StockOut:
        return {"frmdzyhp_ckinfo_search", "出库查询", "Cmbtkfs"};
    case DocumentKind::StockCount:
        break;
    }
    return {"frmdzyhp_pdinfo_search", "库存盘点查询", "Cmbtj"};
}

} // namespace

StockRecordSearch::StockRecordSearch(DocumentKind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    const SearchNames names = NamesOf(kind);
    setObjectName(QString::fromLatin1(names.objectName));
    setWindowTitle(QStringLiteral("查询"));

    TiaoJianCmb = new QComboBox;
    TiaoJianCmb->setObjectName(QStringLiteral("TiaoJianCmb"));
    for (const RecordSearchField &field : StockRecordsOf(kind).searchFields)
        TiaoJianCmb->addItem(field.caption);
    // Nothing is chosen at first; SearchBtnClick refuses index -1 with 请选择查询依据！.
    TiaoJianCmb->setCurrentIndex(-1);
    SearchStrEdt = new QLineEdit;
    SearchStrEdt->setObjectName(QStringLiteral("SearchStrEdt"));
    Cmbvalue = new QComboBox;
    Cmbvalue->setObjectName(QString::fromLatin1(names.list));
    Cmbvalue->setEditable(true);
    Edtlybm = new QLineEdit;
    Edtlybm->setObjectName(QStringLiteral("Edtlybm"));
    BtnSelectbm = new QToolButton;
    BtnSelectbm->setObjectName(QStringLiteral("BtnSelectbm"));
    BtnSelectbm->setText(QStringLiteral("..."));
    BtnSelectbm->setToolTip(QStringLiteral("点击选择部门"));
    // By default the range runs from seven days back up to today.
    DTP1 = new DateEdit(Clock::today().addDays(-7));
    DTP1->setObjectName(QStringLiteral("DTP1"));
    LblTo = new QLabel(QStringLiteral("至"));
    DTP2 = new DateEdit(Clock::today());
    DTP2->setObjectName(QStringLiteral("DTP2"));
    Opt1 = new QRadioButton(QStringLiteral("模糊查询"));
    Opt1->setObjectName(QStringLiteral("Opt1"));
    Opt2 = new QRadioButton(QStringLiteral("精确查询"));
    Opt2->setObjectName(QStringLiteral("Opt2"));
    Opt1->setChecked(true);
    SearchBtn = new QPushButton(QStringLiteral("查询(&S)"));
    SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
    CancelBtn = new QPushButton(QStringLiteral("取消(&C)"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    // fromUtf8 keeps the Chinese group caption intact, where the object names use fromLatin1.
    auto *group = new QGroupBox(QString::fromUtf8(names.group));
    auto *fields = new QVBoxLayout(group);
    auto *basis = new QHBoxLayout;
    basis->addWidget(new QLabel(QStringLiteral("查询依据")));
    basis->addWidget(TiaoJianCmb, 1);
    fields->addLayout(basis);
    auto *value = new QHBoxLayout;
    value->addWidget(new QLabel(QStringLiteral("查询条件")));
    // All value controls share one row; the 至 label and the picker button keep their natural
    // width, and every other control stretches equally.
    for (QWidget *control :
         std::initializer_list<QWidget *>{SearchStrEdt, Cmbvalue, Edtlybm, BtnSelectbm, DTP1, LblTo, DTP2})
        value->addWidget(control, control == LblTo || control == BtnSelectbm ? 0 : 1);
    fields->addLayout(value);
    auto *mode = new QHBoxLayout;
    mode->addWidget(Opt1);
    mode->addWidget(Opt2);
    mode->addStretch();
    mode->addWidget(SearchBtn);
    mode->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(mode);
    // Until a field is chosen, only the text edit stays visible.
    for (QWidget *control : std::initializer_list<QWidget *>{Cmbvalue, Edtlybm, BtnSelectbm, DTP1, LblTo, DTP2})
        control->hide();

    DialogKeys::install(this);
    DialogKeys::cancelButton(CancelBtn);
    DialogKeys::enterFocuses(SearchStrEdt, SearchBtn);
    DialogKeys::enterFocuses(Cmbvalue, SearchBtn);
    // The connection is made after setCurrentIndex(-1), so that initial reset runs no handler.
    connect(TiaoJianCmb, &QComboBox::currentIndexChanged, this, &StockRecordSearch::TiaoJianCmbChange);
    connect(SearchBtn, &QPushButton::clicked, this, &StockRecordSearch::SearchBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnSelectbm, &QToolButton::clicked, this, &StockRecordSearch::BtnSelectbmClick);
}

void StockRecordSearch::TiaoJianCmbChange()
{
    const int index = TiaoJianCmb->currentIndex();
    const QList<RecordSearchField> &fields = StockRecordsOf(m_kind).searchFields;
    // The guard covers -1 (nothing chosen) and any index past the field list.
    if (index < 0 || index >= fields.size())
        return;
    const RecordSearchField &field = fields.at(index);
    SearchStrEdt->setVisible(field.control == Control::Text);
    Cmbvalue->setVisible(field.control == Control::List);
    Edtlybm->setVisible(field.control == Control::Department);
    BtnSelectbm->setVisible(field.control == Control::Department);
    for (QWidget *date : std::initializer_list<QWidget *>{DTP1, LblTo, DTP2})
        date->setVisible(field.control == Control::Dates);
    // The list is emptied for every choice, so values from an earlier list field never carry over,
    // even when the new field isn't a list.
    Cmbvalue->clear();
    if (field.control != Control::List)
        return;
    // If the read fails, the error is shown and the list stays empty but visible, so a value can
    // still be typed.
    try {
        Cmbvalue->addItems(RecordSearchValues(field));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // No entry is preselected and the edit text is blanked, so searching without typing sends an
    // empty value.
    Cmbvalue->setCurrentIndex(-1);
    Cmbvalue->setEditText(QString());
}

void StockRecordSearch::BtnSelectbmClick()
{
    // A cancelled pick leaves the department text unchanged.
    if (const std::optional<QString> department = PickDepartment(this))
        Edtlybm->setText(*department);
}

void StockRecordSearch::SearchBtnClick()
{
    const int index = TiaoJianCmb->currentIndex();
    if (index < 0) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("请选择查询依据！"), this);
        TiaoJianCmb->setFocus();
        return;
    }
    // Indexing searchFields with the combo's index relies on the constructor having filled the
    // combo from that same list, in the same order.
    const Control control = StockRecordsOf(m_kind).searchFields.at(index).control;
    // For a Dates field the value falls through to the text edit's text; the range always travels
    // separately as DTP1 and DTP2.
    const QString value = control == Control::List         ? Cmbvalue->currentText()
                          : control == Control::Department ? Edtlybm->text()
                                                           : SearchStrEdt->text();
    // Exact matching only when Opt2 is checked; otherwise fuzzy, which the constructor selects by
    // default.
    emit searched(RecordSearchCondition(m_kind, index, value, DTP1->date(), DTP2->date(),
                                        Opt2->isChecked() ? TextMatch::Exact : TextMatch::Fuzzy));
}

} // namespace lumora
