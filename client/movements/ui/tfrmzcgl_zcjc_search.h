// The lend records list's search dialog.
#pragma once

#include "movementsearchdialog.h"

namespace lumora {

class Tfrmzcgl_zcjc_search : public MovementSearchDialog {
    Q_OBJECT

public:
    Tfrmzcgl_zcjc_search(RecordListWindow *list, QWidget *parent = nullptr);
};

} // namespace lumora
