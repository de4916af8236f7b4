/*
 * Lets the operator choose one asset field and one value for it, then writes that value to every
 * asset id in the request. Choosing a field runs CmbfieldChange, which clears all five value
 * controls and brings the matching one to the front of a stacked widget. input() reads back only
 * the control in front. Picked fields are checked by an exit check on their line edit, and
 * custodian names by a focus-out filter on the list. BtnSaveClick checks, asks, runs the batch
 * edit in one transaction and then refreshes or notifies the register.
 */
#include "tfrmzcgl_batch_editzc.h"

#include "assetcardinput.h"
#include "databaseerror.h"
#include "datetext.h"
#include "depreciationmethods.h"
#include "dialogkeys.h"
#include "dictionaryvalues.h"
#include "lookuponexit.h"
#include "messages.h"
#include "optionaldateedit.h"
#include "pickdepartment.h"
#include "registerevents.h"
#include "registerview.h"
#include "selectallonclick.h"
#include "tfrmchoicezcfl.h"
#include "transactionui.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace lumora {

namespace {

// The table handed to DialogKeys::storedIn, so that a text field's edit is bound to its column in
// this table.
const QString kTable = QStringLiteral("zcinfo");

// The field's stored length, or none for a number or an amount.
void LimitToColumn(QLineEdit *edit, const BatchEditField *field)
{
    // Any validator left from the previously chosen field is removed and deleted first, so a field
    // that is not text starts with no limit.
    if (QValidator *old = const_cast<QValidator *>(edit->validator())) {
        edit->setValidator(nullptr);
        delete old;
    }
    // Only Text-valued fields are bound to a column. A null field, such as the blank first list
    // entry, leaves the edit unlimited.
    if (field && field->value == BatchEditValue::Text)
        DialogKeys::storedIn(edit, kTable, field->column);
}

// Options for the lookups run when a picked field or the custodian list is left: the field's name
// for the message wording, the Locate ending, and whether an empty entry is skipped.
LookupOptions LocateOptions(const QString &fieldWord, bool skipEmpty)
{
    LookupOptions options;
    options.skipEmpty = skipEmpty;
    options.fieldWord = fieldWord;
    options.ending = QuoteLookupEnding::Locate;
    return options;
}

} // namespace

// The request's ids are kept for the count label and the save. registerView may be null, and every
// later use of m_register checks for that.
Tfrmzcgl_batch_editzc::Tfrmzcgl_batch_editzc(const AssetBatchEditRequest &request, RegisterView *registerView,
                                             QWidget *parent)
    : QDialog(parent), m_ids(request.ids), m_register(registerView)
{
    setObjectName(QStringLiteral("frmzcgl_batch_editzc"));
    setWindowTitle(QStringLiteral("资产批量修改"));
    buildWindow();
    Lblcount->setText(QString::number(m_ids.size()));
    // As first shown: no field, the plain edit.
    Lblhint->setText(QStringLiteral("批量修改的值为："));
    m_values->setCurrentWidget(EdtNewValue);
}

void Tfrmzcgl_batch_editzc::buildWindow()
{
    Lblcount = new QLabel;
    Lblcount->setObjectName(QStringLiteral("Lblcount"));
    Lblcount->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Cmbfield = new QComboBox;
    Cmbfield->setObjectName(QStringLiteral("Cmbfield"));
    // Index 0 is blank, so the list opens with no field chosen. The fields follow in
    // BatchEditFields() order.
    Cmbfield->addItem(QString());
    for (const BatchEditField &field : BatchEditFields())
        Cmbfield->addItem(field.name);
    Lblhint = new QLabel;
    Lblhint->setObjectName(QStringLiteral("Lblhint"));

    EdtNewValue = new QLineEdit;
    EdtNewValue->setObjectName(QStringLiteral("EdtNewValue"));
    CmbValue = new QComboBox;
    CmbValue->setObjectName(QStringLiteral("CmbValue"));
    // Editable, so lineEdit() exists for LimitToColumn. NoInsert keeps typed names out of the item
    // list.
    CmbValue->setEditable(true);
    CmbValue->setInsertPolicy(QComboBox::NoInsert);
    EdttiaojianValue = new QLineEdit;
    EdttiaojianValue->setObjectName(QStringLiteral("EdttiaojianValue"));
    // The trailing action serves as the picker button. Its triggered signal runs
    // EdttiaojianValueButtonClick.
    EdttiaojianValueButton = EdttiaojianValue->addAction(
        style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    EdttiaojianValueButton->setObjectName(QStringLiteral("EdttiaojianValueButton"));
    DTRqValue = new OptionalDateEdit;
    DTRqValue->setObjectName(QStringLiteral("DTRqValue"));
    CmbZjffValue = new QComboBox;
    CmbZjffValue->setObjectName(QStringLiteral("CmbZjffValue"));
    CmbZjffValue->addItems(DepreciationMethods());

    m_values = new QStackedWidget;
    for (QWidget *control :
         std::initializer_list<QWidget *>{EdtNewValue, CmbValue, EdttiaojianValue, DTRqValue, CmbZjffValue})
        m_values->addWidget(control);
    // The height is fixed to the combo box's, so swapping between controls of different heights
    // does not resize the dialog.
    m_values->setFixedHeight(CmbValue->sizeHint().height());

    BtnSave = new QPushButton(QStringLiteral("确定(&S)"));
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnExit = new QPushButton(QStringLiteral("取消(&C)"));
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    // Neither button becomes the default one, so Enter never clicks a button by itself. The
    // DialogKeys calls below decide what Enter does.
    for (QPushButton *button : {BtnSave, BtnExit})
        button->setAutoDefault(false);

    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("共选中资产记录数：")));
    count->addWidget(Lblcount);
    count->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addWidget(new QLabel(QStringLiteral("准备要修改的字段：")));
    layout->addWidget(Cmbfield);
    layout->addWidget(Lblhint);
    layout->addWidget(m_values);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    for (QWidget *value :
         std::initializer_list<QWidget *>{EdtNewValue, CmbValue, EdttiaojianValue, DTRqValue, CmbZjffValue})
        DialogKeys::enterFocuses(value, BtnSave);
    // Enter on the field list moves focus to whichever value control is in front at that moment.
    DialogKeys::onEnter(Cmbfield, [this] { valueControl()->setFocus(Qt::TabFocusReason); });
    SelectAllOnClick(EdttiaojianValue);
    DialogKeys::setExitCheck(EdttiaojianValue, [this](const QString &text) -> ExitCheckOutcome {
        const BatchEditField *field = chosenField();
        // Only Picked fields are looked up. For any other field the text passes unchanged with no
        // refusal.
        if (!field || field->control != BatchEditControl::Picked)
            return {text, std::nullopt};
        // The sybm column looks up departments, and any other Picked column looks up asset
        // categories. The outcome's text may replace what was typed.
        const bool department = field->column == u"sybm";
        try {
            // An empty box is looked up too: it takes the first name, as the operator knows it.
            const LookupOutcome outcome =
                LookupOnExit(department ? LookupKind::Department : LookupKind::AssetCategory, text,
                             LocateOptions(field->name, false));
            return {outcome.text, outcome.refusal};
        } catch (const DbError &error) {
            // A database read error becomes a Critical refusal that keeps the typed text, instead
            // of throwing out of the exit check.
            return {text, MessageText{QStringLiteral("错误"),
                                      DatabaseErrorText(DatabaseAction::Read, error.message()),
                                      MessageIcon::Critical}};
        }
    });
    CmbValue->installEventFilter(this);

    connect(Cmbfield, &QComboBox::currentIndexChanged, this, &Tfrmzcgl_batch_editzc::CmbfieldChange);
    connect(EdttiaojianValueButton, &QAction::triggered, this,
            &Tfrmzcgl_batch_editzc::EdttiaojianValueButtonClick);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_batch_editzc::BtnSaveClick);
    // Closing ends in done(), which clears the register's selection.
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
}

const BatchEditField *Tfrmzcgl_batch_editzc::chosenField() const
{
    // Looks the field up by its shown name, trimmed. Every caller treats a null result as no field
    // chosen.
    return FindBatchEditField(Cmbfield->currentText().trimmed());
}

QWidget *Tfrmzcgl_batch_editzc::valueControl() const
{
    return m_values->currentWidget();
}

void Tfrmzcgl_batch_editzc::CmbfieldChange()
{
    const BatchEditField *field = chosenField();
    Lblhint->setText(field ? QStringLiteral("批量修改“") + field->name + QStringLiteral("”的值为：")
                           : QStringLiteral("批量修改的值为："));
    // With no field the plain text edit shows. So the List case below only runs with a non-null
    // field.
    const BatchEditControl control = field ? field->control : BatchEditControl::Text;
    // Every control is cleared, not only the one coming forward, so returning to an earlier
    // control starts empty.
    EdtNewValue->clear();
    CmbValue->clear();
    CmbValue->setToolTip(QString());
    EdttiaojianValue->clear();
    DTRqValue->clear();
    // Index -1 selects no method, so input() reads an empty text until one is picked.
    CmbZjffValue->setCurrentIndex(-1);
    switch (control) {
    case BatchEditControl::Text:
        m_values->setCurrentWidget(EdtNewValue);
        LimitToColumn(EdtNewValue, field);
        break;
    case BatchEditControl::List:
        m_values->setCurrentWidget(CmbValue);
        // CmbValue is editable, so lineEdit() is non-null here.
        LimitToColumn(CmbValue->lineEdit(), field);
        try {
            // The bgry list is filled from custodian names, and any other list from the dictionary
            // table named by listTable. A read failure shows the error and leaves the list empty
            // but still editable.
            CmbValue->addItems(field->listTable == u"bgry" ? CustodianNames()
                                                           : DictionaryValues(field->listTable));
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
        // addItems on the cleared combo selects the first item, so the selection and the edit text
        // are emptied again.
        CmbValue->setCurrentIndex(-1);
        CmbValue->setEditText(QString());
        if (field->column == u"bgry")
            CmbValue->setToolTip(QStringLiteral("输入姓名的首拼快速定位"));
        break;
    case BatchEditControl::Picked:
        m_values->setCurrentWidget(EdttiaojianValue);
        LimitToColumn(EdttiaojianValue, field);
        break;
    case BatchEditControl::Date:
        m_values->setCurrentWidget(DTRqValue);
        break;
    case BatchEditControl::Depreciation:
        m_values->setCurrentWidget(CmbZjffValue);
        break;
    }
}

// The field is the combo's raw, untrimmed text. The value comes only from the control in front.
BatchEditInput Tfrmzcgl_batch_editzc::input() const
{
    BatchEditInput input;
    input.field = Cmbfield->currentText();
    QWidget *shown = valueControl();
    // An unset date gives an empty string; a set date is formatted by DateText.
    if (shown == EdtNewValue)
        input.value = EdtNewValue->text();
    else if (shown == CmbValue)
        input.value = CmbValue->currentText();
    else if (shown == EdttiaojianValue)
        input.value = EdttiaojianValue->text();
    else if (shown == DTRqValue)
        input.value = DTRqValue->optionalDate() ? DateText(*DTRqValue->optionalDate()) : QString();
    else
        input.value = CmbZjffValue->currentText();
    return input;
}

void Tfrmzcgl_batch_editzc::EdttiaojianValueButtonClick()
{
    const BatchEditField *field = chosenField();
    // The picker does nothing unless a Picked field is chosen.
    if (!field || field->control != BatchEditControl::Picked)
        return;
    // sybm opens the department picker, and any other Picked column opens the category picker.
    // Cancelling returns nothing and keeps the text.
    const std::optional<QString> chosen =
        field->column == u"sybm" ? PickDepartment(this) : Tfrmchoicezcfl::pick(this);
    if (chosen)
        EdttiaojianValue->setText(*chosen);
}

// Runs only for the bgry column with non-blank text. skipEmpty is true here, unlike the exit check
// on the picked field.
void Tfrmzcgl_batch_editzc::custodianLeft()
{
    const BatchEditField *field = chosenField();
    if (!field || field->column != u"bgry" || CmbValue->currentText().trimmed().isEmpty())
        return;
    try {
        const LookupOutcome outcome =
            LookupOnExit(LookupKind::Custodian, CmbValue->currentText(), LocateOptions(field->name, true));
        if (outcome.refusal) {
            // After the focus change, so the box does not interrupt it.
            QTimer::singleShot(0, this, [this, refusal = *outcome.refusal] {
                Messages::show(refusal, this);
                CmbValue->setFocus();
            });
            return;
        }
        // The text is written back only when the lookup changed it, for example when initials
        // typed as the tooltip suggests become the full name returned. Index -1 comes first so the
        // text is not tied to a list item.
        if (outcome.text != CmbValue->currentText()) {
            CmbValue->setCurrentIndex(-1);
            CmbValue->setEditText(outcome.text);
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

bool Tfrmzcgl_batch_editzc::eventFilter(QObject *watched, QEvent *event)
{
    // Focus loss while the dialog is hidden, or a move to BtnExit, skips the lookup, so a refusal
    // cannot block cancelling.
    if (watched == CmbValue && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening its own list or leaving the window is not leaving the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible() &&
            !(QApplication::focusWidget() == BtnExit))
            custodianLeft();
    }
    // The event is never consumed here, so the combo still handles its own focus-out.
    return QDialog::eventFilter(watched, event);
}

void Tfrmzcgl_batch_editzc::BtnSaveClick()
{
    const BatchEditInput edit = input();
    // A refusal either sends focus back to the field list or to the value control in front, as
    // focusField says.
    if (const std::optional<BatchEditRefusal> refusal = CheckBatchEdit(edit)) {
        Messages::show(refusal->message, this);
        if (refusal->focusField)
            Cmbfield->setFocus();
        else
            valueControl()->setFocus();
        return;
    }
    const MessageText question = BatchEditQuestion(int(m_ids.size()), edit);
    if (!Messages::question(question.caption, question.text, this))
        return;

    // Each id is paired with its asset number read from the register rows. With no register, or
    // for an id the register does not return, QHash::value yields an empty string.
    QList<BatchEditTarget> assets;
    assets.reserve(m_ids.size());
    QHash<qint64, QString> numbers;
    if (m_register) {
        for (const RegisterRow &row : m_register->rows(m_ids, {QStringLiteral("zcbh")}))
            numbers.insert(row.id, row.text(QStringLiteral("zcbh")));
    }
    for (qint64 id : m_ids)
        assets.append({id, numbers.value(id)});

    // If the transaction does not complete, the dialog stays open with its input.
    if (!RunInTransaction(
            this, [&] { AssetBatchEdit().apply(assets, edit); }, AssetBatchEdit::SavedMessage()))
        return;
    // For example, 101 ids with a register reloads the whole list, while 100 ids, or any count
    // without a register, sends a change event listing the ids.
    if (m_register && m_ids.size() > kPatchedRowsAtMost)
        m_register->reload();
    else
        RegisterEvents::instance().notifyAssetsChanged(m_ids);
    // The register stands on the last asset edited.
    if (m_register && !m_ids.isEmpty())
        m_register->setCurrentId(m_ids.last());
    // close() ends in done(), which clears the selection.
    close();
}

// Accept, reject and close all pass through done, so the selection is cleared in one place.
void Tfrmzcgl_batch_editzc::done(int result)
{
    if (m_register)
        m_register->clearSelection();
    QDialog::done(result);
}

} // namespace lumora
