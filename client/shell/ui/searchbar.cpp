/*
 * Builds the register's search bar from a field chooser, a stack of four input panels and the
 * buttons for search, combined search, import, show all and export. The panels are text, number
 * comparison, date range and depreciation method. Choosing a field switches the visible panel.
 * Searching gathers every input into a SearchInput and lets BuildSearchCondition turn it into a
 * condition or a refusal. A condition is emitted for the register to reload with. The combined
 * search, import and export buttons are only relayed as signals. An event filter on every child
 * handles Alt+Z inside the bar and selects the text on a click.
 */
#include "searchbar.h"

#include "clock.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "messages.h"
#include "navigationtreemodel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace lumora {

namespace {

// Each panel is a horizontal row with no margins, added as a page of the stack. Callers put their
// widgets into its layout.
QWidget *panel(QStackedWidget *stack, const QString &name)
{
    auto *widget = new QWidget(stack);
    widget->setObjectName(name);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(widget);
    return widget;
}

QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    // The date starts at Clock::today(). CmbfieldChange resets both dates each time a date field
    // is chosen.
    auto *edit = new DateEdit(Clock::today(), parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

SearchBar::SearchBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);

    Label1 = new QLabel(QStringLiteral("搜索字段"), this);
    Cmbfield = new QComboBox(this);
    Cmbfield->setObjectName(QStringLiteral("Cmbfield"));
    // Index 0 is an empty entry, so the search fields start at index 1.
    Cmbfield->addItem(QString());
    for (const SearchField &field : SearchFields())
        Cmbfield->addItem(field.caption);
    // The first field is chosen from the start, so a number typed and searched at once finds it.
    Cmbfield->setCurrentIndex(1);
    Label2 = new QLabel(QStringLiteral("关键字"), this);

    Inputs = new QStackedWidget(this);
    Pel_Edt = panel(Inputs, QStringLiteral("Pel_Edt"));
    Edtsearch = new QLineEdit(Pel_Edt);
    Edtsearch->setObjectName(QStringLiteral("Edtsearch"));
    Pel_Edt->layout()->addWidget(Edtsearch);

    Pel_Number = panel(Inputs, QStringLiteral("Pel_Number"));
    Cmbtj = new QComboBox(Pel_Number);
    Cmbtj->setObjectName(QStringLiteral("Cmbtj"));
    Cmbtj->addItems(NumberComparisonTexts());
    // The field starts at 0, and BtnSearchClick writes 0 back when it is left blank.
    Edttj_value = new QLineEdit(QStringLiteral("0"), Pel_Number);
    Edttj_value->setObjectName(QStringLiteral("Edttj_value"));
    Pel_Number->layout()->addWidget(Cmbtj);
    Pel_Number->layout()->addWidget(Edttj_value);

    Pel_Date = panel(Inputs, QStringLiteral("Pel_Date"));
    DT_Date1 = dateEdit(Pel_Date, QStringLiteral("DT_Date1"));
    DT_Date2 = dateEdit(Pel_Date, QStringLiteral("DT_Date2"));
    Pel_Date->layout()->addWidget(DT_Date1);
    Pel_Date->layout()->addWidget(new QLabel(QStringLiteral("到"), Pel_Date));
    Pel_Date->layout()->addWidget(DT_Date2);

    Pel_zjff = panel(Inputs, QStringLiteral("Pel_zjff"));
    Cmbzjff = new QComboBox(Pel_zjff);
    Cmbzjff->setObjectName(QStringLiteral("Cmbzjff"));
    Cmbzjff->addItems(DepreciationMethods());
    Pel_zjff->layout()->addWidget(Cmbzjff);
    // The starting index was set before the change signal is connected below. CmbfieldChange has
    // not run, so the text panel is chosen here, and building the bar moves no focus.
    Inputs->setCurrentWidget(Pel_Edt);

    BtnSearch = new QPushButton(QStringLiteral("查询(&F)"), this);
    Btnzuhe_search = new QPushButton(QStringLiteral("组合查询(&Z)"), this);
    BtnZc_In_Excel = new QPushButton(QStringLiteral("Excel导入(&I)"), this);
    BtnZc_In_Excel->setToolTip(QStringLiteral("从外部Excel文件中导入资产数据"));
    BtnAll = new QPushButton(QStringLiteral("显示全部(&A)"), this);
    BtnExport = new QPushButton(QStringLiteral("Excel导出(&O)"), this);
    BtnExport->setToolTip(QStringLiteral("导出资产数据到Excel文件中"));

    for (QWidget *widget :
         {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Cmbfield), static_cast<QWidget *>(Label2),
          static_cast<QWidget *>(Inputs), static_cast<QWidget *>(BtnSearch),
          static_cast<QWidget *>(Btnzuhe_search), static_cast<QWidget *>(BtnZc_In_Excel),
          static_cast<QWidget *>(BtnAll), static_cast<QWidget *>(BtnExport)})
        layout->addWidget(widget);
    layout->addStretch(1);

    connect(Cmbfield, &QComboBox::currentIndexChanged, this, [this] { CmbfieldChange(); });
    connect(BtnSearch, &QPushButton::clicked, this, &SearchBar::BtnSearchClick);
    connect(BtnAll, &QPushButton::clicked, this, &SearchBar::BtnAllClick);
    connect(Btnzuhe_search, &QPushButton::clicked, this, &SearchBar::combinedSearchRequested);
    connect(BtnZc_In_Excel, &QPushButton::clicked, this, &SearchBar::importRequested);
    connect(BtnExport, &QPushButton::clicked, this, &SearchBar::exportRequested);

    // Enter searches from the text box, the number box and the second date. In the first date,
    // Enter moves on to the second.
    DialogKeys::onEnter(Edtsearch, [this] { BtnSearchClick(); });
    Edtsearch->installEventFilter(this);
    DialogKeys::moneyField(Edttj_value);
    DialogKeys::onEnter(Edttj_value, [this] { BtnSearchClick(); });
    DialogKeys::enterFocuses(DT_Date1, DT_Date2);
    DialogKeys::onEnter(DT_Date2, [this] { BtnSearchClick(); });

    // Alt+Z belongs to the main window's "低值易耗品管理(&Z)" menu; inside the bar it still
    // presses "组合查询(&Z)". The button's own shortcut would span the window and shadow the menu.
    Btnzuhe_search->setShortcut(QKeySequence());
    // Every child existing at this point, including the widgets inside the stacked panels, gets
    // the filter, so Alt+Z is caught wherever focus is in the bar.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride is swallowed too, so the window's own Alt+Z shortcut never fires from
    // inside the bar. Only the KeyPress clicks the button, so one keystroke gives one click.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers must be exactly Alt, so Alt+Shift+Z passes through.
        if (QKeyCombination(key->modifiers(), Qt::Key(key->key())) == QKeyCombination(Qt::ALT, Qt::Key_Z)) {
            if (event->type() == QEvent::KeyPress && Btnzuhe_search->isEnabled())
                Btnzuhe_search->click();
            event->accept();
            return true;
        }
    }
    // A click into the text selects all of it, so typing replaces the last search.
    if (watched == Edtsearch && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, Edtsearch, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

// The kind is read from the panel on screen, not from the field name, so it matches what the user
// actually filled in.
SearchInputKind SearchBar::visibleInput() const
{
    QWidget *current = Inputs->currentWidget();
    if (current == Pel_Number)
        return SearchInputKind::Number;
    if (current == Pel_Date)
        return SearchInputKind::Date;
    if (current == Pel_zjff)
        return SearchInputKind::Method;
    return SearchInputKind::Text;
}

void SearchBar::CmbfieldChange()
{
    switch (SearchInputKindOf(Cmbfield->currentText())) {
    case SearchInputKind::Number:
        Inputs->setCurrentWidget(Pel_Number);
        Edttj_value->setFocus();
        break;
    case SearchInputKind::Date: {
        // Each choice of a date field resets the range to today minus 30 days through today.
        const QDate today = Clock::today();
        DT_Date1->setDate(today.addDays(-30));
        DT_Date2->setDate(today);
        Inputs->setCurrentWidget(Pel_Date);
        DT_Date1->setFocus();
        break;
    }
    case SearchInputKind::Method:
        Inputs->setCurrentWidget(Pel_zjff);
        // The method list goes back to its first entry. Focus goes to the search button, since
        // there is nothing to type.
        Cmbzjff->setCurrentIndex(0);
        BtnSearch->setFocus();
        break;
    case SearchInputKind::Text:
        Inputs->setCurrentWidget(Pel_Edt);
        Edtsearch->setFocus();
        break;
    }
}

SearchInput SearchBar::currentInput() const
{
    // Every input is collected, hidden panels included. input.input tells BuildSearchCondition
    // which panel was visible.
    SearchInput input;
    input.fieldCaption = Cmbfield->currentText();
    input.input = visibleInput();
    input.text = Edtsearch->text();
    input.comparison = Cmbtj->currentText();
    input.number = Edttj_value->text();
    input.from = DT_Date1->date();
    input.to = DT_Date2->date();
    input.method = Cmbzjff->currentText();
    return input;
}

void SearchBar::BtnSearchClick()
{
    const SearchInput input = currentInput();
    // The 0 is written to the box on screen only. input was copied before this, so this search
    // still carries the blank text.
    if (input.input == SearchInputKind::Number && input.number.trimmed().isEmpty())
        Edttj_value->setText(QStringLiteral("0"));
    const std::variant<SqlCondition, SearchRefusal> outcome = BuildSearchCondition(input);
    // A refusal shows its message over the bar, then puts focus where the refusal names. No signal
    // goes out, so the list stays as it was.
    if (const auto *refusal = std::get_if<SearchRefusal>(&outcome)) {
        Messages::show(refusal->message, QMessageBox::Ok, QMessageBox::NoButton, this);
        switch (refusal->focus) {
        case SearchFocus::Field:
            Cmbfield->setFocus();
            break;
        case SearchFocus::Text:
            Edtsearch->setFocus();
            break;
        case SearchFocus::Number:
            Edttj_value->setFocus();
            break;
        }
        return;
    }
    emit registerQueryRequested(std::get<SqlCondition>(outcome));
}

// Returns the bar to its starting state: text panel, empty text, first field. The blocker keeps
// CmbfieldChange from switching panel and moving focus, which is why the panel is set by hand. An
// empty condition is then emitted.
void SearchBar::pop_RefreshClick()
{
    Inputs->setCurrentWidget(Pel_Edt);
    Edtsearch->clear();
    {
        const QSignalBlocker quiet(Cmbfield);
        Cmbfield->setCurrentIndex(1);
    }
    emit registerQueryRequested(SqlCondition{});
}

} // namespace lumora
