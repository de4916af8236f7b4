// The one-time reminder after the first show that the login log has grown past its limit.
#pragma once

#include "messagekind.h"

#include <optional>

namespace lumora {

// The reminder when the alert is on and the log holds more rows than the limit.
std::optional<MessageText> LogSizeAlert(bool alertOn, int logRows, int limit);

// Reads rz_alert and rz_alert_num of baseset and counts rizhi; throws DbError.
std::optional<MessageText> CheckLogSizeAlert();

} // namespace lumora
