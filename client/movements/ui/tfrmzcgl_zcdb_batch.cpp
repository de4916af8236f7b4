/*
 * A batch transfer over the transfer basket: BasketDialog supplies ListView1 and the ticked rows,
 * and TransferFields holds the shared values. The basket is read on first show, not in the
 * constructor. Saving checks the values against the listed and ticked counts and asks for
 * confirmation. It then writes every ticked item under one number, locks the window, and reloads
 * the register view if one was given. Printing stamps the entered values onto the basket before
 * the template reads the temp table.
 */
#include "tfrmzcgl_zcdb_batch.h"

#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "lendfields.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "registerview.h"
#include "taborder.h"
#include "transfersave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumora {

Tfrmzcgl_zcdb_batch::Tfrmzcgl_zcdb_batch(RegisterView *registerView, QWidget *parent)
    : BasketDialog(TransferBasket(), parent), fields(this), m_registerView(registerView)
{
    setObjectName(QStringLiteral("frmzcgl_zcdb_batch"));
    setWindowTitle(QStringLiteral("批量调拨资产"));
    ListView1->setToolTip(QStringLiteral("表格内单击鼠标右键，弹出高级菜单！"));
    Lbldb_id = new QLabel;
    Lbldb_id->hide();
    BtnSave = new QPushButton(QStringLiteral("确定(&S)"));
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));

    auto *grid = new QGridLayout;
    fields.addTo(grid, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnPrint);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView1, 1);
    layout->addLayout(grid);
    layout->addWidget(Lbldb_id);
    layout->addLayout(buttons);
    resize(760, 480);
    OrderTabsAsLaidOut(layout);
    fields.fillLists();

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_zcdb_batch::BtnSaveClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcgl_zcdb_batch::BtnPrintClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Changing the date proposes a new number, and a first number is proposed once the fields
    // exist.
    connect(fields.DTdbrq, &QDateEdit::dateChanged, this, &Tfrmzcgl_zcdb_batch::DTdbrqChange);

    BtnPrint->setEnabled(false);
    fields.proposeNumber(Lbldb_id);
}

Tfrmzcgl_zcdb_batch::~Tfrmzcgl_zcdb_batch() = default;

void Tfrmzcgl_zcdb_batch::showEvent(QShowEvent *event)
{
    // m_shown makes loadBasket run only on the first show; later shows do not read the basket
    // again.
    if (!m_shown) {
        m_shown = true;
        loadBasket();
    }
    BasketDialog::showEvent(event);
}

QString Tfrmzcgl_zcdb_batch::transferNumber() const
{
    return Lbldb_id->text();
}

void Tfrmzcgl_zcdb_batch::DTdbrqChange()
{
    // After a save disables BtnSave, the saved number is no longer re-proposed.
    if (BtnSave->isEnabled())
        fields.proposeNumber(Lbldb_id);
}

void Tfrmzcgl_zcdb_batch::BtnSaveClick()
{
    const TransferInput in = fields.input();
    // The ticked rows are collected once, so the check and the saved items come from the same
    // list.
    const QList<BasketRow> ticked = tickedRows();
    // The refusal check gets both the count of listed rows and the count of ticked rows.
    if (const std::optional<EntryRefusal> refusal =
            CheckBatchTransfer(in, listedCount(), int(ticked.size()))) {
        ShowRefusal(this, *refusal);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要批量调拨表格内选择的资产吗？"),
                            this))
        return;
    QList<TransferItem> items;
    for (const BasketRow &row : ticked)
        items << TransferItem{row.text(QStringLiteral("zcbh")), row.text(QStringLiteral("zcmc")),
                              row.text(QStringLiteral("dcbm")), row.text(QStringLiteral("ycfdd")),
                              row.text(QStringLiteral("ybgry"))};
    TransferSave::Saved saved;
    if (!RunEntrySave(
            this, [&] { saved = TransferSave().transferBatch(items, in, Lbldb_id->text()); },
            TransferSave::BatchTransferredText()))
        return;
    // Shows the number the save returned. Disabling ListView1 and the fields stops the ticks and
    // values from changing after the save.
    Lbldb_id->setText(saved.dbId);
    BtnPrint->setEnabled(true);
    BtnSave->setEnabled(false);
    ListView1->setEnabled(false);
    fields.setEnabled(false);
    // Without a register view there is nothing to reload.
    if (m_registerView)
        m_registerView->reload();
}

void Tfrmzcgl_zcdb_batch::BtnPrintClick()
{
    ReportPrint print;
    print.templateFile = QStringLiteral("zcdb_batch.rmf");
    print.title = QStringLiteral("资产批量调拨单");
    print.companyLine = CompanyLine::Alone;
    const TransferInput in = fields.input();
    // The values are read from the fields when Print is clicked: trimmed texts, the date as
    // yyyy-MM-dd, and the shown number.
    const QHash<QString, QVariant> values = {
        {QStringLiteral("dbrq"), in.dbrq.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("drbm"), in.drbm.trimmed()},
        {QStringLiteral("xcfdd"), in.xcfdd.trimmed()},
        {QStringLiteral("xbgry"), in.xbgry.trimmed()},
        {QStringLiteral("dbr"), in.dbr.trimmed()},
        {QStringLiteral("pzr"), in.pzr.trimmed()},
        {QStringLiteral("bz"), in.bz.trimmed()},
        {QStringLiteral("db_id"), transferNumber()}};
    print.bindData = [this, values](ReportData &data) {
        // stampBasket runs only when the print binds its data, just before tempzcdb is queried in
        // db_id order.
        stampBasket(values);
        data.bind(QStringLiteral("RMDBDataSet1"),
                  ReportRowsFromQuery(QStringLiteral("SELECT * FROM tempzcdb ORDER BY db_id"), {}, TempDb()));
    };
    PrintReportTemplate(print, this);
}

} // namespace lumora
