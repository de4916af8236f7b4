/*
 * A transfer entry dialog with three constructors. The private one builds the layout for a mode.
 * The asset constructor prefills a new transfer and proposes a number. The grid constructor loads
 * the transfer on the grid's current row and lets the navigation buttons move through the grid.
 * Saving checks the input and, for a new transfer, asks about a place that was changed elsewhere.
 * It then writes through TransferSave inside RunEntrySave. Once the write is committed, it enables
 * printing, notifies RegisterEvents and emits saved.
 */
#include "tfrmzcgl_zcdb.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "lendfields.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "registerevents.h"
#include "taborder.h"
#include "transfersave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

// The asset fields are read-only. The hidden Lbldb_id holds the transfer number that
// transferNumber and the save read.
Tfrmzcgl_zcdb::Tfrmzcgl_zcdb(EntryMode mode, QWidget *parent) : QDialog(parent), fields(this), m_mode(mode)
{
    setObjectName(QStringLiteral("frmzcgl_zcdb"));
    Edtzcbh = ReadOnlyField();
    Edtzcmc = ReadOnlyField();
    Edtggxh = ReadOnlyField();
    Edtsyqk = ReadOnlyField();
    Edtdcbm = ReadOnlyField();
    Edtycfdd = ReadOnlyField();
    Edtybgry = ReadOnlyField();
    Lbldb_id = new QLabel;
    Lbldb_id->hide();
    BtnSave = new QPushButton(QStringLiteral("确定(&S)"));
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    const RecordNavigationButtons navigation = RecordNavigationButtons::make();
    Btnfirst = navigation.first;
    Btnpre = navigation.prior;
    Btnnext = navigation.next;
    Btnlast = navigation.last;
    auto *grid = new QGridLayout;
    AddLabelledField(grid, 0, 0, QStringLiteral("资产编号"), Edtzcbh);
    AddLabelledField(grid, 0, 1, QStringLiteral("资产名称"), Edtzcmc);
    AddLabelledField(grid, 1, 0, QStringLiteral("规格型号"), Edtggxh);
    AddLabelledField(grid, 1, 1, QStringLiteral("使用情况"), Edtsyqk);
    fields.addTo(grid, 2, Edtdcbm, Edtycfdd, Edtybgry);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(BtnPrint);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Lbldb_id);
    layout->addLayout(buttons);

    // Tab order is set only after the whole layout exists, so it follows the layout order.
    OrderTabsAsLaidOut(layout);
    fields.fillLists();

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);

    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_zcdb::BtnSaveClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcgl_zcdb::BtnPrintClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Printing stays off until a save commits, because the voucher is read by m_savedId, which is
    // 0 before then.
    BtnPrint->setEnabled(false);
    const bool modifying = mode == EntryMode::Modify;
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        button->setVisible(modifying);
    setWindowTitle(modifying ? QStringLiteral("资产调拨记录修改") : QStringLiteral("资产调拨登记"));
    fields.DTdbrq->setFocus();
}

// Runs the New-mode constructor first, then fills the asset fields. The prefill's sybm, cfdd and
// bgry become the old department, location and custodian shown. The date-change connection is made
// only here, so only a new transfer re-proposes its number.
Tfrmzcgl_zcdb::Tfrmzcgl_zcdb(qint64 assetId, const AssetFieldTexts &prefill, QWidget *parent)
    : Tfrmzcgl_zcdb(EntryMode::New, parent)
{
    m_assetId = assetId;
    Edtzcbh->setText(prefill.value(QStringLiteral("zcbh")));
    Edtzcmc->setText(prefill.value(QStringLiteral("zcmc")));
    Edtggxh->setText(prefill.value(QStringLiteral("ggxh")));
    Edtsyqk->setText(prefill.value(QStringLiteral("syqk")));
    Edtdcbm->setText(prefill.value(QStringLiteral("sybm")));
    Edtycfdd->setText(prefill.value(QStringLiteral("cfdd")));
    Edtybgry->setText(prefill.value(QStringLiteral("bgry")));
    fields.proposeNumber(Lbldb_id);
    connect(fields.DTdbrq, &QDateEdit::dateChanged, this, &Tfrmzcgl_zcdb::DTdbrqChange);
}

Tfrmzcgl_zcdb::Tfrmzcgl_zcdb(DataGrid *grid, QWidget *parent) : Tfrmzcgl_zcdb(EntryMode::Modify, parent)
{
    m_grid = grid;
    // Each move of the navigation buttons calls LoadTransferRecord again. The first record is
    // loaded directly below.
    m_navigation = std::make_unique<RecordNavigation>(
        grid, [this] { LoadTransferRecord(); }, this);
    m_navigation->attach({Btnfirst, Btnpre, Btnnext, Btnlast});
    LoadTransferRecord();
}

Tfrmzcgl_zcdb::~Tfrmzcgl_zcdb() = default;

QString Tfrmzcgl_zcdb::transferNumber() const
{
    return Lbldb_id->text();
}

void Tfrmzcgl_zcdb::DTdbrqChange()
{
    // A modify keeps its number whatever the date.
    if (m_mode == EntryMode::New && BtnSave->isEnabled())
        fields.proposeNumber(Lbldb_id);
}

bool Tfrmzcgl_zcdb::LoadTransferRecord()
{
    // With no grid, the id is 0. The id is set before the read, so a read error returns false with
    // the new id already kept.
    m_transferId = m_grid ? m_grid->currentId() : 0;
    std::optional<QVariantHash> transfer;
    try {
        transfer = TransferSave::ReadTransfer(m_transferId);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    if (!transfer) {
        // A record that no longer exists resets the id to 0, so BtnSaveClick refuses to save
        // instead of writing to it.
        m_transferId = 0;
        Messages::show(ModifiedTransferGone().message, this);
        return false;
    }
    const QVariantHash &r = *transfer;
    const auto text = [&r](const char *field) { return r.value(QString::fromLatin1(field)).toString(); };
    Edtzcbh->setText(text("zcbh"));
    // The date is stored as yyyy-MM-dd text. Text that does not parse gives an invalid QDate.
    fields.DTdbrq->setDate(QDate::fromString(text("dbrq"), QStringLiteral("yyyy-MM-dd")));
    Edtdcbm->setText(text("dcbm"));
    fields.Edtdrbm->setText(text("drbm"));
    Edtycfdd->setText(text("ycfdd"));
    fields.Cmbxcfdd->setCurrentText(text("xcfdd"));
    Edtybgry->setText(text("ybgry"));
    fields.Cmbxbgry->setCurrentText(text("xbgry"));
    fields.Edtdbr->setText(text("dbr"));
    fields.Edtpzr->setText(text("pzr"));
    fields.Edtbz->setText(text("bz"));
    Lbldb_id->setText(text("db_id"));
    Edtzcmc->setText(text("zcmc"));
    Edtggxh->setText(text("ggxh"));
    Edtsyqk->setText(text("syqk"));
    return true;
}

bool Tfrmzcgl_zcdb::ConfirmPlaceNow()
{
    std::optional<TransferPlace> now;
    try {
        // A read error returns false, which cancels the save.
        now = TransferSave::PlaceNow(m_assetId);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    // An asset gone is refused by the save itself.
    const TransferPlace shown = PlaceOf(shownItem());
    // No current place, or a place equal to the one shown, lets the save go ahead without a
    // question.
    if (!now || *now == shown)
        return true;
    const MessageText question = TransferPlaceChangedQuestion(Edtzcbh->text(), shown, *now);
    if (!Messages::question(question.caption, question.text, this))
        return false;
    // On yes, the current place replaces the old values shown, so shownItem passes it to the save.
    Edtdcbm->setText(now->dcbm);
    Edtycfdd->setText(now->ycfdd);
    Edtybgry->setText(now->ybgry);
    return true;
}

TransferItem Tfrmzcgl_zcdb::shownItem() const
{
    return {Edtzcbh->text(), Edtzcmc->text(), Edtdcbm->text(), Edtycfdd->text(), Edtybgry->text()};
}

void Tfrmzcgl_zcdb::BtnSaveClick()
{
    const TransferInput in = fields.input();
    // The order of checks is: input check, modified record gone, place confirmation for a new
    // transfer, then the write.
    if (const std::optional<EntryRefusal> refusal = CheckTransfer(in)) {
        ShowRefusal(this, *refusal);
        return;
    }
    if (m_mode == EntryMode::Modify && m_transferId == 0) {
        Messages::show(ModifiedTransferGone().message, this);
        return;
    }
    if (m_mode == EntryMode::New && !ConfirmPlaceNow())
        return;
    TransferSave::Saved written;
    // Starts as this window's asset. A modify replaces it with the asset that save.modify returns,
    // so the change notice names the right asset.
    qint64 assetId = m_assetId;
    const bool committed = RunEntrySave(
        this,
        [&] {
            TransferSave save;
            if (m_mode == EntryMode::New) {
                written = save.transfer(m_assetId, shownItem(), in, Lbldb_id->text());
            } else {
                assetId = save.modify(m_transferId, in);
                // A modify writes one record, so its transfer id becomes the written id that
                // m_savedId and the saved signal use.
                written.ids = {m_transferId};
            }
        },
        m_mode == EntryMode::New ? TransferSave::TransferredText() : TransferSave::ModifiedText());
    if (!committed)
        return;
    // value(0) gives 0 when the save returned no ids.
    m_savedId = written.ids.value(0);
    BtnPrint->setEnabled(true);
    if (m_mode == EntryMode::New) {
        // The number the save returned replaces the proposed one. A new transfer then locks its
        // save button and fields, while a modify stays editable for the next record.
        Lbldb_id->setText(written.dbId);
        BtnSave->setEnabled(false);
        fields.setEnabled(false);
    }
    RegisterEvents::instance().notifyAssetsChanged({assetId});
    emit saved(m_savedId);
}

void Tfrmzcgl_zcdb::BtnPrintClick()
{
    ReportPrint print;
    print.templateFile = QStringLiteral("zcdb.rmf");
    print.title = QStringLiteral("资产调拨单");
    print.companyLine = CompanyLine::Alone;
    // Captures the saved id by value when Print is clicked.
    print.bindData = [id = m_savedId](ReportData &data) {
        data.bind(QStringLiteral("RMDBDataSet1"), TransferSave::VoucherRows(id));
    };
    PrintReportTemplate(print, this);
}

} // namespace lumora
