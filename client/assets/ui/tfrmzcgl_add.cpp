/*
 * Builds and runs the asset card dialog in one of three modes fixed at construction. Edit reads
 * the row m_assetId and steps through the register's shown ids, Add starts from a cleared card,
 * and CopyAdd starts from the request's prefilled texts. Fields are created from one table in
 * buildWindow and recorded in m_fields by AssetCardField, so checks and saves can focus them.
 * Every load path ends in showTexts. BtnSaveClick reads input(), checks it, saves inside a
 * transaction and notifies RegisterEvents. When adding, it clears the card for the next asset with
 * the dialog still open.
 */
#include "tfrmzcgl_add.h"

#include "assetcardcounts.h"
#include "assetcardsave.h"
#include "assetcardvalues.h"
#include "assetnumbering.h"
#include "assetrecord.h"
#include "assetrepository.h"
#include "checkpermission.h"
#include "clock.h"
#include "commandtable.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "datetext.h"
#include "dialogkeys.h"
#include "dictionaryvalues.h"
#include "fieldwithbutton.h"
#include "lookuponexit.h"
#include "messages.h"
#include "operatornames.h"
#include "optionaldateedit.h"
#include "pickassetcategory.h"
#include "pickcustodian.h"
#include "pickdepartment.h"
#include "pickdictionary.h"
#include "registerevents.h"
#include "registerview.h"
#include "session.h"
#include "taborder.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>
#include <variant>

namespace lumora {

namespace {

// The category is only picked, never typed: from the keyboard F4, Alt+Down or Space in its field
// opens the picker its button opens.
class PickOnKey : public QObject {
public:
    // The action is not owned here. The filter is parented to the field it watches, so it is
    // destroyed with that field.
    PickOnKey(QAction *pick, QObject *parent) : QObject(parent), m_pick(pick) {}

protected:
    // Returning true eats only the three pick keys, so the read-only field never sees them. Every
    // other event passes on unchanged.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool pick = (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) ||
                          (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) ||
                          (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier);
        if (pick)
            m_pick->trigger();
        return pick;
    }

private:
    QAction *m_pick;
};

using F = AssetCardField;

// The table whose columns DialogKeys::storedIn ties the text fields to.
const QString kTable = QStringLiteral("zcinfo");

// Editable so any text can be typed. NoInsert keeps Enter from adding typed text to the list, so
// the list holds only loaded values.
QComboBox *editableList()
{
    auto *combo = new QComboBox;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// A list's values replaced, keeping the text the field holds.
void setListValues(QComboBox *combo, const QStringList &values)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(values);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void setListText(QComboBox *combo, const QString &text)
{
    // Index -1 first so no earlier item stays selected; the text need not be one of the list's
    // values.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

QToolButton *pickerButton(const QString &name, const QString &hint = {})
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(QStringLiteral("…"));
    button->setToolTip(hint);
    return button;
}

} // namespace

Tfrmzcgl_add::Tfrmzcgl_add(const AssetCardRequest &request, RegisterView *registerView, QWidget *parent)
    : QDialog(parent), m_assetId(request.assetId), m_register(registerView)
{
    setObjectName(QStringLiteral("frmzcgl_add"));
    // Any AssetAddMode other than 1 means Edit, whatever AssetCopyMode holds. With AssetAddMode 1,
    // an AssetCopyMode of 1 gives CopyAdd and anything else gives Add.
    if (request.AssetAddMode != 1)
        m_mode = AssetCardMode::Edit;
    else
        m_mode = request.AssetCopyMode == 1 ? AssetCardMode::CopyAdd : AssetCardMode::Add;

    // Widgets must exist before wireKeys connects them and before captions and lists are loaded
    // into them.
    buildWindow();
    wireKeys();
    // A read error is shown but does not stop the dialog opening. If loadCaptions throws, the
    // lists are not loaded and m_captions stays as it was.
    try {
        loadCaptions();
        loadLists();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }

    const bool adding = m_mode != AssetCardMode::Edit;
    // Stepping only makes sense in Edit. The batch box and count appear in plain Add only, and the
    // auto-number box appears in both add modes.
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        button->setVisible(!adding);
    CheckBox1->setVisible(m_mode == AssetCardMode::Add);
    Edtplzj->setVisible(m_mode == AssetCardMode::Add);
    Chkautoid->setVisible(adding);
    try {
        // A failure here is shown as a read error. The card may then be partly filled, since
        // showTexts throws on a bad registration date only after the other fields are set.
        switch (m_mode) {
        case AssetCardMode::Edit:
            setWindowTitle(QStringLiteral("修改资产信息"));
            Read_Zczl();
            break;
        case AssetCardMode::CopyAdd:
            setWindowTitle(QStringLiteral("复制--新增资产信息"));
            showTexts(request.prefill);
            break;
        case AssetCardMode::Add:
            setWindowTitle(QStringLiteral("新增资产信息"));
            showInput(ClearedAssetCard(Clock::today(), Session::instance().CurrentOperator));
            break;
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // The choice is loaded after the fields are filled. A stored true fires toggled and runs
    // ChkautoidClick, while a stored false emits nothing and leaves Edtzcbh as filled.
    if (adding) {
        try {
            // Checking the box proposes the number, over a copied one too.
            Chkautoid->setChecked(LoadAutoNumbering());
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    }
}

// The picker buttons are made first because the field table below names them as the widget beside
// a field.
void Tfrmzcgl_add::buildWindow()
{
    Chkautoid = new QCheckBox(QStringLiteral("自动"));
    Chkautoid->setToolTip(QStringLiteral("自动生成资产编号"));
    Chkautoid->setObjectName(QStringLiteral("Chkautoid"));
    BtnSetZcmc = pickerButton(QStringLiteral("BtnSetZcmc"));
    BtnSetCfdd = pickerButton(QStringLiteral("BtnSetCfdd"));
    BtnSetSybm = pickerButton(QStringLiteral("BtnSetSybm"), QStringLiteral("点击选择部门"));
    BtnSetSyqk = pickerButton(QStringLiteral("BtnSetSyqk"));
    BtnSetBgry = pickerButton(QStringLiteral("BtnSetBgry"));
    BtnSetZjfs = pickerButton(QStringLiteral("BtnSetZjfs"));

    // The kind of each field is the type of its member; a custom field's caption is its column,
    // captioned from the stored captions later. The eight required fields have blue captions.
    using Slot = std::variant<QLineEdit **, QComboBox **, OptionalDateEdit **, QPlainTextEdit **, QDateEdit **>;
    enum Group { Basic, Custom, Registration };
    // Bit flags combined with |. Required colours a basic caption, while ReadOnly and Zero act on
    // line edits only, making them read-only or starting them at "0".
    enum Flag { Plain = 0, Required = 1, ReadOnly = 2, Zero = 4 };
    struct CardField {
        F field;
        Slot slot;
        const char *name;
        const char *caption;
        Group group;
        int flags;
        QWidget *beside; // the picker at its right, or nullptr
    };
    // Within each group the row order is the on-screen order. Each field's grid cell comes from a
    // running count kept per group.
    const CardField fields[] = {
        {F::Edtzcbh, &Edtzcbh, "Edtzcbh", "资产编号", Basic, Required, Chkautoid},
        {F::Cmbzcmc, &Cmbzcmc, "Cmbzcmc", "资产名称", Basic, Required, BtnSetZcmc},
        {F::Edtggxh, &Edtggxh, "Edtggxh", "规格型号", Basic, Plain, nullptr},
        {F::Edtxxpz, &Edtxxpz, "Edtxxpz", "详细配置", Basic, Plain, nullptr},
        {F::Edtgbbm, &Edtgbbm, "Edtgbbm", "国标编码", Basic, Plain, nullptr},
        {F::Edtssfl, &Edtssfl, "Edtssfl", "所属分类", Basic, Required | ReadOnly, nullptr}, // set by its button only
        {F::Cmbcfdd, &Cmbcfdd, "Cmbcfdd", "存放地点", Basic, Required, BtnSetCfdd},
        {F::Edtsybm, &Edtsybm, "Edtsybm", "使用部门", Basic, Required, BtnSetSybm},
        {F::Cmbsyqk, &Cmbsyqk, "Cmbsyqk", "使用情况", Basic, Plain, BtnSetSyqk},
        {F::Edtsccj, &Edtsccj, "Edtsccj", "生产厂家", Basic, Plain, nullptr},
        {F::DTccrq, &DTccrq, "DTccrq", "出厂日期", Basic, Plain, nullptr},
        {F::Cmbbgry, &Cmbbgry, "Cmbbgry", "保管人员", Basic, Required, BtnSetBgry},
        {F::Cmbzjfs, &Cmbzjfs, "Cmbzjfs", "增加方式", Basic, Plain, BtnSetZjfs},
        {F::DTgzrq, &DTgzrq, "DTgzrq", "购置日期", Basic, Required, nullptr},
        {F::Cmbjldw, &Cmbjldw, "Cmbjldw", "计量单位", Basic, Plain, nullptr},
        {F::Edtzcsl, &Edtzcsl, "Edtzcsl", "资产数量", Basic, Plain, nullptr},
        {F::Edtzcdj, &Edtzcdj, "Edtzcdj", "资产单价", Basic, Plain, nullptr},
        {F::Edtyz, &Edtyz, "Edtyz", "原    值", Basic, ReadOnly, nullptr},
        {F::Edtsynx, &Edtsynx, "Edtsynx", "使用年限", Basic, Plain, nullptr},
        {F::Cmbzjff, &Cmbzjff, "Cmbzjff", "折旧方法", Basic, Required, nullptr},
        {F::Edtjczl, &Edtjczl, "Edtjczl", "净残值率%", Basic, Plain, new QLabel(QStringLiteral("%"))},
        {F::Edtljzj, &Edtljzj, "Edtljzj", "累计折旧", Basic, Plain, nullptr},
        {F::Edtjz, &Edtjz, "Edtjz", "净    值", Basic, ReadOnly, nullptr},
        // A line to a kind (lists, texts, numbers, dates), in the order Enter and Tab go.
        {F::Cmbzdylb1, &Cmbzdylb[0], "Cmbzdylb1", "zdylb1", Custom, Plain, nullptr},
        {F::Cmbzdylb2, &Cmbzdylb[1], "Cmbzdylb2", "zdylb2", Custom, Plain, nullptr},
        {F::Cmbzdylb3, &Cmbzdylb[2], "Cmbzdylb3", "zdylb3", Custom, Plain, nullptr},
        {F::Cmbzdylb4, &Cmbzdylb[3], "Cmbzdylb4", "zdylb4", Custom, Plain, nullptr},
        {F::Edtzdywb1, &Edtzdywb[0], "Edtzdywb1", "zdywb1", Custom, Plain, nullptr},
        {F::Edtzdywb2, &Edtzdywb[1], "Edtzdywb2", "zdywb2", Custom, Plain, nullptr},
        {F::Edtzdywb3, &Edtzdywb[2], "Edtzdywb3", "zdywb3", Custom, Plain, nullptr},
        {F::Edtzdywb4, &Edtzdywb[3], "Edtzdywb4", "zdywb4", Custom, Plain, nullptr},
        {F::Edtzdysz1, &Edtzdysz[0], "Edtzdysz1", "zdysz1", Custom, Zero, nullptr},
        {F::Edtzdysz2, &Edtzdysz[1], "Edtzdysz2", "zdysz2", Custom, Zero, nullptr},
        {F::Edtzdysz3, &Edtzdysz[2], "Edtzdysz3", "zdysz3", Custom, Zero, nullptr},
        {F::Edtzdysz4, &Edtzdysz[3], "Edtzdysz4", "zdysz4", Custom, Zero, nullptr},
        {F::DTzdyrq1, &DTzdyrq[0], "DTzdyrq1", "zdyrq1", Custom, Plain, nullptr},
        {F::DTzdyrq2, &DTzdyrq[1], "DTzdyrq2", "zdyrq2", Custom, Plain, nullptr},
        {F::DTzdyrq3, &DTzdyrq[2], "DTzdyrq3", "zdyrq3", Custom, Plain, nullptr},
        // Down two lines, the remark taking both.
        {F::Edtbz, &Edtbz, "Edtbz", "备    注", Registration, Plain, nullptr},
        {F::DTdjrq, &DTdjrq, "DTdjrq", "登记日期", Registration, Plain, nullptr},
        {F::Cmbdjr, &Cmbdjr, "Cmbdjr", "登 记 人", Registration, Plain, nullptr},
    };

    // Writes the new widget through the slot's member pointer, so the named member is set as a
    // side effect. The same widget is returned for placing in the grid.
    const auto makeField = [](const Slot &slot, int flags) -> QWidget * {
        if (auto *const *edit = std::get_if<QLineEdit **>(&slot)) {
            **edit = flags & Zero ? new QLineEdit(QStringLiteral("0")) : new QLineEdit;
            if (flags & ReadOnly)
                (**edit)->setReadOnly(true);
            return **edit;
        }
        if (auto *const *combo = std::get_if<QComboBox **>(&slot))
            return **combo = editableList();
        if (auto *const *date = std::get_if<OptionalDateEdit **>(&slot))
            return **date = new OptionalDateEdit;
        if (auto *const *memo = std::get_if<QPlainTextEdit **>(&slot)) {
            **memo = new QPlainTextEdit;
            (**memo)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            (**memo)->setTabChangesFocus(true);
            return **memo;
        }
        // QDateEdit is the one alternative left. These start at today, while OptionalDateEdit
        // fields report an optional date.
        QDateEdit *date = *std::get<QDateEdit **>(slot) = new DateEdit;
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setDate(Clock::today());
        return date;
    };

    auto *basic = new QGroupBox;
    auto *custom = new QGroupBox;
    auto *registration = new QGroupBox;
    // One grid per group, each with its own cell counter in cells, indexed by Group.
    QGridLayout *grids[] = {new QGridLayout(basic), new QGridLayout(custom), new QGridLayout(registration)};
    int cells[] = {0, 0, 0};
    for (const CardField &row : fields) {
        QWidget *field = makeField(row.slot, row.flags);
        field->setObjectName(QString::fromLatin1(row.name));
        m_fields.emplace(row.field, field);
        const QString caption = QString::fromUtf8(row.caption);
        QGridLayout *grid = grids[row.group];
        int &cell = cells[row.group];
        switch (row.group) {
        // Three label/field pairs per row. For example, cell 7 lands in row 7/3 = 2, with its
        // label in column (7%3)*2 = 2 and its field in column 3.
        case Basic: {
            auto *label = new QLabel(caption);
            if (row.flags & Required)
                label->setStyleSheet(QStringLiteral("color: blue"));
            // A field with a companion widget is wrapped with it, so the pair takes one grid cell
            // and the label's buddy is the wrapper.
            QWidget *placed = row.beside ? FieldWithButton(field, row.beside) : field;
            grid->addWidget(label, cell / 3, (cell % 3) * 2);
            grid->addWidget(placed, cell / 3, (cell % 3) * 2 + 1);
            label->setBuddy(placed);
            ++cell;
            break;
        }
        // Four pairs per row, so lists, texts, numbers and dates each take one row. The label
        // starts with the factory caption for its column and is kept in customLabels so
        // loadCaptions can replace it.
        case Custom: {
            auto *label = new QLabel(FactoryCustomCaptions().value(caption));
            label->setObjectName(QStringLiteral("lbl") + caption);
            customLabels.insert(caption, label);
            grid->addWidget(label, cell / 4, (cell % 4) * 2);
            grid->addWidget(field, cell / 4, (cell % 4) * 2 + 1);
            ++cell;
            break;
        }
        // Filled column by column, two rows high. The memo at cell 0 spans rows 0–1 in columns
        // 0–1, and the counter jumps to 2. DTdjrq then gets row 0, columns 2–3, and Cmbdjr gets
        // row 1, columns 2–3.
        case Registration: {
            const bool memo = std::holds_alternative<QPlainTextEdit **>(row.slot);
            grid->addWidget(new QLabel(caption), cell % 2, (cell / 2) * 2, memo ? Qt::AlignTop : Qt::Alignment());
            grid->addWidget(field, cell % 2, (cell / 2) * 2 + 1, memo ? 2 : 1, 1);
            cell += memo ? 2 : 1;
            break;
        }
        }
    }
    // The batch controls sit in the button row rather than a grid. Edtplzj is still registered in
    // m_fields so a refusal can focus it.
    CheckBox1 = new QCheckBox(QStringLiteral("批量增加"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Edtplzj = new QLineEdit;
    Edtplzj->setObjectName(QStringLiteral("Edtplzj"));
    m_fields.emplace(F::Edtplzj, Edtplzj);

    // Edtssfl has no beside widget in the table because its picker is this trailing action in the
    // field itself.
    BtnSetZcfl = Edtssfl->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    BtnSetZcfl->setObjectName(QStringLiteral("BtnSetZcfl"));
    BtnSetZcfl->setToolTip(QStringLiteral("点击选择资产分类"));
    Edtssfl->installEventFilter(new PickOnKey(BtnSetZcfl, Edtssfl));
    Cmbbgry->setToolTip(QStringLiteral("输入保管人员的首拼可以快速定位"));
    Cmbzjff->addItems(DepreciationMethods());
    Cmbzjff->setCurrentIndex(-1); // a mode's defaults choose; an empty copy-add chooses none
    // Only the field columns of the custom grid stretch, so its labels keep their width.
    for (int column : {1, 3, 5, 7})
        grids[Custom]->setColumnStretch(column, 1);
    for (auto *date : DTzdyrq)
        date->setMinimumWidth(110);
    grids[Registration]->setColumnStretch(1, 1);
    // Three text lines plus 12 pixels. For example, a line spacing of 16 gives 60 pixels.
    Edtbz->setFixedHeight(Edtbz->fontMetrics().lineSpacing() * 3 + 12);

    auto *buttons = new QHBoxLayout;
    const std::tuple<QPushButton **, const char *, const char *> navigation[] = {
        {&Btnfirst, "|<", "第一条"}, {&Btnpre, "<", "上一条"}, {&Btnnext, ">", "下一条"}, {&Btnlast, ">|", "最后一条"}};
    for (const auto &[button, text, hint] : navigation) {
        *button = new QPushButton(QString::fromUtf8(text));
        (*button)->setToolTip(QString::fromUtf8(hint));
        (*button)->setFixedWidth(36);
        buttons->addWidget(*button);
    }
    const std::tuple<QPushButton **, const char *, const char *> commands[] = {
        {&Btnpicture, "Btnpicture", "资产图片(&P)"}, {&BtnSave, "BtnSave", "保存(&S)"}, {&BtnExit, "BtnExit", "退出(&X)"}};
    for (const auto &[button, objectName, text] : commands) {
        *button = new QPushButton(QString::fromUtf8(text));
        (*button)->setObjectName(QString::fromLatin1(objectName));
    }
    buttons->addStretch();
    Edtplzj->setFixedWidth(60);
    buttons->addWidget(CheckBox1);
    buttons->addWidget(Edtplzj);
    buttons->addStretch();
    // With autoDefault off, a focused command button does not become the dialog's default button
    // for Enter to press.
    for (QPushButton *button : {Btnpicture, BtnSave, BtnExit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(custom);
    layout->addWidget(registration);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfrmzcgl_add::wireKeys()
{
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);

    // One list drives both Enter and Tab through the basic and custom fields, ending at the
    // remark.
    QList<QWidget *> order = {Edtzcbh, Cmbzcmc, Edtggxh, Edtxxpz, Edtgbbm, Edtssfl, Cmbcfdd, Edtsybm,
                              Cmbsyqk, Edtsccj, DTccrq,  Cmbbgry, Cmbzjfs, DTgzrq,  Cmbjldw, Edtzcsl,
                              Edtzcdj, Edtyz,   Edtsynx, Cmbzjff, Edtjczl, Edtljzj, Edtjz};
    for (auto *combo : Cmbzdylb)
        order << combo;
    for (auto *edit : Edtzdywb)
        order << edit;
    for (auto *edit : Edtzdysz)
        order << edit;
    for (auto *date : DTzdyrq)
        order << date;
    order << Edtbz;
    // The i + 1 bound links each widget to the next and stops at the last one, Edtbz, which gets
    // no forward link here.
    for (int i = 0; i + 1 < order.size(); ++i) {
        DialogKeys::enterFocuses(order[i], order[i + 1]);
        setTabOrder(order[i], order[i + 1]);
    }
    // Enter in the registration fields goes from date to registrar to BtnSave.
    DialogKeys::enterFocuses(DTdjrq, Cmbdjr);
    DialogKeys::enterFocuses(Cmbdjr, BtnSave);
    // Tab also stops at what Enter passes by, where it is shown: the auto-number box beside the
    // number, the registration fields and the batch count below the remark.
    setTabOrder(Edtzcbh, Chkautoid);
    // The chain resumes at Cmbzcmc after the box.
    setTabOrder(Chkautoid, Cmbzcmc);
    // Each picker button right after its field.
    const std::pair<QWidget *, QWidget *> pickers[] = {{Cmbzcmc, BtnSetZcmc}, {Cmbcfdd, BtnSetCfdd},
                                                       {Edtsybm, BtnSetSybm}, {Cmbsyqk, BtnSetSyqk},
                                                       {Cmbbgry, BtnSetBgry}, {Cmbzjfs, BtnSetZjfs}};
    for (const auto &[field, button] : pickers)
        setTabOrder(field, button);
    QWidget *previous = Edtbz;
    for (QWidget *next : std::initializer_list<QWidget *>{DTdjrq, Cmbdjr, CheckBox1, Edtplzj}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // The three count fields accept digits only and are checked by AssetCardCountOnExit when left.
    // Only Edtplzj uses the BatchAdd wording.
    for (QLineEdit *count : {Edtzcsl, Edtsynx, Edtplzj}) {
        const IntegerCheckText message =
            count == Edtplzj ? IntegerCheckText::BatchAdd : IntegerCheckText::Standard;
        DialogKeys::digitsOnly(count);
        DialogKeys::setExitCheck(count,
                                 [message](const QString &text) { return AssetCardCountOnExit(text, message); });
    }
    // Edtjczl gets the same money handling but with the Invalid message text.
    DialogKeys::moneyField(Edtzcdj);
    DialogKeys::moneyField(Edtljzj);
    DialogKeys::moneyField(Edtjczl, MoneyCheckText::Invalid);
    // The custom numbers take whole numbers and have no rule on leaving.
    for (auto *edit : Edtzdysz)
        DialogKeys::digitsOnly(edit);

    // Each text field is tied to a column of kTable, lists through their line edit. The numeric,
    // date, category and remark fields and the custom numbers are left out.
    const std::pair<QLineEdit *, const char *> stored[] = {
        {Edtzcbh, "zcbh"}, {Cmbzcmc->lineEdit(), "zcmc"}, {Edtggxh, "ggxh"}, {Edtxxpz, "xxpz"},
        {Edtgbbm, "gbbm"}, {Cmbcfdd->lineEdit(), "cfdd"}, {Edtsybm, "sybm"}, {Cmbsyqk->lineEdit(), "syqk"},
        {Edtsccj, "sccj"}, {Cmbbgry->lineEdit(), "bgry"}, {Cmbzjfs->lineEdit(), "zjfs"},
        {Cmbjldw->lineEdit(), "jldw"}, {Cmbzjff->lineEdit(), "zjff"}, {Cmbdjr->lineEdit(), "djr"},
        {Cmbzdylb[0]->lineEdit(), "zdylb1"}, {Cmbzdylb[1]->lineEdit(), "zdylb2"},
        {Cmbzdylb[2]->lineEdit(), "zdylb3"}, {Cmbzdylb[3]->lineEdit(), "zdylb4"},
        {Edtzdywb[0], "zdywb1"}, {Edtzdywb[1], "zdywb2"}, {Edtzdywb[2], "zdywb3"}, {Edtzdywb[3], "zdywb4"},
    };
    // A failure shows the error and stops the loop, so the fields after the failing one stay
    // untied.
    try {
        for (const auto &[field, column] : stored)
            DialogKeys::storedIn(field, kTable, QString::fromLatin1(column));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }

    // The dialog filters Cmbbgry for focus loss, and the five numeric edits so a click selects
    // their text.
    Cmbbgry->installEventFilter(this);
    for (QLineEdit *edit : {Edtzcsl, Edtzcdj, Edtsynx, Edtjczl, Edtljzj})
        edit->installEventFilter(this);

    // Quantity and price changes recompute yz and jz, while an Edtljzj change recomputes jz only.
    // Because showTexts writes yz and jz last, stored values replace what these handlers computed
    // during a load.
    connect(Edtzcsl, &QLineEdit::textChanged, this, &Tfrmzcgl_add::recomputeGross);
    connect(Edtzcdj, &QLineEdit::textChanged, this, &Tfrmzcgl_add::recomputeGross);
    connect(Edtljzj, &QLineEdit::textChanged, this, &Tfrmzcgl_add::recomputeNet);
    // toggled rather than clicked, so setChecked from the constructor also runs ChkautoidClick.
    connect(Chkautoid, &QCheckBox::toggled, this, &Tfrmzcgl_add::ChkautoidClick);

    // A cancelled pick returns no value and leaves Edtssfl unchanged.
    connect(BtnSetZcfl, &QAction::triggered, this, [this] {
        if (const std::optional<QString> category = PickAssetCategory(this))
            Edtssfl->setText(*category);
    });
    // The four dictionary pickers differ only in table and target list; see pickDictionary.
    connect(BtnSetZcmc, &QToolButton::clicked, this, [this] { pickDictionary(QStringLiteral("zcmc_set"), Cmbzcmc); });
    connect(BtnSetCfdd, &QToolButton::clicked, this, [this] { pickDictionary(QStringLiteral("cfdd_set"), Cmbcfdd); });
    connect(BtnSetSyqk, &QToolButton::clicked, this, [this] { pickDictionary(QStringLiteral("syqk_set"), Cmbsyqk); });
    connect(BtnSetZjfs, &QToolButton::clicked, this, [this] { pickDictionary(QStringLiteral("zjfs_set"), Cmbzjfs); });
    connect(BtnSetSybm, &QToolButton::clicked, this, [this] {
        if (const std::optional<QString> department = PickDepartment(this))
            Edtsybm->setText(*department);
    });
    // Cmbbgry is a list, so the pick goes through setListText rather than setText.
    connect(BtnSetBgry, &QToolButton::clicked, this, [this] {
        if (const std::optional<QString> custodian = PickCustodian(this))
            setListText(Cmbbgry, *custodian);
    });

    connect(Btnfirst, &QPushButton::clicked, this, &Tfrmzcgl_add::BtnfirstClick);
    connect(Btnpre, &QPushButton::clicked, this, &Tfrmzcgl_add::BtnpreClick);
    connect(Btnnext, &QPushButton::clicked, this, &Tfrmzcgl_add::BtnnextClick);
    connect(Btnlast, &QPushButton::clicked, this, &Tfrmzcgl_add::BtnlastClick);
    connect(Btnpicture, &QPushButton::clicked, this, &Tfrmzcgl_add::BtnpictureClick);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_add::BtnSaveClick);
    // close() on the shown dialog ends in done, which saves the auto-number choice.
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
}

// m_captions is kept because CheckAssetCard reads it. A column missing from the stored captions
// gets value()'s default, replacing the factory caption shown so far.
void Tfrmzcgl_add::loadCaptions()
{
    m_captions = LoadCustomCaptions();
    for (auto it = customLabels.cbegin(); it != customLabels.cend(); ++it)
        it.value()->setText(m_captions.value(it.key()));
}

// Every list keeps its current text. The custom lists read dictionaries zdy1 to zdy4, so
// Cmbzdylb[0] uses zdy1. Cmbzjff is filled once in buildWindow instead.
void Tfrmzcgl_add::loadLists()
{
    setListValues(Cmbzcmc, DictionaryValues(QStringLiteral("zcmc_set")));
    setListValues(Cmbcfdd, DictionaryValues(QStringLiteral("cfdd_set")));
    setListValues(Cmbbgry, CustodianNames());
    setListValues(Cmbsyqk, DictionaryValues(QStringLiteral("syqk_set")));
    setListValues(Cmbzjfs, DictionaryValues(QStringLiteral("zjfs_set")));
    setListValues(Cmbjldw, DictionaryValues(QStringLiteral("jldw_set")));
    for (int i = 0; i < 4; ++i)
        setListValues(Cmbzdylb[i], DictionaryValues(QStringLiteral("zdy%1").arg(i + 1)));
    setListValues(Cmbdjr, OperatorNames());
}

// Reads every field as text with no validation. An empty optional date becomes an invalid QDate,
// which CheckAssetCard receives as is.
AssetCardInput Tfrmzcgl_add::input() const
{
    AssetCardInput card;
    card.zcbh = Edtzcbh->text();
    card.zcmc = Cmbzcmc->currentText();
    card.ggxh = Edtggxh->text();
    card.xxpz = Edtxxpz->text();
    card.gbbm = Edtgbbm->text();
    card.zcfl = Edtssfl->text();
    card.cfdd = Cmbcfdd->currentText();
    card.sybm = Edtsybm->text();
    card.syqk = Cmbsyqk->currentText();
    card.sccj = Edtsccj->text();
    card.ccrq = DTccrq->optionalDate().value_or(QDate());
    card.bgry = Cmbbgry->currentText();
    card.zjfs = Cmbzjfs->currentText();
    card.gzrq = DTgzrq->optionalDate().value_or(QDate());
    card.jldw = Cmbjldw->currentText();
    card.zcsl = Edtzcsl->text();
    card.dj = Edtzcdj->text();
    card.yz = Edtyz->text();
    card.yjsynx = Edtsynx->text();
    card.zjff = Cmbzjff->currentText();
    card.jczl = Edtjczl->text();
    card.ljzj = Edtljzj->text();
    card.jz = Edtjz->text();
    for (int i = 0; i < 4; ++i) {
        card.zdylb[i] = Cmbzdylb[i]->currentText();
        card.zdywb[i] = Edtzdywb[i]->text();
        card.zdysz[i] = Edtzdysz[i]->text();
    }
    for (int i = 0; i < 3; ++i)
        card.zdyrq[i] = DTzdyrq[i]->optionalDate().value_or(QDate());
    card.bz = Edtbz->toPlainText();
    card.djrq = DTdjrq->date();
    card.djr = Cmbdjr->currentText();
    // Batch is reported only in plain Add, whatever the hidden box holds in other modes.
    card.batch = m_mode == AssetCardMode::Add && CheckBox1->isChecked();
    card.batchCount = Edtplzj->text();
    return card;
}

// Only keys present in texts are applied; every other field keeps its value.
void Tfrmzcgl_add::showTexts(const AssetFieldTexts &texts)
{
    const std::pair<const char *, QLineEdit *> edits[] = {
        {"zcbh", Edtzcbh}, {"ggxh", Edtggxh}, {"xxpz", Edtxxpz}, {"gbbm", Edtgbbm}, {"zcfl", Edtssfl},
        {"sybm", Edtsybm}, {"sccj", Edtsccj}, {"zcsl", Edtzcsl}, {"dj", Edtzcdj}, {"ljzj", Edtljzj},
        {"jczl", Edtjczl}, {"yjsynx", Edtsynx}, {"zdywb1", Edtzdywb[0]}, {"zdywb2", Edtzdywb[1]},
        {"zdywb3", Edtzdywb[2]}, {"zdywb4", Edtzdywb[3]}, {"zdysz1", Edtzdysz[0]}, {"zdysz2", Edtzdysz[1]},
        {"zdysz3", Edtzdysz[2]}, {"zdysz4", Edtzdysz[3]},
        // Stored values, shown after the arithmetic the fields above ran.
        {"yz", Edtyz}, {"jz", Edtjz},
    };
    const std::pair<const char *, QComboBox *> lists[] = {
        {"zcmc", Cmbzcmc}, {"cfdd", Cmbcfdd}, {"syqk", Cmbsyqk}, {"bgry", Cmbbgry}, {"zjfs", Cmbzjfs},
        {"jldw", Cmbjldw}, {"zjff", Cmbzjff}, {"djr", Cmbdjr}, {"zdylb1", Cmbzdylb[0]},
        {"zdylb2", Cmbzdylb[1]}, {"zdylb3", Cmbzdylb[2]}, {"zdylb4", Cmbzdylb[3]},
    };
    const std::pair<const char *, OptionalDateEdit *> dates[] = {
        {"ccrq", DTccrq}, {"gzrq", DTgzrq}, {"zdyrq1", DTzdyrq[0]}, {"zdyrq2", DTzdyrq[1]}, {"zdyrq3", DTzdyrq[2]},
    };
    // Lists and dates go first, then line edits in table order. That order puts yz and jz after
    // quantity, price and ljzj, whose handlers recompute them.
    for (const auto &[column, list] : lists) {
        if (texts.contains(QLatin1String(column)))
            setListText(list, texts.value(QLatin1String(column)));
    }
    for (const auto &[column, date] : dates) {
        if (texts.contains(QLatin1String(column)))
            date->setDateText(texts.value(QLatin1String(column)));
    }
    for (const auto &[column, edit] : edits) {
        if (texts.contains(QLatin1String(column)))
            edit->setText(texts.value(QLatin1String(column)));
    }
    if (texts.contains(QStringLiteral("bz")))
        Edtbz->setPlainText(texts.value(QStringLiteral("bz")));
    // Checked last, so on a bad date every other field is already filled when the DbError reaches
    // the caller's handler.
    if (texts.contains(QStringLiteral("djrq"))) {
        const QDate registered = ParseDateText(texts.value(QStringLiteral("djrq")));
        if (!registered.isValid())
            throw DbError(QStringLiteral("“%1”不是有效的日期。").arg(texts.value(QStringLiteral("djrq"))));
        DTdjrq->setDate(registered);
    }
}

// Builds a text for every key, so every field is overwritten. Invalid optional dates become empty
// text, while djrq is always formatted. The batch controls, which showTexts does not touch, are
// set here.
void Tfrmzcgl_add::showInput(const AssetCardInput &card)
{
    const auto dateText = [](const QDate &date) { return date.isValid() ? DateText(date) : QString(); };
    AssetFieldTexts texts = {
        {"zcbh", card.zcbh}, {"zcmc", card.zcmc}, {"ggxh", card.ggxh}, {"xxpz", card.xxpz}, {"gbbm", card.gbbm},
        {"zcfl", card.zcfl}, {"cfdd", card.cfdd}, {"sybm", card.sybm}, {"syqk", card.syqk}, {"sccj", card.sccj},
        {"ccrq", dateText(card.ccrq)}, {"bgry", card.bgry}, {"zjfs", card.zjfs}, {"gzrq", dateText(card.gzrq)},
        {"jldw", card.jldw}, {"zcsl", card.zcsl}, {"dj", card.dj}, {"yz", card.yz}, {"yjsynx", card.yjsynx},
        {"zjff", card.zjff}, {"jczl", card.jczl}, {"ljzj", card.ljzj}, {"jz", card.jz}, {"bz", card.bz},
        {"djrq", DateText(card.djrq)}, {"djr", card.djr},
    };
    for (int i = 0; i < 4; ++i) {
        texts.insert(QStringLiteral("zdylb%1").arg(i + 1), card.zdylb[i]);
        texts.insert(QStringLiteral("zdywb%1").arg(i + 1), card.zdywb[i]);
        texts.insert(QStringLiteral("zdysz%1").arg(i + 1), card.zdysz[i]);
    }
    for (int i = 0; i < 3; ++i)
        texts.insert(QStringLiteral("zdyrq%1").arg(i + 1), dateText(card.zdyrq[i]));
    showTexts(texts);
    CheckBox1->setChecked(card.batch);
    Edtplzj->setText(card.batchCount);
}

// Shows the row m_assetId. A missing row is reported like a read error and leaves the fields
// unchanged.
void Tfrmzcgl_add::Read_Zczl()
{
    try {
        const std::optional<AssetRecord> record = AssetRepository().read(m_assetId);
        if (!record)
            throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
        AssetFieldTexts texts;
        for (const QString &column : AssetRecord::Columns()) {
            const QVariant value = record->value(column);
            // Money values use their display text and other columns QVariant::toString, so the
            // fields get the texts showTexts expects.
            texts.insert(column, value.metaType() == QMetaType::fromType<Money>() ? value.value<Money>().toDisplayText()
                                                                                  : value.toString());
        }
        showTexts(texts);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// When no number is proposed, Edtzcbh keeps its text.
void Tfrmzcgl_add::ZCID_Add()
{
    try {
        if (const std::optional<QString> proposal = ProposeAssetNumber())
            Edtzcbh->setText(*proposal);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// In Edit the number is never changed here. Checking proposes a number and moves on to Cmbzcmc,
// while unchecking empties Edtzcbh for typing.
void Tfrmzcgl_add::ChkautoidClick()
{
    if (m_mode == AssetCardMode::Edit)
        return;
    if (Chkautoid->isChecked()) {
        ZCID_Add();
        Cmbzcmc->setFocus();
    } else {
        Edtzcbh->clear();
        Edtzcbh->setFocus();
    }
}

// Quantity, price and ljzj go in with the current yz and jz, and both results are written back.
void Tfrmzcgl_add::recomputeGross()
{
    const AssetCardValues values =
        ValuesAfterQuantityOrPrice(Edtzcsl->text(), Edtzcdj->text(), Edtljzj->text(), {Edtyz->text(), Edtjz->text()});
    Edtyz->setText(values.yz);
    Edtjz->setText(values.jz);
}

void Tfrmzcgl_add::recomputeNet()
{
    Edtjz->setText(ValuesAfterDepreciation(Edtljzj->text(), {Edtyz->text(), Edtjz->text()}).jz);
}

// The picker returns the value list and the chosen value. The list is replaced first so
// setListText then shows the choice, and a cancelled pick changes nothing.
void Tfrmzcgl_add::pickDictionary(const QString &table, QComboBox *target)
{
    const std::optional<DictionaryPick> pick = PickDictionaryValue(table, this);
    if (!pick)
        return;
    setListValues(target, pick->values);
    setListText(target, pick->value);
}

// The field is rewritten only when the lookup returns a different text. A read error leaves the
// typed text.
void Tfrmzcgl_add::custodianLeft()
{
    try {
        LookupOptions options;
        options.refuseQuote = false; // bound, so a quote is only a character
        const LookupOutcome outcome = LookupOnExit(LookupKind::Custodian, Cmbbgry->currentText(), options);
        if (outcome.text != Cmbbgry->currentText())
            setListText(Cmbbgry, outcome.text);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// The event is always passed on to QDialog, so this filter only adds behaviour.
bool Tfrmzcgl_add::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Cmbbgry && event->type() == QEvent::FocusOut) {
        // The isVisible test skips the lookup when focus goes because the dialog is being hidden.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening its own list or leaving the window is not leaving the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
            custodianLeft();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Cmbbgry is a QComboBox, so this cast fails for it; the branch serves the five numeric
        // line edits. An existing selection is kept.
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && !edit->hasSelectedText())
            edit->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

// A field missing from m_fields is ignored.
void Tfrmzcgl_add::focusField(AssetCardField field)
{
    const auto found = m_fields.find(field);
    if (found != m_fields.end())
        found->second->setFocus();
}

// The registrar is FirstOperator here, while the constructor uses the session's current operator.
// If that read fails, the registrar is left empty. With the box checked, the next number is
// proposed at once.
void Tfrmzcgl_add::clearForNextAsset()
{
    QString registrar;
    try {
        registrar = FirstOperator();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    showInput(ClearedAssetCard(Clock::today(), registrar));
    if (Chkautoid->isChecked()) {
        ZCID_Add();
        Cmbzcmc->setFocus();
    } else {
        Edtzcbh->setFocus();
    }
}

// Neither the checks nor the saves close the dialog. Each add path ends with a cleared card, and
// Edit stays on the current asset.
void Tfrmzcgl_add::BtnSaveClick()
{
    const AssetCardInput card = input();
    // A refusal shows its message and focuses its field without saving.
    const AssetCardCheck check = CheckAssetCard(card, m_mode, m_captions);
    if (!check.passed()) {
        Messages::show(check.refusal->message, this);
        focusField(check.refusal->focus);
        return;
    }
    AssetCardSave save;
    // Runs after a failed transaction. It shows the number that clashed in Edtzcbh, if any, and
    // focuses the field the save refused.
    const auto refused = [&] {
        if (!save.clashingNumber().isEmpty())
            Edtzcbh->setText(save.clashingNumber());
        if (save.refusal())
            focusField(save.refusal()->focus);
    };
    // Listeners hear about every new id, and the register moves to the last one, for example the
    // final row of a batch.
    const auto announceAdded = [&](const QList<qint64> &ids) {
        RegisterEvents::instance().notifyAssetsChanged(ids);
        // The register stands on the asset added last, as after an append.
        if (m_register && !ids.isEmpty())
            m_register->setCurrentId(ids.last());
    };

    // The checked record is given m_assetId as its id, so the stored row is updated rather than a
    // new one added.
    if (m_mode == AssetCardMode::Edit) {
        AssetRecord record = check.record;
        record.id = m_assetId;
        if (!RunInTransaction(this, [&] { save.edit(record); }))
            return refused();
        RegisterEvents::instance().notifyAssetsChanged({m_assetId});
        Messages::show(AssetCardSave::EditedMessage(card.zcmc), this);
        return;
    }
    // Declining the confirmation clears the card as after a save, but nothing is written.
    if (card.batch) {
        const MessageText question = AssetCardSave::BatchQuestion(card.batchCount);
        if (!Messages::question(question.caption, question.text, this)) {
            clearForNextAsset();
            return;
        }
        // The batch count passed to the save is check.batchCount from the check; card.batchCount
        // text only words the messages.
        AssetCardSave::BatchAdded added;
        if (!RunInTransaction(this, [&] { added = save.addBatch(check.record, check.batchCount); }))
            return refused();
        announceAdded(added.ids);
        Messages::show(AssetCardSave::BatchAddedMessage(card.batchCount), this);
        clearForNextAsset();
        return;
    }
    // A single add returns the new id, which is announced before the card is cleared.
    qint64 id = 0;
    if (!RunInTransaction(this, [&] { id = save.add(check.record); }))
        return refused();
    announceAdded({id});
    Messages::show(AssetCardSave::AddedMessage(card.zcmc), this);
    clearForNextAsset();
}

// Only a non-empty trimmed number is needed; an empty one warns and focuses Edtzcbh.
void Tfrmzcgl_add::BtnpictureClick()
{
    const QString number = Edtzcbh->text().trimmed();
    if (number.isEmpty()) {
        Messages::warning(QStringLiteral("提醒"), QStringLiteral("请先填写要增加资产图片的资产编号！"), this);
        Edtzcbh->setFocus();
        return;
    }
    // Permission is checked before opening. NotProvided is shown when the command table does not
    // open the photos request.
    if (!CheckPermission(QStringLiteral("zcgl_zctp"), this))
        return;
    // Photos are kept by number: the asset need not be saved yet.
    if (!CommandTable::instance().open(AssetPhotosRequest{number, false}, {this, m_register}))
        CommandTable::NotProvided(this);
}

// With a register, a failed setCurrentId keeps the card on the current asset. Without one, id is
// read directly.
void Tfrmzcgl_add::moveTo(qint64 id)
{
    if (m_register && !m_register->setCurrentId(id))
        return;
    WaitCursor wait;
    m_assetId = id;
    Read_Zczl();
}

// An empty or missing register list does nothing, with no message.
void Tfrmzcgl_add::BtnfirstClick()
{
    const QList<qint64> ids = m_register ? m_register->shownIds() : QList<qint64>();
    if (!ids.isEmpty())
        moveTo(ids.first());
}

void Tfrmzcgl_add::BtnlastClick()
{
    const QList<qint64> ids = m_register ? m_register->shownIds() : QList<qint64>();
    if (!ids.isEmpty())
        moveTo(ids.last());
}

// indexOf gives -1 for an id not shown, so "not found" also shows the first-record message. For
// example, ids [5, 8, 9] with m_assetId 8 give at = 1 and move to 5.
void Tfrmzcgl_add::BtnpreClick()
{
    const QList<qint64> ids = m_register ? m_register->shownIds() : QList<qint64>();
    const qsizetype at = ids.indexOf(m_assetId);
    if (at <= 0) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("已经到第一条数据记录！"), this);
        return;
    }
    moveTo(ids.at(at - 1));
}

// For example, ids [5, 8, 9] with m_assetId 9 give at = 2, and 3 >= 3 shows the last-record
// message.
void Tfrmzcgl_add::BtnnextClick()
{
    const QList<qint64> ids = m_register ? m_register->shownIds() : QList<qint64>();
    const qsizetype at = ids.indexOf(m_assetId);
    if (at < 0 || at + 1 >= ids.size()) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("已经到最后一条数据记录！"), this);
        return;
    }
    moveTo(ids.at(at + 1));
}

// Accept, reject and close all end here. Add modes store the checkbox state, which the constructor
// loads back through LoadAutoNumbering.
void Tfrmzcgl_add::done(int result)
{
    if (m_mode != AssetCardMode::Edit) {
        try {
            SaveAutoNumbering(Chkautoid->isChecked());
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Save, this);
        }
    }
    QDialog::done(result);
}

} // namespace lumora
