// The stock documents that may name a supplier (stock-in, stock-out): the supplier field, the
// person and type fields, the settlement way and the amount settled at entry through the partial
// payment or refund dialog. What differs between the two is one table.
#pragma once

#include "docnumbers.h"
#include "documentsupplierfield.h"
#include "entrysettlement.h"
#include "partialsettlementdialog.h"
#include "stockdocumentwindow.h"

#include <optional>

namespace lumora {

struct SupplierDocumentConfig {
    QuoteLookupEnding supplierQuote = QuoteLookupEnding::QuickSearch;
    QString personName; // the person field's object name
    QString pickerName; // its picker button
    QString pickerHint;
    QString personQuoteWord; // the refusal of a quote in it
    QuoteLookupEnding personQuote = QuoteLookupEnding::QuickSearch;
    QString typeName;  // the type field
    QString typeTable; // the dictionary its list comes from
    QString wayName;   // the settlement way
    QString partialName;
    QString partialText;
    QString partialHint;
    QString partialWithoutLines;
    PartialSettlementDialog::Kind partialKind = PartialSettlementDialog::Kind::Payment;
    DocSeries moneySeries; // the payment or refund row's numbers
};
const SupplierDocumentConfig &SupplierDocumentConfigOf(DocumentKind kind);

class SupplierDocumentWindow : public StockDocumentWindow {
    Q_OBJECT

public:
    DocumentSupplierField *supplier;

    // The proposed number of the money row; the amount settled at entry (nullopt: none).
    const QString &moneyNumber() const { return m_moneyNumber; }
    const std::optional<Money> &partialAmount() const { return m_partial; }
    // The way chosen and the amount the partial dialog recorded.
    EntrySettlement settlement() const;

    // 部分支付 / 部分退款: the amount settled at entry; the way follows it and is fixed.
    void partialClick();

protected:
    SupplierDocumentWindow(DocumentKind kind, QWidget *parent);

    QComboBox *personField() const { return m_person.combo; }
    QToolButton *personPicker() const { return m_person.picker; }
    QComboBox *typeField() const { return m_type; }
    QComboBox *wayField() const { return m_way; }
    QPushButton *partialButton() const { return m_partialButton; }

    // The supplier field decided (the stock-out changes its state by it).
    virtual void supplierChanged(SupplierChange change) { Q_UNUSED(change); }
    // Whether the way may be chosen while nothing was settled at entry.
    virtual bool wayOpen() const { return true; }
    // Nothing settled at entry, the way "现付" and free (as wayOpen says).
    void resetSettlement();
    // The document's own fields besides these. Throws DbError.
    virtual void clearOwnFields() {}

    void clearHeader() override;
    void proposeMoneyNumber(const QDate &day) override;
    void focusField(DocumentField field) override;
    void lastLineGone() override;
    // Supplier, person, type, way and what was settled.
    void fillPrint(StockDocumentPrint &print) const override;

private:
    PersonField m_person;
    QComboBox *m_type;
    QComboBox *m_way;
    QPushButton *m_partialButton;
    QString m_moneyNumber;
    std::optional<Money> m_partial;
};

} // namespace lumora
