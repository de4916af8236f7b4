/*
 * Provides the shared window for entering a stock-in, stock-out or stock count: a header grid
 * filled through placeField, a grid of DocumentLinesModel draft lines, and the add, edit, delete,
 * print, finish and close commands. On the first show it orders the tabs and starts a document
 * with today's date, a proposed number and the drafts stored under that number's draft key.
 * Changing the date proposes a new number and moves the drafts to its key. Finishing checks,
 * confirms and saves in one transaction, then starts a new document; closing with lines asks
 * whether to save, discard or stay.
 */
#include "stockdocumentwindow.h"

#include "amountlimits.h"
#include "clock.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "docnumbers.h"
#include "fixedlistlayouts.h"
#include "itemlinedialog.h"
#include "itempicklist.h"
#include "lookupexitcheck.h"
#include "messages.h"
#include "pickcustodian.h"
#include "session.h"
#include "taborder.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// With autoDefault off, none of these buttons becomes the default button that Enter presses inside
// the dialog.
QPushButton *CommandButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Returns the kind's texts from function-local statics that are built once. StockCount, and any
// value not listed in the switch, gets the stock count texts.
const StockDocumentTexts &StockDocumentTextsOf(DocumentKind kind)
{
    // The twelve texts by position: caption, number caption, number label name, date caption, date
    // edit name, nothing to edit, nothing to delete, delete-one question, delete-all question,
    // document word, close question and saved text; the other two kinds keep this order.
    static const StockDocumentTexts stockIn{QStringLiteral("入库登记"),
                                            QStringLiteral("入库单号"),
                                            QStringLiteral("Lblrkdh"),
                                            QStringLiteral("入库日期"),
                                            QStringLiteral("DTrkrq"),
                                            QStringLiteral("表格内没有要修改的明细物品！"),
                                            QStringLiteral("表格内没有要删除的入库明细物品！"),
                                            QStringLiteral("确实要删除当前入库明细物品？"),
                                            QStringLiteral("确实要删除所有入库明细物品？"),
                                            QStringLiteral("物品入库单："),
                                            QStringLiteral("当前入库单据还未保存，是否要保存？"),
                                            QStringLiteral("保存成功！如需要查询请通过入库单查询进入。")};
    static const StockDocumentTexts stockOut{QStringLiteral("出库登记"),
                                             QStringLiteral("出库单号"),
                                             QStringLiteral("Lblckdh"),
                                             QStringLiteral("出库日期"),
                                             QStringLiteral("DTckrq"),
                                             QStringLiteral("表格内没有要修改的出库明细物品！"),
                                             QStringLiteral("表格内没有要删除的出库明细物品！"),
                                             QStringLiteral("确实要删除当前出库明细物品？"),
                                             QStringLiteral("确实要删除所有出库明细物品？"),
                                             QStringLiteral("物品出库单："),
                                             QStringLiteral("当前出库单据还未保存，是否要保存？"),
                                             QStringLiteral("保存成功！如要查询请通过出库单查询进入。")};
    static const StockDocumentTexts stockCount{QStringLiteral("库存盘点"),
                                               QStringLiteral("盘点单号"),
                                               QStringLiteral("Lblpddh"),
                                               QStringLiteral("盘点日期"),
                                               QStringLiteral("DTpdrq"),
                                               QStringLiteral("表格内没有要修改的盘点明细物品！"),
                                               QStringLiteral("表格内没有要删除的盘点明细物品！"),
                                               QStringLiteral("确实要删除当前盘点明细物品？"),
                                               QStringLiteral("确实要删除所有盘点明细物品？"),
                                               QStringLiteral("库存盘点单："),
                                               QStringLiteral("当前库存盘点单据还未保存，是否要保存？"),
                                               QStringLiteral("保存成功！如需要查询请通过盘点单查询进入。")};
    switch (kind) {
    case DocumentKind::StockIn:
        return stockIn;
    case DocumentKind::StockOut:
        return stockOut;
    case DocumentKind::StockCount:
        break;
    }
    return stockCount;
}

// The lines model uses the shared database connection and is a child of the window; no document is
// loaded until the first show.
StockDocumentWindow::StockDocumentWindow(DocumentKind kind, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_lines(new DocumentLinesModel(kind, Db::database(), this))
{
    const StockDocumentTexts &texts = StockDocumentTextsOf(kind);
    setWindowTitle(texts.caption);
    resize(900, 600);

    numberLabel = new QLabel;
    numberLabel->setObjectName(texts.numberName);
    numberLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // The number can be selected with the mouse, so it can be copied.
    numberLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Starts at today; startDocument sets the date again with signals blocked.
    dateEdit = new DateEdit(Clock::today());
    dateEdit->setObjectName(texts.dateName);
    Edtbz = new QLineEdit;
    Edtbz->setObjectName(QStringLiteral("Edtbz"));

    m_header = new QGridLayout;
    placeField(0, 0, texts.numberCaption, numberLabel);
    placeField(0, 1, texts.dateCaption, dateEdit);

    // Titles sort the loaded lines; the save still takes them in the order they were entered.
    m_lines->setGridTitleSort(true);
    DBGridEh1 = new DataGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The grid sorts by title as well, matching the model.
    DBGridEh1->setGridTitleSort(true);
    DBGridEh1->setModel(m_lines);
    DBGridEh1->setToolTip(QStringLiteral("双击修改明细，单击鼠标右键，弹出快捷菜单！"));
    // The menu actions below share their slots with the command buttons.
    QMenu *menu = DBGridEh1->popupMenu();
    SubMenu_Add = menu->addAction(QStringLiteral("添加明细(&A)"));
    SubMenu_Edit = menu->addAction(QStringLiteral("修改明细(&E)"));
    SubMenu_Delete = menu->addAction(QStringLiteral("删除单个明细(&D)"));
    SubMenu_DeleteAll = menu->addAction(QStringLiteral("删除所有明细"));
    menu->addSeparator();
    SubMenu_Print = menu->addAction(QStringLiteral("打印单据(&P)"));

    BtnAddSP = CommandButton(QStringLiteral("添加明细(&A)"), QStringLiteral("BtnAddSP"));
    BtnEdtSP = CommandButton(QStringLiteral("修改明细(&E)"), QStringLiteral("BtnEdtSP"));
    BtnDeleteSP = CommandButton(QStringLiteral("删除明细(&D)"), QStringLiteral("BtnDeleteSP"));
    BtnPrintSP = CommandButton(QStringLiteral("打印单据(&P)"), QStringLiteral("BtnPrintSP"));
    BtnSure = CommandButton(QStringLiteral("完成(&S)"), QStringLiteral("BtnSure"));
    BtnClose = CommandButton(QStringLiteral("关闭(&C)"), QStringLiteral("BtnClose"));
    // An empty row to the left of the shared command buttons, kept as a member so further buttons
    // can be placed there.
    m_ownButtons = new QHBoxLayout;
    m_ownButtons->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addLayout(m_ownButtons);
    for (QPushButton *button : {BtnAddSP, BtnEdtSP, BtnDeleteSP, BtnPrintSP})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(BtnSure);
    buttons->addWidget(BtnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_header);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnClose);

    connect(BtnAddSP, &QPushButton::clicked, this, &StockDocumentWindow::BtnAddSPClick);
    connect(SubMenu_Add, &QAction::triggered, this, &StockDocumentWindow::BtnAddSPClick);
    connect(BtnEdtSP, &QPushButton::clicked, this, &StockDocumentWindow::BtnEdtSPClick);
    connect(SubMenu_Edit, &QAction::triggered, this, &StockDocumentWindow::BtnEdtSPClick);
    connect(BtnDeleteSP, &QPushButton::clicked, this, &StockDocumentWindow::BtnDeleteSPClick);
    connect(SubMenu_Delete, &QAction::triggered, this, &StockDocumentWindow::BtnDeleteSPClick);
    connect(SubMenu_DeleteAll, &QAction::triggered, this, &StockDocumentWindow::SubMenu_DeleteAllClick);
    connect(BtnPrintSP, &QPushButton::clicked, this, &StockDocumentWindow::BtnPrintSPClick);
    connect(SubMenu_Print, &QAction::triggered, this, &StockDocumentWindow::BtnPrintSPClick);
    connect(BtnSure, &QPushButton::clicked, this, &StockDocumentWindow::BtnSureClick);
    connect(BtnClose, &QPushButton::clicked, this, &StockDocumentWindow::reject);
    // A double click edits only when the row is zero or more; a negative row is ignored.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            BtnEdtSPClick();
    });
    connect(dateEdit, &QDateEdit::dateChanged, this, &StockDocumentWindow::dateChanged);
}

// The model is a child made before the grid; detaching it here keeps the grid from holding it
// while the window's children are deleted.
StockDocumentWindow::~StockDocumentWindow()
{
    DBGridEh1->setModel(nullptr);
}

// Column c uses grid columns 2c and 2c+1, and a span of n covers 2n-1 cells. For example, column 1
// with span 2 puts the caption in column 2 and the field over columns 3 to 5. An empty caption
// places no label and returns nullptr.
QLabel *StockDocumentWindow::placeField(int row, int column, const QString &caption, QWidget *field, int span)
{
    QLabel *label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption);
        m_header->addWidget(label, row, column * 2);
    }
    m_header->addWidget(field, row, column * 2 + 1, 1, span * 2 - 1);
    return label;
}

// Builds an editable combo that never adds typed text to its list, plus a "..." button that opens
// the custodian picker. Leaving the combo runs the custodian-initials lookup with the given quote
// word and ending; the caller places both widgets.
StockDocumentWindow::PersonField StockDocumentWindow::makePersonField(const QString &name,
                                                                      const QString &pickerName,
                                                                      const QString &pickerHint,
                                                                      const QString &quoteWord,
                                                                      QuoteLookupEnding ending)
{
    PersonField field;
    field.combo = new QComboBox;
    field.combo->setObjectName(name);
    field.combo->setEditable(true);
    field.combo->setInsertPolicy(QComboBox::NoInsert);
    field.combo->setToolTip(QStringLiteral("输入保管人员的首拼快速查找"));
    field.picker = new QToolButton;
    field.picker->setObjectName(pickerName);
    field.picker->setText(QStringLiteral("..."));
    field.picker->setToolTip(pickerHint);
    DialogKeys::setExitCheck(
        field.combo, LookupExitCheck(LookupKind::CustodianInitials, {true, true, quoteWord, ending}, this));
    // A chosen person replaces the combo's edit text; a cancelled pick leaves it unchanged.
    connect(field.picker, &QToolButton::clicked, this, [this, combo = field.combo] {
        if (const std::optional<QString> person = PickCustodian(this))
            combo->setEditText(*person);
    });
    return field;
}

// Replaces the items and leaves nothing chosen with a blank edit, so the first value is not
// preselected.
void StockDocumentWindow::refill(QComboBox *list, const QStringList &values)
{
    list->clear();
    list->addItems(values);
    list->setCurrentIndex(-1);
    list->setEditText(QString());
}

// The tab ordering and the first document happen once, on the first show, not on every show.
void StockDocumentWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The header's fields were placed after the lines and buttons were made.
        OrderTabsAsLaidOut(layout());
        startDocument();
    }
}

// Resets the window for a new document: today's date without firing dateChanged, an empty remark,
// a cleared header, a number proposed for the day, and that number's drafts loaded into the grid.
// A DbError stops the remaining steps, and the wait cursor is restored before the message appears.
void StockDocumentWindow::startDocument()
{
    WaitCursor wait;
    {
        // Blocked so that dateChanged does not propose a number and rekey the drafts before a
        // number is proposed here.
        const QSignalBlocker block(dateEdit);
        dateEdit->setDate(Clock::today());
    }
    m_shownDate = dateEdit->date();
    Edtbz->clear();
    try {
        clearHeader();
        // value_or gives an empty number when DocID_Add proposes none.
        const QString proposed = DocID_Add(TablesOf(m_kind).number, m_shownDate).value_or(QString());
        proposeMoneyNumber(m_shownDate);
        // From here on, every command works on the drafts under this number's draft key.
        m_lines->load(proposed, DraftKey(proposed));
        showLines(proposed);
    } catch (const DbError &error) {
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void StockDocumentWindow::showLines(const QString &number)
{
    numberLabel->setText(number);
    // The grid layout is applied again each time a document starts, after the lines are loaded.
    const FixedListLayout lines = DocumentLinesLayout(m_kind);
    DBGridEh1->applyLayout(lines.layout, lines.settings);
}

// Acts only on a real change of day; when the day is already the one shown, including a day reset
// after a failure, it returns at once.
void StockDocumentWindow::dateChanged()
{
    const QDate day = dateEdit->date();
    if (day == m_shownDate)
        return;
    try {
        const QString proposed = DocID_Add(TablesOf(m_kind).number, day).value_or(QString());
        // The drafts follow the number, so that every command finds them under the new key.
        m_lines->rekey(proposed, DraftKey(proposed));
        // The money number is proposed for the new day too, so it follows the document date.
        proposeMoneyNumber(day);
        // m_shownDate moves only after both the rekey and the money number have succeeded.
        m_shownDate = day;
        numberLabel->setText(proposed);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        // The lines stay under the number shown, so the date goes back to its day.
        const QSignalBlocker block(dateEdit);
        dateEdit->setDate(m_shownDate);
    }
}

// Adds the zje column over all lines; for example, lines of 10.00 and 5.50 give 15.50. Without
// such a column the total is zero, and the first amount AddToTotal refuses makes the whole result
// nullopt.
std::optional<Money> StockDocumentWindow::linesTotal() const
{
    const int column = m_lines->columnOf(QStringLiteral("zje"));
    Money total;
    if (column < 0)
        return total;
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        if (!AddToTotal(total, m_lines->money(row, column)))
            return std::nullopt;
    }
    return total;
}

void StockDocumentWindow::BtnAddSPClick()
{
    // The item pick list works on the lines model directly.
    OpenItemPickList(*m_lines, this);
}

void StockDocumentWindow::BtnEdtSPClick()
{
    const int row = DBGridEh1->currentRow();
    // An empty grid and no current row give the same hint.
    if (m_lines->rowCount() == 0 || row < 0) {
        Messages::show(HintMessage(StockDocumentTextsOf(m_kind).nothingToEdit), this);
        return;
    }
    // The line dialog is prepared from the model row before it is shown; a read failure is
    // reported and nothing opens.
    ItemLineDialog dialog(m_kind, LineDialogMode::DocumentEdit, this);
    try {
        dialog.prepareDocumentEdit(m_lines, row);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    dialog.exec();
}

void StockDocumentWindow::BtnDeleteSPClick()
{
    const StockDocumentTexts &texts = StockDocumentTextsOf(m_kind);
    const int row = DBGridEh1->currentRow();
    if (m_lines->rowCount() == 0 || row < 0) {
        Messages::show(HintMessage(texts.nothingToDelete), this);
        return;
    }
    // Answering No leaves every line in place.
    if (!Messages::question(QStringLiteral("提示"), texts.deleteOneQuestion, this))
        return;
    try {
        m_lines->deleteLine(row);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    // lastLineGone runs only when a successful delete removed the last line.
    if (m_lines->rowCount() == 0)
        lastLineGone();
}

void StockDocumentWindow::SubMenu_DeleteAllClick()
{
    const StockDocumentTexts &texts = StockDocumentTextsOf(m_kind);
    if (m_lines->rowCount() == 0) {
        Messages::show(HintMessage(texts.nothingToDelete), this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), texts.deleteAllQuestion, this))
        return;
    // The work only deletes: it may run again or roll back, so the grid is read once it has
    // ended and shows what is stored, the drafts still there after a failed delete.
    const bool deleted = RunInTransaction(this, [this] { m_lines->deleteAll(); });
    try {
        m_lines->reload();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // lastLineGone runs only when the transaction committed and no lines remain; after a failure
    // the reloaded drafts show what is still stored.
    if (deleted && m_lines->rowCount() == 0)
        lastLineGone();
}

void StockDocumentWindow::BtnPrintSPClick()
{
    // The fields shared by every kind are set here, fillPrint adds the kind's own, and a refused
    // check moves focus through focusField.
    StockDocumentPrint print;
    print.kind = m_kind;
    print.number = number();
    print.draftKey = m_lines->draftKey();
    print.date = dateEdit->date();
    print.remark = Edtbz->text().trimmed();
    print.operatorName = Session::instance().CurrentOperator;
    fillPrint(print);
    print.refused = [this](DocumentField field) { focusField(field); };
    PrintStockDocument(print, this);
}

void StockDocumentWindow::showRefusal(const DocumentRefusal &refusal)
{
    Messages::show(refusal.message, this);
    focusField(refusal.focus);
}

// Here only AddLines moves focus, to the add button; any other field leaves focus where it is.
void StockDocumentWindow::focusField(DocumentField field)
{
    if (field == DocumentField::AddLines)
        BtnAddSP->setFocus();
}

// Returns true only after a committed save. A refused check, a No to the confirmation or a failed
// transaction each return false before the label or the message change.
bool StockDocumentWindow::complete()
{
    if (const std::optional<DocumentRefusal> refusal = checkDocument()) {
        showRefusal(*refusal);
        return false;
    }
    // For example, a stock-in asks "物品入库单：" followed by the number and "，保存后将不能再修改，是否确认？".
    if (!Messages::question(QStringLiteral("提示"),
                            StockDocumentTextsOf(m_kind).documentWord + number() +
                                QStringLiteral("，保存后将不能再修改，是否确认？"),
                            this))
        return false;
    QString saved;
    // saveDocument runs inside the transaction and returns the number it stored.
    if (!RunInTransaction(this, [&] { saved = saveDocument(); }))
        return false;
    // The number stored may be a later one than proposed: it shows while the success text does.
    numberLabel->setText(saved);
    Messages::show(HintMessage(StockDocumentTextsOf(m_kind).savedText), this);
    return true;
}

void StockDocumentWindow::BtnSureClick()
{
    // A new document starts only after a committed save; otherwise the current entry stays for
    // another try.
    if (complete())
        startDocument();
}

// With no lines the window closes at once. Yes saves first and closes only if the save succeeds.
// No deletes the drafts and closes even when that delete fails, after its message. Cancel, or
// dismissing the box, keeps the window open.
bool StockDocumentWindow::mayClose()
{
    if (m_lines->rowCount() == 0)
        return true;
    const QMessageBox::StandardButton answer = Messages::show(
        {QStringLiteral("提示"), StockDocumentTextsOf(m_kind).closeQuestion, MessageIcon::Question},
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton, this);
    if (answer == QMessageBox::Yes)
        return complete();
    if (answer != QMessageBox::No)
        return false;
    try {
        // This delete runs outside any transaction.
        m_lines->deleteAll();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
    }
    return true;
}

// Escape and the Close button both reach this override, so every close of this kind passes
// mayClose first.
void StockDocumentWindow::reject()
{
    if (mayClose())
        QDialog::reject();
}

} // namespace lumora
