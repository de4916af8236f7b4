/*
 * Turns a report value into its plain printed text; an empty (monostate) value prints as an empty
 * string.
 */
#include "reportvalue.h"

namespace lumora {

QString ReportValueText(const ReportValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *number = std::get_if<qint64>(&value))
        return QString::number(*number);
    if (const auto *money = std::get_if<Money>(&value))
        return money->toDisplayText();
    return {};
}

} // namespace lumora
