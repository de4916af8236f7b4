/*
 * Builds and drives the supplier inputs of a stock document window: an editable combo of supplier
 * names, a picker button and a hidden label holding the resolved code. The combo's exit check
 * resolves the typed text through the supplier lookup, and the picker fills name and code
 * directly. Both paths go through setSupplier, which writes code and name and then tells the
 * window through its callback. The widgets are created without a parent, so the window has to
 * place them in its own layout.
 */
#include "documentsupplierfield.h"

#include "databaseerror.h"
#include "dialogkeys.h"
#include "fieldchecks.h"
#include "messages.h"
#include "picksupplier.h"
#include "supplierledger.h"
#include "supplierlookup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace lumora {

DocumentSupplierField::DocumentSupplierField(QuoteLookupEnding quoteEnding,
                                             std::function<void(SupplierChange)> changed, QWidget *window)
    : QObject(window), m_window(window), m_quoteEnding(quoteEnding), m_changed(std::move(changed))
{
    Cmbgys = new QComboBox;
    Cmbgys->setObjectName(QStringLiteral("Cmbgys"));
    Cmbgys->setEditable(true);
    // NoInsert keeps typed text out of the list, so its items stay the names reset read.
    Cmbgys->setInsertPolicy(QComboBox::NoInsert);
    Cmbgys->setToolTip(QStringLiteral("输入供应商的首拼快速查找"));
    BtnSelectGys = new QToolButton;
    BtnSelectGys->setObjectName(QStringLiteral("BtnSelectGys"));
    BtnSelectGys->setText(QStringLiteral("..."));
    BtnSelectGys->setToolTip(QStringLiteral("选择供应商资料"));
    Lblgysbh = new QLabel;
    Lblgysbh->setObjectName(QStringLiteral("Lblgysbh"));
    Lblgysbh->setVisible(false);
    DialogKeys::setExitCheck(Cmbgys, [this](const QString &text) { return CmbgysExit(text); });
    connect(BtnSelectGys, &QToolButton::clicked, this, &DocumentSupplierField::BtnSelectGysClick);
}

QString DocumentSupplierField::code() const
{
    return Lblgysbh->text();
}

QString DocumentSupplierField::name() const
{
    return Cmbgys->currentText();
}

void DocumentSupplierField::reset()
{
    Cmbgys->clear();
    Cmbgys->setEditText(QString());
    Lblgysbh->clear();
    Cmbgys->addItems(SupplierBalances::SupplierNames());
    // Adding items to an empty combo makes the first one current, so the index and edit text are
    // cleared again afterwards.
    Cmbgys->setCurrentIndex(-1);
    Cmbgys->setEditText(QString());
}

void DocumentSupplierField::setSupplier(SupplierChange change, const QString &code, const QString &name)
{
    Lblgysbh->setText(code);
    Cmbgys->setEditText(name);
    // The callback is optional; when it is empty, code and name still change.
    if (m_changed)
        m_changed(change);
}

ExitCheckOutcome DocumentSupplierField::CmbgysExit(const QString &text)
{
    const QString typed = text.trimmed();
    // Whitespace-only text counts as empty: the code is cleared but the text stays as typed.
    if (typed.isEmpty()) {
        setSupplier(SupplierChange::Cleared, QString(), text);
        return {text, std::nullopt};
    }
    if (HasQuote(typed)) {
        setSupplier(SupplierChange::Unresolved, QString(), text);
        return {text, RejectQuoteLookupMessage(QStringLiteral("供应商"), m_quoteEnding)};
    }
    QList<SupplierMatch> found;
    try {
        found = SuppliersMatching(typed);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, m_window);
        setSupplier(SupplierChange::Unresolved, QString(), text);
        return {text, std::nullopt};
    }
    if (found.isEmpty()) {
        setSupplier(SupplierChange::Unresolved, QString(), text);
        return {text, UnknownSupplierMessage()};
    }
    // With exactly one match, the outcome carries that supplier's full name instead of what was
    // typed.
    if (found.size() == 1) {
        setSupplier(SupplierChange::Resolved, found.first().code, found.first().name);
        return {found.first().name, std::nullopt};
    }
    Messages::show(SeveralSuppliersMessage(), m_window);
    // Nobody is named until the picker chooses.
    setSupplier(SupplierChange::Cleared, QString(), QString());
    // Focus moves on the next event-loop turn, after this exit check has returned; the empty
    // outcome text leaves the combo blank for the picker's choice.
    QTimer::singleShot(0, BtnSelectGys, [button = BtnSelectGys] { button->setFocus(); });
    return {QString(), std::nullopt};
}

void DocumentSupplierField::BtnSelectGysClick()
{
    // A cancelled picker changes nothing: code, name and the callback are all left alone.
    if (const std::optional<SupplierChoice> choice = PickSupplier(m_window))
        setSupplier(SupplierChange::Resolved, choice->code, choice->name);
}

} // namespace lumora
