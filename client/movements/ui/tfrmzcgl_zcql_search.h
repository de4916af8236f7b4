// The disposal records list's search dialog.
#pragma once

#include "movementsearchdialog.h"

namespace lumora {

class Tfrmzcgl_zcql_search : public MovementSearchDialog {
    Q_OBJECT

public:
    Tfrmzcgl_zcql_search(RecordListWindow *list, QWidget *parent = nullptr);
};

} // namespace lumora
