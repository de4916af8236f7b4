/*
 * Lays out a picker dialog around a tree the caller supplies. The tree sits in a titled group
 * under a red hint, followed by an optional caller layout and a Select and Exit row. Select and a
 * double click on an item both run choose, while Exit rejects the dialog; the two buttons are
 * returned to the caller.
 */
#include "treepicker.h"

#include "dialogkeys.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumora {

TreePickerButtons LayOutTreePicker(QDialog *picker, const QString &groupTitle, QTreeWidget *tree,
                                   QLayout *below, const std::function<void()> &choose)
{
    picker->resize(360, 448);
    auto *group = new QGroupBox(groupTitle);
    auto *hint = new QLabel(QStringLiteral("鼠标左键双击选择"));
    hint->setStyleSheet(QStringLiteral("color: red"));
    TreePickerButtons buttons{new QPushButton(QStringLiteral("选择(&S)")),
                              new QPushButton(QStringLiteral("退出(&X)"))};
    auto *inner = new QVBoxLayout(group);
    inner->addWidget(hint);
    inner->addWidget(tree, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons.select);
    row->addWidget(buttons.exit);
    auto *layout = new QVBoxLayout(picker);
    layout->addWidget(group, 1);
    // A null layout adds nothing between the group and the button row.
    if (below)
        layout->addLayout(below);
    layout->addLayout(row);

    DialogKeys::install(picker);
    QObject::connect(buttons.select, &QPushButton::clicked, picker, choose);
    QObject::connect(buttons.exit, &QPushButton::clicked, picker, &QDialog::reject);
    // choose gets no item argument, so it has to read the tree's current item itself.
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, picker, choose);
    return buttons;
}

} // namespace lumora
