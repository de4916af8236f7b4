/*
 * Builds the depreciation search dialog: a fuzzy or exact choice, text fields and editable lists
 * filled from dictionaries, an operator and value pair for each number criterion, and a ticked
 * date range, all laid out in the order that DepreciationSearchCriteria gives. The constructor
 * places the controls two criteria per grid row and sets the tab order from that placement.
 * input() gathers their contents keyed by each control's object name. SearchBtnClick turns that
 * input into a condition or a refusal and hands a condition to the list callback given at
 * construction, closing the dialog only when that callback reports success.
 */
#include "tfrmzcgl_zczjgl_search.h"

#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "searchmoderow.h"
#include "dictionaryvalues.h"
#include "lookuponexit.h"
#include "messages.h"
#include "pickdepartment.h"
#include "tfrmchoicezcfl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumora {

namespace {

// An editable list whose choices are read from the named dictionary. On a database error the
// message is shown and the list stays empty, but the user can still type into it.
QComboBox *EditableList(const QString &name, const QString &dictionary, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    try {
        list->addItems(DictionaryValues(dictionary));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, parent);
    }
    // It starts with no item chosen and no text, so a list left untouched gives input() an empty
    // currentText.
    list->setCurrentIndex(-1);
    list->clearEditText();
    return list;
}

QLineEdit *LineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

Tfrmzcgl_zczjgl_search::Tfrmzcgl_zczjgl_search(std::function<bool(const SqlCondition &)> list,
                                               QWidget *parent)
    : QDialog(parent), m_list(std::move(list))
{
    setObjectName(QStringLiteral("frmzcgl_zczjgl_search"));
    setWindowTitle(QStringLiteral("查询"));

    // The mode row supplies the two radio buttons, the search and cancel buttons, and the layouts
    // that hold them. The widgets are reparented to this dialog below.
    const SearchModeRow modeRow = BuildSearchModeRow(this);
    Opt1 = modeRow.fuzzy;
    Opt2 = modeRow.exact;
    // The choice sits above the fields: first in the tab order too.
    Opt1->setParent(this);
    Opt2->setParent(this);

    Edtzcbh = LineEdit(QStringLiteral("Edtzcbh"), this);
    Cmbzcmc = EditableList(QStringLiteral("Cmbzcmc"), QStringLiteral("zcmc_set"), this);
    Edtggxh = LineEdit(QStringLiteral("Edtggxh"), this);
    // Built by hand rather than with EditableList: its items come from DepreciationSearchMethods,
    // not from a dictionary, so there is no database read and no error path.
    Cmbzjff = new QComboBox(this);
    Cmbzjff->setObjectName(QStringLiteral("Cmbzjff"));
    Cmbzjff->setEditable(true);
    Cmbzjff->addItems(DepreciationSearchMethods());
    Cmbzjff->setCurrentIndex(-1);
    Cmbzjff->clearEditText();
    Cmbzjfs = EditableList(QStringLiteral("Cmbzjfs"), QStringLiteral("zjfs_set"), this);
    Cmbsyqk = EditableList(QStringLiteral("Cmbsyqk"), QStringLiteral("syqk_set"), this);
    Edtsybm = LineEdit(QStringLiteral("Edtsybm"), this);
    EdtsybmButton = Edtsybm->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       QLineEdit::TrailingPosition);
    Cmbcfdd = EditableList(QStringLiteral("Cmbcfdd"), QStringLiteral("cfdd_set"), this);
    Edtzcfl = LineEdit(QStringLiteral("Edtzcfl"), this);
    // Read-only, so its text comes only from the category picker behind its trailing action.
    Edtzcfl->setReadOnly(true);
    EdtzcflButton = Edtzcfl->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       QLineEdit::TrailingPosition);
    // Maps the control names used by text criteria to the widgets built above. Each Text
    // criterion's control must be one of these keys, or place receives a null widget.
    const QHash<QString, QWidget *> textControls{
        {"Edtzcbh", Edtzcbh}, {"Cmbzcmc", Cmbzcmc}, {"Edtggxh", Edtggxh},
        {"Cmbzjff", Cmbzjff}, {"Cmbzjfs", Cmbzjfs}, {"Cmbsyqk", Cmbsyqk},
        {"Edtsybm", Edtsybm}, {"Cmbcfdd", Cmbcfdd}, {"Edtzcfl", Edtzcfl}};

    Check1 = new QCheckBox(QStringLiteral("购置日期"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    const QDate today = Clock::today();
    // The range defaults to 1 January of the current year through today.
    IN_DTP1 = new DateEdit(QDate(today.year(), 1, 1), this);
    IN_DTP1->setObjectName(QStringLiteral("IN_DTP1"));
    IN_DTP2 = new DateEdit(today, this);
    IN_DTP2->setObjectName(QStringLiteral("IN_DTP2"));

    auto *fields = new QGridLayout;
    int row = 0;
    int column = 0;
    QList<QWidget *> shown; // the fields as they are placed: Tab goes through them so
    // Puts the caption in grid column column*3 and the control in column*3+1, leaving grid column
    // 2 empty between the two criteria of a row. An operator and value pair shares one cell, with
    // the value stretched. After the second criterion of a row, the column resets and the row
    // advances, so the third criterion lands in row 1, grid columns 0 and 1.
    const auto place = [&](const QString &caption, QWidget *first, QWidget *second = nullptr) {
        shown << first;
        if (second)
            shown << second;
        fields->addWidget(new QLabel(caption, this), row, column * 3);
        if (second) {
            auto *pair = new QHBoxLayout;
            pair->addWidget(first);
            pair->addWidget(second, 1);
            fields->addLayout(pair, row, column * 3 + 1);
        } else {
            fields->addWidget(first, row, column * 3 + 1);
        }
        if (++column == 2) {
            column = 0;
            ++row;
        }
    };
    for (const DepreciationCriterion &criterion : DepreciationSearchCriteria()) {
        switch (criterion.kind) {
        case DepreciationCriterionKind::Text:
            place(criterion.caption, textControls.value(criterion.control));
            break;
        case DepreciationCriterionKind::Integer:
        case DepreciationCriterionKind::Money: {
            // The operator list takes the criterion's control name and the value field takes its
            // valueControl name. Both are stored by those names so that input() and a refusal can
            // find them.
            auto *op = new QComboBox(this);
            op->setObjectName(criterion.control);
            op->addItems(DepreciationSearchOperators());
            op->setFixedWidth(56);
            QLineEdit *value = LineEdit(criterion.valueControl, this);
            value->setText(DepreciationSearchValueDefault(criterion.kind));
            // Integer values get a number rule. Money values get the money check that the
            // criterion carries.
            if (criterion.kind == DepreciationCriterionKind::Integer)
                DialogKeys::numberField(value, IntegerFieldRule{QStringLiteral("1"), true, IntegerCheckText::Standard});
            else
                DialogKeys::moneyField(value, criterion.moneyCheck);
            m_operators.insert(criterion.control, op);
            m_values.insert(criterion.valueControl, value);
            place(criterion.caption, op, value);
            break;
        }
        case DepreciationCriterionKind::DateRange: {
            auto *range = new QHBoxLayout;
            range->addWidget(IN_DTP1);
            range->addWidget(new QLabel(QStringLiteral("至"), this));
            range->addWidget(IN_DTP2);
            // The date range takes a whole row of its own, spanning grid columns 1 to 4. If the
            // current row is half filled, it starts on the next row.
            if (column != 0)
                ++row;
            fields->addWidget(Check1, row, 0);
            fields->addLayout(range, row, 1, 1, 4);
            shown << Check1 << IN_DTP1 << IN_DTP2;
            break;
        }
        }
    }

    SearchBtn = modeRow.search;
    SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
    SearchBtn->setParent(this);
    // Neither button becomes the default, so focusing one does not make Enter press it.
    SearchBtn->setAutoDefault(false);
    CancelBtn = modeRow.cancel;
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setParent(this);
    CancelBtn->setAutoDefault(false);

    // The stretches push the mode choice to the left and the buttons to the right.
    modeRow.modes->addStretch(1);
    modeRow.buttons->insertStretch(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(modeRow.modes);
    layout->addLayout(fields);
    layout->addLayout(modeRow.buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Chains Tab through the controls in the order they were placed.
    for (qsizetype i = 1; i < shown.size(); ++i)
        setTabOrder(shown[i - 1], shown[i]);

    DialogKeys::install(this);
    // On leaving 使用部门, the typed text is looked up as a department. The lookup's text replaces the
    // field's text, and a refusal keeps the user in the field. On a database error the text stays
    // as typed and nothing is refused.
    DialogKeys::setExitCheck(Edtsybm, [this](const QString &text) {
        LookupOptions options;
        options.fieldWord = QStringLiteral("使用部门");
        options.ending = QuoteLookupEnding::Locate;
        try {
            LookupOutcome outcome = LookupOnExit(LookupKind::Department, text, options);
            return ExitCheckOutcome{outcome.text, std::move(outcome.refusal)};
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
            return ExitCheckOutcome{text, std::nullopt};
        }
    });
    // Each picker fills its field only when something was picked; a cancelled pick leaves the
    // field as it was.
    connect(EdtsybmButton, &QAction::triggered, this, [this] {
        if (const std::optional<QString> picked = PickDepartment(this))
            Edtsybm->setText(*picked);
    });
    connect(EdtzcflButton, &QAction::triggered, this, [this] {
        if (const std::optional<QString> picked = Tfrmchoicezcfl::pick(this))
            Edtzcfl->setText(*picked);
    });
    connect(SearchBtn, &QPushButton::clicked, this, &Tfrmzcgl_zczjgl_search::SearchBtnClick);
}

// Only Integer and Money criteria have an operator list, so only they add an entry to numbers, as
// an operator text and value text pair. Both dates are always passed; dateTicked tells whether
// they apply.
DepreciationSearchInput Tfrmzcgl_zczjgl_search::input() const
{
    DepreciationSearchInput input;
    input.match = Opt2->isChecked() ? TextMatch::Exact : TextMatch::Fuzzy;
    for (const QLineEdit *edit : {Edtzcbh, Edtggxh, Edtsybm, Edtzcfl})
        input.texts.insert(edit->objectName(), edit->text());
    for (const QComboBox *list : {Cmbzcmc, Cmbzjff, Cmbzjfs, Cmbsyqk, Cmbcfdd})
        input.texts.insert(list->objectName(), list->currentText());
    for (const DepreciationCriterion &criterion : DepreciationSearchCriteria()) {
        if (QComboBox *op = m_operators.value(criterion.control))
            input.numbers.insert(criterion.control,
                                 {op->currentText(), m_values.value(criterion.valueControl)->text()});
    }
    input.dateTicked = Check1->isChecked();
    input.from = IN_DTP1->date();
    input.to = IN_DTP2->date();
    return input;
}

// A refusal shows its message and focuses the value field it names, if it names one. Otherwise the
// condition goes to the list callback, and the dialog closes only when the listing succeeded, so a
// failed listing keeps the input for another try.
void Tfrmzcgl_zczjgl_search::SearchBtnClick()
{
    const auto outcome = DepreciationSearchCondition(input());
    if (const auto *refusal = std::get_if<DepreciationSearchRefusal>(&outcome)) {
        Messages::show(refusal->message, this);
        if (QLineEdit *field = m_values.value(refusal->control))
            field->setFocus();
        return;
    }
    if (m_list(std::get<SqlCondition>(outcome)))
        accept();
}

} // namespace lumora
