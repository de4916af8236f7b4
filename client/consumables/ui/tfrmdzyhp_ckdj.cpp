/*
 * Stock-out entry window built on SupplierDocumentWindow. The base class owns the supplier
 * widgets, the type, person and way fields and the partial-refund button; the constructor keeps
 * pointers to them and adds its own department edit and picker. supplierChanged moves the window
 * between the issue and return states through setReturnState, and wayOpen follows the same flag.
 * document collects the widgets into a StockOutDocument, which checkDocument checks and
 * saveDocument saves. fillPrint adds the state and the department to the base printout.
 */
#include "tfrmdzyhp_ckdj.h"

#include "dateedit.h"
#include "dialogkeys.h"
#include "fieldwithbutton.h"
#include "pickdepartment.h"
#include "selectallonclick.h"
#include "session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace lumora {

Tfrmdzyhp_ckdj::Tfrmdzyhp_ckdj(QWidget *parent) : SupplierDocumentWindow(DocumentKind::StockOut, parent)
{
    setObjectName(QStringLiteral("frmdzyhp_ckdj"));
    // These are aliases of widgets owned by the base window, not new widgets.
    Cmbgys = supplier->Cmbgys;
    BtnSelectGys = supplier->BtnSelectGys;
    Lblgysbh = supplier->Lblgysbh;
    Cmbcklx = typeField();
    Cmblyr_or_jsr = personField();
    BtnSelectlyr = personPicker();
    Cmbtkfs = wayField();
    Btnbufentuikuan = partialButton();
    Edtlybm = new QLineEdit;
    Edtlybm->setObjectName(QStringLiteral("Edtlybm"));
    SelectAllOnClick(Edtlybm);
    BtnSelectbm = new QToolButton;
    BtnSelectbm->setObjectName(QStringLiteral("BtnSelectbm"));
    BtnSelectbm->setText(QStringLiteral("..."));
    BtnSelectbm->setToolTip(QStringLiteral("点击选择部门"));
    // The partial-refund button joins this window's own button row and is enabled only in the
    // return state.
    ownButtons()->addWidget(Btnbufentuikuan);

    // Fields are placed by row and column in the header grid.
    placeField(1, 0, QStringLiteral("供 应 商"), FieldWithButton(Cmbgys, BtnSelectGys));
    placeField(1, 1, QStringLiteral("出库类型"), Cmbcklx);
    // Label7 is kept so that setReturnState can switch its caption between receiver and handler.
    Label7 = placeField(2, 0, QStringLiteral("领 用 人"), FieldWithButton(Cmblyr_or_jsr, BtnSelectlyr));
    Label7->setObjectName(QStringLiteral("Label7"));
    placeField(2, 1, QStringLiteral("领用部门"), FieldWithButton(Edtlybm, BtnSelectbm));
    placeField(3, 0, QStringLiteral("退款方式"), Cmbtkfs);
    placeField(3, 1, QStringLiteral("备　　注"), Edtbz);
    header()->addWidget(Lblgysbh, 4, 0);

    DialogKeys::storedIn(Cmbgys->lineEdit(), {{QStringLiteral("ckd"), QStringLiteral("gysmc")},
                                              {QStringLiteral("gysytkinfo"), QStringLiteral("gysmc")},
                                              {QStringLiteral("gysyfyt"), QStringLiteral("gysmc")}});
    DialogKeys::storedIn(Cmbcklx->lineEdit(), {{QStringLiteral("ckd"), QStringLiteral("cklx")},
                                               {QStringLiteral("gysytkinfo"), QStringLiteral("cklx")}});
    DialogKeys::storedIn(Cmblyr_or_jsr->lineEdit(), {{QStringLiteral("ckd"), QStringLiteral("lyr")},
                                                     {QStringLiteral("ckd"), QStringLiteral("jsr")},
                                                     {QStringLiteral("gysytkinfo"), QStringLiteral("jsr")}});
    DialogKeys::storedIn(Edtlybm, QStringLiteral("ckd"), QStringLiteral("lybm"));
    DialogKeys::storedIn(Edtbz, {{QStringLiteral("ckd"), QStringLiteral("bz")},
                                 {QStringLiteral("gysytkinfo"), QStringLiteral("bz")}});

    connect(BtnSelectbm, &QToolButton::clicked, this, &Tfrmdzyhp_ckdj::BtnSelectbmClick);
    // The window starts in the issue state, which also resets any settlement.
    setReturnState(false);
}

StockOutDocument Tfrmdzyhp_ckdj::document() const
{
    StockOutDocument d;
    d.number = number();
    d.refundNumber = moneyNumber();
    d.draftKey = lines()->draftKey();
    d.ckrq = dateEdit->date();
    // In the issue state the supplier code and name carry whatever the supplier widgets hold.
    d.gysbh = supplier->code();
    d.gysmc = supplier->name();
    d.cklx = Cmbcklx->currentText();
    d.lybm = Edtlybm->text();
    // One value serves as either the receiver or the handler, depending on the state.
    d.person = Cmblyr_or_jsr->currentText();
    d.bz = Edtbz->text();
    d.czy = Session::instance().CurrentOperator;
    d.settlement = settlement();
    return d;
}

void Tfrmdzyhp_ckdj::setReturnState(bool isReturn)
{
    m_return = isReturn;
    // Entering the return state enables the way only when no partial amount is set. Leaving it
    // resets the settlement.
    if (isReturn)
        Cmbtkfs->setEnabled(!partialAmount()); // a confirmed partial refund has fixed the way
    else
        resetSettlement();
    Label7->setText(isReturn ? QStringLiteral("经 手 人") : QStringLiteral("领 用 人"));
    Btnbufentuikuan->setEnabled(isReturn);
    // A return drops any department. Going back to an issue re-enables the field but does not
    // restore its text.
    if (isReturn)
        Edtlybm->clear();
    Edtlybm->setEnabled(!isReturn);
    BtnSelectbm->setEnabled(!isReturn);
}

void Tfrmdzyhp_ckdj::supplierChanged(SupplierChange change)
{
    // A name left without its code changes nothing until it is resolved or emptied.
    if (change != SupplierChange::Unresolved)
        setReturnState(change == SupplierChange::Resolved);
}

void Tfrmdzyhp_ckdj::clearOwnFields()
{
    // Clearing the window always returns it to the issue state.
    setReturnState(false);
}

std::optional<DocumentRefusal> Tfrmdzyhp_ckdj::checkDocument() const
{
    // The check also receives the line count and the lines' total from the grid.
    return CheckStockOut(document(), lines()->rowCount(), linesTotal());
}

QString Tfrmdzyhp_ckdj::saveDocument()
{
    // The number of the saved stock-out is returned.
    return SaveStockOut(document()).ckdh;
}

void Tfrmdzyhp_ckdj::BtnSelectbmClick()
{
    // When the picker returns no department, the edit keeps its text.
    if (const std::optional<QString> department = PickDepartment(this))
        Edtlybm->setText(*department);
}

void Tfrmdzyhp_ckdj::fillPrint(StockDocumentPrint &print) const
{
    // The base printout is filled first, and then the state and the trimmed department are added.
    SupplierDocumentWindow::fillPrint(print);
    print.isReturn = m_return;
    print.department = Edtlybm->text().trimmed();
}

} // namespace lumora
