// The repair records list's search dialog.
#pragma once

#include "movementsearchdialog.h"

namespace lumora {

class Tfrmzcwx_info_search : public MovementSearchDialog {
    Q_OBJECT

public:
    Tfrmzcwx_info_search(RecordListWindow *list, QWidget *parent = nullptr);
};

} // namespace lumora
