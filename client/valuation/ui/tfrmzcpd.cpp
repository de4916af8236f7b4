/*
 * Runs the stock-take window over a working copy of the assets kept in a scratch database. The
 * copy is rebuilt on first show and on 初始化, listed in the grid through a query model, and counted
 * into either by scanning (a number, then a quantity, each confirmed with Enter) or through the
 * import dialog. m_copyReady gates counting, listing, searching, import and saving. It is cleared
 * before every rebuild and set only after a rebuild commits. Saving reads the counted rows among
 * the shown ids, writes them in a transaction, then marks them saved in the copy and reloads the
 * register view.
 */
#include "tfrmzcpd.h"

#include "checkpermission.h"
#include "clock.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dateedit.h"
#include "datetext.h"
#include "designreporttemplate.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "gridtableview.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "registerview.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "scanburst.h"
#include "scratchdb.h"
#include "selectallonclick.h"
#include "stocktakecopy.h"
#include "stocktakesave.h"
#include "stocktakescan.h"
#include "stocktakesearchdialog.h"
#include "tfrmzcpd_select_indata.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// A 提示 message, with the information icon unless another is given.
MessageText Hint(const QString &text, MessageIcon icon = MessageIcon::Information)
{
    return {QStringLiteral("提示"), text, icon};
}

} // namespace

Tfrmzcpd::Tfrmzcpd(RegisterView *registerView, QWidget *parent)
    : QDialog(parent), m_registerView(registerView), m_copy(std::make_unique<StocktakeCopy>()),
      m_model(new QueryRowsModel(this))
{
    setWindowTitle(QStringLiteral("资产盘点"));
    resize(1000, 640);

    // Buttons are never auto-default, so a focused button does not take the Enter meant for the
    // scan fields.
    auto button = [this](const QString &text, const QString &hint = {}) {
        auto *b = new QPushButton(text, this);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    BtnCsh = button(QStringLiteral("初始化(&C)"));
    BtnDrsj = button(QStringLiteral("导入(&D)"));
    BtnSave = button(QStringLiteral("保存数据"), QStringLiteral("保存盘点后的数据"));
    BtnSearch = button(QStringLiteral("查找(&F)"));
    BtnRefresh = button(QStringLiteral("刷新(&R)"));
    BtnExport = button(QStringLiteral("导出(&E)"));
    BtnPrint = button(QStringLiteral("打印空盘点"));
    BtnReportDesigner = button(QStringLiteral("报表设计"), QStringLiteral("点击设计打印报表"));
    BtnClose = button(QStringLiteral("关闭(&X)"));
    Opt1 = new QRadioButton(QStringLiteral("导入盘点数据"), this);
    Opt2 = new QRadioButton(QStringLiteral("实时扫描盘点"), this);

    auto *panel1 = new QHBoxLayout;
    for (QWidget *w :
         {static_cast<QWidget *>(BtnCsh), static_cast<QWidget *>(BtnDrsj), static_cast<QWidget *>(BtnSave),
          static_cast<QWidget *>(BtnSearch), static_cast<QWidget *>(BtnRefresh),
          static_cast<QWidget *>(BtnExport), static_cast<QWidget *>(BtnPrint),
          static_cast<QWidget *>(BtnReportDesigner), static_cast<QWidget *>(BtnClose)})
        panel1->addWidget(w);
    panel1->addStretch(1);
    panel1->addWidget(Opt1);
    panel1->addWidget(Opt2);

    Panel2 = new QWidget(this);
    DTpdrq = new DateEdit(Panel2);
    Cmbpdr = new QComboBox(Panel2);
    Cmbpdr->setObjectName(QStringLiteral("Cmbpdr"));
    Cmbpdr->setEditable(true);
    Cmbpdr->setMinimumWidth(120);
    Edtid = new ScanLineEdit(Panel2);
    Edtid->setUpperCase(true);
    Edtid->setToolTip(QStringLiteral("在此栏用条码枪扫描资产的编号或条码"));
    Edtid->setMinimumWidth(180);
    // A Chinese input method would take the scanner's keys for itself.
    Edtid->setAttribute(Qt::WA_InputMethodEnabled, false);
    // A count of 1 per scan is the default; it is reset to 1 after each count.
    Edtpdsl = new ScanLineEdit(QStringLiteral("1"), Panel2);
    Edtpdsl->setToolTip(QStringLiteral("输入实际盘点数据后，按回车键"));
    Edtpdsl->setMaximumWidth(80);
    // Holds the book quantity of the last asset found, or 0. It is never shown.
    lblzcsl = new QLabel(QStringLiteral("0"), Panel2);
    lblzcsl->hide();
    auto *panel2 = new QHBoxLayout(Panel2);
    panel2->addWidget(new QLabel(QStringLiteral("盘点日期"), Panel2));
    panel2->addWidget(DTpdrq);
    panel2->addWidget(new QLabel(QStringLiteral("盘 点 人"), Panel2));
    panel2->addWidget(Cmbpdr);
    panel2->addWidget(new QLabel(QStringLiteral("扫描编号"), Panel2));
    panel2->addWidget(Edtid);
    panel2->addWidget(new QLabel(QStringLiteral("盘点数量"), Panel2));
    panel2->addWidget(Edtpdsl);
    panel2->addWidget(lblzcsl);
    panel2->addStretch(1);

    DBGridEh1 = new DataGrid(this);
    // Sorting is enabled on both the model and the grid; a sort in force makes EdtpdslEnter reload
    // the whole list.
    m_model->setGridTitleSort(true);
    DBGridEh1->setGridTitleSort(true);
    DBGridEh1->setModel(m_model);
    DBGridEh1->setToolTip(QStringLiteral("鼠标右键，可以设置表格属性！"));
    DBGridEh1->appendLayoutItems();
    DBGridEh1->unfreezeAction()->setText(QStringLiteral("取消表格固定")); // this window's own wording

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panel1);
    layout->addWidget(Panel2);
    layout->addWidget(DBGridEh1, 1);

    // Enter belongs to the scan fields here; Esc still closes.
    DialogKeys::install(this, {true, false});
    DialogKeys::storedIn(Cmbpdr->lineEdit(), QStringLiteral("zc_pd_info"), QStringLiteral("pdr"));
    // Enter in 盘点人 moves to 扫描编号; a scan that arrives while the focus is still in 盘点人
    // (where choosing the scan mode puts it) counts as a scan, not as a name.
    ScanBurst::watch(
        Cmbpdr,
        [this](const QString &number) {
            Edtid->setFocus(Qt::OtherFocusReason);
            Edtid->setText(number.toUpper());
            // Runs the same check and lookup as Enter in 扫描编号, so the scanned number is validated
            // and its book quantity is looked up.
            EdtidEnter();
        },
        [this] {
            Edtid->setFocus(Qt::TabFocusReason);
            Edtid->selectAll();
        });

    connect(BtnCsh, &QPushButton::clicked, this, &Tfrmzcpd::BtnCshClick);
    connect(BtnDrsj, &QPushButton::clicked, this, &Tfrmzcpd::BtnDrsjClick);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcpd::BtnSaveClick);
    connect(BtnSearch, &QPushButton::clicked, this, &Tfrmzcpd::TBtnSearchClick);
    connect(BtnRefresh, &QPushButton::clicked, this, &Tfrmzcpd::BtnRefreshClick);
    connect(BtnExport, &QPushButton::clicked, this, &Tfrmzcpd::TBtnExportClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcpd::BtnPrintClick);
    connect(BtnReportDesigner, &QPushButton::clicked, this, &Tfrmzcpd::BtnReportDesignerClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(Opt1, &QRadioButton::clicked, this, [this] { setScanMode(false); });
    connect(Opt2, &QRadioButton::clicked, this, [this] { setScanMode(true); });
    connect(Edtid, &QLineEdit::returnPressed, this, &Tfrmzcpd::EdtidEnter);
    connect(Edtpdsl, &QLineEdit::returnPressed, this, &Tfrmzcpd::EdtpdslEnter);
    // A click takes the whole text, so the next number or count replaces it.
    SelectAllOnClick(Edtid);
    SelectAllOnClick(Edtpdsl);
    // An emptied count becomes 1 when editing ends, so the next Enter always has a quantity to
    // check.
    connect(Edtpdsl, &QLineEdit::editingFinished, this, [this] {
        if (Edtpdsl->text().trimmed().isEmpty())
            Edtpdsl->setText(QStringLiteral("1"));
    });
}

Tfrmzcpd::~Tfrmzcpd()
{
    // The edits outlive this part of the window while it is torn down, and leaving one emits
    // editingFinished: no handler of a window already gone may run.
    Edtpdsl->disconnect(this);
    Edtid->disconnect(this);
}

// FormShow runs only at the first show; showing the window again does not rebuild the copy or
// clear its counts.
void Tfrmzcpd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tfrmzcpd::FormShow()
{
    // Set here too, so that a direct call to FormShow before the window is shown is not repeated
    // by showEvent.
    m_shown = true;
    // Loads the grid's layout under the key zcpd, the same key the export uses for its headers.
    DBGridEh1->LoadGirdView(QStringLiteral("zcpd"));
    DTpdrq->setDate(Clock::today());
    Cmbpdr->clear();
    // 盘点人 choices are the staff names of bgry in id order. A read error is shown, the list stays
    // empty, and set-up continues.
    try {
        SqlQuery staff(QStringLiteral("SELECT ygxm FROM bgry ORDER BY id"));
        staff.exec();
        while (staff.next())
            Cmbpdr->addItem(staff.text(0));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    Cmbpdr->setCurrentIndex(-1);
    Cmbpdr->setEditText(QString());
    Edtpdsl->setText(QStringLiteral("1"));
    // The window starts in import mode. setChecked emits no clicked signal, so setScanMode is
    // called directly to hide the scan panel.
    Opt1->setChecked(true);
    setScanMode(false);
    rebuildCopy();
}

bool Tfrmzcpd::rebuildCopy()
{
    // m_copyReady is cleared first, so every failure path below leaves the copy unusable. On each
    // failure the grid is emptied and the wait cursor is restored before the message appears.
    WaitCursor wait;
    QString error;
    m_copyReady = false;
    if (ConnectTempDb(QString(), &error) != ScratchStatus::Connected) {
        m_model->clearRows();
        wait.restore();
        Messages::databaseError(error, this);
        return false;
    }
    // A connection made just now: statements prepared before belong to no open file.
    m_copy = std::make_unique<StocktakeCopy>();
    const TransactionResult result = m_copy->rebuild();
    if (!result.ok()) {
        // Rolled back: no half copy is shown or counted against.
        m_model->clearRows();
        wait.restore();
        Messages::databaseError(result.message.text, this);
        return false;
    }
    // Readiness is set before the refresh because showRows checks it. The result is the listing's,
    // so 初始化 reports success only when both the rebuild and the listing worked.
    m_copyReady = true;
    return BtnRefreshClick();
}

// When the copy is not ready, shows the re-initialise warning and, if asked to, puts the focus
// back on the given field.
bool Tfrmzcpd::copyReady(QWidget *focus)
{
    if (m_copyReady)
        return true;
    Messages::show(Hint(QStringLiteral("资产盘点数据初始化没有成功，请重新初始化！"), MessageIcon::Warning),
                   this);
    if (focus)
        focus->setFocus();
    return false;
}

// The scan panel shows only in scan mode, and import is disabled there. Scan mode puts the focus
// in 盘点人, where a scan is still accepted.
void Tfrmzcpd::setScanMode(bool scan)
{
    Panel2->setVisible(scan);
    BtnDrsj->setEnabled(!scan);
    if (scan)
        Cmbpdr->setFocus();
}

bool Tfrmzcpd::BtnRefreshClick()
{
    return showRows({});
}

// Runs the copy's list SQL with the condition's values against the scratch database. It also sets
// the row query that refreshRow uses. The condition is kept only on success, so m_condition always
// matches the rows listed.
bool Tfrmzcpd::showRows(const SqlCondition &condition)
{
    if (!copyReady())
        return false;
    WaitCursor wait;
    try {
        m_model->setQuery(StocktakeCopy::listSql(condition), condition.values, TempDb());
        m_model->setRowQuery(StocktakeCopy::rowSql());
        m_condition = condition;
        return true;
    } catch (const DbError &error) {
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
}

// Checks permission first, then asks for confirmation before discarding the counts.
void Tfrmzcpd::BtnCshClick()
{
    if (!CheckPermission(QStringLiteral("zcgl_zcpd_csh"), this))
        return;
    if (!Messages::question(QStringLiteral("提示"),
                            QStringLiteral("初始化后，将清除刚才已盘点的数据，是否确认？"), this))
        return;
    if (rebuildCopy())
        Messages::info(QStringLiteral("提醒"), QStringLiteral("资产盘点数据初始货成功！"), this);
}

// rowCount counts the listed rows, so a search that found nothing also refuses the import. Each
// import signalled by the dialog refreshes the whole list.
void Tfrmzcpd::BtnDrsjClick()
{
    if (!m_copyReady || m_model->rowCount() == 0) {
        Messages::show(Hint(QStringLiteral("没有初始资产记录，不能导入盘点数据！")), this);
        return;
    }
    if (!CheckPermission(QStringLiteral("zcgl_zcpd_indata"), this))
        return;
    Tfrmzcpd_select_indata dialog(this);
    connect(&dialog, &Tfrmzcpd_select_indata::countsImported, this, [this] { BtnRefreshClick(); });
    dialog.exec();
}

// Validates the number's form, then finds it in the copy. An unknown number resets the book
// quantity to 0 and keeps the focus in the field. A found asset moves the focus to the count,
// ready to replace it.
void Tfrmzcpd::EdtidEnter()
{
    if (!copyReady(Edtid))
        return;
    const QString number = Edtid->text().trimmed();
    if (const std::optional<MessageText> refusal = CheckScannedNumber(number)) {
        Messages::show(*refusal, this);
        Edtid->setFocus();
        return;
    }
    std::optional<StocktakeAsset> asset;
    try {
        asset = m_copy->find(number);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    if (!asset) {
        Messages::show(UnknownAssetNumberMessage(), this);
        lblzcsl->setText(QStringLiteral("0"));
        Edtid->setFocus();
        return;
    }
    lblzcsl->setText(QString::number(asset->bookQuantity));
    Edtpdsl->setFocus();
    Edtpdsl->selectAll();
}

// The number is read again from the field, so the count goes to whatever number is in the field at
// that moment. It need not be the one looked up earlier.
void Tfrmzcpd::EdtpdslEnter()
{
    if (!copyReady(Edtid))
        return;
    const QString number = Edtid->text().trimmed();
    if (number.isEmpty()) {
        Messages::show(Hint(QStringLiteral("请先输入要盘点的资产编号，按回车键！")), this);
        Edtid->setFocus();
        return;
    }
    const ScanQuantity quantity = CheckScanQuantity(Edtpdsl->text());
    if (!quantity.quantity) {
        Messages::show(quantity.refusal, this);
        Edtpdsl->setFocus();
        return;
    }
    WaitCursor wait;
    std::optional<qint64> counted;
    // A search or a sort in force gives way to the whole list; otherwise only the row changes.
    const bool wholeList = !m_condition.isEmpty() || m_model->sortColumn() >= 0;
    // The count runs in a transaction on the scratch database. counted receives the id of the
    // counted row, or nothing when the number matches no row.
    const TransactionResult done = RunInTransaction(
        [&] {
            // The book quantity is the counted row's own, read again with the number now in the field.
            counted = m_copy->count({number, *quantity.quantity, DateText(DTpdrq->date()),
                                     Cmbpdr->currentText().trimmed(), true});
        },
        TempDb());
    if (!done.ok()) {
        wait.restore();
        ShowDatabaseError(DbError(done.message.text), DatabaseAction::Save, this);
        return;
    }
    // The list shows the count once it is committed: a count rolled back never shows.
    if (counted) {
        try {
            // Without a search or sort, only the counted row is re-read. Otherwise the current
            // row's id is kept, the whole list is reloaded with no condition, and the cursor
            // returns to that id.
            if (!wholeList) {
                m_model->refreshRow(*counted);
            } else {
                const qint64 current = DBGridEh1->currentId();
                m_model->setQuery(StocktakeCopy::listSql(), {}, TempDb());
                m_condition = {};
                DBGridEh1->goToId(current);
            }
        } catch (const DbError &error) {
            wait.restore();
            ShowDatabaseError(error, DatabaseAction::Read, this);
            return;
        }
    }
    wait.restore();
    // Nothing was counted: the number matched no row when the count ran.
    if (!counted) {
        Messages::show(UnknownAssetNumberMessage(), this);
        Edtid->setFocus();
        return;
    }
    // Set, not cleared: clearing is an edit the field can undo, so its undo history would keep
    // every number scanned for as long as the window is open.
    Edtid->setText(QString());
    Edtid->setFocus();
    // Resets the count and the book quantity for the next scan.
    Edtpdsl->setText(QStringLiteral("1"));
    lblzcsl->setText(QStringLiteral("0"));
}

void Tfrmzcpd::BtnSaveClick()
{
    if (!m_copyReady || m_model->rowCount() == 0) {
        Messages::show(Hint(QStringLiteral("没有可保存的资产盘点数据！")), this);
        return;
    }
    if (!CheckPermission(QStringLiteral("zcgl_zcpd_save"), this))
        return;
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要保存盘点数据到资产数据吗？"), this))
        return;
    // Only the rows listed now are saved, so a search limits the save to the rows it found.
    QList<qint64> shown;
    shown.reserve(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row)
        shown << m_model->rowId(row);
    StocktakeCopy copy;
    QList<StocktakeCountedRow> rows;
    try {
        rows = copy.countedRows(shown);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    StocktakeSaveResult result;
    // Marking runs only after the write has committed. The register is reloaded and the saved
    // message is shown even if the marking then fails; that failure is reported after them.
    if (!RunInTransaction(this, [&] { result = WriteStocktakeCounts(rows); }))
        return;
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const StocktakeCountedRow &row : rows)
        ids << row.id;
    const TransactionResult marked = copy.markSaved(ids);
    if (m_registerView)
        m_registerView->reload();
    Messages::show(StocktakeSavedMessage(result), this);
    if (!marked.ok())
        Messages::databaseError(marked.message.text, this);
}

// The search needs a ready copy, and its condition is listed only when the dialog is accepted.
void Tfrmzcpd::TBtnSearchClick()
{
    if (!copyReady())
        return;
    Tfrmzcpd_search dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        showRows(dialog.condition());
}

void Tfrmzcpd::TBtnExportClick()
{
    // Headers come from the zcpd field-show settings, with 20 added to each width.
    ExportGridToExcel(DBGridEh1,
                      {.rule = ExcelHeaderRule::FieldShow,
                       .fieldShowKey = QStringLiteral("zcpd"),
                       .widthAddend = 20,
                       .fileName = QStringLiteral("资产盘点情况"),
                       .question = QStringLiteral("确实要导出资产盘点数据到EXCEL文件吗？"),
                       .emptyMessage = QStringLiteral("没有要导出的资产盘点数据！"),
                       .dictionaryField = {},
                       .groupingCaptions = {}},
                      this);
}

void Tfrmzcpd::BtnPrintClick()
{
    // Prints the blank count sheet from the register's zcinfo table, not from the working copy. It
    // is refused when that table has no rows.
    ReportPrint print;
    print.templateFile = QStringLiteral("gdzcpd_null.rmf");
    print.title = QStringLiteral("资产盘点表");
    print.bindData = [](ReportData &data) {
        data.bind(QStringLiteral("RMDBDataSet1"),
                  ReportRowsFromQuery(QStringLiteral("SELECT * FROM zcinfo ORDER BY id")));
    };
    print.checkRows = [](const ReportData &data) -> std::optional<MessageText> {
        if (data.rows(0).count() > 0)
            return std::nullopt;
        return MessageText{QStringLiteral("提醒"), QStringLiteral("还没有录入资产数据！无法打印。"),
                           MessageIcon::Warning};
    };
    print.companyLine = CompanyLine::Prefixed;
    PrintReportTemplate(print, this);
}

void Tfrmzcpd::BtnReportDesignerClick()
{
    // Opens the same template in the designer, under its own permission key.
    DesignReportTemplate(QStringLiteral("gdzcpd_null.rmf"), QStringLiteral("zcgl_zcpd_designer"), this);
}

} // namespace lumora
