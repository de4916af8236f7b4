/*
 * Builds the search form from the field and date-range descriptions it is given. Each control is
 * stored in m_controls under its control name, so control<T>() and fieldText can find it by name
 * later. Fields are laid out two to a row, and the quantity or amount row is slotted in before
 * field index quantityAfter. A search gathers the texts in m_fields order, the operator and
 * number, and one optional date pair per range. It hands these to BuildMovementSearch and asks the
 * record list to load the resulting condition.
 */
#include "movementsearchdialog.h"

#include "assetcardinput.h"
#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "searchmoderow.h"
#include "dictionaryvalues.h"
#include "lookupexitcheck.h"
#include "messages.h"
#include "pickdepartment.h"
#include "recordlistwindow.h"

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
#include <QVBoxLayout>

namespace lumora {

MovementSearchDialog::MovementSearchDialog(RecordListWindow *list, const MovementSearchForm &form,
                                           const QList<MovementSearchField> &fields, int quantityAfter,
                                           const QList<SearchDates> &dates, QWidget *parent)
    : QDialog(parent), m_list(list), m_form(form), m_fields(fields), m_dates(dates)
{
    setWindowTitle(QStringLiteral("查询"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    int cell = 0;
    // Maps the running cell count onto the grid: row = cell / 2, label column = (cell % 2) * 2,
    // widget in the next column. For example, cell 3 gives row 1 with the label in column 2 and
    // the widget in column 3.
    const auto place = [&](const QString &caption, QWidget *widget) {
        const int row = cell / 2;
        const int column = (cell % 2) * 2;
        grid->addWidget(new QLabel(caption), row, column);
        grid->addWidget(widget, row, column + 1);
        ++cell;
    };
    // When form.numberIsMoney is set, the number row is the repair cost: it is named
    // Cmbwxfy_tj/Edtwxfy, starts at 0 and takes money input. Otherwise it starts at 1 and takes
    // digits only. The members keep the Cmbjysl_tj/Edtjysl names in both cases, and this row is
    // not put in m_controls.
    const auto addQuantity = [&] {
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        const bool money = form.numberIsMoney;
        Cmbjysl_tj = new QComboBox;
        Cmbjysl_tj->setObjectName(money ? QStringLiteral("Cmbwxfy_tj") : QStringLiteral("Cmbjysl_tj"));
        Cmbjysl_tj->addItems(QuantityOperatorItems());
        Edtjysl = new QLineEdit(money ? QStringLiteral("0") : QStringLiteral("1"));
        Edtjysl->setObjectName(money ? QStringLiteral("Edtwxfy") : QStringLiteral("Edtjysl"));
        if (money)
            DialogKeys::moneyField(Edtjysl);
        else
            DialogKeys::digitsOnly(Edtjysl);
        row->addWidget(Cmbjysl_tj);
        row->addWidget(Edtjysl, 1);
        place(money ? QStringLiteral("维修费用") : QStringLiteral("借用数量"), box);
    };
    for (int i = 0; i < fields.size(); ++i) {
        // A negative quantityAfter never equals i, and it is never >= fields.size() below, so no
        // quantity row is built and Cmbjysl_tj stays null. With 3 fields and quantityAfter 3, the
        // row is added after the loop.
        if (i == quantityAfter)
            addQuantity();
        const MovementSearchField &field = fields[i];
        QWidget *widget = nullptr;
        switch (field.kind) {
        case MovementSearchField::Kind::Edit:
            widget = new QLineEdit;
            break;
        case MovementSearchField::Kind::Dictionary: {
            auto *combo = new QComboBox;
            combo->setEditable(true);
            try {
                combo->addItems(DictionaryValues(field.table));
            } catch (const DbError &error) {
                ShowDatabaseError(error, DatabaseAction::Read, this);
            }
            // Clears the edit text after filling the combo, so no dictionary value starts out as a
            // search criterion.
            combo->setCurrentText(QString());
            widget = combo;
            break;
        }
        case MovementSearchField::Kind::Department: {
            auto *edit = new QLineEdit;
            QAction *pick =
                edit->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
            connect(pick, &QAction::triggered, this, [this, edit] {
                // A cancelled pick returns no value and leaves the typed text as it is.
                if (const std::optional<QString> department = PickDepartment(this))
                    edit->setText(*department);
            });
            DialogKeys::setExitCheck(
                edit, LookupExitCheck(LookupKind::Department,
                                      {true, true, field.caption, QuoteLookupEnding::Locate}, this));
            widget = edit;
            break;
        }
        case MovementSearchField::Kind::Custodian: {
            auto *combo = new QComboBox;
            combo->setEditable(true);
            combo->setToolTip(QStringLiteral("输入姓名首拼可以快速定位"));
            try {
                combo->addItems(CustodianNames());
            } catch (const DbError &error) {
                ShowDatabaseError(error, DatabaseAction::Read, this);
            }
            combo->setCurrentText(QString());
            DialogKeys::setExitCheck(
                combo, LookupExitCheck(LookupKind::Custodian,
                                       {true, true, field.caption, QuoteLookupEnding::Locate}, this));
            widget = combo;
            break;
        }
        }
        // QHash::insert replaces an existing entry, so two fields with the same control name would
        // leave only the later widget findable.
        widget->setObjectName(field.control);
        m_controls.insert(field.control, widget);
        place(field.caption, widget);
    }
    if (quantityAfter >= fields.size())
        addQuantity();

    const QDate today = Clock::today();
    // Every range starts ticked off and runs from 1 January of the current year to today.
    const QDate newYear(today.year(), 1, 1);
    auto *dateBox = new QGridLayout;
    for (int i = 0; i < dates.size(); ++i) {
        auto *check = new QCheckBox(dates[i].caption);
        check->setObjectName(dates[i].check);
        auto *from = new DateEdit(newYear);
        from->setObjectName(dates[i].from);
        auto *to = new DateEdit(today);
        to->setObjectName(dates[i].to);
        m_controls.insert(dates[i].check, check);
        m_controls.insert(dates[i].from, from);
        m_controls.insert(dates[i].to, to);
        dateBox->addWidget(check, i, 0);
        dateBox->addWidget(from, i, 1);
        dateBox->addWidget(new QLabel(QStringLiteral("至")), i, 2);
        dateBox->addWidget(to, i, 3);
    }
    layout->addLayout(dateBox);

    const SearchModeRow modeRow = BuildSearchModeRow(this);
    Opt1 = modeRow.fuzzy;
    Opt2 = modeRow.exact;
    SearchBtn = modeRow.search;
    SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
    CancelBtn = modeRow.cancel;
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Stops either button from becoming the default button when it has focus.
    for (QPushButton *button : {SearchBtn, CancelBtn})
        button->setAutoDefault(false);
    layout->addLayout(SearchModeBoxLine(modeRow, QStringLiteral("查询方式")));

    DialogKeys::install(this);
    connect(SearchBtn, &QPushButton::clicked, this, &MovementSearchDialog::SearchBtnClick);
}

QString MovementSearchDialog::fieldText(const MovementSearchField &field) const
{
    // Tries a combo first, then a line edit. A missing name or any other widget type gives an
    // empty string, so input.texts still holds exactly one entry per field.
    if (auto *combo = control<QComboBox>(field.control))
        return combo->currentText();
    if (auto *edit = control<QLineEdit>(field.control))
        return edit->text();
    return {};
}

void MovementSearchDialog::SearchBtnClick()
{
    MovementSearchInput input;
    // Exact matching applies whenever the fuzzy option is not checked.
    input.match = Opt1->isChecked() ? TextMatch::Fuzzy : TextMatch::Exact;
    for (const MovementSearchField &field : m_fields)
        input.texts << fieldText(field);
    // The quantity is only filled in when the quantity row was built; otherwise the input keeps
    // its defaults.
    if (Cmbjysl_tj) {
        input.quantityOperator = Cmbjysl_tj->currentText();
        input.quantity = Edtjysl->text();
    }
    // Appends one entry per range in m_dates order, with std::nullopt for an unticked range, so
    // positions line up with the form's ranges.
    for (const SearchDates &range : m_dates) {
        if (control<QCheckBox>(range.check)->isChecked())
            input.dates << std::pair{control<DateEdit>(range.from)->date(),
                                     control<DateEdit>(range.to)->date()};
        else
            input.dates << std::nullopt;
    }
    const MovementSearchResult result = BuildMovementSearch(m_form, input);
    // A refusal shows its message and returns before anything is loaded, so the dialog stays open.
    if (result.refusal) {
        Messages::show(*result.refusal, this);
        Edtjysl->setFocus();
        return;
    }
    // The dialog closes only when loadList reports success; after a failed read it stays open for
    // another try.
    if (m_list->loadList(result.condition))
        accept();
}

} // namespace lumora
