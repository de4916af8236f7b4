/*
 * A lend entry dialog for a single asset, with two modes. The private constructor builds the
 * shared form. The asset constructor then fills in the asset fields and proposes a lend number,
 * while the grid constructor wires record navigation and loads the current lend. BtnSaveClick
 * checks the input with CheckLend, writes through LendSave inside RunEntrySave, remembers the
 * written id and emits saved. Printing is enabled only after a committed save and prints the
 * voucher for that remembered id. In New mode a committed save locks the form; in Modify mode the
 * form stays editable so the user can keep saving or stepping through records.
 */
#include "tfrmzcgl_zcjc.h"

#include "clock.h"
#include "commandtable.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "lendrecords.h"
#include "lendsave.h"
#include "messages.h"
#include "movementrequests.h"
#include "movementvoucher.h"
#include "optionaldateedit.h"
#include "taborder.h"
#include "transactionui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

// Both public constructors delegate here. It only builds widgets and layout; the mode picks the
// save caption, the window title and whether the four navigation buttons show. Asset and lend
// values are filled in afterwards by the delegating constructor.
Tfrmzcgl_zcjc::Tfrmzcgl_zcjc(EntryMode mode, QWidget *parent) : QDialog(parent), fields(this), m_mode(mode)
{
    setObjectName(QStringLiteral("frmzcgl_zcjc"));
    Edtzcbh = ReadOnlyField();
    Edtzcmc = ReadOnlyField();
    Edtggxh = ReadOnlyField();
    Edtsyqk = ReadOnlyField();
    Edtjcbm = ReadOnlyField();
    Edtzcsl = ReadOnlyField();
    // The label stays hidden: it carries the lend number (proposed, written or loaded) for
    // lendNumber() and for saving, not for display.
    Lbllent_id = new QLabel;
    Lbllent_id->hide();
    BtnSave =
        new QPushButton(mode == EntryMode::New ? QStringLiteral("借出(&S)") : QStringLiteral("确定(&S)"));
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    Btnhirehistory = new QToolButton;
    Btnhirehistory->setText(QStringLiteral("…"));
    Btnhirehistory->setToolTip(QStringLiteral("点击查询该资产的借出记录"));
    Btnfirst = new QPushButton(QStringLiteral("|<"));
    Btnfirst->setToolTip(QStringLiteral("第一条"));
    Btnpre = new QPushButton(QStringLiteral("<"));
    Btnpre->setToolTip(QStringLiteral("上一条"));
    Btnnext = new QPushButton(QStringLiteral(">"));
    Btnnext->setToolTip(QStringLiteral("下一条"));
    Btnlast = new QPushButton(QStringLiteral(">|"));
    Btnlast->setToolTip(QStringLiteral("最后一条"));
    auto *grid = new QGridLayout;
    AddLabelledField(grid, 0, 0, QStringLiteral("资产编号"), Edtzcbh, Btnhirehistory);
    AddLabelledField(grid, 0, 1, QStringLiteral("资产名称"), Edtzcmc);
    AddLabelledField(grid, 1, 0, QStringLiteral("规格型号"), Edtggxh);
    AddLabelledField(grid, 1, 1, QStringLiteral("使用情况"), Edtsyqk);
    AddLabelledField(grid, 2, 0, QStringLiteral("借出部门"), Edtjcbm);
    AddLabelledField(grid, 2, 1, QStringLiteral("资产数量"), Edtzcsl);
    // LendFields lays out its own rows starting at grid row 3, below the three rows of asset
    // fields placed above.
    fields.addTo(grid, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnPrint);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Lbllent_id);
    layout->addLayout(buttons);

    // Tab order is derived from the finished layout, so this must come after every widget has been
    // added.
    OrderTabsAsLaidOut(layout);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);

    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_zcjc::BtnSaveClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcgl_zcjc::BtnPrintClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btnhirehistory, &QToolButton::clicked, this, &Tfrmzcgl_zcjc::BtnhirehistoryClick);

    // Print starts disabled because m_savedId is 0 until a save commits, and the voucher is read
    // by that id.
    BtnPrint->setEnabled(false);
    const bool modifying = mode == EntryMode::Modify;
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        button->setVisible(modifying);
    setWindowTitle(modifying ? QStringLiteral("资产借出记录修改") : QStringLiteral("资产借出登记"));
    fields.DTjcrq->setFocus();
}

Tfrmzcgl_zcjc::Tfrmzcgl_zcjc(qint64 assetId, const AssetFieldTexts &prefill, QWidget *parent)
    : Tfrmzcgl_zcjc(EntryMode::New, parent)
{
    m_assetId = assetId;
    Edtzcbh->setText(prefill.value(QStringLiteral("zcbh")));
    Edtzcmc->setText(prefill.value(QStringLiteral("zcmc")));
    Edtggxh->setText(prefill.value(QStringLiteral("ggxh")));
    Edtsyqk->setText(prefill.value(QStringLiteral("syqk")));
    Edtjcbm->setText(prefill.value(QStringLiteral("sybm")));
    Edtzcsl->setText(prefill.value(QStringLiteral("zcsl")));
    // Proposes a number for the lend date the form starts with; later date changes re-propose
    // through DTjcrqChange.
    fields.proposeNumber(Lbllent_id);
    // Only the new-lend constructor makes this connection, so in Modify mode loading a stored lend
    // date never replaces the stored lend number.
    connect(fields.DTjcrq, &QDateEdit::dateChanged, this, &Tfrmzcgl_zcjc::DTjcrqChange);
}

Tfrmzcgl_zcjc::Tfrmzcgl_zcjc(DataGrid *grid, QWidget *parent) : Tfrmzcgl_zcjc(EntryMode::Modify, parent)
{
    m_grid = grid;
    // RecordNavigation moves the grid's current row and then calls LoadLendRecord, so the form
    // always shows the row the grid points at.
    m_navigation = std::make_unique<RecordNavigation>(
        grid, [this] { LoadLendRecord(); }, this);
    connect(Btnfirst, &QPushButton::clicked, this, [this] { m_navigation->first(); });
    connect(Btnpre, &QPushButton::clicked, this, [this] { m_navigation->prior(); });
    connect(Btnnext, &QPushButton::clicked, this, [this] { m_navigation->next(); });
    connect(Btnlast, &QPushButton::clicked, this, [this] { m_navigation->last(); });
    // If this first load finds no lend, m_lendId is left at 0 and BtnSaveClick refuses to save.
    LoadLendRecord();
}

Tfrmzcgl_zcjc::~Tfrmzcgl_zcjc() = default;

QString Tfrmzcgl_zcjc::lendNumber() const
{
    return Lbllent_id->text();
}

void Tfrmzcgl_zcjc::DTjcrqChange()
{
    // Once a new lend is saved, BtnSave is disabled, so the number already written is not replaced
    // by a fresh proposal.
    if (m_mode == EntryMode::New && BtnSave->isEnabled())
        fields.proposeNumber(Lbllent_id);
}

bool Tfrmzcgl_zcjc::LoadLendRecord()
{
    // With no grid (New mode) the id is 0.
    m_lendId = m_grid ? m_grid->currentId() : 0;
    std::optional<QVariantHash> lend;
    try {
        lend = LendSave::ReadLend(m_lendId);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    if (!lend) {
        // Zeroing the id makes BtnSaveClick refuse until a lend that still exists is loaded.
        m_lendId = 0;
        Messages::show(ModifiedLendGone().message, this);
        return false;
    }
    const QVariantHash &r = *lend;
    Edtzcbh->setText(r.value(QStringLiteral("zcbh")).toString());
    // The stored lend date is text in yyyy-MM-dd form, for example 2020-03-05, and is parsed back
    // into a QDate.
    fields.DTjcrq->setDate(
        QDate::fromString(r.value(QStringLiteral("jcrq")).toString(), QStringLiteral("yyyy-MM-dd")));
    fields.Edtjcr->setText(r.value(QStringLiteral("jcr")).toString());
    fields.Edtjybm->setText(r.value(QStringLiteral("jybm")).toString());
    fields.Edtjyr->setText(r.value(QStringLiteral("jyr")).toString());
    fields.Edtjysl->setText(r.value(QStringLiteral("jysl")).toString());
    fields.Edtpzr->setText(r.value(QStringLiteral("pzr")).toString());
    // The return date is handed over as text rather than parsed here, so an empty stored value
    // reaches the optional date field as it is.
    fields.DTnhrq->setDateText(r.value(QStringLiteral("nhrq")).toString());
    fields.Edtbz->setText(r.value(QStringLiteral("bz")).toString());
    Lbllent_id->setText(r.value(QStringLiteral("jc_id")).toString());
    Edtzcmc->setText(r.value(QStringLiteral("zcmc")).toString());
    Edtggxh->setText(r.value(QStringLiteral("ggxh")).toString());
    Edtjcbm->setText(r.value(QStringLiteral("jcbm")).toString());
    Edtsyqk->setText(r.value(QStringLiteral("syqk")).toString());
    Edtzcsl->setText(r.value(QStringLiteral("zcsl")).toString());
    return true;
}

// Used after a new lend only: the fields and save button are disabled so the same input cannot be
// lent again from this form, and print becomes available.
void Tfrmzcgl_zcjc::lockAfterSave()
{
    BtnPrint->setEnabled(true);
    BtnSave->setEnabled(false);
    fields.setEnabled(false);
}

void Tfrmzcgl_zcjc::BtnSaveClick()
{
    // The form is checked without touching the database; a refusal stops here with its message.
    const LendInput in = fields.input();
    if (const std::optional<EntryRefusal> refusal = CheckLend(in)) {
        ShowRefusal(this, *refusal);
        return;
    }
    // In Modify mode an id of 0 means the last load found the lend gone, so there is nothing to
    // modify.
    if (m_mode == EntryMode::Modify && m_lendId == 0) {
        Messages::show(ModifiedLendGone().message, this);
        return;
    }
    LendSave::Saved written;
    // RunEntrySave runs the lambda and reports whether the save committed. The last argument is
    // the text chosen for this mode. On false the form is left exactly as it was.
    const bool committed = RunEntrySave(
        this,
        [&] {
            LendSave save;
            if (m_mode == EntryMode::New) {
                // The new lend is written under the label's number; the returned Saved carries
                // both the written ids and the number actually used.
                written = save.lend(m_assetId, in, Lbllent_id->text());
            } else {
                save.modify(m_lendId, in);
                written.ids = {m_lendId};
            }
        },
        m_mode == EntryMode::New ? LendSave::LentText() : LendSave::ModifiedText());
    if (!committed)
        return;
    // value(0) yields 0 when no id came back, so the saved id only becomes non-zero when something
    // was written.
    m_savedId = written.ids.value(0);
    if (m_mode == EntryMode::New) {
        // The label takes the number LendSave returned, so printing and lendNumber() show the
        // number that was stored.
        Lbllent_id->setText(written.jcId);
        lockAfterSave();
    } else {
        // A modification leaves the fields editable for further changes or navigation; only
        // printing is added.
        BtnPrint->setEnabled(true);
    }
    // The list connects to this to refresh the written row.
    emit saved(m_savedId);
}

void Tfrmzcgl_zcjc::BtnPrintClick()
{
    // m_savedId is captured by value at click time, and the voucher rows for that lend are read
    // when the report binds its data.
    PrintMovementVoucher({QStringLiteral("zcjc.rmf"), QStringLiteral("资产借出单"), CompanyLine::Alone,
                          [id = m_savedId] { return LendSave::VoucherRows(id); }},
                         this);
}

void Tfrmzcgl_zcjc::BtnhirehistoryClick()
{
    const QString zcbh = Edtzcbh->text().trimmed();
    // Without an asset number there is nothing to look up, so the user is told and sent to the
    // asset number field.
    if (zcbh.isEmpty()) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("没有相关资产信息资料，不能查询其借出记录！"),
                       this);
        Edtzcbh->setFocus();
        return;
    }
    try {
        // Checking first avoids opening an empty history window.
        if (!LendRecords::HasHistory(zcbh)) {
            Messages::info(QStringLiteral("提醒"), QStringLiteral("没有找到该资产的借出记录！"), this);
            return;
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // open returns false when nothing handles a LendHistoryRequest, and NotProvided then tells the
    // user.
    if (!CommandTable::instance().open(LendHistoryRequest{zcbh}, {this, nullptr}))
        CommandTable::NotProvided(this);
}

} // namespace lumora
