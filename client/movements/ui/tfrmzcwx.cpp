/*
 * Records a new repair of one asset, or edits saved repairs one after another. Both public
 * constructors run the private mode constructor, which builds every field and button. The prefill
 * constructor copies the asset texts in. The grid constructor attaches RecordNavigation with
 * ShowRepairRecord as its callback. BtnSaveClick checks input() and writes through RepairEntry
 * inside a transaction, then emits saved. A new-mode dialog locks its entry fields after its first
 * commit, while modify mode stays editable. BtnPrintClick prints by the new id or by the record on
 * screen.
 */
#include "tfrmzcwx.h"

#include "clock.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "gridrowsmodel.h"
#include "lendfields.h"
#include "messages.h"
#include "movementvoucher.h"
#include "transactionui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Names the edit and registers it with DialogKeys as holding the given zc_wx column.
QLineEdit *storedField(const QString &name, const QString &column)
{
    auto *field = new QLineEdit;
    field->setObjectName(name);
    DialogKeys::storedIn(field, QStringLiteral("zc_wx"), column);
    return field;
}

} // namespace

Tfrmzcwx::Tfrmzcwx(EntryMode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("frmzcwx"));
    Edtzcbh = ReadOnlyField();
    Edtzcmc = ReadOnlyField();
    Edtggxh = ReadOnlyField();
    Edtsyqk = ReadOnlyField();
    Edtsybm = ReadOnlyField();
    // The date opens on today; in modify mode showRecord overwrites it from the record.
    DTxlrq = new DateEdit(Clock::today());
    DTxlrq->setObjectName(QStringLiteral("DTxlrq"));
    // A stored date that is no date shows blank, and a save keeps it unless a date is chosen.
    DTxlrq->setSpecialValueText(QStringLiteral(" "));
    Edtxlyy = storedField(QStringLiteral("Edtxlyy"), QStringLiteral("xlyy"));
    Edtwxqk = storedField(QStringLiteral("Edtwxqk"), QStringLiteral("wxqk"));
    // The cost starts at 0 and is registered with DialogKeys as a money field.
    Edtwxfy = new QLineEdit(QStringLiteral("0"));
    Edtwxfy->setObjectName(QStringLiteral("Edtwxfy"));
    DialogKeys::moneyField(Edtwxfy);
    Edtpzr = storedField(QStringLiteral("Edtpzr"), QStringLiteral("pzr"));
    Edtpjsm = storedField(QStringLiteral("Edtpjsm"), QStringLiteral("pjsm"));
    Edtbz = storedField(QStringLiteral("Edtbz"), QStringLiteral("bz"));
    BtnSave = new QPushButton(QStringLiteral("确定(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"));
    navigation = RecordNavigationButtons::make();

    auto *grid = new QGridLayout;
    AddLabelledField(grid, 0, 0, QStringLiteral("资产编号"), Edtzcbh);
    AddLabelledField(grid, 0, 1, QStringLiteral("资产名称"), Edtzcmc);
    AddLabelledField(grid, 1, 0, QStringLiteral("规格型号"), Edtggxh);
    AddLabelledField(grid, 1, 1, QStringLiteral("使用情况"), Edtsyqk);
    AddLabelledField(grid, 2, 0, QStringLiteral("使用部门"), Edtsybm);
    AddLabelledField(grid, 2, 1, QStringLiteral("修理日期"), DTxlrq);
    AddLabelledField(grid, 3, 0, QStringLiteral("修理原因"), Edtxlyy);
    MarkRequired(grid, 3, 0); // the one field a repair needs
    AddLabelledField(grid, 3, 1, QStringLiteral("维修情况"), Edtwxqk);
    AddLabelledField(grid, 4, 0, QStringLiteral("维修费用"), Edtwxfy);
    AddLabelledField(grid, 4, 1, QStringLiteral("批 准 人"), Edtpzr);
    AddLabelledField(grid, 5, 0, QStringLiteral("配件说明"), Edtpjsm);
    AddLabelledField(grid, 5, 1, QStringLiteral("备    注"), Edtbz);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {navigation.first, navigation.prior, navigation.next, navigation.last})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    buttons->addWidget(BtnPrint);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Tab starts at the repair reason, runs through the editable fields and the buttons, then the
    // date, and ends on the read-only asset fields.
    QWidget *previous = Edtxlyy;
    for (QWidget *next :
         std::initializer_list<QWidget *>{Edtwxqk, Edtwxfy, Edtpzr, Edtpjsm, Edtbz, BtnSave, BtnExit,
                                          BtnPrint, DTxlrq, Edtzcbh, Edtzcmc, Edtggxh, Edtsyqk, Edtsybm}) {
        setTabOrder(previous, next);
        previous = next;
    }

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcwx::BtnSaveClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcwx::BtnPrintClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Print stays disabled until a save commits.
    BtnPrint->setEnabled(false);
    const bool modifying = mode == EntryMode::Modify;
    for (QPushButton *button : {navigation.first, navigation.prior, navigation.next, navigation.last})
        button->setVisible(modifying);
    setWindowTitle(modifying ? QStringLiteral("资产维修记录修改") : QStringLiteral("资产维修登记"));
}

Tfrmzcwx::Tfrmzcwx(const AssetFieldTexts &prefill, QWidget *parent) : Tfrmzcwx(EntryMode::New, parent)
{
    Edtzcbh->setText(prefill.value(QStringLiteral("zcbh")));
    Edtzcmc->setText(prefill.value(QStringLiteral("zcmc")));
    Edtggxh->setText(prefill.value(QStringLiteral("ggxh")));
    Edtsybm->setText(prefill.value(QStringLiteral("sybm")));
    Edtsyqk->setText(prefill.value(QStringLiteral("syqk")));
    Edtxlyy->setFocus();
}

Tfrmzcwx::Tfrmzcwx(DataGrid *grid, QWidget *parent) : Tfrmzcwx(EntryMode::Modify, parent)
{
    m_grid = grid;
    // The navigation gets the grid and ShowRepairRecord as its callback, and attach binds the four
    // navigation buttons to it.
    m_navigation = std::make_unique<RecordNavigation>(
        grid, [this] { ShowRepairRecord(); }, this);
    m_navigation->attach(navigation);
    // The record of the grid's current row is shown when the dialog opens.
    ShowRepairRecord();
    Edtxlyy->setFocus();
}

Tfrmzcwx::~Tfrmzcwx() = default;

void Tfrmzcwx::showRecord(const RepairRecord &r)
{
    Edtzcbh->setText(r.zcbh);
    Edtzcmc->setText(r.zcmc);
    Edtggxh->setText(r.ggxh);
    Edtsybm->setText(r.sybm);
    Edtsyqk->setText(r.syqk);
    // Only a yyyy-MM-dd text parses; any other text, empty included, sets the minimum date, which
    // shows blank.
    const QDate date = QDate::fromString(r.xlrq, QStringLiteral("yyyy-MM-dd"));
    DTxlrq->setDate(date.isValid() ? date : DTxlrq->minimumDate());
    Edtxlyy->setText(r.xlyy);
    Edtwxqk->setText(r.wxqk);
    Edtwxfy->setText(r.wxfy.toDisplayText());
    Edtpzr->setText(r.pzr);
    Edtpjsm->setText(r.pjsm);
    Edtbz->setText(r.bz);
}

void Tfrmzcwx::ShowRepairRecord()
{
    // The whole record is read before any field changes, so the fields never mix two records.
    m_id = m_grid ? m_grid->currentId() : 0;
    std::optional<RepairRecord> record;
    try {
        record = RepairEntry::Read(m_id);
    } catch (const DbError &error) {
        record = RepairRecord{};
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // No record for the id: the gone message names the current row's zcbh when a row is current,
    // and the fields are cleared.
    if (!record) {
        QString zcbh;
        if (m_grid && m_grid->currentRow() >= 0)
            zcbh = m_grid->model()->text(m_grid->currentRow(),
                                         m_grid->model()->columnOf(QStringLiteral("zcbh")));
        Messages::show(RepairEntry::RecordGone(zcbh), this);
        record = RepairRecord{};
    }
    showRecord(*record);
}

RepairInput Tfrmzcwx::input() const
{
    RepairInput in;
    // in.xlrq stays unset while the date sits at its minimum.
    if (DTxlrq->date() != DTxlrq->minimumDate())
        in.xlrq = DTxlrq->date();
    in.xlyy = Edtxlyy->text();
    in.wxqk = Edtwxqk->text();
    in.wxfy = Edtwxfy->text();
    in.pjsm = Edtpjsm->text();
    in.pzr = Edtpzr->text();
    in.bz = Edtbz->text();
    return in;
}

void Tfrmzcwx::BtnSaveClick()
{
    const RepairInput in = input();
    // A refusal from CheckRepair stops the save before any database work.
    if (const std::optional<EntryRefusal> refusal = CheckRepair(in)) {
        ShowRefusal(this, *refusal);
        return;
    }
    qint64 written = 0;
    const bool committed = RunInTransaction(
        this,
        [&] {
            // New mode adds a repair for the asset number shown and keeps the id Add returns;
            // modify mode rewrites m_id and keeps that id.
            if (m_mode == EntryMode::New) {
                written = RepairEntry::Add(Edtzcbh->text(), in);
            } else {
                RepairEntry::Modify(m_id, in);
                written = m_id;
            }
        },
        m_mode == EntryMode::New ? RepairEntry::AddedText() : RepairEntry::ModifiedText());
    // A failed transaction leaves the fields, print and m_savedId as they were.
    if (!committed)
        return;
    m_savedId = written;
    // The field shows what was stored ("" became 0).
    Edtwxfy->setText(RepairCost(in.wxfy).value_or(Money()).toDisplayText());
    BtnPrint->setEnabled(true);
    if (m_mode == EntryMode::New) {
        // One opening records one repair: from now on it can only be printed.
        for (QWidget *field : std::initializer_list<QWidget *>{BtnSave, DTxlrq, Edtxlyy, Edtwxqk, Edtwxfy,
                                                               Edtpzr, Edtpjsm, Edtbz})
            field->setEnabled(false);
    }
    // Emitted after every commit, in both modes.
    emit saved(m_savedId);
}

void Tfrmzcwx::BtnPrintClick()
{
    // The repair on screen (modify) or the one just saved, by its id alone.
    const qint64 id = m_mode == EntryMode::New ? m_savedId : m_id;
    PrintMovementVoucher({QStringLiteral("zcwx.rmf"), QStringLiteral("资产维修凭证"), CompanyLine::Prefixed,
                          [id] { return RepairEntry::VoucherRows(id); }},
                         this);
}

} // namespace lumora
