/*
 * Builds the lend entry fields and holds helpers the movement entry windows share: placing a
 * caption and field into a two-column grid, marking required captions, read-only display fields,
 * focusing a control by name, and running a save in a transaction. LendFields creates, names and
 * ties its widgets to zc_jc in the constructor. The window then places them with addTo, reads them
 * with input and locks them with setEnabled. RunEntrySave and ShowRefusal both end by focusing the
 * control a refusal names, which is why each field gets an object name.
 */
#include "lendfields.h"

#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "lendsave.h"
#include "messages.h"
#include "optionaldateedit.h"
#include "pickdepartment.h"
#include "transactionui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace lumora {

LendFields::LendFields(QWidget *window) : m_window(window)
{
    DTjcrq = new DateEdit(Clock::today());
    Edtjcr = new QLineEdit;
    Edtjybm = new QLineEdit;
    BtnJybm = new QToolButton;
    BtnJybm->setText(QStringLiteral("…"));
    // The quantity starts as 1.
    Edtjysl = new QLineEdit(QStringLiteral("1"));
    Edtjyr = new QLineEdit;
    DTnhrq = new OptionalDateEdit;
    Edtpzr = new QLineEdit;
    Edtbz = new QLineEdit;
    // These names are what a refusal's focus is matched against in FocusNamed. BtnJybm gets no
    // name.
    for (const auto &[widget, name] :
         std::initializer_list<std::pair<QWidget *, const char *>>{{DTjcrq, "DTjcrq"},
                                                                   {Edtjcr, "Edtjcr"},
                                                                   {Edtjybm, "Edtjybm"},
                                                                   {Edtjysl, "Edtjysl"},
                                                                   {Edtjyr, "Edtjyr"},
                                                                   {DTnhrq, "DTnhrq"},
                                                                   {Edtpzr, "Edtpzr"},
                                                                   {Edtbz, "Edtbz"}})
        widget->setObjectName(QString::fromLatin1(name));
    DialogKeys::numberField(Edtjysl, QStringLiteral("1"));
    // The quantity and the two date fields are not tied to a zc_jc column here.
    for (const auto &[field, column] : std::initializer_list<std::pair<QLineEdit *, const char *>>{
             {Edtjcr, "jcr"}, {Edtjybm, "jybm"}, {Edtjyr, "jyr"}, {Edtpzr, "pzr"}, {Edtbz, "bz"}})
        DialogKeys::storedIn(field, QStringLiteral("zc_jc"), QString::fromLatin1(column));
    // A cancelled pick gives no value and leaves the department text unchanged.
    QObject::connect(BtnJybm, &QToolButton::clicked, window, [this] {
        if (const std::optional<QString> department = PickDepartment(m_window))
            Edtjybm->setText(*department);
    });
}

void LendFields::addTo(QGridLayout *grid, int row) const
{
    // There are four rows of two fields each, and only the department field has a button beside
    // it.
    AddLabelledField(grid, row, 0, QStringLiteral("借出日期"), DTjcrq);
    AddLabelledField(grid, row, 1, QStringLiteral("借 出 人"), Edtjcr);
    AddLabelledField(grid, row + 1, 0, QStringLiteral("借用部门"), Edtjybm, BtnJybm);
    AddLabelledField(grid, row + 1, 1, QStringLiteral("借用数量"), Edtjysl);
    AddLabelledField(grid, row + 2, 0, QStringLiteral("借 用 人"), Edtjyr);
    AddLabelledField(grid, row + 2, 1, QStringLiteral("拟还日期"), DTnhrq);
    AddLabelledField(grid, row + 3, 0, QStringLiteral("批 准 人"), Edtpzr);
    AddLabelledField(grid, row + 3, 1, QStringLiteral("备    注"), Edtbz);
}

LendInput LendFields::input() const
{
    LendInput in;
    in.jcrq = DTjcrq->date();
    in.jcr = Edtjcr->text();
    in.jybm = Edtjybm->text();
    in.jysl = Edtjysl->text();
    in.jyr = Edtjyr->text();
    // An empty expected-return date becomes a null QDate in the input.
    in.nhrq = DTnhrq->optionalDate().value_or(QDate());
    in.pzr = Edtpzr->text();
    in.bz = Edtbz->text();
    return in;
}

void LendFields::setEnabled(bool enabled) const
{
    // The picker button is included, so locked fields cannot change the department through it.
    for (QWidget *w : std::initializer_list<QWidget *>{DTjcrq, Edtjcr, Edtjybm, BtnJybm, Edtjysl, Edtjyr,
                                                       DTnhrq, Edtpzr, Edtbz})
        w->setEnabled(enabled);
}

void LendFields::proposeNumber(QLabel *label) const
{
    try {
        // An empty result from DocID_Add clears the label. A DbError leaves the label's text and
        // is shown over m_window.
        label->setText(DocID_Add(LendSave::Series(), DTjcrq->date()).value_or(QString()));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, m_window);
    }
}

void AddLabelledField(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field,
                      QWidget *button)
{
    // Logical column c uses grid column 2c for the caption and 2c + 1 for the field. For example,
    // column 1 puts the caption in grid column 2 and the field in grid column 3.
    grid->addWidget(new QLabel(caption), row, column * 2);
    if (!button) {
        grid->addWidget(field, row, column * 2 + 1);
        return;
    }
    // With a button, the field and the button share one grid cell through a tightly spaced
    // horizontal layout.
    auto *pair = new QHBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(field);
    pair->addWidget(button);
    grid->addLayout(pair, row, column * 2 + 1);
}

void MarkRequired(QGridLayout *grid, int row, int column)
{
    // The caption is looked up at grid column 2c. Nothing changes if that cell is empty or does
    // not hold a QLabel.
    if (QLayoutItem *item = grid->itemAtPosition(row, column * 2))
        if (auto *label = qobject_cast<QLabel *>(item->widget()))
            label->setStyleSheet(QStringLiteral("color: blue"));
}

QLineEdit *ReadOnlyField()
{
    auto *field = new QLineEdit;
    field->setReadOnly(true);
    // Shown, not typed into: Tab and the opening focus go to the fields of the entry.
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

void FocusNamed(QWidget *window, const QString &name)
{
    if (name.isEmpty())
        return;
    if (auto *widget = window->findChild<QWidget *>(name))
        widget->setFocus();
}

bool RunEntrySave(QWidget *window, const std::function<void()> &save, const QString &successText)
{
    // This is set inside the transaction body and read only after RunInTransaction returns.
    std::optional<EntryRefusal> refused;
    const bool committed = RunInTransaction(
        window,
        [&] {
            // A run stopped by another workstation starts again: only the last run's refusal counts.
            refused.reset();
            try {
                save();
            } catch (const EntryRefused &refusal) {
                refused = refusal.refusal();
                throw;
            }
        },
        successText);
    // Focus moves only when the run ended with a refusal. Other failures leave focus where it is.
    if (!committed && refused)
        FocusNamed(window, refused->focus);
    return committed;
}

void ShowRefusal(QWidget *window, const EntryRefusal &refusal)
{
    Messages::show(refusal.message, window);
    FocusNamed(window, refusal.focus);
}

} // namespace lumora
