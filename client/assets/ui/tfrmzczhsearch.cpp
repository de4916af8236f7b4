/*
 * Builds a search form from a table of CombinedCriterion entries and turns the operator's entries
 * into an SQL condition. buildWindow creates one control group per criterion kind, recording each
 * control by name in m_controls and each caption widget by column in m_captions. wireKeys,
 * FormShow, input and SearchBtnClick then reach controls by those names through find<>. The
 * register scope has a second tab of custom columns, while the archive scope uses its own criteria
 * table and hides that tab. The static search() runs the dialog modally and returns its condition,
 * which is set only when a search is accepted.
 */
#include "tfrmzczhsearch.h"

#include "assetcardinput.h"
#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "depreciationmethods.h"
#include "dialogkeys.h"
#include "searchmoderow.h"
#include "dictionaryvalues.h"
#include "fieldwithbutton.h"
#include "lookupexitcheck.h"
#include "lookuponexit.h"
#include "messages.h"
#include "operatornames.h"
#include "pickdepartment.h"
#include "tfrmchoicezcfl.h"
#include "waitcursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

using K = CombinedCriterionKind;

// Editable combo for a text criterion. NoInsert keeps typed text out of the item list.
QComboBox *editableList(const QString &name)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(150);
    return combo;
}

// Replaces the items and leaves nothing selected with empty edit text. Without the last two calls,
// addItems on the cleared combo would select the first item.
void setListValues(QComboBox *combo, const QStringList &values)
{
    combo->clear();
    combo->addItems(values);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

// Small "…" button shown beside a text field to open a picker.
QToolButton *pickerButton(const QString &name, const QString &hint)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(QStringLiteral("…"));
    button->setToolTip(hint);
    return button;
}

// Two criteria a row: label, field, label, field.
class PageGrid {
public:
    // Only the field columns, 1 and 3, stretch, so labels keep their natural width.
    explicit PageGrid(QWidget *page) : m_grid(new QGridLayout(page))
    {
        m_grid->setColumnStretch(1, 1);
        m_grid->setColumnStretch(3, 1);
    }
    // Fills the next half-row. For example, the third add goes to row 1 in columns 0 and 1.
    void add(QWidget *label, QWidget *field)
    {
        m_grid->addWidget(label, m_row, m_column * 2);
        m_grid->addWidget(field, m_row, m_column * 2 + 1);
        next();
    }
    // A half-filled row is left with an empty second half. For example, after one add (row 0,
    // column 1) the wide cell goes to row 1 across all four columns, and the next add starts in
    // row 2.
    void addWide(QWidget *field)
    {
        if (m_column != 0)
            next();
        m_grid->addWidget(field, m_row, 0, 1, 4);
        ++m_row;
    }
    // A stretching row after the last one keeps the criteria packed at the top of the page.
    void finish() { m_grid->setRowStretch(m_row + 1, 1); }

private:
    void next()
    {
        if (++m_column == 2) {
            m_column = 0;
            ++m_row;
        }
    }
    QGridLayout *m_grid;
    int m_row = 0;
    int m_column = 0;
};

} // namespace

// The criteria table chosen here drives every later loop over controls.
Tfrmzczhsearch::Tfrmzczhsearch(QWidget *parent, CombinedSearchScope scope)
    : QDialog(parent), m_scope(scope),
      m_criteria(scope == CombinedSearchScope::Archive ? &ArchiveSearchCriteria() : &CombinedSearchCriteria())
{
    const bool archive = scope == CombinedSearchScope::Archive;
    setObjectName(archive ? QStringLiteral("frmzcgl_zcql_info_history_search")
                          : QStringLiteral("frmzczhsearch"));
    setWindowTitle(archive ? QStringLiteral("查询") : QStringLiteral("资产组合查找"));
    buildWindow();
    wireKeys();
    // Defaults and list contents are set only after the controls exist and are wired.
    FormShow();
}

// exec's result is not used. What the caller gets is whatever condition the dialog holds after
// closing.
std::optional<SqlCondition> Tfrmzczhsearch::search(QWidget *parent, CombinedSearchScope scope)
{
    Tfrmzczhsearch dialog(parent, scope);
    dialog.exec();
    return dialog.condition();
}

void Tfrmzczhsearch::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *basePage = new QWidget;
    auto *customPage = new QWidget;
    PageControl1->addTab(basePage, QStringLiteral("基础项目"));
    PageControl1->addTab(customPage, QStringLiteral("自定义项目"));
    layout->addWidget(PageControl1);

    PageGrid base(basePage);
    PageGrid custom(customPage);
    for (const CombinedCriterion &criterion : *m_criteria) {
        PageGrid &page = criterion.customPage ? custom : base;
        switch (criterion.kind) {
        case K::Text: {
            QWidget *field = nullptr;
            // A control named with "Cmb" becomes an editable list; any other becomes a line edit.
            if (criterion.control.startsWith(u"Cmb"))
                field = editableList(criterion.control);
            else
                field = new QLineEdit;
            field->setObjectName(criterion.control);
            m_controls.insert(criterion.control, field);
            auto *label = new QLabel(criterion.caption);
            label->setBuddy(field);
            m_captions.insert(criterion.column, label);
            QWidget *cell = field;
            // Only Edtzcfl and Edtsybm get picker buttons. The connects below use both members, so
            // the active criteria table is expected to contain both controls.
            if (criterion.control == u"Edtzcfl" || criterion.control == u"Edtsybm") {
                QToolButton *button = criterion.control == u"Edtzcfl"
                                          ? (BtnSelectZcfl = pickerButton(QStringLiteral("BtnSelectZcfl"),
                                                                          QStringLiteral("点击选择资产分类")))
                                          : (BtnSelectSybm = pickerButton(QStringLiteral("BtnSelectSybm"),
                                                                          QStringLiteral("点击选择部门")));
                cell = FieldWithButton(field, button);
            }
            page.add(label, cell);
            break;
        }
        // The operator combo is registered under control and the value edit under valueControl.
        // The label's buddy is the operator.
        case K::Integer:
        case K::Money: {
            auto *op = new QComboBox;
            op->setObjectName(criterion.control);
            op->addItems(CombinedSearchOperators());
            auto *value = new QLineEdit;
            value->setObjectName(criterion.valueControl);
            m_controls.insert(criterion.control, op);
            m_controls.insert(criterion.valueControl, value);
            auto *cell = new QWidget;
            auto *row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(op);
            row->addWidget(value, 1);
            auto *label = new QLabel(criterion.caption);
            label->setBuddy(op);
            m_captions.insert(criterion.column, label);
            page.add(label, cell);
            break;
        }
        // The checkbox serves as the caption and is kept in m_captions, so a custom caption
        // relabels it. Its row spans all four columns.
        case K::DateRange: {
            auto *check = new QCheckBox(criterion.caption);
            check->setObjectName(criterion.control);
            auto *from = new DateEdit;
            from->setObjectName(criterion.valueControl);
            auto *to = new DateEdit;
            to->setObjectName(criterion.toControl);
            m_controls.insert(criterion.control, check);
            m_controls.insert(criterion.valueControl, from);
            m_controls.insert(criterion.toControl, to);
            m_captions.insert(criterion.column, check);
            auto *cell = new QWidget;
            auto *row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(check);
            row->addWidget(from);
            row->addWidget(new QLabel(QStringLiteral("至")));
            row->addWidget(to);
            row->addStretch(1);
            page.addWide(cell);
            break;
        }
        // The single expiry checkbox is also kept in Check_DaoQi, which input() reads directly.
        case K::Expiry:
            Check_DaoQi = new QCheckBox(criterion.caption);
            Check_DaoQi->setObjectName(criterion.control);
            m_controls.insert(criterion.control, Check_DaoQi);
            page.addWide(Check_DaoQi);
            break;
        }
    }
    base.finish();
    custom.finish();
    // The custom tab shows only in the register scope.
    PageControl1->setTabVisible(1, m_scope == CombinedSearchScope::Register);
    // Cmbbgry is expected in either criteria table; its tooltip suggests typing name initials.
    find<QComboBox>(QStringLiteral("Cmbbgry"))->setToolTip(QStringLiteral("输入姓名首拼快速定位"));

    const SearchModeRow modeRow = BuildSearchModeRow(this);
    Opt1 = modeRow.fuzzy;
    Opt2 = modeRow.exact;
    SearchBtn = modeRow.search;
    SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
    CancelBtn = modeRow.cancel;
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *button : {SearchBtn, CancelBtn})
        button->setAutoDefault(false);
    layout->addLayout(SearchModeBoxLine(modeRow, QStringLiteral("查询方式")));

    connect(SearchBtn, &QPushButton::clicked, this, &Tfrmzczhsearch::SearchBtnClick);
    connect(BtnSelectSybm, &QToolButton::clicked, this, [this] {
        if (const std::optional<QString> department = PickDepartment(this))
            find<QLineEdit>(QStringLiteral("Edtsybm"))->setText(*department);
    });
    connect(BtnSelectZcfl, &QToolButton::clicked, this, [this] {
        if (const std::optional<QString> category = Tfrmchoicezcfl::pick(this))
            find<QLineEdit>(QStringLiteral("Edtzcfl"))->setText(*category);
    });
}

void Tfrmzczhsearch::wireKeys()
{
    DialogKeys::install(this);
    for (const CombinedCriterion &criterion : *m_criteria) {
        // value is used only for numeric kinds, which register a line edit under valueControl.
        auto *value = find<QLineEdit>(criterion.valueControl);
        if (criterion.kind == K::Integer) {
            DialogKeys::digitsOnly(value);
            // An emptied integer field falls back to the same default FormShow puts in.
            DialogKeys::defaultOnEmpty(value, CombinedSearchValueDefault(criterion.kind));
        } else if (criterion.kind == K::Money) {
            DialogKeys::moneyField(value, criterion.moneyCheck);
        }
    }
    // The archive's refusals end "否则无法定位！", the register's "否则无法快速定位！".
    const QuoteLookupEnding ending =
        m_scope == CombinedSearchScope::Archive ? QuoteLookupEnding::Locate : QuoteLookupEnding::QuickLocate;
    // The category check applies in both scopes, the department check only in the archive.
    DialogKeys::setExitCheck(
        find<QLineEdit>(QStringLiteral("Edtzcfl")),
        LookupExitCheck(LookupKind::AssetCategory, {true, true, QStringLiteral("资产分类"), ending}, this));
    if (m_scope == CombinedSearchScope::Archive)
        DialogKeys::setExitCheck(
            find<QLineEdit>(QStringLiteral("Edtsybm")),
            LookupExitCheck(LookupKind::Department, {true, true, QStringLiteral("使用部门"), ending}, this));
    // Leaving the custodian list is caught in eventFilter.
    find<QComboBox>(QStringLiteral("Cmbbgry"))->installEventFilter(this);
}

void Tfrmzczhsearch::FormShow()
{
    // Each showing starts in fuzzy mode on the first tab.
    Opt1->setChecked(true);
    PageControl1->setCurrentIndex(0);
    const QDate today = Clock::today();
    for (const CombinedCriterion &criterion : *m_criteria) {
        if (criterion.kind == K::DateRange) {
            // Date ranges default to the 30 days ending today.
            find<DateEdit>(criterion.valueControl)->setDate(today.addDays(-30));
            find<DateEdit>(criterion.toControl)->setDate(today);
        } else if (criterion.kind == K::Integer || criterion.kind == K::Money) {
            find<QLineEdit>(criterion.valueControl)->setText(CombinedSearchValueDefault(criterion.kind));
        }
    }
    setListValues(find<QComboBox>(QStringLiteral("Cmbzjff")), DepreciationMethods());

    // The wait cursor covers the database reads. It is restored before an error box so the message
    // is not shown under a busy cursor.
    WaitCursor wait;
    try {
        setListValues(find<QComboBox>(QStringLiteral("Cmbzcmc")),
                      DictionaryValues(QStringLiteral("zcmc_set")));
        setListValues(find<QComboBox>(QStringLiteral("Cmbcfdd")),
                      DictionaryValues(QStringLiteral("cfdd_set")));
        setListValues(find<QComboBox>(QStringLiteral("Cmbbgry")), CustodianNames());
        setListValues(find<QComboBox>(QStringLiteral("Cmbsyqk")),
                      DictionaryValues(QStringLiteral("syqk_set")));
        setListValues(find<QComboBox>(QStringLiteral("Cmbzjfs")),
                      DictionaryValues(QStringLiteral("zjfs_set")));
        setListValues(find<QComboBox>(QStringLiteral("Cmbjldw")),
                      DictionaryValues(QStringLiteral("jldw_set")));
        setListValues(find<QComboBox>(QStringLiteral("Cmbdjr")), OperatorNames());
        // The archive's criteria carry their own captions and no custom columns.
        if (m_scope == CombinedSearchScope::Archive)
            return;
        // The custom lists Cmblbx1 to Cmblbx4 are filled from the dictionaries zdy1 to zdy4.
        for (int i = 1; i <= 4; ++i)
            setListValues(find<QComboBox>(QStringLiteral("Cmblbx%1").arg(i)),
                          DictionaryValues(QStringLiteral("zdy%1").arg(i)));
        // Captions are keyed by column. A column with no caption widget gives a null widget, which
        // both casts skip.
        const QHash<QString, QString> captions = LoadCustomCaptions();
        for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
            QWidget *shown = m_captions.value(it.key());
            if (auto *label = qobject_cast<QLabel *>(shown))
                label->setText(it.value());
            else if (auto *check = qobject_cast<QCheckBox *>(shown))
                check->setText(it.value());
        }
    } catch (const DbError &error) {
        // A failure stops the remaining reads; lists already filled keep their items.
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// Returns the label's or checkbox's current text, so custom captions show. An unknown column gives
// an empty string.
QString Tfrmzczhsearch::captionOf(const QString &column) const
{
    QWidget *shown = m_captions.value(column);
    if (auto *label = qobject_cast<QLabel *>(shown))
        return label->text();
    if (auto *check = qobject_cast<QCheckBox *>(shown))
        return check->text();
    return {};
}

// Text criteria are keyed by control name. Numeric criteria pair the operator text with the value
// text. An unchecked date range is left out of the map entirely.
CombinedSearchInput Tfrmzczhsearch::input() const
{
    CombinedSearchInput input;
    input.match = Opt2->isChecked() ? TextMatch::Exact : TextMatch::Fuzzy;
    for (const CombinedCriterion &criterion : *m_criteria) {
        switch (criterion.kind) {
        case K::Text:
            // A Text criterion is either a combo or a line edit, and the combo lookup is tried
            // first.
            if (auto *combo = find<QComboBox>(criterion.control))
                input.texts.insert(criterion.control, combo->currentText());
            else
                input.texts.insert(criterion.control, find<QLineEdit>(criterion.control)->text());
            break;
        case K::Integer:
        case K::Money:
            input.numbers.insert(criterion.control, {find<QComboBox>(criterion.control)->currentText(),
                                                     find<QLineEdit>(criterion.valueControl)->text()});
            break;
        case K::DateRange:
            if (find<QCheckBox>(criterion.control)->isChecked())
                input.ranges.insert(criterion.control, {find<DateEdit>(criterion.valueControl)->date(),
                                                        find<DateEdit>(criterion.toControl)->date()});
            break;
        case K::Expiry:
            input.expiredOnly = Check_DaoQi->isChecked();
            break;
        }
    }
    return input;
}

void Tfrmzczhsearch::SearchBtnClick()
{
    // The whole condition is built from the input and the criteria table, giving either a
    // condition or a refusal naming a control.
    const std::variant<SqlCondition, CombinedSearchRefusal> outcome =
        CombinedSearchCondition(input(), *m_criteria);
    if (const auto *refusal = std::get_if<CombinedSearchRefusal>(&outcome)) {
        Messages::show(refusal->message, this);
        // The refused control's tab is found by matching either of a criterion's control names,
        // and the last match in the table wins. Then the tab is switched so the focused field is
        // visible.
        if (QWidget *field = control(refusal->control)) {
            const CombinedCriterion *criterion = nullptr;
            for (const CombinedCriterion &c : *m_criteria) {
                if (c.valueControl == refusal->control || c.control == refusal->control)
                    criterion = &c;
            }
            if (criterion)
                PageControl1->setCurrentIndex(criterion->customPage ? 1 : 0);
            field->setFocus();
        }
        return;
    }
    // m_condition is set only here, just before accepting.
    m_condition = std::get<SqlCondition>(outcome);
    accept();
}

// skipEmpty is left at its default here. Only the archive scope sets the Locate ending; the
// register keeps the default one.
void Tfrmzczhsearch::custodianLeft()
{
    auto *combo = find<QComboBox>(QStringLiteral("Cmbbgry"));
    LookupOptions options;
    options.fieldWord = QStringLiteral("保管人员");
    if (m_scope == CombinedSearchScope::Archive)
        options.ending = QuoteLookupEnding::Locate;
    try {
        const LookupOutcome outcome = LookupOnExit(LookupKind::Custodian, combo->currentText(), options);
        // The refusal is shown at once and focus is put back on the list.
        if (outcome.refusal) {
            Messages::show(*outcome.refusal, this);
            combo->setFocus();
            return;
        }
        // The text is written back only when the lookup changed it, with index -1 first so it is
        // not tied to a list item.
        if (outcome.text != combo->currentText()) {
            combo->setCurrentIndex(-1);
            combo->setEditText(outcome.text);
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

bool Tfrmzczhsearch::eventFilter(QObject *watched, QEvent *event)
{
    // The custodian list is identified through m_controls, the same pointer wireKeys installed the
    // filter on.
    if (watched == m_controls.value(QStringLiteral("Cmbbgry")) && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const QWidget *next = QApplication::focusWidget();
        // Opening its own list, leaving the window or giving up is not leaving the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible() &&
            next != CancelBtn)
            custodianLeft();
    }
    // The event is never consumed, so the combo still handles its focus-out.
    return QDialog::eventFilter(watched, event);
}

} // namespace lumora
