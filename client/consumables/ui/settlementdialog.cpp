/*
 * Builds one dialog for a later payment to a supplier or a refund from one, choosing control
 * names, captions and the Settlement side by kind. The constructor builds and wires the controls,
 * reads the stored document through Settlement::read and fills the figures, proposing the exact
 * remainder as the amount. FormShow proposes the number and fills the handler list. BtnokClick
 * checks the amount and the handler, asks for confirmation, and saves through Settlement::save
 * inside one transaction. After a commit it shows the stored number, reloads the opener's list and
 * accepts.
 */
#include "settlementdialog.h"

#include "clock.h"
#include "databaseerror.h"
#include "dialogkeys.h"
#include "gridrowsmodel.h"
#include "messages.h"
#include "session.h"
#include "supplierledger.h"
#include "transactionui.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// The object names of the twins' controls, payment first.
struct ControlNames {
    // Each member is the object name of one control, in the same order for both kinds, so the
    // constructor names either set of twins with the same code.
    const char *number, *document, *date, *type, *total, *settled, *remainder, *amount, *remaining;
};

// The payment names; kRefundNames below gives the refund names in the same member order.
const ControlNames kPaymentNames{"lblfkdh", "Lblrkdh", "Lblrkrq", "Lblrklx", "Lblyfje",
                                 "Lblyf",   "Lblwfje", "Edtbcfk", "Lblsywf"};
const ControlNames kRefundNames{"lbltkdh", "Lblckdh", "Lblckrq", "Lblcklx", "Lblytje",
                                "Lblyt",   "Lblwtje", "Edtbctk", "Lblsywt"};

// The label is made without a parent; adding it to a layout below gives it one, and the dialog
// then owns it.
QLabel *NamedLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// All figure labels go through this helper, so they show amounts with two decimals via
// Money::toText.
QString TwoDecimals(Money amount)
{
    return amount.toText(2);
}

} // namespace

// Controls are built and wired first, then the stored document is read. If the read fails or finds
// nothing, m_document keeps its default values and the labels show those.
SettlementDialog::SettlementDialog(SettlementKind kind, qint64 documentId, GridRowsModel *afterSave,
                                   QWidget *parent)
    : QDialog(parent), m_settlement(kind), m_documentId(documentId), m_afterSave(afterSave)
{
    const bool payment = kind == SettlementKind::Payment;
    const ControlNames &names = payment ? kPaymentNames : kRefundNames;
    // The dialog's object name depends on the kind, as the control names do.
    setObjectName(payment ? QStringLiteral("frmghsyfk_fk") : QStringLiteral("frmghsytk_tk"));
    setWindowTitle(payment ? QStringLiteral("我单位给供应商付款") : QStringLiteral("供应商向我单位退款"));

    Lbldh = NamedLabel(names.number);
    Cmbjsr = new QComboBox;
    Cmbjsr->setObjectName(QStringLiteral("Cmbjsr"));
    Cmbjsr->setEditable(true);
    Lbldjh = NamedLabel(names.document);
    Lblrq = NamedLabel(names.date);
    Lblgysmc = NamedLabel("Lblgysmc");
    Lblgysbh = NamedLabel("Lblgysbh");
    // Keeps the supplier code without showing it; it sits below the group, not in the form.
    Lblgysbh->hide();
    Lbllx = NamedLabel(names.type);
    Lblzje = NamedLabel(names.total);
    Lblyjs = NamedLabel(names.settled);
    Lblwjs = NamedLabel(names.remainder);
    Lblsy = NamedLabel(names.remaining);
    // The four figure labels start at 0.00 in red bold until the stored figures replace them.
    for (QLabel *amount : {Lblzje, Lblyjs, Lblwjs, Lblsy}) {
        amount->setText(QStringLiteral("0.00"));
        amount->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    }
    Edtamount = new QLineEdit;
    Edtamount->setObjectName(QString::fromLatin1(names.amount));
    Edtbz = new QLineEdit;
    Edtbz->setObjectName(QStringLiteral("Edtbz"));
    Btnok = new QPushButton(QStringLiteral("确定(&O)"));
    Btnok->setObjectName(QStringLiteral("Btnok"));
    Btnclose = new QPushButton(QStringLiteral("取消(&C)"));
    Btnclose->setObjectName(QStringLiteral("Btnclose"));

    auto *group = new QGroupBox(payment ? QStringLiteral("入库物品信息") : QStringLiteral("出库物品信息"));
    auto *form = new QFormLayout(group);
    const QString word = payment ? QStringLiteral("付") : QStringLiteral("退");
    form->addRow(payment ? QStringLiteral("付款单号：") : QStringLiteral("退款单号："), Lbldh);
    form->addRow(QStringLiteral("经 手 人："), Cmbjsr);
    form->addRow(payment ? QStringLiteral("入库单号：") : QStringLiteral("出库单号："), Lbldjh);
    form->addRow(payment ? QStringLiteral("入库日期：") : QStringLiteral("出库日期："), Lblrq);
    form->addRow(QStringLiteral("供 应 商："), Lblgysmc);
    form->addRow(payment ? QStringLiteral("入库类型：") : QStringLiteral("出库类型："), Lbllx);
    form->addRow(QStringLiteral("应%1金额：").arg(word), Lblzje);
    form->addRow(QStringLiteral("已%1金额：").arg(word), Lblyjs);
    form->addRow(QStringLiteral("未%1金额：").arg(word), Lblwjs);
    form->addRow(QStringLiteral("本次%1款：").arg(word), Edtamount);
    form->addRow(QStringLiteral("剩余未%1：").arg(word), Lblsy);
    form->addRow(QStringLiteral("备    注："), Edtbz);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btnok);
    buttons->addWidget(Btnclose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(Lblgysbh);
    layout->addLayout(buttons);
    // Tab goes from the handler to the amount, the remark, OK and then Cancel.
    setTabOrder(Cmbjsr, Edtamount);
    setTabOrder(Edtamount, Edtbz);
    setTabOrder(Edtbz, Btnok);
    setTabOrder(Btnok, Btnclose);

    DialogKeys::install(this);
    DialogKeys::cancelButton(Btnclose);
    DialogKeys::moneyKeys(Edtamount);
    // Leaving the amount field lets Settlement accept or refuse the text against the remainder.
    // The code dereferences the parsed value of an accepted text to show what would stay
    // unsettled; for example, a remainder of 100.00 with 30 entered shows 70.00.
    DialogKeys::setExitCheck(Edtamount, [this](const QString &text) {
        ExitCheckOutcome outcome = m_settlement.amountOnExit(text, m_document.remainder);
        if (!outcome.refused())
            Lblsy->setText(TwoDecimals(m_document.remainder - *Settlement::ParseAmount(outcome.text)));
        return outcome;
    });
    // Ties the remark editor and the handler combo's editor to the bz and jsr columns of the
    // side's money table.
    DialogKeys::storedIn(Edtbz, m_settlement.side().moneyTable, QStringLiteral("bz"));
    // lineEdit() exists only because the combo was made editable above.
    DialogKeys::storedIn(Cmbjsr->lineEdit(), m_settlement.side().moneyTable, QStringLiteral("jsr"));
    connect(Btnok, &QPushButton::clicked, this, &SettlementDialog::BtnokClick);
    connect(Btnclose, &QPushButton::clicked, this, &QDialog::reject);

    // The figures as stored now, not as the opener's list read them.
    try {
        if (const std::optional<SettlementDocument> document = m_settlement.read(documentId))
            m_document = *document;
    } catch (const DbError &error) {
        // A failed read is reported, but the dialog still opens with the default figures.
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    Lbldjh->setText(m_document.number);
    Lblrq->setText(m_document.date);
    Lblgysmc->setText(m_document.gysmc);
    Lblgysbh->setText(m_document.gysbh);
    Lbllx->setText(m_document.type);
    Lblzje->setText(TwoDecimals(m_document.total));
    Lblyjs->setText(TwoDecimals(m_document.settled));
    Lblwjs->setText(TwoDecimals(m_document.remainder));
    // The exact remainder, so that an amount of more than two decimals can be settled in full.
    Edtamount->setText(m_document.remainder.toDisplayText());
    // The proposed number and the staff list come after the figures, so a failure in FormShow
    // leaves the figures shown.
    FormShow();
    Cmbjsr->setFocus();
}

// Proposes the next number of the side's series for today and refills the handler list with
// nothing chosen. A DbError stops the remaining steps, so a failed number read leaves the list as
// it was.
void SettlementDialog::FormShow()
{
    try {
        Lbldh->setText(DocID_Add(m_settlement.side().series, Clock::today()).value_or(QString()));
        Cmbjsr->clear();
        Cmbjsr->addItems(StaffNames());
        // Index -1 together with empty edit text leaves the editable combo blank instead of
        // showing the first name.
        Cmbjsr->setCurrentIndex(-1);
        Cmbjsr->setEditText(QString());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// Shows an information message and puts focus on the field concerned; callers return its void
// result directly.
void SettlementDialog::refuse(const QString &text, QWidget *focus)
{
    Messages::info(QStringLiteral("提示"), text, this);
    focus->setFocus();
}

// The checks run in this order: an amount is given, it is money, it is not above the remainder,
// and a handler is filled in. Then comes the confirmation, and the save runs inside one
// transaction; the dialog is accepted only after a commit.
void SettlementDialog::BtnokClick()
{
    const SettlementSide &side = m_settlement.side();
    const QString amountText = Edtamount->text().trimmed();
    if (amountText.isEmpty())
        return refuse(side.emptyAmount, Edtamount);
    // Text that is not money is reported as an error, not as a hint like the other refusals.
    const std::optional<Money> amount = Settlement::ParseAmount(amountText);
    if (!amount) {
        Messages::error(QStringLiteral("提示"), QStringLiteral("输入的不是货币型数据！请检查。"), this);
        Edtamount->setFocus();
        return;
    }
    // An amount equal to the remainder passes: with a remainder of 250.00, 250 is accepted and
    // 250.01 is refused.
    if (*amount > m_document.remainder)
        return refuse(side.aboveRemainder, Edtamount);
    if (Cmbjsr->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("请填写经手人！"), Cmbjsr);
    // Worked out from the amount as it stands now, whichever way the button was reached.
    const Money remaining = m_document.remainder - *amount;
    Lblsy->setText(TwoDecimals(remaining));
    // The question is built from the typed text and the figure that would remain; answering No
    // leaves the dialog open with nothing saved.
    if (!Messages::question(QStringLiteral("提示"), m_settlement.question(amountText, remaining), this))
        return;

    SettlementInput input;
    // The proposed number goes in, and the save returns the number it stored, which then replaces
    // the proposed one on the label.
    input.proposedNumber = Lbldh->text();
    input.day = Clock::today();
    input.amount = *amount;
    input.jsr = Cmbjsr->currentText();
    input.bz = Edtbz->text();
    input.czy = Session::instance().CurrentOperator;
    QString number;
    // When this returns false, nothing after it runs: the label, the opener's list and the dialog
    // stay as they were.
    if (!RunInTransaction(
            this, [&] { number = m_settlement.save(m_documentId, input); }, side.done))
        return;
    Lbldh->setText(number);
    // The opener's list is read again only after the commit. A failed read is reported, yet the
    // dialog still closes as accepted because the save already stands.
    if (m_afterSave) {
        try {
            m_afterSave->reload();
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    }
    accept();
}

} // namespace lumora
