/*
 * Builds the five disposal fields and the hidden disposal-number label used by the single and
 * batch disposal windows. The constructor creates and names the widgets so a refusal's focus can
 * find them, ties each text field to its zc_ql column, fills the method list from the qlfs_set
 * dictionary and proposes a number for today. The window places the fields with addTo and reads
 * them with input for a save. LayOutDisposalButtons and OrderDisposalTabs give both windows the
 * same button row and tab chain.
 */
#include "disposalfields.h"

#include "assetdisposal.h"
#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "dictionaryvalues.h"
#include "lendfields.h"
#include "transactionui.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumora {

DisposalFields::DisposalFields(QWidget *window) : m_window(window)
{
    // The date starts at today, and the first proposeNumber below numbers against it.
    DTqlrq = new DateEdit(Clock::today());
    Cmbqlfs = new QComboBox;
    Cmbqlfs->setEditable(true);
    Cmbqlfs->setInsertPolicy(QComboBox::NoInsert);
    Edtqlr = new QLineEdit;
    Edtpzr = new QLineEdit;
    Edtbz = new QLineEdit;
    DTqlrq->setObjectName(QStringLiteral("DTqlrq"));
    Cmbqlfs->setObjectName(QStringLiteral("Cmbqlfs"));
    Edtqlr->setObjectName(QStringLiteral("Edtqlr"));
    Edtpzr->setObjectName(QStringLiteral("Edtpzr"));
    Edtbz->setObjectName(QStringLiteral("Edtbz"));
    // Each field is tied to its column of zc_ql. For the method, the combo's line edit is passed,
    // because that is where the method is typed.
    DialogKeys::storedIn(Cmbqlfs->lineEdit(), QStringLiteral("zc_ql"), QStringLiteral("qlfs"));
    DialogKeys::storedIn(Edtqlr, QStringLiteral("zc_ql"), QStringLiteral("qlr"));
    DialogKeys::storedIn(Edtpzr, QStringLiteral("zc_ql"), QStringLiteral("pzr"));
    DialogKeys::storedIn(Edtbz, QStringLiteral("zc_ql"), QStringLiteral("bz"));
    // A failed dictionary read is shown but does not stop the build. The combo is left with no
    // items, and a method can still be typed.
    try {
        Cmbqlfs->addItems(DictionaryValues(QStringLiteral("qlfs_set")));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, window);
    }
    // The method starts empty; typing any text is allowed.
    Cmbqlfs->setCurrentIndex(-1);
    Cmbqlfs->clearEditText();
    Lblql_id = new QLabel;
    Lblql_id->setObjectName(QStringLiteral("Lblql_id"));
    Lblql_id->hide();
    // This runs only after the date edit exists, because the proposal reads its date.
    proposeNumber();
    // Locked fields belong to a saved disposal, whose number stays.
    QObject::connect(DTqlrq, &QDateEdit::dateChanged, window, [this] {
        if (DTqlrq->isEnabled())
            proposeNumber();
    });
}

// Each logical column takes two grid columns, one for the caption and one for the field. The
// remark's field starts at grid column 1 and spans three columns to fill its row.
void DisposalFields::addTo(QGridLayout *grid, int row) const
{
    AddLabelledField(grid, row, 0, QStringLiteral("清理日期"), DTqlrq);
    AddLabelledField(grid, row, 1, QStringLiteral("清理方式"), Cmbqlfs);
    AddLabelledField(grid, row + 1, 0, QStringLiteral("清 理 人"), Edtqlr);
    AddLabelledField(grid, row + 1, 1, QStringLiteral("批 准 人"), Edtpzr);
    // The remark takes the whole row.
    grid->addWidget(new QLabel(QStringLiteral("备    注")), row + 2, 0);
    grid->addWidget(Edtbz, row + 2, 1, 1, 3);
    // The hidden label is still put into the grid so that it belongs to the window's layout.
    grid->addWidget(Lblql_id, row + 3, 1);
    // These must follow the AddLabelledField calls because MarkRequired finds a caption by its
    // grid position. Here it colours the method caption (column 1) and the disposer caption (row +
    // 1, column 0).
    MarkRequired(grid, row, 1);
    MarkRequired(grid, row + 1, 0);
}

void DisposalFields::orderTabs(QWidget *next) const
{
    // next closes the chain. With six entries the loop makes five links, the last one from Edtbz
    // to next.
    const QList<QWidget *> order = {DTqlrq, Cmbqlfs, Edtqlr, Edtpzr, Edtbz, next};
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

DisposalInput DisposalFields::input() const
{
    DisposalInput in;
    in.qlrq = DTqlrq->date();
    in.qlfs = Cmbqlfs->currentText();
    in.qlr = Edtqlr->text();
    in.pzr = Edtpzr->text();
    in.bz = Edtbz->text();
    return in;
}

void DisposalFields::setEnabled(bool enabled) const
{
    // The hidden number label is not in this list, so setNumber still works on locked fields.
    for (QWidget *w : std::initializer_list<QWidget *>{DTqlrq, Cmbqlfs, Edtqlr, Edtpzr, Edtbz})
        w->setEnabled(enabled);
}

QString DisposalFields::number() const
{
    return Lblql_id->text();
}

void DisposalFields::setNumber(const QString &number) const
{
    Lblql_id->setText(number);
}

// DocID_Add gets the disposal series and the current date. An empty result clears the label; a
// DbError leaves the label's previous text and is shown over m_window.
void DisposalFields::proposeNumber() const
{
    try {
        Lblql_id->setText(DocID_Add(AssetDisposal::Series(), DTqlrq->date()).value_or(QString()));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, m_window);
    }
}

// The leading stretch pushes the three buttons to the right end of the row. Both cancelButton and
// the clicked connection make exit close the window.
QHBoxLayout *LayOutDisposalButtons(QDialog *window, QPushButton *save, QPushButton *exit, QPushButton *print)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    buttons->addWidget(print);
    DialogKeys::install(window);
    DialogKeys::cancelButton(exit);
    QObject::connect(exit, &QPushButton::clicked, window, &QDialog::reject);
    print->setEnabled(false);
    return buttons;
}

// setTabOrder needs the widgets to be in the same window, so this runs after layout. The chain
// goes through the fields, then save, exit and print.
void OrderDisposalTabs(const DisposalFields &fields, QPushButton *save, QPushButton *exit, QPushButton *print)
{
    fields.orderTabs(save);
    QWidget::setTabOrder(save, exit);
    QWidget::setTabOrder(exit, print);
}

} // namespace lumora
