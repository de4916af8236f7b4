// One typed value of a report row: exact money, an integer or text (dates are text as stored).
#pragma once

#include "money.h"

#include <QString>

#include <variant>

namespace lumora {

using ReportValue = std::variant<std::monostate, QString, qint64, Money>;

// The value as it prints without a display format.
QString ReportValueText(const ReportValue &value);

} // namespace lumora
