/*
 * A dialog for adding, copy-adding or editing an attached asset of the current asset, whose own
 * fields show read-only from the request. The constructor builds the widgets, wires the keys and
 * the unit list, then fills the accessory fields by mode: editing shows the request's row and the
 * record buttons, copy-add shows the row with its number cleared and today's date, anything else
 * takes the add defaults. BtnSaveClick checks the input with CheckAccessory, then adds or edits
 * inside one transaction and reports the id through the request's saved callback; the record
 * buttons ask the request's move callback for another row.
 */
#include "tfrmfszc_add.h"

#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "datetext.h"
#include "dialogkeys.h"
#include "dictionaryvalues.h"
#include "messages.h"
#include "transactionui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace lumora {

namespace {

QLineEdit *lineField(const char *name, bool readOnly = false)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

} // namespace

Tfrmfszc_add::Tfrmfszc_add(AccessoryEntryRequest request, QWidget *parent)
    : QDialog(parent), m_request(std::move(request))
{
    setObjectName(QStringLiteral("frmfszc_add"));
    buildWindow();
    wireKeys();
    try {
        // Adding items to an empty combo box selects the first one, so the current text is kept,
        // the selection cleared and the text put back; a database error leaves the list empty and
        // the dialog still opens.
        const QString unit = Cmbfszcjldw->currentText();
        Cmbfszcjldw->addItems(DictionaryValues(QStringLiteral("jldw_set")));
        Cmbfszcjldw->setCurrentIndex(-1);
        Cmbfszcjldw->setEditText(unit);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }

    const CurrentAsset &asset = m_request.asset;
    const std::pair<QLineEdit *, QString> parent_[] = {{Edtzcbh, asset.zcbh}, {Edtzcmc, asset.zcmc},
                                                       {Edtggxh, asset.ggxh}, {Edtgzrq, asset.gzrq},
                                                       {Edtsybm, asset.sybm}, {Edtbgry, asset.bgry}};
    for (const auto &[edit, text] : parent_)
        edit->setText(text);

    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        button->setVisible(editing());
    // Editing without a row leaves the accessory fields as buildWindow made them, the quantity
    // empty and the date today; clearForNext is not called.
    if (editing()) {
        setWindowTitle(QStringLiteral("修改附属资产设备资料"));
        if (m_request.row)
            showRow(*m_request.row);
        return;
    }
    // Copy mode with a row keeps every field of the copied row except its number, which is
    // cleared, and its registration date, which becomes today; copy mode without a row falls
    // through to the add defaults under the copy title.
    if (m_request.AccessoryCopyMode == 1) {
        setWindowTitle(QStringLiteral("复制--新增 附属资产设备资料"));
        if (m_request.row) {
            showRow(*m_request.row);
            Edtfszcbh->clear();
            DTdjrq->setDate(Clock::today());
            return;
        }
    } else {
        setWindowTitle(QStringLiteral("新增附属资产设备资料"));
    }
    // Nothing to copy: the defaults of a plain add.
    clearForNext();
}

void Tfrmfszc_add::buildWindow()
{
    Edtzcbh = lineField("Edtzcbh", true);
    Edtzcmc = lineField("Edtzcmc", true);
    Edtggxh = lineField("Edtggxh", true);
    Edtgzrq = lineField("Edtgzrq", true);
    Edtsybm = lineField("Edtsybm", true);
    Edtbgry = lineField("Edtbgry", true);
    auto *asset = new QGroupBox;
    auto *assetGrid = new QGridLayout(asset);
    const std::pair<const char *, QLineEdit *> assetFields[] = {{"资产编号", Edtzcbh}, {"资产名称", Edtzcmc},
                                                                {"规格型号", Edtggxh}, {"购置日期", Edtgzrq},
                                                                {"使用部门", Edtsybm}, {"保管人员", Edtbgry}};
    int cell = 0;
    for (const auto &[caption, edit] : assetFields) {
        // Two fields to a grid row: cell 3 (购置日期) goes to row 1, its label in column 2 and its
        // field in column 3.
        assetGrid->addWidget(new QLabel(QString::fromUtf8(caption)), cell / 2, (cell % 2) * 2);
        assetGrid->addWidget(edit, cell / 2, (cell % 2) * 2 + 1);
        ++cell;
    }

    Edtfszcbh = lineField("Edtfszcbh");
    Edtfszcmc = lineField("Edtfszcmc");
    Edtfszcggxh = lineField("Edtfszcggxh");
    Cmbfszcjldw = new QComboBox;
    Cmbfszcjldw->setObjectName(QStringLiteral("Cmbfszcjldw"));
    Cmbfszcjldw->setEditable(true);
    Cmbfszcjldw->setInsertPolicy(QComboBox::NoInsert);
    Edtsl = lineField("Edtsl");
    Edtdj = lineField("Edtdj");
    Edtzje = lineField("Edtzje", true);
    auto *date = new DateEdit;
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setDate(Clock::today());
    DTdjrq = date;
    DTdjrq->setObjectName(QStringLiteral("DTdjrq"));
    Edtbz = lineField("Edtbz");
    auto *accessory = new QGroupBox;
    auto *accessoryGrid = new QGridLayout(accessory);
    const std::pair<const char *, QWidget *> accessoryFields[] = {{"附属资产\n设备编号", Edtfszcbh},
                                                                  {"附属资产\n设备名称", Edtfszcmc},
                                                                  {"规格型号", Edtfszcggxh},
                                                                  {"计量单位", Cmbfszcjldw},
                                                                  {"数    量", Edtsl},
                                                                  {"单    价", Edtdj},
                                                                  {"总 金 额", Edtzje},
                                                                  {"登记日期", DTdjrq},
                                                                  {"备    注", Edtbz}};
    cell = 0;
    for (const auto &[caption, widget] : accessoryFields) {
        // The remark spans the three columns to its right and counts as two cells; as the ninth
        // field, at cell 8, it lands alone on row 4.
        const bool wide = widget == Edtbz;
        accessoryGrid->addWidget(new QLabel(QString::fromUtf8(caption)), cell / 2, (cell % 2) * 2);
        accessoryGrid->addWidget(widget, cell / 2, (cell % 2) * 2 + 1, 1, wide ? 3 : 1);
        cell += wide ? 2 : 1;
    }

    auto *buttons = new QHBoxLayout;
    const std::tuple<QPushButton **, const char *, const char *> navigation[] = {
        {&Btnfirst, "|<", "第一条"},
        {&Btnpre, "<", "上一条"},
        {&Btnnext, ">", "下一条"},
        {&Btnlast, ">|", "最后一条"}};
    // The table holds pointers to the member pointers so the loop assigns each member; autoDefault
    // off keeps a focused button from becoming the dialog's default for Enter.
    for (const auto &[button, text, hint] : navigation) {
        *button = new QPushButton(QString::fromUtf8(text));
        (*button)->setToolTip(QString::fromUtf8(hint));
        (*button)->setFixedWidth(36);
        (*button)->setAutoDefault(false);
        buttons->addWidget(*button);
    }
    buttons->addStretch();
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    for (QPushButton *button : {BtnSave, BtnExit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(asset);
    layout->addWidget(accessory);
    layout->addLayout(buttons);
}

void Tfrmfszc_add::wireKeys()
{
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    // Leaving the quantity or the price shows the amount again.
    const auto amountAfter = [this](const ExitCheckOutcome &outcome, QLineEdit *left) {
        if (!outcome.refused()) {
            const QString price = left == Edtdj ? outcome.text : Edtdj->text();
            const QString quantity = left == Edtsl ? outcome.text : Edtsl->text();
            if (const std::optional<QString> amount = AccessoryAmount(price, quantity))
                Edtzje->setText(*amount);
        }
        return outcome;
    };
    DialogKeys::digitsOnly(Edtsl);
    DialogKeys::setExitCheck(
        Edtsl, [=, this](const QString &text) { return amountAfter(AccessoryQuantityOnExit(text), Edtsl); });
    DialogKeys::moneyKeys(Edtdj);
    DialogKeys::setExitCheck(
        Edtdj, [=, this](const QString &text) { return amountAfter(AccessoryPriceOnExit(text), Edtdj); });
    const std::pair<QLineEdit *, const char *> stored[] = {{Edtfszcbh, "szcbh"},
                                                           {Edtfszcmc, "szcmc"},
                                                           {Edtfszcggxh, "sggxh"},
                                                           {Cmbfszcjldw->lineEdit(), "sjldw"},
                                                           {Edtbz, "sbz"}};
    // An error reading the columns is shown once and leaves storedIn uncalled for every field
    // after the failing one.
    try {
        for (const auto &[edit, column] : stored)
            DialogKeys::storedIn(edit, QStringLiteral("zc_fssb"), QString::fromLatin1(column));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmfszc_add::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btnfirst, &QPushButton::clicked, this, &Tfrmfszc_add::BtnfirstClick);
    connect(Btnpre, &QPushButton::clicked, this, &Tfrmfszc_add::BtnpreClick);
    connect(Btnnext, &QPushButton::clicked, this, &Tfrmfszc_add::BtnnextClick);
    connect(Btnlast, &QPushButton::clicked, this, &Tfrmfszc_add::BtnlastClick);
}

void Tfrmfszc_add::showRow(const AccessoryRow &row)
{
    Edtfszcbh->setText(row.szcbh);
    Edtfszcmc->setText(row.szcmc);
    Edtfszcggxh->setText(row.sggxh);
    // Clearing the index first keeps no list item selected, so the stored unit shows as typed even
    // when the list lacks it.
    Cmbfszcjldw->setCurrentIndex(-1);
    Cmbfszcjldw->setEditText(row.sjldw);
    Edtsl->setText(QString::number(row.ssl));
    Edtdj->setText(row.sdj.toDisplayText());
    Edtzje->setText(row.szje.toDisplayText());
    Edtbz->setText(row.sbz);
    const QDate registered = ParseDateText(row.sdjrq);
    // An unreadable stored date is reported and the date field keeps its previous value, today's
    // or the last row's.
    if (!registered.isValid()) {
        Messages::databaseError(QStringLiteral("“%1”不是有效的日期。").arg(row.sdjrq), this);
        return;
    }
    DTdjrq->setDate(registered);
}

// Reached after each successful add as well as for a plain add, so the dialog stays open, ready
// for the next entry.
void Tfrmfszc_add::clearForNext()
{
    for (QLineEdit *edit : {Edtfszcbh, Edtfszcmc, Edtfszcggxh, Edtbz})
        edit->clear();
    Cmbfszcjldw->setCurrentIndex(-1);
    Cmbfszcjldw->setEditText(QString());
    Edtsl->setText(QStringLiteral("1"));
    Edtdj->setText(QStringLiteral("0"));
    Edtzje->setText(QStringLiteral("0"));
    DTdjrq->setDate(Clock::today());
    Edtfszcbh->setFocus();
}

// Gathers the raw texts unchecked, the unit as typed or picked, and the parent's number as fzcbh;
// CheckAccessory judges them at save.
AccessoryInput Tfrmfszc_add::input() const
{
    AccessoryInput entry;
    entry.fzcbh = Edtzcbh->text();
    entry.szcbh = Edtfszcbh->text();
    entry.szcmc = Edtfszcmc->text();
    entry.sggxh = Edtfszcggxh->text();
    entry.sjldw = Cmbfszcjldw->currentText();
    entry.sdj = Edtdj->text();
    entry.ssl = Edtsl->text();
    entry.szje = Edtzje->text();
    entry.sdjrq = DTdjrq->date();
    entry.sbz = Edtbz->text();
    return entry;
}

// Maps a refusal's field to its edit; None leaves the focus where it is.
void Tfrmfszc_add::focusField(AccessoryField field)
{
    switch (field) {
    case AccessoryField::Edtfszcbh:
        return Edtfszcbh->setFocus();
    case AccessoryField::Edtfszcmc:
        return Edtfszcmc->setFocus();
    case AccessoryField::Edtsl:
        return Edtsl->setFocus();
    case AccessoryField::Edtdj:
        return Edtdj->setFocus();
    case AccessoryField::None:
        return;
    }
}

void Tfrmfszc_add::BtnSaveClick()
{
    const AccessoryInput entry = input();
    // Checked before any statement runs.
    if (const std::optional<AccessoryRefusal> refusal = CheckAccessory(entry)) {
        Messages::show(refusal->message, this);
        focusField(refusal->focus);
        return;
    }
    // save lives outside the transaction so its refusal can still be read when the transaction
    // fails.
    AccessoryEntry save;
    qint64 id = 0;
    const bool saved = RunInTransaction(this, [&] {
        if (editing()) {
            id = m_request.row ? m_request.row->id : 0;
            // The row's stored number goes along with the new input; without a row the id is 0 and
            // the old number empty.
            save.edit(id, m_request.row ? m_request.row->szcbh : QString(), entry);
        } else {
            id = save.add(entry);
        }
    });
    if (!saved) {
        // A refusal found inside the transaction puts the focus back on its field; any other
        // failure just returns with the entries kept.
        if (save.refusal())
            focusField(save.refusal()->focus);
        return;
    }
    // The id that lastSaved() gives, which the attached-assets entry command hands back after the
    // dialog closes.
    m_lastSaved = id;
    if (editing()) {
        // The number now stored is the one a later save compares with.
        m_request.row->szcbh = entry.szcbh.trimmed();
    }
    // The saved callback is optional and runs before the confirmation message.
    if (m_request.saved)
        m_request.saved(id);
    // An edit stays on its row; an add clears for the next entry, so the dialog never closes on
    // save.
    if (editing()) {
        Messages::show(AccessoryEntry::EditedMessage(entry.szcmc), this);
        return;
    }
    Messages::show(AccessoryEntry::AddedMessage(entry.szcmc), this);
    clearForNext();
}

void Tfrmfszc_add::step(RecordStep to)
{
    // Without a move callback, or at the end of the records, no row comes back; only Prior and
    // Next say so, while First and Last just stay.
    const std::optional<AccessoryRow> row = m_request.move ? m_request.move(to) : std::nullopt;
    if (!row) {
        if (to == RecordStep::Prior)
            Messages::info(QStringLiteral("提示"), QStringLiteral("已经到第一条数据记录！"), this);
        else if (to == RecordStep::Next)
            Messages::info(QStringLiteral("提示"), QStringLiteral("已经到最后一条数据记录！"), this);
        return;
    }
    // The new row becomes the one a later save edits.
    m_request.row = row;
    showRow(*row);
}

void Tfrmfszc_add::BtnfirstClick()
{
    step(RecordStep::First);
}

void Tfrmfszc_add::BtnpreClick()
{
    step(RecordStep::Prior);
}

void Tfrmfszc_add::BtnnextClick()
{
    step(RecordStep::Next);
}

void Tfrmfszc_add::BtnlastClick()
{
    step(RecordStep::Last);
}

} // namespace lumora
