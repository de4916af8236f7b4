/*
 * Asks for the amount paid, or refunded, now against one document. ask runs the dialog modally and
 * returns the confirmed amount, or nothing when the dialog is closed or the confirmation is
 * declined. The constructor shows the due amount, fills the entry with any amount already
 * recorded, and keeps the remaining label up to date from PartialRemaining as the entry is typed.
 * OK checks the entry, asks PartialQuestion's confirmation, and only then stores the amount and
 * accepts. Kind chooses the words and object names.
 */
#include "partialsettlementdialog.h"

#include "dialogkeys.h"
#include "messages.h"
#include "partialsettlement.h"
#include "selectallonclick.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Any kind other than Payment is treated as a refund.
SettlementKind SideOf(PartialSettlementDialog::Kind kind)
{
    return kind == PartialSettlementDialog::Kind::Payment ? SettlementKind::Payment : SettlementKind::Refund;
}

} // namespace

std::optional<Money> PartialSettlementDialog::ask(Kind kind, Money due, std::optional<Money> recorded,
                                                  QWidget *parent, const QString &number)
{
    // confirmed() is read after exec returns and stays empty unless BtnokClick stored an amount.
    PartialSettlementDialog dialog(kind, number, due, recorded, parent);
    dialog.exec();
    return dialog.confirmed();
}

PartialSettlementDialog::PartialSettlementDialog(Kind kind, const QString &number, Money due,
                                                 std::optional<Money> recorded, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_due(due)
{
    const SettlementKind side = SideOf(kind);
    const PartialSettlementWords &w = PartialWordsOf(side);
    setObjectName(kind == Kind::Payment ? QStringLiteral("frmdzyhp_rkdj_bfzf")
                                        : QStringLiteral("frmdzyhp_ckdj_bftk"));
    setWindowTitle(w.caption);
    // No recorded amount counts as zero.
    const Money before = recorded.value_or(Money());
    Lblid = new QLabel(number);
    Lblyingfu = new QLabel(due.toText(2));
    Edtbenci = new QLineEdit(before.toDisplayText());
    // With nothing recorded before, the remaining amount is the full due, for example a due of 100
    // with no record shows 100 remaining.
    Lblweifu = new QLabel(before > Money() ? PartialRemaining(due, before) : due.toText(2));
    Btnok = new QPushButton(QStringLiteral("确定(&O)"));
    Btnclose = new QPushButton(QStringLiteral("退出(&X)"));
    Lblid->setObjectName(QStringLiteral("Lblid"));
    Lblyingfu->setObjectName(kind == Kind::Payment ? QStringLiteral("Lblyingfu")
                                                   : QStringLiteral("Lblyingtui"));
    Edtbenci->setObjectName(QStringLiteral("Edtbenci"));
    Lblweifu->setObjectName(kind == Kind::Payment ? QStringLiteral("Lblweifu") : QStringLiteral("Lblweitui"));

    auto *form = new QFormLayout;
    form->addRow(w.numberLabel, Lblid);
    form->addRow(w.dueLabel, Lblyingfu);
    form->addRow(w.nowLabel, Edtbenci);
    form->addRow(w.remainingLabel, Lblweifu);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btnok);
    buttons->addWidget(Btnclose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    DialogKeys::install(this);
    DialogKeys::cancelButton(Btnclose);
    DialogKeys::moneyKeys(Edtbenci);
    // The entry is checked against the side and the due amount through PartialAmountOnExit;
    // BtnokClick runs the field's check again through checkNow.
    DialogKeys::setExitCheck(
        Edtbenci, [side, due](const QString &text) { return PartialAmountOnExit(side, text, due); });
    DialogKeys::enterFocuses(Edtbenci, Btnok);
    SelectAllOnClick(Edtbenci);
    // Blank or unparsable text leaves the remaining label as it was, so a half-typed amount does
    // not blank it.
    connect(Edtbenci, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed().isEmpty())
            return;
        if (const std::optional<Money> now = Money::parse(text))
            Lblweifu->setText(PartialRemaining(m_due, *now));
    });
    connect(Btnok, &QPushButton::clicked, this, &PartialSettlementDialog::BtnokClick);
    connect(Btnclose, &QPushButton::clicked, this, &QDialog::reject);
    Edtbenci->setFocus();
}

void PartialSettlementDialog::BtnokClick()
{
    if (!DialogKeys::checkNow({Edtbenci}))
        return;
    // The parse result is dereferenced without a test, so the check above must refuse any text
    // Money::parse cannot read.
    const Money now = *Money::parse(Edtbenci->text());
    const MessageText question = PartialQuestion(SideOf(m_kind), m_due, now);
    if (!Messages::question(question.caption, question.text, this))
        return;
    // The amount is stored only after the question is answered yes; a no keeps the dialog open
    // with nothing confirmed.
    m_confirmed = now;
    accept();
}

} // namespace lumora
