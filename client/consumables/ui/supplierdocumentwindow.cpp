/*
 * Gives the stock-in and stock-out windows their shared supplier header: the supplier, person and
 * type fields, the settlement way and the amount settled at entry. One config table per kind names
 * the widgets and texts, and each method looks it up by kind(). The partial dialog's amount fixes
 * the way until resetSettlement frees it again. That happens when the header is cleared or the
 * last line is removed.
 */
#include "supplierdocumentwindow.h"

#include "amountlimits.h"
#include "dictionaryvalues.h"
#include "messages.h"
#include "stockdocuments.h"
#include "supplierledger.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace lumora {

// Stock-out gets its own table and every other kind gets the stock-in one; both are built once, on
// the first call.
const SupplierDocumentConfig &SupplierDocumentConfigOf(DocumentKind kind)
{
    static const SupplierDocumentConfig stockIn{QuoteLookupEnding::QuickSearch,
                                                QStringLiteral("Cmbjsr"),
                                                QStringLiteral("BtnSelectJsr"),
                                                QStringLiteral("选择经手人"),
                                                QStringLiteral("经手人"),
                                                QuoteLookupEnding::QuickSearch,
                                                QStringLiteral("Cmbrklx"),
                                                QStringLiteral("rklx_set"),
                                                QStringLiteral("Cmbfkfs"),
                                                QStringLiteral("Btnzhifubufen"),
                                                QStringLiteral("部分支付(&B)"),
                                                QStringLiteral("采购入库部分支付货款"),
                                                QStringLiteral("还没有选择好要入库的商品！"),
                                                PartialSettlementDialog::Kind::Payment,
                                                PaymentSeries()};
    // The stock-out picker has no hint text and both its lookups end in QuickLocate, where the
    // stock-in's end in QuickSearch.
    static const SupplierDocumentConfig stockOut{QuoteLookupEnding::QuickLocate,
                                                 QStringLiteral("Cmblyr_or_jsr"),
                                                 QStringLiteral("BtnSelectlyr"),
                                                 QString(),
                                                 QStringLiteral("人员"),
                                                 QuoteLookupEnding::QuickLocate,
                                                 QStringLiteral("Cmbcklx"),
                                                 QStringLiteral("cklx_set"),
                                                 QStringLiteral("Cmbtkfs"),
                                                 QStringLiteral("Btnbufentuikuan"),
                                                 QStringLiteral("部分退款(&B)"),
                                                 QStringLiteral("采购退货，供应商给我单位部分退款"),
                                                 QStringLiteral("还没有选择好要出库的商品！"),
                                                 PartialSettlementDialog::Kind::Refund,
                                                 RefundSeries()};
    return kind == DocumentKind::StockOut ? stockOut : stockIn;
}

SupplierDocumentWindow::SupplierDocumentWindow(DocumentKind kind, QWidget *parent)
    : StockDocumentWindow(kind, parent)
{
    const SupplierDocumentConfig &config = SupplierDocumentConfigOf(kind);
    // The field's decisions go to the virtual supplierChanged, so a subclass sees them without
    // connecting a signal.
    supplier = new DocumentSupplierField(
        config.supplierQuote, [this](SupplierChange change) { supplierChanged(change); }, this);
    m_person = makePersonField(config.personName, config.pickerName, config.pickerHint,
                               config.personQuoteWord, config.personQuote);
    m_type = new QComboBox;
    m_type->setObjectName(config.typeName);
    m_type->setEditable(true);
    // Text typed into the type field is never added to its list.
    m_type->setInsertPolicy(QComboBox::NoInsert);
    m_way = new QComboBox;
    m_way->setObjectName(config.wayName);
    // The first item is the Cash text, which resetSettlement relies on when it picks index 0.
    m_way->addItems({SettlementWayText(SettlementWay::Cash), SettlementWayText(SettlementWay::OnAccount)});
    m_partialButton = new QPushButton(config.partialText);
    m_partialButton->setObjectName(config.partialName);
    m_partialButton->setToolTip(config.partialHint);
    // Keeps Enter in the window from triggering the partial dialog.
    m_partialButton->setAutoDefault(false);
    connect(m_partialButton, &QPushButton::clicked, this, &SupplierDocumentWindow::partialClick);
}

EntrySettlement SupplierDocumentWindow::settlement() const
{
    // Text that maps to no known way counts as Cash.
    return {SettlementWayFromText(m_way->currentText()).value_or(SettlementWay::Cash), m_partial};
}

void SupplierDocumentWindow::resetSettlement()
{
    m_partial.reset();
    m_way->setCurrentIndex(0);
    // The way stays fixed when wayOpen says no, even with nothing settled.
    m_way->setEnabled(wayOpen());
}

void SupplierDocumentWindow::clearHeader()
{
    supplier->reset();
    refill(m_person.combo, StaffNames());
    refill(m_type, DictionaryValues(SupplierDocumentConfigOf(kind()).typeTable));
    // An empty dictionary leaves the type field with nothing selected (-1).
    m_type->setCurrentIndex(m_type->count() > 0 ? 0 : -1);
    // If the document's own fields throw, the settlement below is left as it was.
    clearOwnFields();
    resetSettlement();
}

void SupplierDocumentWindow::proposeMoneyNumber(const QDate &day)
{
    // If no number can be drawn from the series, the proposal is left empty.
    m_moneyNumber = DocID_Add(SupplierDocumentConfigOf(kind()).moneySeries, day).value_or(QString());
}

void SupplierDocumentWindow::focusField(DocumentField field)
{
    switch (field) {
    case DocumentField::Supplier:
        // The supplier number label is emptied before the focus moves, so a stale number does not
        // stay beside the field.
        supplier->Lblgysbh->clear();
        supplier->Cmbgys->setFocus();
        break;
    case DocumentField::Person:
        m_person.combo->setFocus();
        break;
    case DocumentField::Type:
        m_type->setFocus();
        break;
    // The partial amount has no field of its own, so focusing it reopens the dialog.
    case DocumentField::Partial:
        partialClick();
        break;
    case DocumentField::AddLines:
    case DocumentField::None:
        StockDocumentWindow::focusField(field);
        break;
    }
}

void SupplierDocumentWindow::lastLineGone()
{
    // With no lines left, any settled amount and the locked way would no longer match a total, so
    // both are reset.
    resetSettlement();
}

void SupplierDocumentWindow::partialClick()
{
    const SupplierDocumentConfig &config = SupplierDocumentConfigOf(kind());
    if (lines()->rowCount() == 0) {
        Messages::show({QStringLiteral("提示"), config.partialWithoutLines}, this);
        return;
    }
    // nullopt means the lines' total overflowed Money; the dialog is not opened then.
    const std::optional<Money> due = linesTotal();
    if (!due) {
        Messages::show(DocumentTotalTooLarge(), this);
        return;
    }
    // The dialog starts from the earlier amount; a cancel returns nullopt and leaves amount and
    // way as they were.
    const std::optional<Money> settled =
        PartialSettlementDialog::ask(config.partialKind, *due, m_partial, this, number());
    if (!settled)
        return;
    m_partial = settled;
    // The way is derived from how much of the total was settled and is then locked against edits.
    m_way->setCurrentText(SettlementWayText(WayAfterPartial(*due, *settled)));
    m_way->setEnabled(false);
}

void SupplierDocumentWindow::fillPrint(StockDocumentPrint &print) const
{
    print.supplier = supplier->name().trimmed();
    print.person = m_person.combo->currentText().trimmed();
    print.type = m_type->currentText().trimmed();
    // Unlike the other texts, the way is printed untrimmed; settled stays nullopt when no amount
    // was recorded.
    print.way = m_way->currentText();
    print.settled = m_partial;
}

} // namespace lumora
