/*
 * Splits part of one asset's quantity off into new assets. The top group shows the source asset
 * read-only from the request's prefill. Below it, CheckBox1 chooses between Panel1 (a count and
 * one new number, which can be proposed) and Panel2 (a count and a starting number). Both panels
 * share the department, location, custodian and remark fields. BtnSaveClick gathers input(), lets
 * CheckAssetSplit refuse, asks, runs AssetSplit in a transaction, then announces the source and
 * new ids and accepts.
 */
#include "tfrmzcgl_chaifen.h"

#include "assetnumbering.h"
#include "clock.h"
#include "databaseerror.h"
#include "dialogkeys.h"
#include "messages.h"
#include "pickcustodian.h"
#include "pickdepartment.h"
#include "pickdictionary.h"
#include "registerevents.h"
#include "selectallonclick.h"
#include "session.h"
#include "transactionui.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Builds a display-only edit for the source asset, named after the given member.
QLineEdit *readOnlyField(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

// Builds the editable counterpart, used for the split's own fields.
QLineEdit *field(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

// m_sourceId is the only link to the source asset kept. The shown source fields are text only.
Tfrmzcgl_chaifen::Tfrmzcgl_chaifen(const AssetSplitRequest &request, QWidget *parent)
    : QDialog(parent), m_sourceId(request.assetId)
{
    setObjectName(QStringLiteral("frmzcgl_chaifen"));
    setWindowTitle(QStringLiteral("资产拆分"));
    buildWindow();
    // Each source edit is filled from the request's prefill, keyed by column name.
    const std::pair<const char *, QLineEdit *> shown[] = {
        {"zcbh", Edtzcbh}, {"zcmc", Edtzcmc}, {"ggxh", Edtggxh}, {"xxpz", Edtxxpz}, {"zcfl", Edtzcfl},
        {"gzrq", Edtgzrq}, {"sybm", Edtsybm}, {"bgry", Edtbgry}, {"zcsl", Edtzcsl}};
    for (const auto &[column, edit] : shown)
        edit->setText(request.prefill.value(QLatin1String(column)));
    // The single-mode count is the only target field that arrives prefilled.
    Edtcfsl->setText(request.Edtcfsl);
    wireKeys();
    // Single mode shows first, matching CheckBox1's unchecked state.
    Panel1->setVisible(true);
    Panel2->setVisible(false);
}

void Tfrmzcgl_chaifen::buildWindow()
{
    Edtzcbh = readOnlyField("Edtzcbh");
    Edtzcmc = readOnlyField("Edtzcmc");
    Edtggxh = readOnlyField("Edtggxh");
    Edtxxpz = readOnlyField("Edtxxpz");
    Edtzcfl = readOnlyField("Edtzcfl");
    Edtgzrq = readOnlyField("Edtgzrq");
    Edtsybm = readOnlyField("Edtsybm");
    Edtbgry = readOnlyField("Edtbgry");
    Edtzcsl = readOnlyField("Edtzcsl");

    auto *source = new QGroupBox;
    auto *sourceGrid = new QGridLayout(source);
    const std::pair<const char *, QLineEdit *> sourceFields[] = {
        {"资产编号", Edtzcbh}, {"资产名称", Edtzcmc}, {"规格型号", Edtggxh},
        {"详细配置", Edtxxpz}, {"所属分类", Edtzcfl}, {"购置日期", Edtgzrq},
        {"使用部门", Edtsybm}, {"保管人员", Edtbgry}, {"资产数量", Edtzcsl}};
    // Three fields a row, each taking a label column and an edit column. For example, cell 4
    // (使用部门) lands in row 1 with its label in column 2 and its edit in column 3.
    int cell = 0;
    for (const auto &[caption, edit] : sourceFields) {
        sourceGrid->addWidget(new QLabel(QString::fromUtf8(caption)), cell / 3, (cell % 3) * 2);
        sourceGrid->addWidget(edit, cell / 3, (cell % 3) * 2 + 1);
        ++cell;
    }

    // The single and the batch panel take the same place; one of them shows.
    Edtcfsl = field("Edtcfsl");
    Edtnewzcbh = field("Edtnewzcbh");
    Chkautoid = new QCheckBox(QStringLiteral("自动"));
    Chkautoid->setObjectName(QStringLiteral("Chkautoid"));
    Chkautoid->setToolTip(QStringLiteral("自动生成资产编号"));
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *single = new QHBoxLayout(Panel1);
    single->setContentsMargins(0, 0, 0, 0);
    single->addWidget(new QLabel(QStringLiteral("拆分数量")));
    single->addWidget(Edtcfsl);
    single->addWidget(new QLabel(QStringLiteral("新资产编号")));
    single->addWidget(Edtnewzcbh, 1);
    single->addWidget(Chkautoid);

    Edtcfsl_pl = field("Edtcfsl_pl");
    Edtnewzcbh_pl = field("Edtnewzcbh_pl");
    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *batch = new QHBoxLayout(Panel2);
    batch->setContentsMargins(0, 0, 0, 0);
    batch->addWidget(new QLabel(QStringLiteral("一次拆分成X个资产")));
    batch->addWidget(Edtcfsl_pl);
    batch->addWidget(new QLabel(QStringLiteral("资产编号从")));
    batch->addWidget(Edtnewzcbh_pl, 1);
    batch->addWidget(new QLabel(QStringLiteral("起")));
    for (QLineEdit *count : {Edtcfsl, Edtcfsl_pl})
        count->setFixedWidth(70);

    Edtnewsybm = field("Edtnewsybm");
    Edtnewcfdd = field("Edtnewcfdd");
    Edtnewbgry = field("Edtnewbgry");
    Edtbz = field("Edtbz");
    // One icon is shared by the three picker actions.
    const QIcon pick = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    BtnNewsybm = Edtnewsybm->addAction(pick, QLineEdit::TrailingPosition);
    BtnNewsybm->setToolTip(QStringLiteral("点击选择部门"));
    BtnNewcfdd = Edtnewcfdd->addAction(pick, QLineEdit::TrailingPosition);
    BtnNewbgry = Edtnewbgry->addAction(pick, QLineEdit::TrailingPosition);

    auto *target = new QGroupBox;
    auto *targetGrid = new QGridLayout(target);
    targetGrid->addWidget(Panel1, 0, 0, 1, 4);
    targetGrid->addWidget(Panel2, 1, 0, 1, 4);
    const std::pair<const char *, QLineEdit *> targetFields[] = {
        {"使用部门", Edtnewsybm}, {"存放地点", Edtnewcfdd}, {"保管人员", Edtnewbgry}, {"备    注", Edtbz}};
    cell = 0;
    for (const auto &[caption, edit] : targetFields) {
        // Two fields a row, starting below the panels in row 2. For example, cell 3 (备注) lands in
        // row 3 with its label in column 2 and its edit in column 3.
        targetGrid->addWidget(new QLabel(QString::fromUtf8(caption)), 2 + cell / 2, (cell % 2) * 2);
        targetGrid->addWidget(edit, 2 + cell / 2, (cell % 2) * 2 + 1);
        ++cell;
    }

    CheckBox1 = new QCheckBox(QStringLiteral("批量拆分"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BtnSave = new QPushButton(QStringLiteral("确定(&O)"));
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnExit = new QPushButton(QStringLiteral("取消(&C)"));
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    for (QPushButton *button : {BtnSave, BtnExit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(target);
    layout->addLayout(buttons);
    // Width 640 at the layout's natural height.
    resize(640, sizeHint().height());
}

void Tfrmzcgl_chaifen::wireKeys()
{
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    for (QLineEdit *count : {Edtcfsl, Edtcfsl_pl})
        DialogKeys::digitsOnly(count);
    // Leaving an empty single count falls back to "1". The batch count's fallback is
    // batchDefault(), computed when the field is left, so it follows the source quantity.
    DialogKeys::setExitCheck(Edtcfsl,
                             [](const QString &text) { return SplitCountOnExit(text, QStringLiteral("1")); });
    DialogKeys::setExitCheck(Edtcfsl_pl,
                             [this](const QString &text) { return SplitCountOnExit(text, batchDefault()); });
    // Both number edits are bound to the same zcbh column.
    const std::pair<QLineEdit *, const char *> stored[] = {{Edtnewzcbh, "zcbh"}, {Edtnewzcbh_pl, "zcbh"},
                                                           {Edtnewsybm, "sybm"}, {Edtnewcfdd, "cfdd"},
                                                           {Edtnewbgry, "bgry"}, {Edtbz, "bz"}};
    // A read failure stops binding the remaining edits and shows the error, but the dialog still
    // opens.
    try {
        for (const auto &[edit, column] : stored)
            DialogKeys::storedIn(edit, QStringLiteral("zcinfo"), QString::fromLatin1(column));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // A click takes the whole text, to be typed over.
    for (QLineEdit *edit : {Edtcfsl, Edtcfsl_pl, Edtnewzcbh, Edtnewzcbh_pl})
        SelectAllOnClick(edit);

    // toggled fires for clicks and for setChecked alike.
    connect(CheckBox1, &QCheckBox::toggled, this, &Tfrmzcgl_chaifen::CheckBox1Click);
    connect(Chkautoid, &QCheckBox::toggled, this, &Tfrmzcgl_chaifen::ChkautoidClick);
    // Cancelling a picker returns nothing and leaves the edit's text.
    connect(BtnNewsybm, &QAction::triggered, this, [this] {
        if (const std::optional<QString> department = PickDepartment(this))
            Edtnewsybm->setText(*department);
    });
    connect(BtnNewcfdd, &QAction::triggered, this, [this] {
        if (const std::optional<DictionaryPick> pick = PickDictionaryValue(QStringLiteral("cfdd_set"), this))
            Edtnewcfdd->setText(pick->value);
    });
    connect(BtnNewbgry, &QAction::triggered, this, [this] {
        if (const std::optional<QString> custodian = PickCustodian(this))
            Edtnewbgry->setText(*custodian);
    });
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_chaifen::BtnSaveClick);
    // Cancel rejects without touching the database.
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The source quantity minus one, so 5 gives "4". Text that does not parse reads as 0 and gives
// "-1".
QString Tfrmzcgl_chaifen::batchDefault() const
{
    return QString::number(Edtzcsl->text().trimmed().toInt() - 1);
}

void Tfrmzcgl_chaifen::proposeNumber(QLineEdit *target)
{
    // A database error is shown and the field keeps its text.
    try {
        if (const std::optional<QString> proposal = ProposeAssetNumber())
            target->setText(*proposal);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// Entering batch mode overwrites the batch count and starting number. Leaving it keeps Panel1's
// values as they were.
void Tfrmzcgl_chaifen::CheckBox1Click()
{
    const bool batch = CheckBox1->isChecked();
    Panel1->setVisible(!batch);
    Panel2->setVisible(batch);
    if (!batch)
        return;
    Edtcfsl_pl->setText(batchDefault());
    Edtcfsl_pl->setFocus();
    proposeNumber(Edtnewzcbh_pl);
}

// Unchecking empties the number and puts the cursor there, ready for typing one.
void Tfrmzcgl_chaifen::ChkautoidClick()
{
    if (Chkautoid->isChecked()) {
        proposeNumber(Edtnewzcbh);
    } else {
        Edtnewzcbh->clear();
        Edtnewzcbh->setFocus();
    }
}

// Count and number come only from the panel the checkbox selects, so the hidden panel's values are
// ignored. All texts are raw and untrimmed.
AssetSplitInput Tfrmzcgl_chaifen::input() const
{
    AssetSplitInput split;
    split.sourceId = m_sourceId;
    split.batch = CheckBox1->isChecked();
    split.zcsl = Edtzcsl->text();
    split.count = split.batch ? Edtcfsl_pl->text() : Edtcfsl->text();
    split.number = split.batch ? Edtnewzcbh_pl->text() : Edtnewzcbh->text();
    split.sybm = Edtnewsybm->text();
    split.cfdd = Edtnewcfdd->text();
    split.bgry = Edtnewbgry->text();
    split.bz = Edtbz->text();
    return split;
}

// Maps a refused field to its edit. None leaves focus where it is.
void Tfrmzcgl_chaifen::focusField(AssetSplitField target)
{
    using F = AssetSplitField;
    switch (target) {
    case F::Edtcfsl:
        return Edtcfsl->setFocus();
    case F::Edtnewzcbh:
        return Edtnewzcbh->setFocus();
    case F::Edtcfsl_pl:
        return Edtcfsl_pl->setFocus();
    case F::Edtnewzcbh_pl:
        return Edtnewzcbh_pl->setFocus();
    case F::Edtnewsybm:
        return Edtnewsybm->setFocus();
    case F::Edtnewcfdd:
        return Edtnewcfdd->setFocus();
    case F::Edtnewbgry:
        return Edtnewbgry->setFocus();
    case F::None:
        return;
    }
}

void Tfrmzcgl_chaifen::BtnSaveClick()
{
    const AssetSplitInput split = input();
    if (const std::optional<AssetSplitRefusal> refusal = CheckAssetSplit(split)) {
        Messages::show(refusal->message, this);
        // A refusal keeps every entry so the operator can correct one field.
        focusField(refusal->focus);
        return;
    }
    const MessageText question = AssetSplit::Question(split);
    if (!Messages::question(question.caption, question.text, this))
        return;
    AssetSplit splitting;
    AssetSplit::Done done;
    // Runs with today's date and the session's current operator. done is filled only when the
    // split completes.
    if (!RunInTransaction(this, [&] {
            done = splitting.split(split, Clock::today(), Session::instance().CurrentOperator);
        })) {
        // A batch shows the number it stopped at.
        if (split.batch && !splitting.clashingNumber().isEmpty())
            Edtnewzcbh_pl->setText(splitting.clashingNumber());
        // A refusal raised during the split moves focus just as a check refusal does.
        if (splitting.refusal())
            focusField(splitting.refusal()->focus);
        return;
    }
    // The source is listed first, then the new ids. For example, source 7 splitting into 21 and 22
    // announces 7, 21, 22.
    RegisterEvents::instance().notifyAssetsChanged(QList<qint64>{m_sourceId} + done.newIds);
    // Told once nothing is locked any more.
    if (done.depreciated)
        Messages::show(AssetSplit::DepreciationNotice(), this);
    // The closing message depends on whether the split was a batch.
    Messages::show(AssetSplit::DoneMessage(split.batch), this);
    accept();
}

} // namespace lumora
