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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace lumora {

namespace {

using F = AssetCardField;

const QString kTable = QStringLiteral("zcinfo");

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

const char *const kCustomNumbers[] = {"一", "二", "三", "四"};

} // namespace

Tfrmzcgl_add::Tfrmzcgl_add(const AssetCardRequest &request, RegisterView *registerView, QWidget *parent)
    : QDialog(parent), m_assetId(request.assetId), m_register(registerView)
{
    setObjectName(QStringLiteral("frmzcgl_add"));
    if (request.AssetAddMode != 1)
        m_mode = AssetCardMode::Edit;
    else
        m_mode = request.AssetCopyMode == 1 ? AssetCardMode::CopyAdd : AssetCardMode::Add;

    buildWindow();
    wireKeys();
    try {
        loadCaptions();
        loadLists();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }

    const bool adding = m_mode != AssetCardMode::Edit;
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        button->setVisible(!adding);
    CheckBox1->setVisible(m_mode == AssetCardMode::Add);
    Edtplzj->setVisible(m_mode == AssetCardMode::Add);
    Chkautoid->setVisible(adding);
    try {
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
    if (adding) {
        try {
            // Checking the box proposes the number, over a copied one too.
            Chkautoid->setChecked(LoadAutoNumbering());
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    }
}

void Tfrmzcgl_add::buildWindow()
{
    Edtzcbh = new QLineEdit;
    Chkautoid = new QCheckBox(QStringLiteral("自动"));
    Chkautoid->setToolTip(QStringLiteral("自动生成资产编号"));
    Cmbzcmc = editableList();
    Edtggxh = new QLineEdit;
    Edtxxpz = new QLineEdit;
    Edtgbbm = new QLineEdit;
    Edtssfl = new QLineEdit;
    Edtssfl->setReadOnly(true); // set by its button only
    BtnSetZcfl = Edtssfl->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    BtnSetZcfl->setObjectName(QStringLiteral("BtnSetZcfl"));
    BtnSetZcfl->setToolTip(QStringLiteral("点击选择资产分类"));
    Cmbcfdd = editableList();
    Edtsybm = new QLineEdit;
    Cmbsyqk = editableList();
    Edtsccj = new QLineEdit;
    DTccrq = new OptionalDateEdit;
    Cmbbgry = editableList();
    Cmbbgry->setToolTip(QStringLiteral("输入保管人员的首拼可以快速定位"));
    Cmbzjfs = editableList();
    DTgzrq = new OptionalDateEdit;
    Cmbjldw = editableList();
    Edtzcsl = new QLineEdit;
    Edtzcdj = new QLineEdit;
    Edtyz = new QLineEdit;
    Edtyz->setReadOnly(true);
    Edtsynx = new QLineEdit;
    Cmbzjff = editableList();
    Cmbzjff->addItems(DepreciationMethods());
    Cmbzjff->setCurrentIndex(-1); // a mode's defaults choose; an empty copy-add chooses none
    Edtjczl = new QLineEdit;
    Edtljzj = new QLineEdit;
    Edtjz = new QLineEdit;
    Edtjz->setReadOnly(true);
    for (auto &combo : Cmbzdylb)
        combo = editableList();
    for (auto &edit : Edtzdywb)
        edit = new QLineEdit;
    for (auto &edit : Edtzdysz)
        edit = new QLineEdit(QStringLiteral("0"));
    for (auto &date : DTzdyrq)
        date = new OptionalDateEdit;
    Edtbz = new QPlainTextEdit;
    Edtbz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Edtbz->setTabChangesFocus(true);
    DTdjrq = new DateEdit;
    DTdjrq->setDate(Clock::today());
    Cmbdjr = editableList();
    CheckBox1 = new QCheckBox(QStringLiteral("批量增加"));
    Edtplzj = new QLineEdit;

    BtnSetZcmc = pickerButton(QStringLiteral("BtnSetZcmc"));
    BtnSetCfdd = pickerButton(QStringLiteral("BtnSetCfdd"));
    BtnSetSybm = pickerButton(QStringLiteral("BtnSetSybm"), QStringLiteral("点击选择部门"));
    BtnSetSyqk = pickerButton(QStringLiteral("BtnSetSyqk"));
    BtnSetBgry = pickerButton(QStringLiteral("BtnSetBgry"));
    BtnSetZjfs = pickerButton(QStringLiteral("BtnSetZjfs"));

    const auto name = [](QWidget *widget, const QString &objectName) { widget->setObjectName(objectName); };
    name(Edtzcbh, "Edtzcbh"); name(Chkautoid, "Chkautoid"); name(Cmbzcmc, "Cmbzcmc"); name(Edtggxh, "Edtggxh");
    name(Edtxxpz, "Edtxxpz"); name(Edtgbbm, "Edtgbbm"); name(Edtssfl, "Edtssfl"); name(Cmbcfdd, "Cmbcfdd");
    name(Edtsybm, "Edtsybm"); name(Cmbsyqk, "Cmbsyqk"); name(Edtsccj, "Edtsccj"); name(DTccrq, "DTccrq");
    name(Cmbbgry, "Cmbbgry"); name(Cmbzjfs, "Cmbzjfs"); name(DTgzrq, "DTgzrq"); name(Cmbjldw, "Cmbjldw");
    name(Edtzcsl, "Edtzcsl"); name(Edtzcdj, "Edtzcdj"); name(Edtyz, "Edtyz"); name(Edtsynx, "Edtsynx");
    name(Cmbzjff, "Cmbzjff"); name(Edtjczl, "Edtjczl"); name(Edtljzj, "Edtljzj"); name(Edtjz, "Edtjz");
    for (int i = 0; i < 4; ++i) {
        name(Cmbzdylb[i], QStringLiteral("Cmbzdylb%1").arg(i + 1));
        name(Edtzdywb[i], QStringLiteral("Edtzdywb%1").arg(i + 1));
        name(Edtzdysz[i], QStringLiteral("Edtzdysz%1").arg(i + 1));
    }
    for (int i = 0; i < 3; ++i)
        name(DTzdyrq[i], QStringLiteral("DTzdyrq%1").arg(i + 1));
    name(Edtbz, "Edtbz"); name(DTdjrq, "DTdjrq"); name(Cmbdjr, "Cmbdjr"); name(CheckBox1, "CheckBox1");
    name(Edtplzj, "Edtplzj");

    m_fields = {
        {F::Edtzcbh, Edtzcbh}, {F::Cmbzcmc, Cmbzcmc}, {F::Edtggxh, Edtggxh}, {F::Edtxxpz, Edtxxpz},
        {F::Edtgbbm, Edtgbbm}, {F::Edtssfl, Edtssfl}, {F::Cmbcfdd, Cmbcfdd}, {F::Edtsybm, Edtsybm},
        {F::Cmbsyqk, Cmbsyqk}, {F::Edtsccj, Edtsccj}, {F::DTccrq, DTccrq}, {F::Cmbbgry, Cmbbgry},
        {F::Cmbzjfs, Cmbzjfs}, {F::DTgzrq, DTgzrq}, {F::Cmbjldw, Cmbjldw}, {F::Edtzcsl, Edtzcsl},
        {F::Edtzcdj, Edtzcdj}, {F::Edtyz, Edtyz}, {F::Edtsynx, Edtsynx}, {F::Cmbzjff, Cmbzjff},
        {F::Edtjczl, Edtjczl}, {F::Edtljzj, Edtljzj}, {F::Edtjz, Edtjz},
        {F::Cmbzdylb1, Cmbzdylb[0]}, {F::Cmbzdylb2, Cmbzdylb[1]}, {F::Cmbzdylb3, Cmbzdylb[2]}, {F::Cmbzdylb4, Cmbzdylb[3]},
        {F::Edtzdywb1, Edtzdywb[0]}, {F::Edtzdywb2, Edtzdywb[1]}, {F::Edtzdywb3, Edtzdywb[2]}, {F::Edtzdywb4, Edtzdywb[3]},
        {F::Edtzdysz1, Edtzdysz[0]}, {F::Edtzdysz2, Edtzdysz[1]}, {F::Edtzdysz3, Edtzdysz[2]}, {F::Edtzdysz4, Edtzdysz[3]},
        {F::DTzdyrq1, DTzdyrq[0]}, {F::DTzdyrq2, DTzdyrq[1]}, {F::DTzdyrq3, DTzdyrq[2]},
        {F::Edtbz, Edtbz}, {F::DTdjrq, DTdjrq}, {F::Cmbdjr, Cmbdjr}, {F::Edtplzj, Edtplzj},
    };

    // The eight required fields have blue captions.
    const auto caption = [](const QString &text, bool required = false) {
        auto *label = new QLabel(text);
        if (required)
            label->setStyleSheet(QStringLiteral("color: blue"));
        return label;
    };
    const auto withButton = [](QWidget *field, QWidget *button) {
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(field, 1);
        row->addWidget(button);
        return box;
    };

    auto *basic = new QGroupBox;
    auto *grid = new QGridLayout(basic);
    int cell = 0;
    const auto place = [&](QLabel *label, QWidget *field) {
        const int row = cell / 3, column = (cell % 3) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
        label->setBuddy(field);
        ++cell;
    };
    place(caption(QStringLiteral("资产编号"), true), withButton(Edtzcbh, Chkautoid));
    place(caption(QStringLiteral("资产名称"), true), withButton(Cmbzcmc, BtnSetZcmc));
    place(caption(QStringLiteral("规格型号")), Edtggxh);
    place(caption(QStringLiteral("详细配置")), Edtxxpz);
    place(caption(QStringLiteral("国标编码")), Edtgbbm);
    place(caption(QStringLiteral("所属分类"), true), Edtssfl);
    place(caption(QStringLiteral("存放地点"), true), withButton(Cmbcfdd, BtnSetCfdd));
    place(caption(QStringLiteral("使用部门"), true), withButton(Edtsybm, BtnSetSybm));
    place(caption(QStringLiteral("使用情况")), withButton(Cmbsyqk, BtnSetSyqk));
    place(caption(QStringLiteral("生产厂家")), Edtsccj);
    place(caption(QStringLiteral("出厂日期")), DTccrq);
    place(caption(QStringLiteral("保管人员"), true), withButton(Cmbbgry, BtnSetBgry));
    place(caption(QStringLiteral("增加方式")), withButton(Cmbzjfs, BtnSetZjfs));
    place(caption(QStringLiteral("购置日期"), true), DTgzrq);
    place(caption(QStringLiteral("计量单位")), Cmbjldw);
    place(caption(QStringLiteral("资产数量")), Edtzcsl);
    place(caption(QStringLiteral("资产单价")), Edtzcdj);
    place(caption(QStringLiteral("原    值")), Edtyz);
    place(caption(QStringLiteral("使用年限")), Edtsynx);
    place(caption(QStringLiteral("折旧方法"), true), Cmbzjff);
    place(caption(QStringLiteral("净残值率%")), withButton(Edtjczl, new QLabel(QStringLiteral("%"))));
    place(caption(QStringLiteral("累计折旧")), Edtljzj);
    place(caption(QStringLiteral("净    值")), Edtjz);

    auto *custom = new QGroupBox;
    auto *customGrid = new QGridLayout(custom);
    const auto customLabel = [&](const QString &column, const QString &factory) {
        auto *label = new QLabel(factory);
        label->setObjectName(QStringLiteral("lbl") + column);
        customLabels.insert(column, label);
        return label;
    };
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const QString ordinal = QString::fromUtf8(kCustomNumbers[i]);
        customGrid->addWidget(customLabel("zdylb" + n, "列表项" + ordinal), i, 0);
        customGrid->addWidget(Cmbzdylb[i], i, 1);
        customGrid->addWidget(customLabel("zdywb" + n, "文本项" + ordinal), i, 2);
        customGrid->addWidget(Edtzdywb[i], i, 3);
        customGrid->addWidget(customLabel("zdysz" + n, "数字项" + ordinal), i, 4);
        customGrid->addWidget(Edtzdysz[i], i, 5);
        if (i < 3) {
            customGrid->addWidget(customLabel("zdyrq" + n, "日期项" + ordinal), i, 6);
            customGrid->addWidget(DTzdyrq[i], i, 7);
        }
    }

    for (int column : {1, 3, 5, 7})
        customGrid->setColumnStretch(column, 1);
    for (auto *date : DTzdyrq)
        date->setMinimumWidth(110);

    auto *registration = new QGroupBox;
    auto *registrationGrid = new QGridLayout(registration);
    registrationGrid->addWidget(caption(QStringLiteral("备    注")), 0, 0, Qt::AlignTop);
    registrationGrid->addWidget(Edtbz, 0, 1, 2, 1);
    registrationGrid->addWidget(caption(QStringLiteral("登记日期")), 0, 2);
    registrationGrid->addWidget(DTdjrq, 0, 3);
    registrationGrid->addWidget(caption(QStringLiteral("登 记 人")), 1, 2);
    registrationGrid->addWidget(Cmbdjr, 1, 3);
    registrationGrid->setColumnStretch(1, 1);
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
    for (QPushButton *button : {Btnpicture, BtnSave, BtnExit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(custom);
    layout->addWidget(registration);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfrmzcgl_add::wireKeys()
{
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);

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
    for (int i = 0; i + 1 < order.size(); ++i) {
        DialogKeys::enterFocuses(order[i], order[i + 1]);
        setTabOrder(order[i], order[i + 1]);
    }
    DialogKeys::enterFocuses(DTdjrq, Cmbdjr);
    DialogKeys::enterFocuses(Cmbdjr, BtnSave);

    for (QLineEdit *count : {Edtzcsl, Edtsynx, Edtplzj}) {
        const IntegerCheckText message =
            count == Edtplzj ? IntegerCheckText::BatchAdd : IntegerCheckText::Standard;
        DialogKeys::digitsOnly(count);
        DialogKeys::setExitCheck(count,
                                 [message](const QString &text) { return AssetCardCountOnExit(text, message); });
    }
    DialogKeys::moneyField(Edtzcdj);
    DialogKeys::moneyField(Edtljzj);
    DialogKeys::moneyField(Edtjczl, MoneyCheckText::Invalid);
    // The custom numbers take whole numbers and have no rule on leaving.
    for (auto *edit : Edtzdysz)
        DialogKeys::digitsOnly(edit);

    const std::pair<QLineEdit *, const char *> stored[] = {
        {Edtzcbh, "zcbh"}, {Cmbzcmc->lineEdit(), "zcmc"}, {Edtggxh, "ggxh"}, {Edtxxpz, "xxpz"},
        {Edtgbbm, "gbbm"}, {Cmbcfdd->lineEdit(), "cfdd"}, {Edtsybm, "sybm"}, {Cmbsyqk->lineEdit(), "syqk"},
        {Edtsccj, "sccj"}, {Cmbbgry->lineEdit(), "bgry"}, {Cmbzjfs->lineEdit(), "zjfs"},
        {Cmbjldw->lineEdit(), "jldw"}, {Cmbzjff->lineEdit(), "zjff"}, {Cmbdjr->lineEdit(), "djr"},
        {Cmbzdylb[0]->lineEdit(), "zdylb1"}, {Cmbzdylb[1]->lineEdit(), "zdylb2"},
        {Cmbzdylb[2]->lineEdit(), "zdylb3"}, {Cmbzdylb[3]->lineEdit(), "zdylb4"},
        {Edtzdywb[0], "zdywb1"}, {Edtzdywb[1], "zdywb2"}, {Edtzdywb[2], "zdywb3"}, {Edtzdywb[3], "zdywb4"},
    };
    try {
        for (const auto &[field, column] : stored)
            DialogKeys::storedIn(field, kTable, QString::fromLatin1(column));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }

    Cmbbgry->installEventFilter(this);
    for (QLineEdit *edit : {Edtzcsl, Edtzcdj, Edtsynx, Edtjczl, Edtljzj})
        edit->installEventFilter(this);

    connect(Edtzcsl, &QLineEdit::textChanged, this, &Tfrmzcgl_add::recomputeGross);
    connect(Edtzcdj, &QLineEdit::textChanged, this, &Tfrmzcgl_add::recomputeGross);
    connect(Edtljzj, &QLineEdit::textChanged, this, &Tfrmzcgl_add::recomputeNet);
    connect(Chkautoid, &QCheckBox::toggled, this, &Tfrmzcgl_add::ChkautoidClick);

    connect(BtnSetZcfl, &QAction::triggered, this, [this] {
        if (const std::optional<QString> category = PickAssetCategory(this))
            Edtssfl->setText(*category);
    });
    connect(BtnSetZcmc, &QToolButton::clicked, this, [this] { pickDictionary(QStringLiteral("zcmc_set"), Cmbzcmc); });
    connect(BtnSetCfdd, &QToolButton::clicked, this, [this] { pickDictionary(QStringLiteral("cfdd_set"), Cmbcfdd); });
    connect(BtnSetSyqk, &QToolButton::clicked, this, [this] { pickDictionary(QStringLiteral("syqk_set"), Cmbsyqk); });
    connect(BtnSetZjfs, &QToolButton::clicked, this, [this] { pickDictionary(QStringLiteral("zjfs_set"), Cmbzjfs); });
    connect(BtnSetSybm, &QToolButton::clicked, this, [this] {
        if (const std::optional<QString> department = PickDepartment(this))
            Edtsybm->setText(*department);
    });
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
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
}

void Tfrmzcgl_add::loadCaptions()
{
    m_captions = LoadCustomCaptions();
    for (auto it = customLabels.cbegin(); it != customLabels.cend(); ++it)
        it.value()->setText(m_captions.value(it.key()));
}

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
    card.batch = m_mode == AssetCardMode::Add && CheckBox1->isChecked();
    card.batchCount = Edtplzj->text();
    return card;
}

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
    if (texts.contains(QStringLiteral("djrq"))) {
        const QDate registered = ParseDateText(texts.value(QStringLiteral("djrq")));
        if (!registered.isValid())
            throw DbError(QStringLiteral("“%1”不是有效的日期。").arg(texts.value(QStringLiteral("djrq"))));
        DTdjrq->setDate(registered);
    }
}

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

void Tfrmzcgl_add::Read_Zczl()
{
    try {
        const std::optional<AssetRecord> record = AssetRepository().read(m_assetId);
        if (!record)
            throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
        AssetFieldTexts texts;
        for (const QString &column : AssetRecord::Columns()) {
            const QVariant value = record->value(column);
            texts.insert(column, value.metaType() == QMetaType::fromType<Money>() ? value.value<Money>().toDisplayText()
                                                                                  : value.toString());
        }
        showTexts(texts);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void Tfrmzcgl_add::ZCID_Add()
{
    try {
        if (const std::optional<QString> proposal = ProposeAssetNumber())
            Edtzcbh->setText(*proposal);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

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

void Tfrmzcgl_add::pickDictionary(const QString &table, QComboBox *target)
{
    const std::optional<DictionaryPick> pick = PickDictionaryValue(table, this);
    if (!pick)
        return;
    setListValues(target, pick->values);
    setListText(target, pick->value);
}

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

bool Tfrmzcgl_add::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Cmbbgry && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening its own list or leaving the window is not leaving the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
            custodianLeft();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && !edit->hasSelectedText())
            edit->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmzcgl_add::focusField(AssetCardField field)
{
    const auto found = m_fields.find(field);
    if (found != m_fields.end())
        found->second->setFocus();
}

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

void Tfrmzcgl_add::BtnSaveClick()
{
    const AssetCardInput card = input();
    const AssetCardCheck check = CheckAssetCard(card, m_mode, m_captions);
    if (!check.passed()) {
        Messages::show(check.refusal->message, this);
        focusField(check.refusal->focus);
        return;
    }
    AssetCardSave save;
    const auto refused = [&] {
        if (!save.clashingNumber().isEmpty())
            Edtzcbh->setText(save.clashingNumber());
        if (save.refusal())
            focusField(save.refusal()->focus);
    };
    const auto announceAdded = [&](const QList<qint64> &ids) {
        RegisterEvents::instance().notifyAssetsChanged(ids);
        // The register stands on the asset added last, as after an append.
        if (m_register && !ids.isEmpty())
            m_register->setCurrentId(ids.last());
    };

    if (m_mode == AssetCardMode::Edit) {
        AssetRecord record = check.record;
        record.id = m_assetId;
        if (!RunInTransaction(this, [&] { save.edit(record); }))
            return refused();
        RegisterEvents::instance().notifyAssetsChanged({m_assetId});
        Messages::show(AssetCardSave::EditedMessage(card.zcmc), this);
        return;
    }
    if (card.batch) {
        const MessageText question = AssetCardSave::BatchQuestion(card.batchCount);
        if (!Messages::question(question.caption, question.text, this)) {
            clearForNextAsset();
            return;
        }
        AssetCardSave::BatchAdded added;
        if (!RunInTransaction(this, [&] { added = save.addBatch(check.record, check.batchCount); }))
            return refused();
        announceAdded(added.ids);
        Messages::show(AssetCardSave::BatchAddedMessage(card.batchCount), this);
        clearForNextAsset();
        return;
    }
    qint64 id = 0;
    if (!RunInTransaction(this, [&] { id = save.add(check.record); }))
        return refused();
    announceAdded({id});
    Messages::show(AssetCardSave::AddedMessage(card.zcmc), this);
    clearForNextAsset();
}

void Tfrmzcgl_add::BtnpictureClick()
{
    const QString number = Edtzcbh->text().trimmed();
    if (number.isEmpty()) {
        Messages::warning(QStringLiteral("提醒"), QStringLiteral("请先填写要增加资产图片的资产编号！"), this);
        Edtzcbh->setFocus();
        return;
    }
    if (!CheckPermission(QStringLiteral("zcgl_zctp"), this))
        return;
    // Photos are kept by number: the asset need not be saved yet.
    if (!CommandTable::instance().open(AssetPhotosRequest{number, false}, {this, m_register}))
        CommandTable::NotProvided(this);
}

void Tfrmzcgl_add::moveTo(qint64 id)
{
    if (m_register && !m_register->setCurrentId(id))
        return;
    WaitCursor wait;
    m_assetId = id;
    Read_Zczl();
}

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
