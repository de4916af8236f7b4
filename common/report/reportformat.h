// Display formats of report numbers: "###0.00", "#,##0.00", "0.000", "0", "0.00%".
// Digits after the point are rounded half away from zero on the exact value; "," groups the
// thousands; a trailing "%" is printed as it stands, the value is not multiplied by 100 (the
// shares are already percentages). Text values print unchanged.
#pragma once

#include "reportvalue.h"

#include <optional>

namespace lumora {

struct ReportNumberFormat {
    int decimals = 0;         // 0..4, what Money holds
    int optionalDecimals = 0; // "#" after the point: printed only when not zero
    bool grouping = false;
    QString suffix;           // "%" or empty

    // nullopt for a text that is no number format.
    static std::optional<ReportNumberFormat> parse(const QString &format);
    QString apply(const Money &value) const;
};

// The value in the format; an empty or unknown format prints the value as it is.
QString FormatReportValue(const ReportValue &value, const QString &format);

} // namespace lumora
