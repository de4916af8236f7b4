/*
 * Lets the user choose one search field of a supplier ledger and enter one value for it, then
 * emits the result as an SQL condition. The field combo is filled in the order of the ledger's
 * searchFields, so its index doubles as the index into that list. TiaoJianCmbChange shows the
 * control that matches the chosen field's kind and reloads the values for list fields.
 * SearchBtnClick builds the condition from the index, the value, both dates and the match mode,
 * and emits searched. The dialog never accepts itself; closing it is left to the receiver of the
 * signal.
 */
#include "supplierledgersearch.h"

#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "messages.h"
#include "supplierledger.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumora {

SupplierLedgerSearch::SupplierLedgerSearch(SettlementKind kind, QWidget *parent)
    : QDialog(parent), m_kind(kind)
{
    const bool payment = kind == SettlementKind::Payment;
    setObjectName(payment ? QStringLiteral("frmgysyfk_search") : QStringLiteral("frmgysytk_search"));
    setWindowTitle(QStringLiteral("查询"));

    TiaoJianCmb = new QComboBox;
    TiaoJianCmb->setObjectName(QStringLiteral("TiaoJianCmb"));
    // Combo index i corresponds to searchFields[i], and both SearchBtnClick and TiaoJianCmbChange
    // depend on this.
    for (const LedgerSearchField &field : SupplierLedgerOf(kind).searchFields)
        TiaoJianCmb->addItem(field.caption);
    // No field is selected at first, so a search is refused until one is picked.
    TiaoJianCmb->setCurrentIndex(-1);
    SearchStrEdt = new QLineEdit;
    SearchStrEdt->setObjectName(QStringLiteral("SearchStrEdt"));
    Cmbvalue = new QComboBox;
    Cmbvalue->setObjectName(payment ? QStringLiteral("Cmbfkfs") : QStringLiteral("Cmbtkfs"));
    Cmbvalue->setEditable(true);
    // The default range runs from seven days before today up to today.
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

    auto *group =
        new QGroupBox(payment ? QStringLiteral("供应商应付款查询") : QStringLiteral("供应商应退款查询"));
    auto *fields = new QVBoxLayout(group);
    auto *basis = new QHBoxLayout;
    basis->addWidget(new QLabel(QStringLiteral("查询依据")));
    basis->addWidget(TiaoJianCmb, 1);
    fields->addLayout(basis);
    auto *value = new QHBoxLayout;
    value->addWidget(new QLabel(QStringLiteral("查询条件")));
    for (QWidget *control : std::initializer_list<QWidget *>{SearchStrEdt, Cmbvalue, DTP1, LblTo, DTP2})
        value->addWidget(control, control == LblTo ? 0 : 1);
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
    // At first only the text edit is visible, whichever field is later chosen.
    for (QWidget *control : std::initializer_list<QWidget *>{Cmbvalue, DTP1, LblTo, DTP2})
        control->hide();

    DialogKeys::install(this);
    DialogKeys::cancelButton(CancelBtn);
    DialogKeys::enterFocuses(SearchStrEdt, SearchBtn);
    DialogKeys::enterFocuses(Cmbvalue, SearchBtn);
    connect(TiaoJianCmb, &QComboBox::currentIndexChanged, this, &SupplierLedgerSearch::TiaoJianCmbChange);
    connect(SearchBtn, &QPushButton::clicked, this, &SupplierLedgerSearch::SearchBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void SupplierLedgerSearch::TiaoJianCmbChange()
{
    const int index = TiaoJianCmb->currentIndex();
    const QList<LedgerSearchField> &fields = SupplierLedgerOf(m_kind).searchFields;
    // The index is -1 when the combo has no selection; the guard also covers a list shorter than
    // the combo.
    if (index < 0 || index >= fields.size())
        return;
    const LedgerSearchField &field = fields.at(index);
    using Control = LedgerSearchField::Control;
    SearchStrEdt->setVisible(field.control == Control::Text);
    Cmbvalue->setVisible(field.control == Control::List);
    for (QWidget *date : std::initializer_list<QWidget *>{DTP1, LblTo, DTP2})
        date->setVisible(field.control == Control::Dates);
    // The list is cleared for every field, so values from an earlier list field never remain.
    Cmbvalue->clear();
    if (field.control != Control::List)
        return;
    // If the read fails, the list stays empty but visible, and because it is editable a value can
    // still be typed.
    try {
        Cmbvalue->addItems(LedgerSearchValues(field));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // No value is preselected, and the edit text is blanked as well.
    Cmbvalue->setCurrentIndex(-1);
    Cmbvalue->setEditText(QString());
}

void SupplierLedgerSearch::SearchBtnClick()
{
    const int index = TiaoJianCmb->currentIndex();
    if (index < 0) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("请选择查询依据！"), this);
        TiaoJianCmb->setFocus();
        return;
    }
    // Only list fields take their value from the combo. Text and date fields take the text edit's
    // content, and date fields also pass the two dates separately.
    const bool list =
        SupplierLedgerOf(m_kind).searchFields.at(index).control == LedgerSearchField::Control::List;
    const QString value = list ? Cmbvalue->currentText() : SearchStrEdt->text();
    // The match is exact when Opt2 is checked and fuzzy otherwise; fuzzy is the default because
    // Opt1 starts checked.
    emit searched(LedgerSearchCondition(m_kind, index, value, DTP1->date(), DTP2->date(),
                                        Opt2->isChecked() ? TextMatch::Exact : TextMatch::Fuzzy));
}

} // namespace lumora
