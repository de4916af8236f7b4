/*
 * Computes one asset's depreciation for a chosen month. DepreciateAsset maps the method text and
 * works out the service period from the purchase date, then calls one of three method functions.
 * Each method builds Terms: yz, residual r = yz × jczl / 100, depreciable d = yz − r, life n,
 * months M and year N. Terms::figures rounds every figure to Money once. Straight line and sum of
 * years stay in ExactDecimal; double declining uses long double for powers of q. A figure too
 * large for Money gives no figures, which DepreciateAsset reports as OutOfRange.
 */
#include "depreciation.h"

#include "datetext.h"

#include <cmath>
#include <limits>

namespace lumora {

namespace {

using E = ExactDecimal;

// Exact values round half away from zero; the result is empty when the value does not fit Money.
std::optional<Money> Rounded(const ExactDecimal &value)
{
    return value.toMoney(Rounding::HalfAwayFromZero);
}

// The terms with a power of q are worked in floating point; the rest stays exact.
std::optional<Money> Rounded(long double value)
{
    // The 9.2e18 bound keeps the rounded units below the int64 limit before llroundl; an infinite
    // or NaN value is also rejected.
    const long double units = value * Money::kScale;
    if (!std::isfinite(units) || std::fabs(units) >= 9.2e18L)
        return std::nullopt;
    return Money::fromUnits(std::int64_t(std::llroundl(units)));
}

// The asset's own figures, and how the chosen month's figures are rounded and completed.
struct Terms {
    // With yz 10000 and jczl 5, r is 500 and d is 9500.
    explicit Terms(const DepreciationInput &input, ServicePeriod period)
        : yz(input.yz), r(E(input.yz) * E(input.jczl) / E::fromInt(100)), d(yz - r), n(input.yjsynx),
          M(period.months), N(period.year)
    {
    }

    // The share of book value left after one year: n 5 gives 0.6.
    long double q() const { return 1.0L - 2.0L / n; }
    long double power(int exponent) const { return std::pow(q(), static_cast<long double>(exponent)); }
    long double yzFloating() const { return yz.toLongDouble(); }
    long double rFloating() const { return r.toLongDouble(); }
    // The straight-line month: d over n × 12 months.
    E evenMonth() const { return d / E::fromInt(std::int64_t(n) * 12); }

    // Month and Accumulated may be ExactDecimal or long double, which picks the matching Rounded
    // overload. Net value is taken from the rounded amounts, so ljzj + jz equals the rounded yz
    // exactly.
    template <typename Month, typename Accumulated>
    std::optional<DepreciationFigures> figures(const Month &byzj, const Accumulated &ljzj) const
    {
        const std::optional<Money> month = Rounded(byzj);
        const std::optional<Money> accumulated = Rounded(ljzj);
        const std::optional<Money> yzMoney = Rounded(yz);
        const std::optional<Money> residual = Rounded(r);
        if (!month || !accumulated || !yzMoney || !residual)
            return std::nullopt;
        return DepreciationFigures{*month, *accumulated, *yzMoney - *accumulated, *residual};
    }

    E yz;
    E r;
    E d;
    int n;
    int M;
    int N;
};

} // namespace

int CorrectYear(const QString &text, const QDate &today)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (!ok || year == 0 || year < 1900 || year > 2070)
        return today.year();
    return year;
}

int CorrectMonth(const QString &text, const QDate &today)
{
    bool ok = false;
    const int month = text.trimmed().toInt(&ok);
    if (!ok || month <= 0 || month > 12)
        return today.month();
    return month;
}

std::optional<DepreciationMethod> DepreciationMethodFromText(const QString &zjff)
{
    if (zjff == u"平均年限法")
        return DepreciationMethod::StraightLine;
    if (zjff == u"双倍余额递减法")
        return DepreciationMethod::DoubleDecliningBalance;
    if (zjff == u"年数总和法")
        return DepreciationMethod::SumOfYearsDigits;
    return std::nullopt;
}

ServicePeriod ServicePeriodOfMonths(int months)
{
    // Rounded up: 1..12 is year 1, -11..0 year 0, -23..-12 year -1.
    const int year = months > 0 ? (months + 11) / 12 : -((-months) / 12);
    return {months, year};
}

namespace {

// "yyyy-mm-dd" of digits read by hand, anything else by the date text's own rule: every asset of
// a run passes here, and the general date parser costs more than the asset's figures.
QDate PurchaseDate(const QString &gzrq)
{
    // The fast path takes only exactly ten characters with dashes at index 4 and 7.
    if (gzrq.size() != 10 || gzrq[4] != u'-' || gzrq[7] != u'-')
        return ParseDateText(gzrq);
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        const char16_t c = gzrq[i].unicode();
        if (c < u'0' || c > u'9')
            return ParseDateText(gzrq);
        // An impossible value such as month 13 still parses here; QDate then makes it invalid, and
        // the caller returns no period.
        parts[part] = parts[part] * 10 + (c - u'0');
    }
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

std::optional<ServicePeriod> ServicePeriodOf(const QString &gzrq, const QDate &chosenMonth)
{
    const QDate purchase = PurchaseDate(gzrq);
    if (!purchase.isValid() || !chosenMonth.isValid())
        return std::nullopt;
    // Days are ignored: purchased in month 3 and chosen month 2 of the next year gives 12 + (2 −
    // 3) = 11 months, year 1.
    return ServicePeriodOfMonths((chosenMonth.year() - purchase.year()) * 12 +
                                 (chosenMonth.month() - purchase.month()));
}

std::optional<DepreciationFigures> StraightLineDepreciation(const DepreciationInput &input,
                                                            ServicePeriod period)
{
    const Terms t(input, period);
    // Within the life, with d 9500, n 5 and M 13, the month is 9500 / 60 = 158.3333 and the
    // accumulated amount 2058.3333. Years before service charge nothing; years after the life
    // charge no month and accumulate the whole of d.
    if (t.N > 0 && t.N <= t.n)
        return t.figures(t.evenMonth(), t.evenMonth() * E::fromInt(t.M));
    if (t.N <= 0)
        return t.figures(E(), E());
    return t.figures(E(), t.d);
}

std::optional<DepreciationFigures> DoubleDecliningBalanceDepreciation(const DepreciationInput &input,
                                                                      ServicePeriod period)
{
    const Terms t(input, period);
    const int n = t.n;
    const int N = t.N;
    if (N <= 0 && N <= n)
        return t.figures(E(), E());
    // A life of one or two years is depreciated as straight line.
    if (N >= 1 && N <= n && n <= 2)
        return t.figures(t.evenMonth(), t.evenMonth() * E::fromInt(t.M));
    // With yz 10000 and n 5, the first year's charge is 4000.
    const long double first = t.yzFloating() * 2.0L / n; // C: the first year's depreciation
    if (N >= 1 && N <= n - 2 && n >= 3) {
        // 2/n of the book value at the start of year N, one twelfth a month.
        const long double month = t.yzFloating() * t.power(N - 1) * 2.0L / n / 12.0L;
        // With n 3 only N 1 reaches here, so there are no earlier years and the accumulated amount
        // is month × M.
        if (n == 3)
            return t.figures(month, month * t.M);
        // The earlier years form a geometric series. For N 2 this is 4000 × 0.4 / 0.4 = 4000, and
        // with M 13 the accumulated amount is 4000 + 200 × 1 = 4200.
        const long double earlierYears = first * (1.0L - t.power(N - 1)) / (1.0L - t.q());
        return t.figures(month, earlierYears + month * (t.M - (N - 1) * 12));
    }
    if (N >= n - 1 && N <= n && n >= 3) {
        // The last two years share what is left above the residual value.
        const long double month = (t.yzFloating() * t.power(n - 2) - t.rFloating()) / 2.0L / 12.0L;
        // For n 5 this is 4000 × 0.784 / 0.4 = 7840, leaving the book value of 2160 used above.
        const long double earlierYears = first * (1.0L - t.power(n - 2)) / (1.0L - t.q());
        return t.figures(month, earlierYears + month * (t.M - (n - 2) * 12));
    }
    // Past the life, with any n, the charge is nothing and the accumulated amount is all of d.
    return t.figures(E(), t.d);
}

std::optional<DepreciationFigures> SumOfYearsDigitsDepreciation(const DepreciationInput &input,
                                                                ServicePeriod period)
{
    const Terms t(input, period);
    const int n = t.n;
    const int N = t.N;
    if (N <= 0 && N <= n)
        return t.figures(E(), E());
    if (N > n)
        return t.figures(E(), t.d);
    // Year k depreciates d × (n + 1 - k) / (n (n + 1) / 2).
    const E digitsSum = E::fromInt(std::int64_t(n) * (n + 1) / 2);
    const auto yearAmount = [&](int k) { return t.d * E::fromInt(n + 1 - k) / digitsSum; };
    const E month = yearAmount(N) / E::fromInt(12);
    // Months counted inside year N: M 13 with N 2 gives 1.
    const E monthsInYear = E::fromInt(t.M - 12 * (N - 1));
    // The years before N form an arithmetic series from year 1 to year N - 1.
    const E earlierYears = N == 1 ? E() : (yearAmount(1) + yearAmount(N - 1)) * E::ratio(N - 1, 2);
    return t.figures(month, earlierYears + month * monthsInYear);
}

AssetDepreciation DepreciateAsset(const QString &zjff, const DepreciationInput &input, const QString &gzrq,
                                  const QDate &chosenMonth)
{
    AssetDepreciation result;
    const std::optional<DepreciationMethod> method = DepreciationMethodFromText(zjff);
    const std::optional<ServicePeriod> period = ServicePeriodOf(gzrq, chosenMonth);
    // The period is stored before the method check, so it is set whenever the date reads.
    if (period)
        result.period = *period;
    if (!method) {
        // Only the exact text 不计提折旧 counts as deliberately not depreciated.
        result.exclusion = zjff == u"不计提折旧" ? DepreciationExclusion::NotDepreciated
                                                 : DepreciationExclusion::UnknownMethod;
        return result;
    }
    // The method is checked before the date, so an asset with both faults reports the method.
    if (!period) {
        result.exclusion = DepreciationExclusion::UnreadableDate;
        return result;
    }
    std::optional<DepreciationFigures> figures;
    switch (*method) {
    case DepreciationMethod::StraightLine:
        figures = StraightLineDepreciation(input, *period);
        break;
    case DepreciationMethod::DoubleDecliningBalance:
        figures = DoubleDecliningBalanceDepreciation(input, *period);
        break;
    case DepreciationMethod::SumOfYearsDigits:
        figures = SumOfYearsDigitsDepreciation(input, *period);
        break;
    }
    // Any method returning no figures means some figure exceeds Money.
    if (!figures) {
        result.exclusion = DepreciationExclusion::OutOfRange;
        return result;
    }
    result.figures = *figures;
    return result;
}

} // namespace lumora
