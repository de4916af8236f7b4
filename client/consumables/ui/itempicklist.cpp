/*
 * Runs the pick list of a stock document. The upper grid lists catalogue items filtered by the
 * condition fields; the lower grid lists the picks held in a scratch-database table for the
 * document kind. Choosing an item or editing a pick opens ItemLineDialog, which writes the pick,
 * and the lower grid is then read again. The scratch connection opens on the first show and closes
 * in done, which also decides from the OK flag and the remaining picks whether to copy them into
 * the document's draft lines, ask first, or just close.
 */
#include "itempicklist.h"

#include "categorylookupfield.h"
#include "consumablecategories.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "fixedlistlayouts.h"
#include "gridtableview.h"
#include "itemlinedialog.h"
#include "itempickcatalogue.h"
#include "itempicks.h"
#include "messages.h"
#include "pickconsumablecategory.h"
#include "queryrowsmodel.h"
#include "scratchdb.h"
#include "transactionfailure.h"
#include "waitcursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// A stock count reads tempkcpd with its count columns; stock-in and stock-out share temprkwp with
// price, quantity and amount. Both are ordered by id.
QString PickListSelect(DocumentKind kind)
{
    if (kind == DocumentKind::StockCount)
        return QStringLiteral("SELECT id, wpbh, wpmc, txm, ggxh, dw, wpfl, cbj, kcsl, pdsl, yksl, ykje "
                              "FROM tempkcpd ORDER BY id");
    return QStringLiteral("SELECT id, wpbh, wpmc, txm, ggxh, dw, dj, sl, zje FROM temprkwp ORDER BY id");
}

QLineEdit *ConditionField(QWidget *parent, const QString &name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

} // namespace

// The texts differ by kind in their wording and in how a quote typed in the category field is
// refused; each static is built on the first call and returned by reference.
const PickListTexts &PickListTextsOf(DocumentKind kind)
{
    static const PickListTexts stockIn{QStringLiteral("选择入库物品      (双击第一个表格选取入库物品)"),
                                       QuoteLookupEnding::QuickSearch,
                                       QStringLiteral("修改表格内资产(&E)"),
                                       QStringLiteral("表格内没有要选择的物品！"),
                                       QStringLiteral("没有要修改入库明细物品！"),
                                       QStringLiteral("没有要删除的明细数据！"),
                                       QStringLiteral("确实要删除当前明细物品？"),
                                       QStringLiteral("确实要删除所有明细物品？"),
                                       QStringLiteral("还没有选择入库明细物品，请在第一个表格内双击选取！"),
                                       QStringLiteral("表格内所选入库物品是否要保存？")};
    static const PickListTexts stockOut{QStringLiteral("选择出库物品      (双击第一个表格选取出库物品)"),
                                        QuoteLookupEnding::Locate,
                                        QStringLiteral("修改表格内资产(&E)"),
                                        QStringLiteral("表格内没有要选择的物品！"),
                                        QStringLiteral("没有要修改出库明细物品！"),
                                        QStringLiteral("没有要删除的明细数据！"),
                                        QStringLiteral("确实要删除当前明细物品？"),
                                        QStringLiteral("确实要删除所有明细物品？"),
                                        QStringLiteral("还没有选择出库明细物品，请在第一个表格内双击选取！"),
                                        QStringLiteral("表格内所选出库物品是否要保存？")};
    static const PickListTexts stockCount{
        QStringLiteral("选择要盘点的物品        (双击第一个表格选取要盘点的物品)"),
        QuoteLookupEnding::QuickLocate,
        QStringLiteral("修改(&E)"),
        QStringLiteral("表格内没有要选择盘点的物品！"),
        QStringLiteral("没有要修改盘点明细物品！"),
        QStringLiteral("没有要删除的盘点明细数据！"),
        QStringLiteral("确实要删除当前盘点明细物品？"),
        QStringLiteral("确实要删除所有盘点明细物品？"),
        QStringLiteral("还没有选择要盘点明细物品，请在第一个表格内双击选取！"),
        QStringLiteral("表格内所选盘点物品是否要保存？")};
    // Stock count ends up at the return below the switch, as does any value outside the three
    // cases.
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

ItemPickList::ItemPickList(DocumentKind kind, const QString &number, const QString &draftKey, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_number(number), m_key(draftKey), m_catalogue(new QueryRowsModel(this)),
      m_picks(new QueryRowsModel(this))
{
    const PickListTexts &texts = PickListTextsOf(kind);
    setWindowTitle(texts.caption);
    resize(960, 640);

    Cmbwpfl = new QComboBox(this);
    Cmbwpfl->setObjectName(QStringLiteral("Cmbwpfl"));
    Cmbwpfl->setEditable(true);
    Cmbwpfl->setToolTip(QStringLiteral("输入物品分类的首拼快速定位"));
    Cmbwpfl->setMinimumWidth(140);
    BtnPickCategory = new QToolButton(this);
    BtnPickCategory->setText(QStringLiteral("..."));
    Edtwpbh = ConditionField(this, QStringLiteral("Edtwpbh"));
    Edtwpmc = ConditionField(this, QStringLiteral("Edtwpmc"));
    Edtpyjm = ConditionField(this, QStringLiteral("Edtpyjm"));
    Edttxm = ConditionField(this, QStringLiteral("Edttxm"));
    Edtggxh = ConditionField(this, QStringLiteral("Edtggxh"));
    BtnSearch = new QPushButton(QStringLiteral("查询(&S)"), this);
    BtnClear = new QPushButton(QStringLiteral("清空条件"), this);
    BtnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    // Only Search stays a default button, so Enter in a condition field runs the query rather than
    // OK.
    for (QPushButton *b : {BtnClear, BtnOK, BtnCancel})
        b->setAutoDefault(false);
    DialogKeys::defaultButton(BtnSearch);

    auto *conditions = new QGridLayout;
    auto add = [&](int row, int column, const QString &label, QWidget *field) {
        conditions->addWidget(new QLabel(label, this), row, column * 2);
        conditions->addWidget(field, row, column * 2 + 1);
    };
    auto *category = new QHBoxLayout;
    category->setContentsMargins(0, 0, 0, 0);
    category->addWidget(Cmbwpfl, 1);
    category->addWidget(BtnPickCategory);
    conditions->addWidget(new QLabel(QStringLiteral("物品分类"), this), 0, 0);
    conditions->addLayout(category, 0, 1);
    add(0, 1, QStringLiteral("物品编号"), Edtwpbh);
    add(0, 2, QStringLiteral("物品名称"), Edtwpmc);
    add(1, 0, QStringLiteral("拼音简码"), Edtpyjm);
    add(1, 1, QStringLiteral("条 形 码"), Edttxm);
    add(1, 2, QStringLiteral("规格型号"), Edtggxh);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnSearch);
    buttons->addWidget(BtnClear);
    // Only a stock count offers the in-stock filter; for other kinds CheckBox1 stays null and its
    // slot is never connected.
    if (kind == DocumentKind::StockCount) {
        CheckBox1 = new QCheckBox(QStringLiteral("只显示有库存的"), this);
        buttons->addWidget(CheckBox1);
        connect(CheckBox1, &QCheckBox::clicked, this, &ItemPickList::CheckBox1Click);
    }
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setModel(m_catalogue);
    DBGridEh1->setToolTip(QStringLiteral("双击选取物品，单击鼠标右键，弹出快捷菜单！"));
    N_Choose = DBGridEh1->popupMenu()->addAction(QStringLiteral("选取物品(&S)"));
    N_ShowAll = DBGridEh1->popupMenu()->addAction(QStringLiteral("显示所有(&A)"));
    DBGridEh2 = new DataGrid(this);
    m_picks->setGridTitleSort(true);
    DBGridEh2->setGridTitleSort(true);
    DBGridEh2->setModel(m_picks);
    DBGridEh2->setToolTip(QStringLiteral("双击修改物品，单击鼠标右键，弹出快捷菜单！"));
    // The edit command's wording comes from the kind's texts; the delete commands are the same for
    // every kind.
    N_Edit = DBGridEh2->popupMenu()->addAction(texts.editCommand);
    N_Delete = DBGridEh2->popupMenu()->addAction(QStringLiteral("删除当前(&D)"));
    N_DeleteAll = DBGridEh2->popupMenu()->addAction(QStringLiteral("删除所有(&A)"));
    // The scratch file keeps money as text.
    for (const char *field : {"dj", "zje", "cbj", "ykje"})
        m_picks->setColumnKind(QString::fromLatin1(field), GridRowsModel::ColumnKind::Money);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(conditions);
    layout->addLayout(buttons);
    layout->addWidget(DBGridEh1, 3);
    layout->addWidget(DBGridEh2, 2);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnCancel);
    LookUpCategoryOnExit(Cmbwpfl, texts.categoryQuoteEnding);

    connect(BtnPickCategory, &QToolButton::clicked, this, [this] {
        // A cancelled category picker leaves the typed category as it was.
        if (const std::optional<QString> name = PickConsumableCategory(this))
            Cmbwpfl->setEditText(*name);
    });
    connect(BtnSearch, &QPushButton::clicked, this, &ItemPickList::BtnSearchClick);
    connect(BtnClear, &QPushButton::clicked, this, &ItemPickList::BtnClearClick);
    connect(BtnOK, &QPushButton::clicked, this, &ItemPickList::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &ItemPickList::BtnCancelClick);
    connect(N_Choose, &QAction::triggered, this, &ItemPickList::chooseItem);
    connect(N_ShowAll, &QAction::triggered, this, &ItemPickList::showAll);
    connect(N_Edit, &QAction::triggered, this, &ItemPickList::editPick);
    connect(N_Delete, &QAction::triggered, this, &ItemPickList::deletePick);
    connect(N_DeleteAll, &QAction::triggered, this, &ItemPickList::deleteAllPicks);
    // Negative rows are ignored, so only a double click on a row chooses.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            chooseItem();
    });
    connect(DBGridEh2, &DataGrid::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            editPick();
    });
    // Enter on a row does what its double click does (the search button is for the condition fields).
    DialogKeys::onEnter(DBGridEh1->view(), [this] {
        if (DBGridEh1->currentRow() >= 0)
            chooseItem();
    });
    DialogKeys::onEnter(DBGridEh2->view(), [this] {
        if (DBGridEh2->currentRow() >= 0)
            editPick();
    });
}

ItemPickList::~ItemPickList() = default;

void ItemPickList::showEvent(QShowEvent *event)
{
    // FormShow runs only on the first show; later shows skip it.
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

void ItemPickList::FormShow()
{
    // Set before any work, so even a failed setup is not repeated on a later show.
    m_shown = true;
    {
        WaitCursor wait;
        try {
            Cmbwpfl->addItems(ConsumableCategories::names());
        } catch (const DbError &error) {
            // The wait cursor is restored before the error box appears.
            wait.restore();
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    }
    // Nothing selected, so the category condition starts empty even when names were read.
    Cmbwpfl->setCurrentIndex(-1);
    // showAll clears the conditions and lists the whole catalogue.
    showAll();
    const FixedListLayout catalogue = PickCatalogueLayout(m_kind);
    DBGridEh1->applyLayout(catalogue.layout, catalogue.settings);
    QString error;
    // Without the scratch database the lower grid is left unfilled and without a layout;
    // chooseItem and listPicks then stop early and done skips its close steps.
    m_scratchOpen = ConnectTempDb(QString(), &error) == ScratchStatus::Connected;
    if (!m_scratchOpen) {
        Messages::databaseError(error, this);
        return;
    }
    listPicks();
    const FixedListLayout picks = PickListLayout(m_kind);
    DBGridEh2->applyLayout(picks.layout, picks.settings);
}

void ItemPickList::listCatalogue(const SqlCondition &condition)
{
    WaitCursor wait;
    try {
        // The condition's SQL follows WHERE, with its values bound separately; an empty condition
        // lists every row.
        m_catalogue->setQuery(
            PickCatalogueSelect(m_kind) +
                (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql) +
                QStringLiteral(" ORDER BY id"),
            condition.values);
    } catch (const DbError &error) {
        wait.restore();
        // On a failed read the grid is emptied rather than left showing old rows.
        m_catalogue->clearRows();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

bool ItemPickList::listPicks()
{
    if (!m_scratchOpen)
        return false;
    try {
        // The picks are read through the scratch connection, not the main database.
        m_picks->setQuery(PickListSelect(m_kind), {}, TempDb());
        return true;
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
}

void ItemPickList::BtnSearchClick()
{
    // The category is the combo's text, whether typed or chosen, and goes first among the six
    // conditions.
    listCatalogue(PickCatalogueCondition({Cmbwpfl->currentText(), Edtwpbh->text(), Edtwpmc->text(),
                                          Edtpyjm->text(), Edttxm->text(), Edtggxh->text()}));
}

void ItemPickList::BtnClearClick()
{
    Cmbwpfl->setCurrentIndex(-1);
    Cmbwpfl->setEditText(QString());
    for (QLineEdit *field : {Edtwpbh, Edtwpmc, Edtpyjm, Edttxm, Edtggxh})
        field->clear();
}

void ItemPickList::showAll()
{
    BtnClearClick();
    listCatalogue({});
}

void ItemPickList::CheckBox1Click()
{
    // Unchecking lists the whole catalogue and also clears the condition fields, since showAll
    // does both.
    if (CheckBox1->isChecked())
        listCatalogue(InStockCondition());
    else
        showAll();
}

void ItemPickList::chooseItem()
{
    const PickListTexts &texts = PickListTextsOf(m_kind);
    const qint64 id = DBGridEh1->currentId();
    // An empty grid or an id of 0 counts as nothing chosen.
    if (m_catalogue->rowCount() == 0 || id == 0) {
        Messages::show(HintMessage(texts.nothingToChoose), this);
        return;
    }
    // Without the scratch database there is no table for a pick, so choosing stops with no
    // message.
    if (!m_scratchOpen)
        return;
    std::optional<CatalogueItem> item;
    try {
        item = CatalogueItemById(id);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // No row came back for the grid's current id, so the same nothing-to-choose hint is shown.
    if (!item) {
        Messages::show(HintMessage(texts.nothingToChoose), this);
        return;
    }
    ItemLineDialog dialog(m_kind, LineDialogMode::Add, this);
    try {
        // prepareAdd refuses a stock-out item with no stock after showing its own message.
        if (!dialog.prepareAdd(*item, m_key))
            return;
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // The lower grid is read again only after an accepted dialog.
    if (dialog.exec() == QDialog::Accepted)
        listPicks();
}

void ItemPickList::editPick()
{
    const qint64 id = DBGridEh2->currentId();
    if (m_picks->rowCount() == 0 || id == 0) {
        Messages::show(HintMessage(PickListTextsOf(m_kind).nothingToEdit), this);
        return;
    }
    ItemLineDialog dialog(m_kind, LineDialogMode::PickEdit, this);
    try {
        dialog.preparePickEdit(id, m_key);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // After an accepted edit the list is read again and the current row put back on the edited
    // pick by id; a failed read skips that.
    if (dialog.exec() == QDialog::Accepted && listPicks())
        DBGridEh2->goToId(id);
}

void ItemPickList::deletePick()
{
    const PickListTexts &texts = PickListTextsOf(m_kind);
    const qint64 id = DBGridEh2->currentId();
    if (m_picks->rowCount() == 0 || id == 0) {
        Messages::show(HintMessage(texts.nothingToDelete), this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), texts.deleteOneQuestion, this))
        return;
    try {
        ItemPicks::Remove(m_kind, id);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
    }
    // Read again even after a failed delete, so the grid shows what the scratch table holds.
    listPicks();
}

void ItemPickList::deleteAllPicks()
{
    const PickListTexts &texts = PickListTextsOf(m_kind);
    if (m_picks->rowCount() == 0) {
        Messages::show(HintMessage(texts.nothingToDelete), this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), texts.deleteAllQuestion, this))
        return;
    try {
        ItemPicks::Clear(m_kind);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
    }
    listPicks();
}

void ItemPickList::BtnOKClick()
{
    // done reads this flag; reject clears it, so only a close through accept counts as confirmed.
    m_pickConfirmed = true;
    if (m_picks->rowCount() == 0) {
        Messages::show(HintMessage(PickListTextsOf(m_kind).okOnEmpty), this);
        return;
    }
    accept();
}

void ItemPickList::BtnCancelClick()
{
    reject();
}

// Esc and the close box both reach reject, so every rejection clears the confirmation before done
// runs.
void ItemPickList::reject()
{
    m_pickConfirmed = false;
    QDialog::reject();
}

bool ItemPickList::copyPicks()
{
    WaitCursor wait;
    // The picks are copied into the document's draft lines; m_copied is what OpenItemPickList
    // reports.
    const TransactionResult result = CopyPicksToDraftLines(m_kind, m_number, m_key);
    // The cursor is restored before any failure message is shown.
    wait.restore();
    if (result.ok()) {
        m_copied = true;
        return true;
    }
    ShowTransactionFailure(result, this);
    return false;
}

void ItemPickList::done(int result)
{
    // Every way out (OK, Cancel, Esc, the close box) passes here.
    if (m_scratchOpen) {
        int rows = 0;
        try {
            // A failed count leaves rows at 0, so the close decision treats the list as empty.
            rows = ItemPicks::RowCount(m_kind);
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
        // PickConfirmedDecision turns whether OK was pressed and whether picks remain into one of
        // three steps: Close, AskToKeep or Copy.
        switch (PickConfirmedDecision(m_pickConfirmed, rows > 0)) {
        case PickCloseStep::Close:
            break;
        case PickCloseStep::AskToKeep: {
            const QMessageBox::StandardButton answer = Messages::show(
                {QStringLiteral("提示"), PickListTextsOf(m_kind).closeQuestion, MessageIcon::Question},
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton, this);
            // Yes copies and No empties the scratch table; any other answer returns without
            // closing, keeping the dialog and its scratch connection open.
            if (answer == QMessageBox::Yes) {
                copyPicks();
            } else if (answer == QMessageBox::No) {
                try {
                    ItemPicks::Clear(m_kind);
                } catch (const DbError &error) {
                    ShowDatabaseError(error, DatabaseAction::Save, this);
                }
            } else {
                return;
            }
            break;
        }
        case PickCloseStep::Copy:
            // A failed copy keeps the picks for the next pick list; the window closes all the same.
            copyPicks();
            break;
        }
        // The grid's rows are dropped before DisconnectTempDb closes the scratch connection.
        m_picks->clearRows();
        DisconnectTempDb();
        // Cleared so that a later done call skips the copy and disconnect steps.
        m_scratchOpen = false;
    }
    QDialog::done(result);
}

// Runs the pick list modally and returns true only when done copied the picks.
bool OpenItemPickList(DocumentKind kind, const QString &number, const QString &draftKey, QWidget *parent)
{
    ItemPickList picker(kind, number, draftKey, parent);
    picker.exec();
    return picker.copied();
}

bool OpenItemPickList(DocumentLinesModel &lines, QWidget *parent)
{
    // The document's lines are read again only after a copy; a failed read still returns true,
    // because the copy itself went through.
    const bool copied = OpenItemPickList(lines.kind(), lines.number(), lines.draftKey(), parent);
    if (copied) {
        try {
            lines.reload();
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, parent);
        }
    }
    return copied;
}

} // namespace lumora
