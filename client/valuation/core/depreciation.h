// The monthly depreciation of one asset: the year and month the operator chose, the months and
// year of service since purchase, and the figures of the three depreciating methods. No database:
// the computation window feeds the inputs of each asset in and writes the figures out.
#pragma once

#include "money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

// The year typed into the window: empty, 0, not a number, or outside 1900..2070 gives today's year.
int CorrectYear(const QString &text, const QDate &today);
// The month typed into the window: empty, 0, not a number or above 12 gives today's month.
int CorrectMonth(const QString &text, const QDate &today);

enum class DepreciationMethod { StraightLine, DoubleDecliningBalance, SumOfYearsDigits };

// 平均年限法, 双倍余额递减法, 年数总和法, compared exactly; any other text has no method.
std::optional<DepreciationMethod> DepreciationMethodFromText(const QString &zjff);

// M (yf): months from the purchase month to the chosen month, days ignored; 0 in the month of
// purchase, negative before it. N (nf): the year of service the chosen month falls in, M / 12
// rounded up (0 for M from -11 to 0).
struct ServicePeriod {
    int months = 0;
    int year = 0;
};

ServicePeriod ServicePeriodOfMonths(int months);
// None when gzrq is not a valid "yyyy-MM-dd" date.
std::optional<ServicePeriod> ServicePeriodOf(const QString &gzrq, const QDate &chosenMonth);

struct DepreciationInput {
    Money yz;       // original value
    Money jczl;     // residual rate in percent
    int yjsynx = 0; // service life in years
};

struct DepreciationFigures {
    Money byzj; // this month's depreciation
    Money ljzj; // accumulated at the end of the month
    Money jz;   // net value: yz - ljzj, so that the two always add up to yz
    Money cz;   // residual value
};

// Each rounded once to four decimals, half away from zero. None when a figure lies beyond what
// Money holds.
std::optional<DepreciationFigures> StraightLineDepreciation(const DepreciationInput &input,
                                                            ServicePeriod period);
std::optional<DepreciationFigures> DoubleDecliningBalanceDepreciation(const DepreciationInput &input,
                                                                      ServicePeriod period);
std::optional<DepreciationFigures> SumOfYearsDigitsDepreciation(const DepreciationInput &input,
                                                                ServicePeriod period);

// Why an asset has no figures. Such an asset is left out of the result and keeps its stored
// values: counting it as fully depreciated would write a wrong net value into the register.
enum class DepreciationExclusion { None, NotDepreciated, UnknownMethod, UnreadableDate, OutOfRange };

struct AssetDepreciation {
    DepreciationExclusion exclusion = DepreciationExclusion::None;
    ServicePeriod period;        // set unless the date is unreadable
    DepreciationFigures figures; // set when not excluded
};

// One asset for the month whose first day is chosenMonth.
AssetDepreciation DepreciateAsset(const QString &zjff, const DepreciationInput &input, const QString &gzrq,
                                  const QDate &chosenMonth);

} // namespace lumora
