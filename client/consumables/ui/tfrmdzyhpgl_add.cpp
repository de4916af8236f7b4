/*
 * Edits one consumable item record, either adding new ones or editing the grid's current row. The
 * constructor builds the fields and binds each text field to its "dzyhp" column through
 * DialogKeys. It also restricts the number fields and, in Edit mode, creates a RecordNavigation
 * over the grid whose moves call fillFromCurrentRow. Save validates ItemInputOf's reading of the
 * fields, runs the add or edit in a transaction and emits saved with the row id. Adding then
 * clears the form and stays open for the next item, while editing closes the dialog. m_editedId
 * holds the id from the last fill and is 0 when that row was missing.
 */
#include "tfrmdzyhpgl_add.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "dictionaryvalues.h"
#include "fillpinyincode.h"
#include "fillserialid.h"
#include "itemfields.h"
#include "messages.h"
#include "pickconsumablecategory.h"
#include "selectallonclick.h"
#include "systemsettings.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Builds the small "…" button with the given tooltip that sits after a field.
QToolButton *FieldButton(const QString &hint)
{
    auto *button = new QToolButton;
    button->setText(QStringLiteral("…"));
    button->setToolTip(hint);
    return button;
}

// The field takes all the spare width; the button keeps its own size.
QHBoxLayout *WithButton(QWidget *field, QWidget *button)
{
    auto *row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(button);
    return row;
}

} // namespace

Tfrmdzyhpgl_add::Tfrmdzyhpgl_add(Mode mode, DataGrid *grid, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_grid(grid)
{
    // The busy cursor covers the unit dictionary query made during construction.
    WaitCursor wait;
    setObjectName(QStringLiteral("frmdzyhpgl_add"));
    const bool editing = mode == Mode::Edit;
    setWindowTitle(editing ? QStringLiteral("修改低值易耗品资料") : QStringLiteral("新增低值易耗品资料"));
    Edtwpbh = new QLineEdit;
    BtnAutoID = FieldButton(QStringLiteral("自动生成物品编号"));
    Edtwpmc = new QLineEdit;
    Edtpyjm = new QLineEdit;
    Edtwpfl = new QLineEdit;
    // The category can be set only through BtnWpfl's picker, a loaded record, or the tree preset
    // in openItemDialog.
    Edtwpfl->setReadOnly(true);
    BtnWpfl = FieldButton(QStringLiteral("选择物品分类"));
    Edttxm = new QLineEdit;
    Edtggxh = new QLineEdit;
    Edtdw = new QComboBox;
    Edtdw->setEditable(true);
    try {
        Edtdw->addItems(DictionaryValues(QStringLiteral("jldw_set")));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // Index -1 makes a new item start with no unit instead of the first dictionary value.
    Edtdw->setCurrentIndex(-1);
    Edtcd = new QLineEdit;
    Edtysdj = new QLineEdit(QStringLiteral("0"));
    Edtkcsx = new QLineEdit(QStringLiteral("0"));
    Edtkcxx = new QLineEdit(QStringLiteral("0"));
    Edtbz = new QLineEdit;
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    Btnfirst = new QPushButton(QStringLiteral("|<"));
    Btnpre = new QPushButton(QStringLiteral("<"));
    Btnnext = new QPushButton(QStringLiteral(">"));
    Btnlast = new QPushButton(QStringLiteral(">|"));
    Btnfirst->setToolTip(QStringLiteral("第一条"));
    Btnpre->setToolTip(QStringLiteral("上一条"));
    Btnnext->setToolTip(QStringLiteral("下一条"));
    Btnlast->setToolTip(QStringLiteral("最后一条"));

    const QString table = QStringLiteral("dzyhp");
    // Each entry gives a widget, its object name and its "dzyhp" column. The unit combo's line
    // edit takes the name Edtdw, so the combo itself is renamed EdtdwBox below to keep the two
    // apart.
    for (auto [field, name, column] :
         {std::tuple<QLineEdit *, const char *, const char *>{Edtwpbh, "Edtwpbh", "wpbh"},
          {Edtwpmc, "Edtwpmc", "wpmc"},
          {Edtpyjm, "Edtpyjm", "pyjm"},
          {Edtwpfl, "Edtwpfl", "wpfl"},
          {Edttxm, "Edttxm", "txm"},
          {Edtggxh, "Edtggxh", "ggxh"},
          {Edtdw->lineEdit(), "Edtdw", "dw"},
          {Edtcd, "Edtcd", "cd"},
          {Edtbz, "Edtbz", "bz"}}) {
        field->setObjectName(QString::fromLatin1(name));
        DialogKeys::storedIn(field, table, QString::fromLatin1(column));
    }
    Edtdw->setObjectName(QStringLiteral("EdtdwBox"));
    Edtysdj->setObjectName(QStringLiteral("Edtysdj"));
    Edtkcsx->setObjectName(QStringLiteral("Edtkcsx"));
    Edtkcxx->setObjectName(QStringLiteral("Edtkcxx"));
    // The price is a money field. The two stock limits accept digits only and revert to "0" when
    // emptied.
    DialogKeys::moneyField(Edtysdj);
    for (QLineEdit *limit : {Edtkcsx, Edtkcxx}) {
        DialogKeys::digitsOnly(limit);
        DialogKeys::defaultOnEmpty(limit, QStringLiteral("0"));
    }
    for (QLineEdit *number : {Edtysdj, Edtkcsx, Edtkcxx})
        SelectAllOnClick(number);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("物品编号"), WithButton(Edtwpbh, BtnAutoID));
    form->addRow(QStringLiteral("物品名称"), Edtwpmc);
    form->addRow(QStringLiteral("拼音简码"), Edtpyjm);
    form->addRow(QStringLiteral("物品分类"), WithButton(Edtwpfl, BtnWpfl));
    form->addRow(QStringLiteral("条 形 码"), Edttxm);
    form->addRow(QStringLiteral("规格型号"), Edtggxh);
    form->addRow(QStringLiteral("单    位"), Edtdw);
    form->addRow(QStringLiteral("产    地"), Edtcd);
    form->addRow(QStringLiteral("预设单价"), Edtysdj);
    form->addRow(QStringLiteral("库存上限"), Edtkcsx);
    form->addRow(QStringLiteral("库存下限"), Edtkcxx);
    form->addRow(QStringLiteral("备　　注"), Edtbz);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    FillPinyinCode(Edtwpmc, Edtpyjm);
    connect(BtnAutoID, &QToolButton::clicked, this, &Tfrmdzyhpgl_add::BtnAutoIDClick);
    connect(BtnWpfl, &QToolButton::clicked, this, &Tfrmdzyhpgl_add::EdtwpflButtonClick);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmdzyhpgl_add::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Record navigation appears only in Edit mode, and automatic numbering only in Add mode.
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        button->setVisible(editing);
    BtnAutoID->setVisible(!editing);
    if (editing) {
        // Each move changes the grid's current row and then refills the form from it.
        m_navigation = std::make_unique<RecordNavigation>(
            grid, [this] { fillFromCurrentRow(); }, this);
        connect(Btnfirst, &QPushButton::clicked, this, [this] { m_navigation->first(); });
        connect(Btnpre, &QPushButton::clicked, this, [this] { m_navigation->prior(); });
        connect(Btnnext, &QPushButton::clicked, this, [this] { m_navigation->next(); });
        connect(Btnlast, &QPushButton::clicked, this, [this] { m_navigation->last(); });
    }
    Edtwpbh->setFocus();
}

// The destructor is defined here because std::unique_ptr needs RecordNavigation to be a complete
// type when it deletes it.
Tfrmdzyhpgl_add::~Tfrmdzyhpgl_add() = default;

bool Tfrmdzyhpgl_add::fillFromCurrentRow()
{
    std::optional<ItemRecord> record;
    try {
        // The record is read from the database by the grid's current id, so the form shows stored
        // values rather than the grid's cells.
        record = ConsumableItems::load(m_grid->currentId());
    } catch (const DbError &error) {
        // On a read error, the form and m_editedId keep whatever they held before.
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    // A missing row sets m_editedId to 0 and clears the form, so Save refuses. The false result
    // also tells openItemDialog not to show the dialog.
    if (!record) {
        m_editedId = 0;
        clearForNext();
        Messages::show(ConsumableItems::missingEdited(), this);
        return false;
    }
    m_editedId = record->id;
    const ItemInput &i = record->input;
    Edtwpbh->setText(i.wpbh);
    Edtwpmc->setText(i.wpmc);
    // The stored search code after the name, which refills it.
    Edtpyjm->setText(i.pyjm);
    Edtwpfl->setText(i.wpfl);
    Edttxm->setText(i.txm);
    Edtggxh->setText(i.ggxh);
    Edtdw->setEditText(i.dw);
    Edtcd->setText(i.cd);
    Edtysdj->setText(i.ysdj);
    Edtkcsx->setText(i.kcsx);
    Edtkcxx->setText(i.kcxx);
    Edtbz->setText(i.bz);
    return true;
}

// ItemInputOf reads the values from this dialog's fields.
ItemInput Tfrmdzyhpgl_add::input() const
{
    return ItemInputOf(this);
}

void Tfrmdzyhpgl_add::BtnAutoIDClick()
{
    // Focus moves to the name only when FillSerialID returns true; otherwise it stays on the
    // number field.
    if (FillSerialID(Edtwpbh, QStringLiteral("dzyhp"), QStringLiteral("wpbh"), &SystemParameters::wpidLength,
                     this))
        Edtwpmc->setFocus();
}

void Tfrmdzyhpgl_add::EdtwpflButtonClick()
{
    if (const std::optional<QString> name = PickConsumableCategory(this))
        Edtwpfl->setText(*name);
}

void Tfrmdzyhpgl_add::BtnSaveClick()
{
    const ItemInput i = input();
    // A refusal carries both the message and which field to focus, and ItemFieldOf maps that to
    // the widget.
    if (const std::optional<ItemRefusal> refusal = ConsumableItems::Check(i)) {
        Messages::show(refusal->message, this);
        ItemFieldOf(this, refusal->focus)->setFocus();
        return;
    }
    if (m_mode == Mode::Add) {
        // After a successful add, the success text shows, saved is emitted, and the form clears
        // for the next item without closing. Several adds therefore emit several saved signals.
        qint64 id = 0;
        if (!RunInTransaction(
                this, [&] { id = ConsumableItems::add(i); },
                MessageText{QStringLiteral("提示"), QStringLiteral("低值易耗品资料添加成功！")})) {
            Edtwpbh->setFocus();
            return;
        }
        emit saved(id);
        clearForNext();
        return;
    }
    // Editing with m_editedId at 0 is refused. That happens after navigation reached a row that no
    // longer exists.
    if (m_editedId == 0) {
        Messages::show(ConsumableItems::missingEdited(), this);
        return;
    }
    if (!RunInTransaction(
            this, [&] { ConsumableItems::edit(m_editedId, i); },
            MessageText{QStringLiteral("提示"), QStringLiteral("低值易耗品资料修改成功！")})) {
        Edtwpbh->setFocus();
        return;
    }
    // The signal is emitted before accept(), so the list refreshes the row while the dialog is
    // still open.
    emit saved(m_editedId);
    accept();
}

void Tfrmdzyhpgl_add::clearForNext()
{
    // clearForNext resets the text fields and the unit, and sets every number back to "0". It
    // leaves m_editedId unchanged.
    for (QLineEdit *field : {Edtwpbh, Edtwpmc, Edtpyjm, Edtwpfl, Edttxm, Edtggxh, Edtcd, Edtbz})
        field->clear();
    Edtdw->setCurrentIndex(-1);
    Edtdw->setEditText(QString());
    for (QLineEdit *number : {Edtysdj, Edtkcsx, Edtkcxx})
        number->setText(QStringLiteral("0"));
    Edtwpbh->setFocus();
}

} // namespace lumora
