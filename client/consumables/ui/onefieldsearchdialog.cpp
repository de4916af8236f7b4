/*
 * Builds a search form from a list of fields. The basis combo lists each field's caption in the
 * order of m_fields, so a combo index is also an index into m_fields. One row holds every kind of
 * value control, and TiaoJianCmbChange shows only the one that fits the chosen field's Control.
 * Search reads the value from that control and emits searched with OneFieldSearchCondition, built
 * over the same field list and index plus both dates and the match mode. The window that receives
 * the signal runs the query.
 */
#include "onefieldsearchdialog.h"

#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "searchmoderow.h"
#include "messages.h"
#include "pickdepartment.h"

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

using Control = OneFieldSearchField::Control;

OneFieldSearchDialog::OneFieldSearchDialog(OneFieldSearchSetup setup, QWidget *parent)
    : QDialog(parent), m_fields(std::move(setup.fields))
{
    setObjectName(setup.objectName);
    setWindowTitle(QStringLiteral("查询"));

    TiaoJianCmb = new QComboBox;
    TiaoJianCmb->setObjectName(QStringLiteral("TiaoJianCmb"));
    for (const OneFieldSearchField &field : m_fields)
        TiaoJianCmb->addItem(field.caption);
    // On an empty combo, addItem makes the first entry current, so the index is reset to leave no
    // basis chosen. The change signal is connected only later, so this reset runs no handler.
    TiaoJianCmb->setCurrentIndex(-1);
    SearchStrEdt = new QLineEdit;
    SearchStrEdt->setObjectName(QStringLiteral("SearchStrEdt"));
    Cmbvalue = new QComboBox;
    // The list control takes its object name from the setup, so each list's search gives it a
    // different name.
    Cmbvalue->setObjectName(setup.listName);
    Cmbvalue->setEditable(true);
    Edtlybm = new QLineEdit;
    Edtlybm->setObjectName(QStringLiteral("Edtlybm"));
    BtnSelectbm = new QToolButton;
    BtnSelectbm->setObjectName(QStringLiteral("BtnSelectbm"));
    BtnSelectbm->setText(QStringLiteral("..."));
    BtnSelectbm->setToolTip(QStringLiteral("点击选择部门"));
    // The date range defaults to the week before today up to today.
    DTP1 = new DateEdit(Clock::today().addDays(-7));
    DTP1->setObjectName(QStringLiteral("DTP1"));
    LblTo = new QLabel(QStringLiteral("至"));
    DTP2 = new DateEdit(Clock::today());
    DTP2->setObjectName(QStringLiteral("DTP2"));
    const SearchModeRow modeRow = BuildSearchModeRow(this);
    Opt1 = modeRow.fuzzy;
    Opt2 = modeRow.exact;
    SearchBtn = modeRow.search;
    SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
    CancelBtn = modeRow.cancel;
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto *group = new QGroupBox(setup.group);
    auto *fields = new QVBoxLayout(group);
    auto *basis = new QHBoxLayout;
    basis->addWidget(new QLabel(QStringLiteral("查询依据")));
    basis->addWidget(TiaoJianCmb, 1);
    fields->addLayout(basis);
    auto *value = new QHBoxLayout;
    value->addWidget(new QLabel(QStringLiteral("查询条件")));
    // Inputs get stretch 1; the "至" label and the "..." button get 0 and keep their natural width.
    for (QWidget *control :
         std::initializer_list<QWidget *>{SearchStrEdt, Cmbvalue, Edtlybm, BtnSelectbm, DTP1, LblTo, DTP2})
        value->addWidget(control, control == LblTo || control == BtnSelectbm ? 0 : 1);
    fields->addLayout(value);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(SearchModeLine(modeRow));
    // Only the text edit stays visible until a basis is chosen.
    for (QWidget *control : std::initializer_list<QWidget *>{Cmbvalue, Edtlybm, BtnSelectbm, DTP1, LblTo, DTP2})
        control->hide();

    DialogKeys::install(this);
    DialogKeys::enterFocuses(SearchStrEdt, SearchBtn);
    DialogKeys::enterFocuses(Cmbvalue, SearchBtn);
    connect(TiaoJianCmb, &QComboBox::currentIndexChanged, this, &OneFieldSearchDialog::TiaoJianCmbChange);
    connect(SearchBtn, &QPushButton::clicked, this, &OneFieldSearchDialog::SearchBtnClick);
    connect(BtnSelectbm, &QToolButton::clicked, this, &OneFieldSearchDialog::BtnSelectbmClick);
}

void OneFieldSearchDialog::TiaoJianCmbChange()
{
    const int index = TiaoJianCmb->currentIndex();
    // Guards the -1 of an unchosen combo and any index past the field list.
    if (index < 0 || index >= m_fields.size())
        return;
    const OneFieldSearchField &field = m_fields.at(index);
    SearchStrEdt->setVisible(field.control == Control::Text);
    Cmbvalue->setVisible(field.control == Control::List);
    Edtlybm->setVisible(field.control == Control::Department);
    BtnSelectbm->setVisible(field.control == Control::Department);
    for (QWidget *date : std::initializer_list<QWidget *>{DTP1, LblTo, DTP2})
        date->setVisible(field.control == Control::Dates);
    // The list is emptied on every change, so values from the previous field never remain, and a
    // non-list field leaves it empty.
    Cmbvalue->clear();
    if (field.control != Control::List)
        return;
    // If reading fails, the error is shown and the list stays empty but can still be typed into.
    try {
        Cmbvalue->addItems(OneFieldSearchValues(field));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // Nothing is preselected and the edit text is blank, so the value is only what the user picks
    // or types.
    Cmbvalue->setCurrentIndex(-1);
    Cmbvalue->setEditText(QString());
}

void OneFieldSearchDialog::BtnSelectbmClick()
{
    // A cancelled pick gives no value and keeps the department already shown.
    if (const std::optional<QString> department = PickDepartment(this))
        Edtlybm->setText(*department);
}

void OneFieldSearchDialog::SearchBtnClick()
{
    const int index = TiaoJianCmb->currentIndex();
    if (index < 0) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("请选择查询依据！"), this);
        TiaoJianCmb->setFocus();
        return;
    }
    // Date fields fall through to the text edit's text here. Both dates are passed for every kind
    // of field.
    const Control control = m_fields.at(index).control;
    const QString value = control == Control::List         ? Cmbvalue->currentText()
                          : control == Control::Department ? Edtlybm->text()
                                                           : SearchStrEdt->text();
    // Opt2 checked means an exact match; otherwise the match is fuzzy.
    emit searched(OneFieldSearchCondition(m_fields, index, value, DTP1->date(), DTP2->date(),
                                          Opt2->isChecked() ? TextMatch::Exact : TextMatch::Fuzzy));
}

} // namespace lumora
