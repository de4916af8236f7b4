/*
 * Builds the stock count window on StockDocumentWindow by adding a counter (盘点人) picker and the
 * remark to the header. It also supplies the hooks the base window calls: document() gathers the
 * header into a StockCountDocument, and checkDocument and saveDocument pass that document on to
 * CheckStockCount and SaveStockCount. The other overrides route header reset, focus and printing
 * to the counter combo.
 */
#include "tfrmdzyhp_kcpd.h"

#include "dateedit.h"
#include "dialogkeys.h"
#include "fieldwithbutton.h"
#include "messages.h"
#include "session.h"
#include "supplierledger.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace lumora {

Tfrmdzyhp_kcpd::Tfrmdzyhp_kcpd(QWidget *parent) : StockDocumentWindow(DocumentKind::StockCount, parent)
{
    setObjectName(QStringLiteral("frmdzyhp_kcpd"));
    const PersonField counter = makePersonField(QStringLiteral("Cmbpdr"), QStringLiteral("BtnSelectPdr"),
                                                QStringLiteral("选择盘点人"), QStringLiteral("盘点人"),
                                                QuoteLookupEnding::QuickLocate);
    Cmbpdr = counter.combo;
    BtnSelectPdr = counter.picker;
    placeField(1, 0, QStringLiteral("盘 点 人"), FieldWithButton(Cmbpdr, BtnSelectPdr));
    placeField(1, 1, QStringLiteral("备　　注"), Edtbz);
    // Ties the counter's editor and the remark to the pdr and bz columns of pdd, the table their
    // text is saved into.
    DialogKeys::storedIn(Cmbpdr->lineEdit(), QStringLiteral("pdd"), QStringLiteral("pdr"));
    DialogKeys::storedIn(Edtbz, QStringLiteral("pdd"), QStringLiteral("bz"));
}

StockCountDocument Tfrmdzyhp_kcpd::document() const
{
    StockCountDocument d;
    d.number = number();
    d.draftKey = lines()->draftKey();
    d.pdrq = dateEdit->date();
    d.pdr = Cmbpdr->currentText();
    d.bz = Edtbz->text();
    // The operator comes from the session at the moment the document is read, not from any field.
    d.czy = Session::instance().CurrentOperator;
    return d;
}

void Tfrmdzyhp_kcpd::clearHeader()
{
    refill(Cmbpdr, StaffNames());
}

std::optional<DocumentRefusal> Tfrmdzyhp_kcpd::checkDocument() const
{
    return CheckStockCount(document(), lines()->rowCount());
}

QString Tfrmdzyhp_kcpd::saveDocument()
{
    // Returns the number the save produced (pddh), not the number field's text.
    return SaveStockCount(document()).pddh;
}

void Tfrmdzyhp_kcpd::focusField(DocumentField field)
{
    // Only the person field is handled here; every other field falls through to the base window.
    if (field == DocumentField::Person)
        Cmbpdr->setFocus();
    else
        StockDocumentWindow::focusField(field);
}

void Tfrmdzyhp_kcpd::fillPrint(StockDocumentPrint &print) const
{
    print.person = Cmbpdr->currentText().trimmed();
}

} // namespace lumora
