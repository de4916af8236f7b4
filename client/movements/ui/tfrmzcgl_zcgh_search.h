// The return records list's search dialog.
#pragma once

#include "movementsearchdialog.h"

namespace lumora {

class Tfrmzcgl_zcgh_search : public MovementSearchDialog {
    Q_OBJECT

public:
    Tfrmzcgl_zcgh_search(RecordListWindow *list, QWidget *parent = nullptr);
};

} // namespace lumora
