/*
 * Gathers outstanding lends into a return basket kept in a scratch database, then saves them
 * together as one return under a generated return number. A lend enters the basket in one of three
 * ways: through the asset box, where one match is added at once and several open the picker;
 * through the picker pop-up; or through the two-pane selector. The picker and the selector call
 * back into pickLend, and the selector works on this dialog's basket model, so both grids show the
 * same rows. m_number is the number proposed for the chosen date, and m_viewNumber is the number
 * whose basket rows the grid shows; each addition or clear sets the second to the first. FormShow
 * runs on the first show and proposes the first number, so rows are stamped with a real number
 * only after it has run. Saving and printing both read the basket as the grid shows it, and the
 * first close empties it.
 */
#include "tfrmzcgl_zcgh.h"

#include "clock.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "docnumbers.h"
#include "gridtableview.h"
#include "lendcolumns.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "returnbasket.h"
#include "returnentry.h"
#include "scratchdb.h"
#include "tfrmzcgl_zcgh_hireoutinfo.h"
#include "tfrmzcgl_zcgh_select.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Message texts shared by several handlers. This duplicate warning is the one for a typed asset;
// pickLend words its own warning for a listed lend.
MessageText NotFound()
{
    return {QStringLiteral("提示"), QStringLiteral("没有找到符合该条件的资产信息！")};
}

MessageText DuplicateTyped()
{
    return {QStringLiteral("提醒"), QStringLiteral("该资产已经在欲还资产表格内了，不能重复输入！"),
            MessageIcon::Warning};
}

MessageText NothingToDelete()
{
    return {QStringLiteral("提示"), QStringLiteral("表格内没有要删除的资产！")};
}

} // namespace

// handedNumber becomes the view number at once, so a dialog opened from the lend records list
// shows the basket rows already stamped with it.
Tfrmzcgl_zcgh::Tfrmzcgl_zcgh(Opening opening, const QString &handedNumber, QWidget *parent)
    : QDialog(parent), m_opening(opening), m_viewNumber(handedNumber)
{
    setObjectName(QStringLiteral("frmzcgl_zcgh"));
    setWindowTitle(QStringLiteral("资产归还"));
    resize(940, 520);

    Panel1 = new QWidget;
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("请输入要归还的资产信息")));
    Edtzcbh = new QLineEdit;
    Edtzcbh->setObjectName(QStringLiteral("Edtzcbh"));
    Edtzcbh->setToolTip(QStringLiteral("输入资产编号、资产名称、规格型号查找"));
    top->addWidget(Edtzcbh, 1);
    Btnsearch = new QPushButton(QStringLiteral("查找借出资产(&F)"));
    Btnsearch->setObjectName(QStringLiteral("Btnsearch"));
    Btnviewinfo = new QPushButton(QStringLiteral("浏览借出资产(&L)"));
    Btnviewinfo->setObjectName(QStringLiteral("Btnviewinfo"));
    Btndelete = new QPushButton(QStringLiteral("删除表格资产"));
    Btndelete->setObjectName(QStringLiteral("Btndelete"));
    // With auto-default off, none of these buttons becomes the dialog's default when it gets
    // focus. Enter then reaches the DialogKeys handlers set up below instead of pressing a button.
    for (QPushButton *button : {Btnsearch, Btnviewinfo, Btndelete}) {
        button->setAutoDefault(false);
        top->addWidget(button);
    }

    // The dialog owns the basket model and also hands it to the selector, so rows the selector
    // adds or removes appear in this grid without a reload.
    m_basket = new QueryRowsModel(this);
    DBGridEh1 = new DataGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_basket);
    DBGridEh1->setToolTip(QStringLiteral("鼠标右键，弹出高级菜单"));
    layOutBasket();
    // The two delete actions live in the grid's own context menu; Btndelete pops up the same menu.
    PopupMenu1 = DBGridEh1->popupMenu();
    QAction *single = PopupMenu1->addAction(QStringLiteral("删除表格内单个资产"));
    single->setObjectName(QStringLiteral("pop_deletesingle"));
    QAction *all = PopupMenu1->addAction(QStringLiteral("删除表格内所有资产"));
    all->setObjectName(QStringLiteral("pop_deleteall"));
    connect(single, &QAction::triggered, this, &Tfrmzcgl_zcgh::pop_deletesingleClick);
    connect(all, &QAction::triggered, this, &Tfrmzcgl_zcgh::pop_deleteallClick);

    DTghrq = new DateEdit(Clock::today());
    DTghrq->setObjectName(QStringLiteral("DTghrq"));
    Edtpzr = new QLineEdit;
    Edtpzr->setObjectName(QStringLiteral("Edtpzr"));
    Edtzxr = new QLineEdit;
    Edtzxr->setObjectName(QStringLiteral("Edtzxr"));
    Edtbz = new QLineEdit;
    Edtbz->setObjectName(QStringLiteral("Edtbz"));
    auto *bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("归还日期")), 0, 0);
    bottom->addWidget(DTghrq, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("批 准 人")), 0, 2);
    bottom->addWidget(Edtpzr, 0, 3);
    auto *zxrLabel = new QLabel(QStringLiteral("注 销 人"));
    zxrLabel->setStyleSheet(QStringLiteral("color: blue"));
    bottom->addWidget(zxrLabel, 1, 0);
    bottom->addWidget(Edtzxr, 1, 1);
    bottom->addWidget(new QLabel(QStringLiteral("备    注")), 1, 2);
    bottom->addWidget(Edtbz, 1, 3);
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"));
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    BtnSave = new QPushButton(QStringLiteral("归还(&S)"));
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {BtnPrint, BtnSave, BtnExit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    bottom->addLayout(buttons, 2, 0, 1, 4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bottom);

    // Enter in the asset box runs the lookup. Elsewhere Enter walks from the date to 注销人, then
    // 批准人, then 备注, then the 归还 button.
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    DialogKeys::storedIn(Edtzxr, QStringLiteral("zc_gh"), QStringLiteral("zxr"));
    DialogKeys::storedIn(Edtpzr, QStringLiteral("zc_gh"), QStringLiteral("zxpzr"));
    DialogKeys::storedIn(Edtbz, QStringLiteral("zc_gh"), QStringLiteral("bz"));
    DialogKeys::onEnter(Edtzcbh, [this] { EdtzcbhEnter(); });
    DialogKeys::enterFocuses(DTghrq, Edtzxr);
    DialogKeys::enterFocuses(Edtzxr, Edtpzr);
    DialogKeys::enterFocuses(Edtpzr, Edtbz);
    DialogKeys::enterFocuses(Edtbz, BtnSave);

    connect(Btnsearch, &QPushButton::clicked, this, &Tfrmzcgl_zcgh::BtnsearchClick);
    connect(Btnviewinfo, &QPushButton::clicked, this, &Tfrmzcgl_zcgh::BtnviewinfoClick);
    // Btndelete has no command of its own; it shows the grid's delete menu at the mouse position.
    connect(Btndelete, &QPushButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_zcgh::BtnSaveClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcgl_zcgh::BtnPrintClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Changing the date proposes a new number; see DTghrqChange for the rows already stamped.
    connect(DTghrq, &QDateEdit::dateChanged, this, &Tfrmzcgl_zcgh::DTghrqChange);
}

// Called from the constructor and again from BtnviewinfoClick, which uses it to put back these
// captions, alignments and the footer after the selector.
void Tfrmzcgl_zcgh::layOutBasket()
{
    GridSettings settings;
    settings.leftAligned = {QStringLiteral("zcbh"), QStringLiteral("zcmc"), QStringLiteral("jcbm"),
                            QStringLiteral("jybm"), QStringLiteral("bz")};
    settings.footerLabel = QStringLiteral("明细合计：");
    // The footer line sums the jysl column over every basket row.
    settings.footerSums = GridSums({QStringLiteral("jysl")});
    settings.freezable = false;
    DBGridEh1->applyLayout(LendColumns({"zcbh", "zcmc", "ggxh", "jcbm", "jcr", "jcrq", "jybm", "jyr", "jysl",
                                        "nhrq", "pzr", "bz"}),
                           settings);
}

// Detaches the grid from the basket model before Qt deletes the dialog's children.
Tfrmzcgl_zcgh::~Tfrmzcgl_zcgh()
{
    DBGridEh1->setModel(nullptr);
}

// m_shown lets FormShow run on the first show only; later re-shows keep the basket and the number
// as they are.
void Tfrmzcgl_zcgh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tfrmzcgl_zcgh::FormShow()
{
    {
        // The blocker keeps setDate from firing DTghrqChange, so the number is proposed once, just
        // below.
        const QSignalBlocker block(DTghrq);
        DTghrq->setDate(Clock::today());
    }
    proposeNumber();
    // From the lend records list the basket already holds the handed lend under m_viewNumber. The
    // box and both finder buttons are therefore locked, and this path neither reconnects the
    // scratch database nor clears the basket.
    if (m_opening == Opening::FromLendRecords) {
        Edtzcbh->setReadOnly(true);
        Btnsearch->setEnabled(false);
        Btnviewinfo->setEnabled(false);
        openBasketView();
        Edtzcbh->clearFocus();
        Edtzxr->setFocus();
        return;
    }
    QString error;
    // A failed connection is reported and the grid is left unread.
    if (ConnectTempDb(QString(), &error) != ScratchStatus::Connected) {
        Messages::databaseError(error, this);
        return;
    }
    // From the menu the grid follows the proposed number, and any rows left under it are cleared
    // before the first read.
    m_viewNumber = m_number;
    try {
        // Rows left from an earlier opening under the same number go.
        if (ReturnBasket::Count(m_viewNumber) > 0)
            ReturnBasket::Clear();
    } catch (const DbError &failure) {
        // A read failure is reported, but the basket view is still opened.
        ShowDatabaseError(failure, DatabaseAction::Read, this);
    }
    openBasketView();
}

// Asks DocID_Add for the next number in the return series for the date shown; when it gives no
// number, m_number becomes empty. A database error is reported and leaves the previous number in
// place.
void Tfrmzcgl_zcgh::proposeNumber()
{
    try {
        m_number = DocID_Add(ReturnEntry::Series(), DTghrq->date()).value_or(QString());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void Tfrmzcgl_zcgh::DTghrqChange()
{
    // The rows already in the basket keep their stamp; the next addition shows the new number.
    proposeNumber();
}

// Rereads the grid from ReturnBasket::ViewSelect bound to m_viewNumber on the scratch connection.
// Additions reach the grid through this reload.
void Tfrmzcgl_zcgh::openBasketView()
{
    try {
        m_basket->setQuery(ReturnBasket::ViewSelect(), {m_viewNumber}, TempDb());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// There are three outcomes. It returns true when the lend is added. It returns false with *failed
// left false on a duplicate, which the caller must word. It returns false with *failed true after
// a connection or save error, which has already been shown here. After an addition the grid
// follows m_number, so after a date change it shows the rows stamped with the new number.
bool Tfrmzcgl_zcgh::addLend(const OutstandingLend &lend, bool *failed)
{
    if (failed)
        *failed = false;
    QString error;
    // The connection is made again on every addition, including when the dialog came from the lend
    // records list, where FormShow does not connect.
    if (ConnectTempDb(QString(), &error) != ScratchStatus::Connected) {
        Messages::databaseError(error, this);
        if (failed)
            *failed = true;
        return false;
    }
    try {
        if (!ReturnBasket::Add(lend, m_number))
            return false;
    } catch (const DbError &failure) {
        ShowDatabaseError(failure, DatabaseAction::Save, this);
        if (failed)
            *failed = true;
        return false;
    }
    m_viewNumber = m_number;
    openBasketView();
    return true;
}

// Reads the lend again by id instead of trusting the listed row, so a lend gone since the list was
// loaded gets the not-found message. Messages go under messageParent, so they appear over the
// picker or selector that asked.
bool Tfrmzcgl_zcgh::pickLend(qint64 lendId, QWidget *messageParent)
{
    std::optional<OutstandingLend> lend;
    try {
        lend = OutstandingLends::ById(lendId);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, messageParent);
        return false;
    }
    if (!lend) {
        Messages::show(NotFound(), messageParent);
        return false;
    }
    bool failed = false;
    if (addLend(*lend, &failed))
        return true;
    // Only the duplicate case is worded here; addLend has already reported a failure.
    if (!failed)
        Messages::show({QStringLiteral("提醒"),
                        QStringLiteral("该资产已经在欲还资产表格内了，不能重复选择！"), MessageIcon::Warning},
                       messageParent);
    return false;
}

// Places the pop-up just below the asset box. For a dialog at (100, 200), a box at x 120 and a
// panel 40 high, the picker opens at (100 + 120 − 55, 200 + 40 + 30) = (165, 270). Passing nullopt
// lists every outstanding lend.
std::unique_ptr<Tfrmzcgl_zcgh_hireoutinfo> Tfrmzcgl_zcgh::makePicker(const std::optional<SqlCondition> &found)
{
    const QPoint origin = geometry().topLeft();
    return std::make_unique<Tfrmzcgl_zcgh_hireoutinfo>(
        this, found, [this](qint64 id, QWidget *parent) { return pickLend(id, parent); },
        QPoint(origin.x() + Edtzcbh->x() - 55, origin.y() + Panel1->height() + 30));
}

// The selector gets the live basket model, the grid's left-aligned columns and callbacks into
// pickLend and removeFromBasket, so it edits this dialog's basket directly.
std::unique_ptr<Tfrmzcgl_zcgh_select> Tfrmzcgl_zcgh::makeSelector()
{
    Tfrmzcgl_zcgh_select::Basket basket;
    basket.rows = m_basket;
    basket.leftAligned = DBGridEh1->settings().leftAligned;
    basket.add = [this](qint64 id, QWidget *parent) { return pickLend(id, parent); };
    basket.remove = [this](qint64 id) { removeFromBasket(id); };
    return std::make_unique<Tfrmzcgl_zcgh_select>(this, basket);
}

// The stored row goes first. The grid row is dropped only when that succeeds, and the view is not
// reread.
void Tfrmzcgl_zcgh::removeFromBasket(qint64 lendId)
{
    try {
        ReturnBasket::Remove(lendId, m_viewNumber);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    m_basket->removeRowById(lendId);
}

void Tfrmzcgl_zcgh::EdtzcbhEnter()
{
    // From the lend records list the box is read-only, so Enter does nothing.
    if (Edtzcbh->isReadOnly())
        return;
    const QString text = Edtzcbh->text().trimmed();
    // An empty box moves on to the date, as Enter does in the other fields.
    if (text.isEmpty()) {
        DTghrq->setFocus();
        return;
    }
    QList<OutstandingLend> found;
    try {
        found = OutstandingLends::Find(OutstandingLends::AssetBoxCondition(text));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // Two or more matches open the picker on the same condition, so the query runs again there.
    // One match is added directly, and none gives the not-found message.
    if (found.size() >= 2) {
        // The picker shows what the box found; it empties the box when it closes.
        makePicker(OutstandingLends::AssetBoxCondition(text))->exec();
        // After the picker the box is cleared, but focus is not put back into it.
        Edtzcbh->clear();
        return;
    }
    if (found.isEmpty()) {
        Messages::show(NotFound(), this);
    } else {
        bool failed = false;
        // A duplicate gets DuplicateTyped; addLend has already shown any database failure.
        if (!addLend(found.first(), &failed) && !failed)
            Messages::show(DuplicateTyped(), this);
    }
    Edtzcbh->clear();
    Edtzcbh->setFocus();
}

void Tfrmzcgl_zcgh::BtnsearchClick()
{
    makePicker(std::nullopt)->exec();
}

void Tfrmzcgl_zcgh::BtnviewinfoClick()
{
    makeSelector()->exec();
    // The selector showed the basket with its own captions and footer.
    layOutBasket();
}

// Removes the grid's current row after confirmation. Its id is read before the stored row goes,
// and focus returns to the asset box once the basket is empty.
void Tfrmzcgl_zcgh::pop_deletesingleClick()
{
    const int row = DBGridEh1->currentRow();
    // row < 0 covers a grid with rows but no current row.
    if (m_basket->rowCount() == 0 || row < 0) {
        Messages::show(NothingToDelete(), this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要删除当前表格内选择的资产吗？"),
                            this))
        return;
    try {
        const qint64 id = m_basket->rowId(row);
        ReturnBasket::Remove(id, m_viewNumber);
        m_basket->removeRowById(id);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    if (m_basket->rowCount() == 0)
        Edtzcbh->setFocus();
}

// Empties the basket store, then rereads the view under the current number instead of dropping
// grid rows one by one.
void Tfrmzcgl_zcgh::pop_deleteallClick()
{
    if (m_basket->rowCount() == 0) {
        Messages::show(NothingToDelete(), this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要删除当前表格内的所有资产吗？"),
                            this))
        return;
    try {
        ReturnBasket::Clear();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    m_viewNumber = m_number;
    openBasketView();
    Edtzcbh->setFocus();
}

// For example, stored ids 5, 7 and 9 with grid order 9, 5 give [9, 5]. Rows the grid no longer
// shows, or the store no longer holds, are left out. A DbError from the read goes to the caller.
QList<OutstandingLend> Tfrmzcgl_zcgh::rowsInView() const
{
    // The basket rows in the grid's order (a title click sorts them).
    const QList<OutstandingLend> stored = ReturnBasket::Rows(m_viewNumber);
    QHash<qint64, OutstandingLend> byId;
    for (const OutstandingLend &row : stored)
        byId.insert(row.id, row);
    QList<OutstandingLend> rows;
    for (int r = 0; r < m_basket->rowCount(); ++r) {
        const auto found = byId.constFind(m_basket->rowId(r));
        if (found != byId.cend())
            rows.append(*found);
    }
    return rows;
}

void Tfrmzcgl_zcgh::BtnSaveClick()
{
    // ReturnEntry::Check judges the row count and the 注销人 text. Focus moves to 注销人 only when the
    // basket has rows.
    if (const auto refusal = ReturnEntry::Check(m_basket->rowCount(), Edtzxr->text())) {
        Messages::show(*refusal, this);
        if (m_basket->rowCount() > 0)
            Edtzxr->setFocus();
        return;
    }
    QList<OutstandingLend> rows;
    try {
        // The rows are read before the transaction, so a read failure stops the save with nothing
        // written.
        rows = rowsInView();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    const ReturnInput input{DTghrq->date(), Edtzxr->text(), Edtpzr->text(), Edtbz->text()};
    QString stored;
    // Saves the rows under m_number inside a transaction. A false result returns with the fields,
    // number and basket untouched, ready for another try.
    if (!RunInTransaction(
            this, [&] { stored = ReturnEntry::Save(m_number, rows, input); }, ReturnEntry::Saved()))
        return;
    // m_saved stays true for the rest of the dialog's life and is read through savedOnce.
    m_saved = true;
    // Ready for the next return: today's date, empty fields, a new number, an empty basket.
    {
        const QSignalBlocker block(DTghrq);
        DTghrq->setDate(Clock::now().date());
    }
    Edtzxr->clear();
    Edtpzr->clear();
    Edtbz->clear();
    // The number is proposed after the date reset, so it belongs to the new date.
    proposeNumber();
    try {
        // A failed clear is reported, but the reset goes on.
        ReturnBasket::Clear();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
    }
    m_viewNumber = m_number;
    openBasketView();
    // A dialog opened for one handed lend closes after its save; from the menu it stays open for
    // the next return.
    if (m_opening == Opening::FromLendRecords)
        accept();
}

void Tfrmzcgl_zcgh::BtnPrintClick()
{
    ReportPrint print;
    print.templateFile = QStringLiteral("zcgh.rmf");
    print.title = QStringLiteral("资产归还凭证");
    // CheckPrint can refuse the print with a message. When it does and the basket has rows, focus
    // goes to 注销人.
    print.beforePermission << [this]() -> std::optional<MessageText> {
        const auto refusal = ReturnEntry::CheckPrint(m_basket->rowCount(), Edtzxr->text());
        if (refusal && m_basket->rowCount() > 0)
            Edtzxr->setFocus();
        return refusal;
    };
    print.bindData = [this](ReportData &data) {
        // The report rows come from the grid's model, so the slip lists the basket as the grid
        // shows it, sorting included.
        data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(*m_basket));
    };
    print.companyLine = CompanyLine::Alone;
    print.fillTexts = [this](ReportTemplate &report, const ReportData &) {
        // The number is trimmed before it goes on the slip; the other texts go as typed.
        report.setText(QStringLiteral("Meo_ghdh"), m_number.trimmed());
        report.setText(QStringLiteral("Meo_zxr"), Edtzxr->text());
        report.setText(QStringLiteral("Meo_zxpzr"), Edtpzr->text());
        report.setText(QStringLiteral("Meo_ghrq"), DTghrq->date().toString(QStringLiteral("yyyy-MM-dd")));
        report.setText(QStringLiteral("Meo_bz"), Edtbz->text());
    };
    PrintReportTemplate(print, this);
}

// Every close passes through done, whether by accept, reject or the exit button. m_closed keeps
// the cleanup to a single run.
void Tfrmzcgl_zcgh::done(int result)
{
    // Every close empties the basket and lets the scratch file go.
    if (!m_closed) {
        m_closed = true;
        try {
            // The basket is cleared only on an open scratch connection, and errors from the clear
            // are ignored.
            if (TempDb().isOpen())
                ReturnBasket::Clear();
        } catch (const DbError &) {
            // The basket is emptied again by the next opening.
        }
        // The model is emptied and the scratch connection dropped even when the clear failed.
        m_basket->clearRows();
        DisconnectTempDb();
    }
    QDialog::done(result);
}

} // namespace lumora
