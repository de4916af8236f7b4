/*
 * Builds the end shared by every search dialog. It creates two radio buttons with fuzzy checked, a
 * search button left for the dialog to connect, and a cancel button wired to reject. The widgets
 * start without a parent and are gathered into two layouts. SearchModeLine or SearchModeBoxLine
 * then moves those layouts into one line, so only one of them is used per row.
 */
#include "searchmoderow.h"

#include "dialogkeys.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace lumora {

TextMatch SearchModeRow::match() const
{
    // Fuzzy whenever exact is not checked.
    return exact->isChecked() ? TextMatch::Exact : TextMatch::Fuzzy;
}

SearchModeRow BuildSearchModeRow(QDialog *dialog, const QString &caption)
{
    // No parent yet: the widgets join the dialog, and its tab order, where the layouts are placed.
    SearchModeRow row;
    // Object names are set so the widgets can be found by name.
    row.fuzzy = new QRadioButton(QStringLiteral("模糊查询"));
    row.fuzzy->setObjectName(QStringLiteral("Opt1"));
    row.exact = new QRadioButton(QStringLiteral("精确查询"));
    row.exact->setObjectName(QStringLiteral("Opt2"));
    row.fuzzy->setChecked(true);
    row.search = new QPushButton(QStringLiteral("查询(&S)"));
    row.search->setObjectName(QStringLiteral("BtnSearch"));
    row.cancel = new QPushButton(QStringLiteral("取消(&C)"));
    row.cancel->setObjectName(QStringLiteral("BtnCancel"));
    DialogKeys::cancelButton(row.cancel);
    QObject::connect(row.cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    row.modes = new QHBoxLayout;
    if (!caption.isEmpty())
        row.modes->addWidget(new QLabel(caption));
    row.modes->addWidget(row.fuzzy);
    row.modes->addWidget(row.exact);
    row.buttons = new QHBoxLayout;
    row.buttons->addWidget(row.search);
    row.buttons->addWidget(row.cancel);
    return row;
}

QHBoxLayout *SearchModeLine(const SearchModeRow &row)
{
    auto *line = new QHBoxLayout;
    line->addLayout(row.modes);
    line->addStretch();
    line->addLayout(row.buttons);
    return line;
}

QHBoxLayout *SearchModeBoxLine(const SearchModeRow &row, const QString &caption)
{
    auto *box = new QGroupBox(caption);
    // The group box takes over the modes layout, so the choices become its children and sit inside
    // its frame.
    box->setLayout(row.modes);
    auto *line = new QHBoxLayout;
    line->addWidget(box);
    line->addStretch();
    line->addLayout(row.buttons);
    return line;
}

} // namespace lumora
