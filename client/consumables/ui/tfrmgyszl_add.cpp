/*
 * Edits supplier records in a dialog that either adds suppliers one after another or edits the
 * grid's current supplier. Each field is tied to a gyszl column through DialogKeys::storedIn, and
 * the name field fills the pinyin field. In edit mode a RecordNavigation moves the grid and calls
 * fillFromCurrentRow for each row it reaches. fillFromCurrentRow sets m_editedId, which record()
 * and BtnSaveClick read. Save checks the record, runs the add or edit in a transaction and emits
 * saved with the row id; adding then clears the fields, while editing closes.
 */
#include "tfrmgyszl_add.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "fillpinyincode.h"
#include "messages.h"
#include "serialid.h"
#include "systemsettings.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

Tfrmgyszl_add::Tfrmgyszl_add(Mode mode, DataGrid *grid, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_grid(grid)
{
    setObjectName(QStringLiteral("frmgyszl_add"));
    const bool editing = mode == Mode::Edit;
    setWindowTitle(editing ? QStringLiteral("修改供应商资料") : QStringLiteral("新增供应商资料"));
    // Each line edit is named and bound to its gyszl column in one step.
    const auto field = [](const char *name, const char *column) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        DialogKeys::storedIn(edit, QStringLiteral("gyszl"), QString::fromLatin1(column));
        return edit;
    };
    Edtgysbh = field("Edtgysbh", "bh");
    Edtgysmc = field("Edtgysmc", "mc");
    Edtpyjm = field("Edtpyjm", "pyjm");
    Edtlxr = field("Edtlxr", "lxr");
    Edtlxdh = field("Edtlxdh", "lxdh");
    Edtmobile = field("Edtmobile", "sj");
    Edtcz = field("Edtcz", "cz");
    Edtlxdz = field("Edtlxdz", "lxdz");
    Edtyhzh = field("Edtyhzh", "yhzh");
    Edtbz = field("Edtbz", "bz");
    BtnAutoID = new QToolButton;
    BtnAutoID->setText(QStringLiteral("…"));
    BtnAutoID->setToolTip(QStringLiteral("自动生成供应商编号"));
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    // The navigation buttons are made in both modes but shown only when editing.
    const RecordNavigationButtons navigation = RecordNavigationButtons::make();
    Btnfirst = navigation.first;
    Btnpre = navigation.prior;
    Btnnext = navigation.next;
    Btnlast = navigation.last;

    auto *form = new QFormLayout;
    auto *code = new QHBoxLayout;
    code->addWidget(Edtgysbh, 1);
    code->addWidget(BtnAutoID);
    form->addRow(QStringLiteral("供应商编号"), code);
    form->addRow(QStringLiteral("供应商名称"), Edtgysmc);
    form->addRow(QStringLiteral("拼音简码"), Edtpyjm);
    form->addRow(QStringLiteral("联 系 人"), Edtlxr);
    form->addRow(QStringLiteral("联系电话"), Edtlxdh);
    form->addRow(QStringLiteral("手    机"), Edtmobile);
    form->addRow(QStringLiteral("传    真"), Edtcz);
    form->addRow(QStringLiteral("联系地址"), Edtlxdz);
    form->addRow(QStringLiteral("银行账号"), Edtyhzh);
    form->addRow(QStringLiteral("备　　注"), Edtbz);
    auto *buttons = new QHBoxLayout;
    // Adding: "保存" stands where the first navigation button would.
    if (!editing)
        buttons->addWidget(BtnSave);
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        buttons->addWidget(button);
    buttons->addStretch();
    // When editing, save sits after the stretch, beside exit.
    if (editing)
        buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    // Typing a name fills the pinyin code field.
    FillPinyinCode(Edtgysmc, Edtpyjm);
    connect(BtnAutoID, &QToolButton::clicked, this, &Tfrmgyszl_add::BtnAutoIDClick);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmgyszl_add::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Add mode shows the auto-code button and hides navigation; edit mode does the reverse.
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        button->setVisible(editing);
    BtnAutoID->setVisible(!editing);
    // Navigation exists only for editing. It reuses this dialog and refills it from each row the
    // grid moves to.
    if (editing) {
        m_navigation = std::make_unique<RecordNavigation>(
            grid, [this] { fillFromCurrentRow(); }, this);
        m_navigation->attach(navigation);
    }
}

Tfrmgyszl_add::~Tfrmgyszl_add() = default;

// The order here must match the values array in fillFromCurrentRow, which fills the fields by
// index.
QList<QLineEdit *> Tfrmgyszl_add::fields() const
{
    return {Edtgysbh, Edtgysmc, Edtpyjm, Edtlxr, Edtlxdh, Edtmobile, Edtcz, Edtlxdz, Edtyhzh, Edtbz};
}

bool Tfrmgyszl_add::fillFromCurrentRow()
{
    std::optional<SupplierRecord> row;
    try {
        WaitCursor wait;
        row = Suppliers::load(m_grid->currentId());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    if (!row) {
        // Nothing left to show: the fields of the row before would be saved onto no row.
        m_editedId.reset();
        for (QLineEdit *field : fields())
            field->clear();
        Messages::show(Suppliers::missingEdited(), this);
        return false;
    }
    // The id is recorded before the fields are filled, so a save goes to the row now shown.
    m_editedId = row->id;
    const QString values[] = {row->bh, row->mc, row->pyjm, row->lxr,  row->lxdh,
                              row->sj, row->cz, row->lxdz, row->yhzh, row->bz};
    const QList<QLineEdit *> edits = fields();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(values[i]);
    return true;
}

SupplierRecord Tfrmgyszl_add::record() const
{
    SupplierRecord r;
    // The id is 0 when no row has been loaded, as in add mode.
    r.id = m_editedId.value_or(0);
    r.bh = Edtgysbh->text();
    r.mc = Edtgysmc->text();
    r.pyjm = Edtpyjm->text();
    r.lxr = Edtlxr->text();
    r.lxdh = Edtlxdh->text();
    r.sj = Edtmobile->text();
    r.cz = Edtcz->text();
    r.lxdz = Edtlxdz->text();
    r.yhzh = Edtyhzh->text();
    r.bz = Edtbz->text();
    return r;
}

void Tfrmgyszl_add::BtnAutoIDClick()
{
    try {
        WaitCursor wait;
        // The next code comes from the last bh inserted into gyszl and the configured length. When
        // SerialID_Add returns nothing, the code field keeps its text.
        const int length = SystemSettings::loadParameters().gysidLength;
        if (const std::optional<QString> next =
                SerialID_Add(LastInsertedCode(QStringLiteral("gyszl"), QStringLiteral("bh")), length))
            Edtgysbh->setText(*next);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // Focus moves on to the name field only when no read error occurred.
    Edtgysmc->setFocus();
}

void Tfrmgyszl_add::BtnSaveClick()
{
    const SupplierRecord r = record();
    // Check refuses before any write. Its focus field sends the cursor to the name field, and any
    // other refusal goes to the code field.
    if (const std::optional<SupplierRefusal> refusal = Suppliers::Check(r)) {
        Messages::show(refusal->message, this);
        (refusal->focus == SupplierField::Name ? Edtgysmc : Edtgysbh)->setFocus();
        return;
    }
    if (m_mode == Mode::Add) {
        qint64 id = 0;
        // When the add fails, the typed fields are kept so they can be corrected.
        if (!RunInTransaction(
                this, [&] { id = Suppliers::add(r); },
                MessageText{QStringLiteral("提示"), QStringLiteral("供应商资料添加成功！")})) {
            Edtgysbh->setFocus();
            return;
        }
        // saved is emitted before the fields are cleared, so the list can show the new row while
        // the dialog stays open for the next entry.
        emit saved(id);
        for (QLineEdit *field : fields())
            field->clear();
        Edtgysbh->setFocus();
        return;
    }
    // m_editedId is empty when no row has loaded yet or the last load found the row deleted.
    if (!m_editedId) {
        Messages::show(Suppliers::missingEdited(), this);
        return;
    }
    const qint64 id = *m_editedId;
    if (!RunInTransaction(
            this, [&] { Suppliers::edit(id, r); },
            MessageText{QStringLiteral("提示"), QStringLiteral("供应商资料修改成功！")})) {
        Edtgysbh->setFocus();
        return;
    }
    emit saved(id);
    // A successful edit closes the dialog, while a run of adds keeps it open.
    accept();
}

} // namespace lumora
