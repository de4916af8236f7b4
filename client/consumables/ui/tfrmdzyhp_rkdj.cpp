/*
 * Builds the stock-in window on SupplierDocumentWindow. The constructor takes the supplier,
 * handler, type, payment and partial-payment widgets the base window creates, lays them into the
 * header, and adds a 新物品 button and menu entry. document() gathers the header and settlement into
 * a StockInDocument, which checkDocument and saveDocument pass on to the stock-in checks and
 * SaveStockIn. BtnAddNewClick adds a new catalogue item straight to the draft lines.
 */
#include "tfrmdzyhp_rkdj.h"

#include "checkpermission.h"
#include "datagrid.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "fieldwithbutton.h"
#include "session.h"
#include "tfrmdzyhp_rkdj_addwp.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace lumora {

Tfrmdzyhp_rkdj::Tfrmdzyhp_rkdj(QWidget *parent) : SupplierDocumentWindow(DocumentKind::StockIn, parent)
{
    setObjectName(QStringLiteral("frmdzyhp_rkdj"));
    // These public members point at widgets the supplier panel and the base window already hold;
    // this class creates none of them.
    Cmbgys = supplier->Cmbgys;
    BtnSelectGys = supplier->BtnSelectGys;
    Lblgysbh = supplier->Lblgysbh;
    Cmbjsr = personField();
    BtnSelectJsr = personPicker();
    Cmbrklx = typeField();
    Cmbfkfs = wayField();
    Btnzhifubufen = partialButton();

    placeField(1, 0, QStringLiteral("供 应 商"), FieldWithButton(Cmbgys, BtnSelectGys));
    placeField(1, 1, QStringLiteral("经 手 人"), FieldWithButton(Cmbjsr, BtnSelectJsr));
    placeField(2, 0, QStringLiteral("入库类型"), Cmbrklx);
    placeField(2, 1, QStringLiteral("付款方式"), Cmbfkfs);
    placeField(3, 0, QStringLiteral("备　　注"), Edtbz, 2);
    // The supplier code label sits alone in row 4, below the remark, which spans both columns of
    // row 3.
    header()->addWidget(Lblgysbh, 4, 0);

    BtnAddNew = new QPushButton(QStringLiteral("新物品(&N)"));
    BtnAddNew->setObjectName(QStringLiteral("BtnAddNew"));
    BtnAddNew->setAutoDefault(false);
    ownButtons()->addWidget(BtnAddNew);
    ownButtons()->addWidget(Btnzhifubufen);
    SubMenu_AddNew = new QAction(QStringLiteral("新物品(&N)"), this);
    // The new-item action is inserted just before the grid menu's edit entry.
    DBGridEh1->popupMenu()->insertAction(SubMenu_Edit, SubMenu_AddNew);

    // Each field is registered with every column its text is saved into. The supplier name goes to
    // rkd, gysyfkinfo and gysyfyt, and the handler, type and remark go to rkd and gysyfkinfo.
    DialogKeys::storedIn(Cmbgys->lineEdit(), {{QStringLiteral("rkd"), QStringLiteral("gysmc")},
                                              {QStringLiteral("gysyfkinfo"), QStringLiteral("gysmc")},
                                              {QStringLiteral("gysyfyt"), QStringLiteral("gysmc")}});
    DialogKeys::storedIn(Cmbjsr->lineEdit(), {{QStringLiteral("rkd"), QStringLiteral("jsr")},
                                              {QStringLiteral("gysyfkinfo"), QStringLiteral("jsr")}});
    DialogKeys::storedIn(Cmbrklx->lineEdit(), {{QStringLiteral("rkd"), QStringLiteral("rklx")},
                                               {QStringLiteral("gysyfkinfo"), QStringLiteral("rklx")}});
    DialogKeys::storedIn(Edtbz, {{QStringLiteral("rkd"), QStringLiteral("bz")},
                                 {QStringLiteral("gysyfkinfo"), QStringLiteral("bz")}});

    connect(BtnAddNew, &QPushButton::clicked, this, &Tfrmdzyhp_rkdj::BtnAddNewClick);
    // The button and the popup entry share one handler, so both go through the same permission
    // check.
    connect(SubMenu_AddNew, &QAction::triggered, this, &Tfrmdzyhp_rkdj::BtnAddNewClick);
}

StockInDocument Tfrmdzyhp_rkdj::document() const
{
    StockInDocument d;
    d.number = number();
    d.paymentNumber = moneyNumber();
    d.draftKey = lines()->draftKey();
    d.rkrq = dateEdit->date();
    d.gysbh = supplier->code();
    d.gysmc = supplier->name();
    d.rklx = Cmbrklx->currentText();
    d.jsr = Cmbjsr->currentText();
    d.bz = Edtbz->text();
    d.czy = Session::instance().CurrentOperator;
    d.settlement = settlement();
    return d;
}

std::optional<DocumentRefusal> Tfrmdzyhp_rkdj::checkDocument() const
{
    // The document's own checks run first; the received stock is read for the draft lines only
    // when those checks pass.
    if (auto refusal = CheckStockIn(document(), lines()->rowCount(), linesTotal()))
        return refusal;
    try {
        return CheckReceivedStock(lines()->draftKey());
    } catch (const DbError &) {
        // The save reads the stock again under its locks and says what failed.
        return std::nullopt;
    }
}

QString Tfrmdzyhp_rkdj::saveDocument()
{
    // Returns the number the save produced (rkdh), not the number field's text.
    return SaveStockIn(document()).rkdh;
}

void Tfrmdzyhp_rkdj::BtnAddNewClick()
{
    // The permission is checked before the dialog is built; a refusal leaves the lines untouched.
    if (!CheckPermission(QStringLiteral("dzyhp_rkdj_addwp"), this))
        return;
    // The dialog writes its line under this window's number and draft key, so the grid must be
    // reloaded for the new line to appear.
    Tfrmdzyhp_rkdj_addwp dialog(number(), lines()->draftKey(), this);
    if (dialog.exec() == QDialog::Accepted)
        DBGridEh1->reloadKeepingPosition();
}

} // namespace lumora
