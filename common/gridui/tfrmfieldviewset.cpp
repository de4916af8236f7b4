/*
 * Edits which columns of the grid named by a key are shown. The constructor builds two lists and
 * loads the shown and hidden fields for the key from FieldVisibilityStore; each item shows its
 * caption and keeps its field name under kFieldRole. Moving items between the lists only changes
 * the widgets. Nothing is stored until OK, which reads both lists back in their on-screen order
 * and saves them in one transaction, then runs the reload callback and closes. open() takes the
 * caption and success text from the grid settings of the key and runs the dialog modally.
 */
#include "tfrmfieldviewset.h"

#include "databaseerror.h"
#include "dialogkeys.h"
#include "gridsettings.h"
#include "messages.h"
#include "transactionui.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Role that holds the field name apart from the shown caption; Items() reads it back when saving,
// so renaming a caption never changes which field is stored.
constexpr int kFieldRole = Qt::UserRole + 1;

// Only items of the hidden list are checkable, and they start unchecked, so nothing is moved until
// the user ticks it.
QListWidgetItem *Item(const FieldVisibilityItem &field, bool checkable)
{
    auto *item = new QListWidgetItem(field.caption);
    item->setData(kFieldRole, field.fieldName);
    if (checkable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return item;
}

// Returns the name and caption pairs in display order, so the order left in each list is the order
// that gets saved.
QList<FieldVisibilityItem> Items(const QListWidget *list)
{
    QList<FieldVisibilityItem> items;
    for (int i = 0; i < list->count(); ++i)
        items.append({list->item(i)->data(kFieldRole).toString(), list->item(i)->text()});
    return items;
}

// Shared by the move button and both context-menu actions, which all need at least one hidden
// field.
void NoHiddenFields(QWidget *parent)
{
    Messages::info(QStringLiteral("提示"), QStringLiteral("没有待选的不显示字段！"), parent);
}

} // namespace

TfrmFieldViewSet::TfrmFieldViewSet(const QString &key, const QString &caption, const QString &successText,
                                   std::function<void()> reload, QWidget *parent)
    : QDialog(parent), m_key(key), m_success(successText), m_reload(std::move(reload))
{
    setWindowTitle(caption);
    ListBox1 = new QListWidget;
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setToolTip(QStringLiteral("双击移除已显示的字段\r可按Shift或Ctrl键配合鼠标进行连续选取"));
    CheckList = new QListWidget;
    CheckList->setToolTip(QStringLiteral("鼠标右键，可弹出高级菜单"));
    CheckList->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(QStringLiteral("全部选中"), CheckList);
    auto *none = new QAction(QStringLiteral("全部取消"), CheckList);
    CheckList->addAction(all);
    CheckList->addAction(none);
    BitBtn1 = new QPushButton(QStringLiteral("<<"));
    BitBtn1->setToolTip(QStringLiteral("移除不显示的字段，移除后该字段将在表格中显示"));
    BitBtn2 = new QPushButton(QStringLiteral(">>"));
    BitBtn2->setToolTip(QStringLiteral("移除已显示的字段，移除后该字段将在表格中不显示"));
    Btnok = new QPushButton(QStringLiteral("确定(&O)"));
    Btnclose = new QPushButton(QStringLiteral("取消(&C)"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("已显示的字段：")), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("不显示的字段：")), 0, 2);
    layout->addWidget(ListBox1, 1, 0);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(BitBtn1);
    moves->addWidget(BitBtn2);
    moves->addStretch();
    layout->addLayout(moves, 1, 1);
    layout->addWidget(CheckList, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btnok);
    buttons->addWidget(Btnclose);
    layout->addLayout(buttons, 2, 0, 1, 3);

    DialogKeys::install(this, {true, false});
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmFieldViewSet::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmFieldViewSet::BitBtn2Click);
    // A double-click runs the same handler as ">>", so every selected item moves, not just the one
    // clicked.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TfrmFieldViewSet::BitBtn2Click);
    connect(all, &QAction::triggered, this, [this] { selectAll(true); });
    connect(none, &QAction::triggered, this, [this] { selectAll(false); });
    connect(Btnok, &QPushButton::clicked, this, &TfrmFieldViewSet::BtnokClick);
    connect(Btnclose, &QPushButton::clicked, this, &QDialog::reject);

    // A failed load is reported and the dialog still opens, with both lists left empty.
    try {
        const FieldVisibility visibility = FieldVisibilityStore::load(key);
        for (const FieldVisibilityItem &field : visibility.shown)
            ListBox1->addItem(Item(field, false));
        for (const FieldVisibilityItem &field : visibility.hidden)
            CheckList->addItem(Item(field, true));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

bool TfrmFieldViewSet::open(const QString &key, std::function<void()> reload, QWidget *parent)
{
    const GridSettings settings = GridSettingsFor(key);
    TfrmFieldViewSet dialog(key, settings.columnDialogCaption, settings.columnDialogMessage, std::move(reload),
                            parent);
    // True only after BtnokClick saved and accepted; cancelling or closing the window gives false.
    return dialog.exec() == QDialog::Accepted;
}

// Moves every ticked hidden field to the end of the shown list; with no box ticked it does nothing
// and shows no message.
void TfrmFieldViewSet::BitBtn1Click()
{
    if (CheckList->count() == 0) {
        NoHiddenFields(this);
        return;
    }
    // From the bottom up, so several ticked columns arrive in reverse order.
    for (int i = CheckList->count() - 1; i >= 0; --i) {
        if (CheckList->item(i)->checkState() != Qt::Checked)
            continue;
        // takeItem shifts only the items after i, which were already visited. With items 1 and 3
        // of four ticked, item 3 is taken first, then item 1, so the shown list gains them in that
        // order.
        QListWidgetItem *item = CheckList->takeItem(i);
        // Clearing both the flag and the check-state data removes the check box from the item once
        // it is in the shown list.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setData(Qt::CheckStateRole, QVariant());
        ListBox1->addItem(item);
    }
}

// The message appears only when the shown list is empty; with rows present but none selected,
// nothing moves.
void TfrmFieldViewSet::BitBtn2Click()
{
    if (ListBox1->count() == 0) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("没有选择已显示的字段！"), this);
        return;
    }
    // i advances only past items that stay, because takeItem moves the next item down to i. With
    // rows 0 and 1 both selected, both are taken at index 0.
    for (int i = 0; i < ListBox1->count();) {
        if (!ListBox1->item(i)->isSelected()) {
            ++i;
            continue;
        }
        QListWidgetItem *item = ListBox1->takeItem(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        CheckList->addItem(item);
    }
}

// Ticks or clears every box in the hidden list, the two context-menu actions.
void TfrmFieldViewSet::selectAll(bool checked)
{
    if (CheckList->count() == 0) {
        NoHiddenFields(this);
        return;
    }
    for (int i = 0; i < CheckList->count(); ++i)
        CheckList->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Saves first and reloads only on success; if the transaction fails, the dialog stays open with
// its lists unchanged.
void TfrmFieldViewSet::BtnokClick()
{
    // Shown fields first, hidden second, each in its list's current order.
    const FieldVisibility visibility{Items(ListBox1), Items(CheckList)};
    if (!RunInTransaction(this, [&] { FieldVisibilityStore::save(m_key, visibility); }, m_success))
        return;
    if (m_reload)
        m_reload();
    accept();
}

} // namespace lumora
