// The end every search dialog shares: how its texts match ("模糊查询", chosen at the start, or
// "精确查询") and its "查询(&S)" and "取消(&C)" buttons. 取消 closes the dialog without a search
// and leaves a field unchecked on the way (DialogKeys::cancelButton).
#pragma once

#include "searchcriteria.h"

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QRadioButton;

namespace lumora {

struct SearchModeRow {
    QRadioButton *fuzzy = nullptr; // "模糊查询" (Opt1)
    QRadioButton *exact = nullptr; // "精确查询" (Opt2)
    QPushButton *search = nullptr; // "查询(&S)" (BtnSearch); the dialog connects it
    QPushButton *cancel = nullptr; // "取消(&C)" (BtnCancel)
    QHBoxLayout *modes = nullptr;  // the caption when given, then the two choices
    QHBoxLayout *buttons = nullptr;

    TextMatch match() const;
};

// The widgets and their two rows, for dialog to place (the widgets become its children, in its
// tab order, where the rows are placed). caption comes before the choices ("查询方式"); none
// when empty.
SearchModeRow BuildSearchModeRow(QDialog *dialog, const QString &caption = {});

// The choices, a stretch and the buttons on one line (the rows' layouts moved into it).
QHBoxLayout *SearchModeLine(const SearchModeRow &row);
// The same with the choices framed in a group box titled caption.
QHBoxLayout *SearchModeBoxLine(const SearchModeRow &row, const QString &caption);

} // namespace lumora
