// The transfer records list's search dialog.
#pragma once

#include "movementsearchdialog.h"

namespace lumora {

class Tfrmzcgl_zcdb_search : public MovementSearchDialog {
    Q_OBJECT

public:
    Tfrmzcgl_zcdb_search(RecordListWindow *list, QWidget *parent = nullptr);
};

} // namespace lumora
