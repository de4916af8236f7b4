// Windows of the movements that other movement windows open through the command table.
#pragma once

#include <QString>

namespace lumora {

// The lend history of one asset (the lend entry's button beside the asset number).
struct LendHistoryRequest {
    using Result = void;
    QString zcbh;
};

} // namespace lumora
