// The face the tree pickers share: a group box with the red "鼠标左键双击选择" above the tree,
// what the picker adds below it, then "选择(&S)" and "退出(&X)". A double click or the first
// button chooses; the second and Esc leave.
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QLayout;
class QPushButton;
class QTreeWidget;

namespace lumora {

struct TreePickerButtons {
    QPushButton *select = nullptr;
    QPushButton *exit = nullptr;
};

// below: laid out between the group box and the buttons; may be nullptr.
TreePickerButtons LayOutTreePicker(QDialog *picker, const QString &groupTitle, QTreeWidget *tree,
                                   QLayout *below, const std::function<void()> &choose);

} // namespace lumora
