/*
 * Turns a stored cell number and a spreadsheet number-format code into the text a cell shows. A
 * code is split into sections on unquoted semicolons, and FormatKind reads the first section's
 * pieces to decide whether it shows a full date, a time, an elapsed time, some date parts, text or
 * a number. NumberFormat does that reading once in its constructor, keeping up to three number
 * sections with any leading bracketed condition. Its display then sends each value either to
 * displayNumber, which picks a section and renders it through FormatSection, or to the date and
 * time writers built on DayOfSerial. Serials count days from the workbook's epoch, with the
 * fraction as the time of day, and IsoDateSerial turns ISO text into such serials.
 */
#include "cellformat.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace lumora {

namespace {

// The format code without quoted literals, escapes, fills, padding and bracketed colours or
// conditions; elapsed-time brackets keep their letter.
QString Skeleton(const QString &code)
{
    QString out;
    // Each branch that consumes a construct leaves i on its last character so the loop's ++i moves
    // past it; an unclosed quote or bracket swallows the rest of the code. Example:
    // "[$€-407]#,##0" becomes "#,##0" and "[hh]:mm" becomes "hh:mm".
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // A backslash escape, a padding underscore and a fill asterisk each hide the character
            // after them, so "_)" or "*-" add no placeholder or letter to the skeleton.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // Only a bracket made of one repeated h, m or s survives, lowercased, so the date
            // reader still sees the elapsed unit while colours, conditions and locale tags vanish.
            if (!inside.isEmpty() && (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's') &&
                inside.count(inside[0]) == inside.size())
                out += inside;
            i = end < 0 ? code.size() : end;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits a code on semicolons outside quotes and escapes, keeping the quote marks and escapes in
// each section; it returns at least one element, so callers may take first() even of an empty
// code. Example: "0.00;[Red]-0.00" gives "0.00" and "[Red]-0.00", while "0\;0" stays whole.
QStringList Sections(const QString &code)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < code.size()) {
            current += c;
            current += code[++i];
            continue;
        }
        if (!quoted && c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The text after the last semicolon is always pushed, so a trailing semicolon yields an empty
    // final section.
    sections << current;
    return sections;
}

// The text a bracket shows: the symbol of a currency-and-locale bracket ("[$¥-804]" shows "¥");
// colours, conditions and locales alone show nothing.
QString BracketText(QStringView inside)
{
    if (!inside.startsWith(u'$'))
        return {};
    const qsizetype dash = inside.indexOf(u'-');
    // With no dash the symbol runs to the end, so "[$€]" shows "€"; a dash right after the dollar,
    // as in "[$-409]", leaves nothing to show.
    return inside.sliced(1, (dash < 0 ? inside.size() : dash) - 1).toString();
}

// Writes exactly width digits right to left, zero-padded; only the low width digits of value are
// kept, so callers pass values that fit. Example: 7 with width 2 gives "07".
void PutDigits(char16_t *out, qint64 value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

// Pads to at least width digits without cutting longer values: Padded(5, 2) is "05", Padded(123,
// 2) is "123".
QString Padded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A calendar day of the workbook's date system. The 1900 system counts a 29 February 1900 that
// never was, and shows day 0 as the 0th of January 1900.
struct SerialDay {
    int year = 0;
    int month = 0;
    // Zero only for the 1900 system's day 0, shown as January 0.
    int day = 0;
    qint64 julian = 0; // for the weekday
};

// False beyond 9999-12-31 and before the first day, where a spreadsheet shows no date.
bool DayOfSerial(qint64 whole, bool date1904, SerialDay &out)
{
    constexpr qint64 kJulian18991230 = 2415019;
    constexpr qint64 kJulian19040101 = 2416481;
    if (whole < 0)
        return false;
    qint64 julian = 0;
    if (date1904) {
        // In the 1904 system serial 0 is 1 January 1904 and no leap-day correction applies.
        julian = kJulian19040101 + whole;
    } else if (whole == 0) {
        // Day 0 and day 60 have no real calendar date, so they are built by hand; their julian
        // only feeds the weekday name.
        out = {1900, 1, 0, kJulian18991230 + 1};
        return true;
    } else if (whole == 60) {
        out = {1900, 2, 29, kJulian18991230 + 61};
        return true;
    } else {
        // Serials 1 to 59 come before the phantom 29 February and need one more day: serial 1
        // gives 2415021, 1 January 1900. From 61 on the extra day cancels out, so 61 gives
        // 2415080, 1 March 1900.
        julian = kJulian18991230 + whole + (whole < 60 ? 1 : 0);
    }
    const QDate date = QDate::fromJulianDay(julian);
    // QDate accepts years past 9999, so the bound is checked here; an invalid date from an
    // enormous serial fails too.
    if (!date.isValid() || date.year() > 9999)
        return false;
    date.getDate(&out.year, &out.month, &out.day);
    out.julian = julian;
    return true;
}

// "yyyy-MM-dd", written out by hand: a sheet's every date cell comes here.
QString DayText(const SerialDay &day)
{
    // Ten UTF-16 units filled in place; years are at most 9999 after DayOfSerial, so four digits
    // suffice.
    char16_t text[10] = {};
    PutDigits(text, day.year, 4);
    text[4] = u'-';
    PutDigits(text + 5, day.month, 2);
    text[7] = u'-';
    PutDigits(text + 8, day.day, 2);
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

// Seconds of the day as "HH:mm:ss"; hours beyond 99 take more digits.
QString ClockText(qint64 seconds)
{
    // seconds may span many days for elapsed times; only the hours grow, while minutes and seconds
    // wrap at 60. Example: 90061 gives "25:01:01" and 360000 gives "100:00:00".
    const qint64 hours = seconds / 3600;
    if (hours > 99)
        return QString::number(hours) + u':' + Padded(seconds / 60 % 60, 2) + u':' + Padded(seconds % 60, 2);
    char16_t text[8] = {};
    PutDigits(text, hours, 2);
    text[2] = u':';
    PutDigits(text + 3, seconds / 60 % 60, 2);
    text[5] = u':';
    PutDigits(text + 6, seconds % 60, 2);
    return QString(reinterpret_cast<const QChar *>(text), 8);
}

// The pieces of a date or time code: runs of the same letter, elapsed brackets, AM/PM, fractions
// of a second, and the literals between them.
struct DatePiece {
    enum Kind { Literal, Year, Month, Day, Hour, Minute, Second, ElapsedHours, ElapsedMinutes, ElapsedSeconds,
                AmPm, Fraction };
    Kind kind = Literal;
    // The letter count of the run, 5 for "AM/PM", 3 for "A/P", or the fraction's digit count (at
    // most 3); text is used only by Literal pieces.
    int length = 0;
    QString text;
};

bool IsTimePiece(DatePiece::Kind kind)
{
    return kind == DatePiece::Hour || kind == DatePiece::Minute || kind == DatePiece::Second ||
           kind == DatePiece::AmPm || kind == DatePiece::Fraction;
}

bool IsElapsedPiece(DatePiece::Kind kind)
{
    return kind == DatePiece::ElapsedHours || kind == DatePiece::ElapsedMinutes ||
           kind == DatePiece::ElapsedSeconds;
}

// Tokenises one section left to right, then relabels short month runs as minutes from their
// non-literal neighbours. Example: "h:mm AM/PM" gives Hour 1, Literal ":", Minute 2, Literal " ",
// AmPm 5.
std::vector<DatePiece> DatePieces(const QString &section)
{
    std::vector<DatePiece> pieces;
    // Adjacent literal text merges into one piece, so the month/minute pass below sees each gap
    // between letters as a single literal.
    auto literal = [&pieces](const QString &text) {
        if (!pieces.empty() && pieces.back().kind == DatePiece::Literal)
            pieces.back().text += text;
        else
            pieces.push_back({DatePiece::Literal, 0, text});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        // Letters match in either case, so "MM" and "mm" give the same run; case never decides
        // month versus minute, the pass below does.
        const char16_t lower = c.toLower().unicode();
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            literal(section.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? section.size() : end;
        } else if (c == u'\\' && i + 1 < section.size()) {
            literal(section[++i]);
        } else if (c == u'_' && i + 1 < section.size()) {
            // A padding underscore shows a single space in place of the character it names.
            ++i;
            literal(QStringLiteral(" "));
        } else if (c == u'*' && i + 1 < section.size()) {
            // A fill and its character show nothing here.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = section.indexOf(u']', i + 1);
            const QString inside = section.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            i = end < 0 ? section.size() : end;
            // A bracket of one repeated h, m or s becomes an elapsed piece whose length is its
            // zero padding; any other bracket shows only its currency symbol, if it has one.
            if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() &&
                (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's')) {
                const DatePiece::Kind kind = inside[0] == u'h'   ? DatePiece::ElapsedHours
                                             : inside[0] == u'm' ? DatePiece::ElapsedMinutes
                                                                 : DatePiece::ElapsedSeconds;
                pieces.push_back({kind, int(inside.size()), {}});
            } else {
                literal(BracketText(inside));
            }
        } else if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's') {
            // A run takes every following character with the same lowercase letter, so "yyyy" is
            // one Year piece of length 4 and "dddd" one Day piece of length 4.
            qsizetype end = i + 1;
            while (end < section.size() && section[end].toLower() == lower)
                ++end;
            const DatePiece::Kind kind = lower == u'y'   ? DatePiece::Year
                                         : lower == u'm' ? DatePiece::Month
                                         : lower == u'd' ? DatePiece::Day
                                         : lower == u'h' ? DatePiece::Hour
                                                         : DatePiece::Second;
            pieces.push_back({kind, int(end - i), {}});
            i = end - 1;
        } else if (lower == u'a' && section.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            pieces.push_back({DatePiece::AmPm, 5, {}});
            i += 4;
        } else if (lower == u'a' && section.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
            pieces.push_back({DatePiece::AmPm, 3, {}});
            i += 2;
        } else if (c == u'.' && i + 1 < section.size() && section[i + 1] == u'0' && !pieces.empty() &&
                   (pieces.back().kind == DatePiece::Second || pieces.back().kind == DatePiece::ElapsedSeconds)) {
            // A point followed by zeros counts as fractional seconds only right after a seconds
            // piece: "ss.00" gives Fraction 2, and four or more zeros are consumed but still give
            // 3.
            qsizetype end = i + 1;
            while (end < section.size() && section[end] == u'0')
                ++end;
            pieces.push_back({DatePiece::Fraction, int(qMin<qsizetype>(end - i - 1, 3)), {}});
            i = end - 1;
        } else {
            literal(c);
        }
    }
    // "m" is the minute right after an hour or right before a second, the month elsewhere.
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Runs of three or more m are month names and never minutes.
        if (pieces[i].kind != DatePiece::Month || pieces[i].length > 2)
            continue;
        // Finds the nearest non-literal piece in the given direction, or Literal when there is
        // none, so "h:mm" and "mm:ss" see Hour and Second past the colon.
        auto neighbour = [&pieces](size_t from, int step) {
            for (auto j = qint64(from) + step; j >= 0 && j < qint64(pieces.size()); j += step) {
                if (pieces[size_t(j)].kind != DatePiece::Literal)
                    return pieces[size_t(j)].kind;
            }
            return DatePiece::Literal;
        };
        const DatePiece::Kind before = neighbour(i, -1);
        const DatePiece::Kind after = neighbour(i, 1);
        // In "yyyy-mm-dd h:mm" the first mm has Year before and Day after and stays a month; the
        // second follows Hour and becomes a minute.
        if (before == DatePiece::Hour || before == DatePiece::ElapsedHours || after == DatePiece::Second ||
            after == DatePiece::ElapsedSeconds)
            pieces[i].kind = DatePiece::Minute;
    }
    return pieces;
}

// The kind a date or time code shows; Number when it holds no date or time piece.
CellFormatKind DateKind(const std::vector<DatePiece> &pieces)
{
    // Example: "yyyy-mm-dd" is Date, "yyyy-mm-dd h:mm" DateTime, "mmm-yy" and "dddd" PartialDate,
    // "[h]:mm:ss" ElapsedTime, "h:mm AM/PM" Time.
    bool year = false, month = false, dayOfMonth = false, weekday = false, time = false, elapsed = false;
    for (const DatePiece &piece : pieces) {
        year = year || piece.kind == DatePiece::Year;
        month = month || piece.kind == DatePiece::Month;
        dayOfMonth = dayOfMonth || (piece.kind == DatePiece::Day && piece.length <= 2);
        weekday = weekday || (piece.kind == DatePiece::Day && piece.length > 2);
        time = time || IsTimePiece(piece.kind);
        elapsed = elapsed || IsElapsedPiece(piece.kind);
    }
    if (year && month && dayOfMonth)
        return time || elapsed ? CellFormatKind::DateTime : CellFormatKind::Date;
    // Any date part without the full set wins over time pieces, so "d h:mm" is PartialDate and
    // written piece by piece.
    if (year || month || dayOfMonth || weekday)
        return CellFormatKind::PartialDate;
    if (elapsed)
        return CellFormatKind::ElapsedTime;
    if (time)
        return CellFormatKind::Time;
    return CellFormatKind::Number;
}

// English names indexed by month - 1; day names start at Monday because a Julian day number modulo
// 7 is 0 on a Monday.
const char *const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char *const kDayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// A date code with only some of the date's parts, shown piece by piece as it writes them.
QString PartialDateText(double serial, const QString &section, bool date1904)
{
    const std::vector<DatePiece> pieces = DatePieces(section);
    int fractionDigits = 0;
    bool twelveHours = false;
    for (const DatePiece &piece : pieces) {
        if (piece.kind == DatePiece::Fraction)
            fractionDigits = piece.length;
        twelveHours = twelveHours || piece.kind == DatePiece::AmPm;
    }
    // unit is 10 to the fraction digit count, and ticks are the time of day in those parts of a
    // second: under "ss.00" unit is 100 and half a second is 50 ticks.
    qint64 unit = 1;
    for (int i = 0; i < fractionDigits; ++i)
        unit *= 10;
    double whole = std::floor(serial);
    qint64 ticks = qRound64((serial - whole) * 86400.0 * double(unit));
    // Rounding can reach a full day, which carries into the date: 23:59:59.7 shown without
    // fractions becomes 00:00:00 of the next day.
    if (ticks >= 86400 * unit) {
        ticks -= 86400 * unit;
        whole += 1;
    }
    SerialDay day;
    // A day past 9999 or before the epoch falls back to General text.
    if (!DayOfSerial(qint64(whole), date1904, day))
        return GeneralNumberText(serial);
    const qint64 seconds = ticks / unit;
    const auto days = qint64(whole);
    QString out;
    for (const DatePiece &piece : pieces) {
        switch (piece.kind) {
        case DatePiece::Literal:
            out += piece.text;
            break;
        case DatePiece::Year:
            // One or two y give the last two digits, three or more the four-digit year: 2024 shows
            // "24" or "2024".
            out += piece.length <= 2 ? Padded(day.year % 100, 2) : Padded(day.year, 4);
            break;
        case DatePiece::Month: {
            const QString name = QString::fromLatin1(kMonthNames[day.month - 1]);
            // March shows "3", "03", "Mar", "March" and, for five or more m, "M".
            out += piece.length == 1   ? QString::number(day.month)
                   : piece.length == 2 ? Padded(day.month, 2)
                   : piece.length == 3 ? name.left(3)
                   : piece.length == 4 ? name
                                       : name.left(1);
            break;
        }
        case DatePiece::Day: {
            const QString name = QString::fromLatin1(kDayNames[day.julian % 7]);
            // d and dd give the day of the month, ddd the short weekday name and four or more the
            // full name.
            out += piece.length == 1   ? QString::number(day.day)
                   : piece.length == 2 ? Padded(day.day, 2)
                   : piece.length == 3 ? name.left(3)
                                       : name;
            break;
        }
        case DatePiece::Hour: {
            qint64 hour = seconds / 3600;
            // With an AM/PM marker anywhere in the section, hours 0 and 12 show as 12 and 13 to 23
            // as 1 to 11.
            if (twelveHours)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            // Clock fields pad to at most two digits: 9 under "h" is "9", under "hh" or "hhh"
            // "09".
            out += Padded(hour, qMin(piece.length, 2));
            break;
        }
        case DatePiece::Minute:
            out += Padded(seconds / 60 % 60, qMin(piece.length, 2));
            break;
        case DatePiece::Second:
            out += Padded(seconds % 60, qMin(piece.length, 2));
            break;
        case DatePiece::ElapsedHours:
            // Elapsed fields add the whole days and pad to the bracket's length: serial 1.5 gives
            // [h] 36 and [mm] 2160.
            out += Padded(days * 24 + seconds / 3600, piece.length);
            break;
        case DatePiece::ElapsedMinutes:
            out += Padded(days * 1440 + seconds / 60, piece.length);
            break;
        case DatePiece::ElapsedSeconds:
            out += Padded(days * 86400 + seconds, piece.length);
            break;
        case DatePiece::AmPm: {
            // Noon and later is PM, judged on the rounded seconds.
            const bool pm = seconds >= 43200;
            out += piece.length == 5 ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                                     : (pm ? QStringLiteral("P") : QStringLiteral("A"));
            break;
        }
        case DatePiece::Fraction:
            // The leftover ticks padded to the digit count: 1.25 s under "ss.00" gives "01.25".
            out += u'.' + Padded(ticks % unit, piece.length);
            break;
        }
    }
    return out;
}

// Puts a comma before each digit that leaves a multiple of three after it: "1234567" gives
// "1,234,567"; three digits or fewer are unchanged.
QString Grouped(const QString &digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

bool IsDigitPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'?';
}

// One section of a number format applied to a value that is not negative.
QString FormatSection(double value, const QString &section)
{
    const QString skeleton = Skeleton(section);
    const bool hasGeneral = skeleton.contains(QStringLiteral("general"), Qt::CaseInsensitive);
    // Fractions and exponents are not written out, so any "/" or "E" left in the skeleton sends
    // the value to General text; the check is skipped for a skeleton holding "general", whose own
    // letters include an e.
    if (!hasGeneral && (skeleton.contains(u'/') || skeleton.contains(u'E') || skeleton.contains(u'e')))
        return GeneralNumberText(value);

    // Literals before the first placeholder and after the last one; placeholders between.
    QString prefix;
    QString suffix;
    // integerZeros counts 0 placeholders before the point; decimals counts every placeholder after
    // it and minDecimals the position of the last 0 there, so "0.0#" has decimals 2 and
    // minDecimals 1.
    int integerZeros = 0;
    int decimals = 0;
    int minDecimals = 0;
    int thousands = 0; // commas after the digits: each divides by a thousand
    // Set by a comma between integer placeholders, as in "#,##0".
    bool grouping = false;
    bool seenPoint = false;
    bool seenDigit = false;
    bool general = false;
    int percent = 0;
    // Literal text falls through to the end of the loop, joining the prefix until a placeholder,
    // point or General is seen and the suffix after that: in "$#,##0" the "$" is prefix, and any
    // literal between placeholders lands in the suffix.
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        QString literal;
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            literal = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? section.size() : end;
        } else if (c == u'\\' && i + 1 < section.size()) {
            literal = section[++i];
        } else if (c == u'_' && i + 1 < section.size()) {
            ++i;
            literal = QStringLiteral(" ");
        } else if (c == u'*' && i + 1 < section.size()) {
            ++i;
            continue;
        } else if (c == u'[') {
            const qsizetype end = section.indexOf(u']', i + 1);
            literal = BracketText(QStringView(section).mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? section.size() : end;
        } else if ((c == u'G' || c == u'g') && !general &&
                   section.mid(i, 7).compare(QStringLiteral("general"), Qt::CaseInsensitive) == 0) {
            // General stands for the whole number between the literals around it, so a quoted
            // "Total " followed by General shows 42 as "Total 42".
            general = true;
            seenDigit = true;
            i += 6;
            continue;
        } else if (IsDigitPlaceholder(c)) {
            seenDigit = true;
            if (seenPoint) {
                ++decimals;
                if (c == u'0')
                    minDecimals = decimals;
            } else if (c == u'0') {
                ++integerZeros;
            }
            continue;
        } else if (c == u'.' && !seenPoint &&
                   (seenDigit || (i + 1 < section.size() && IsDigitPlaceholder(section[i + 1])))) {
            // A point is the decimal point only after a placeholder or right before one; otherwise
            // it is a literal.
            seenPoint = true;
            seenDigit = true;
            continue;
        } else if (c == u',' && seenDigit) {
            // A comma run followed by a placeholder only turns on grouping, and only before the
            // point; a run ending the digits divides by a thousand per comma, so "0.0,," shows
            // 2500000 as "2.5".
            qsizetype end = i;
            while (end < section.size() && section[end] == u',')
                ++end;
            if (end < section.size() && IsDigitPlaceholder(section[end])) {
                grouping = grouping || !seenPoint;
                continue;
            }
            thousands += int(end - i);
            i = end - 1;
            continue;
        } else {
            literal = c;
            // Each % multiplies the value by 100 and stays in the text.
            if (c == u'%')
                ++percent;
        }
        (seenDigit ? suffix : prefix) += literal;
    }
    // A zero section of just "-" shows "-".
    if (!seenDigit)
        return prefix; // a section of literals only shows them

    double scaled = value;
    // Example: "0%" on 0.125 scales to 12.5, which the bias below rounds to "13".
    for (int i = 0; i < thousands; ++i)
        scaled /= 1000.0;
    for (int i = 0; i < percent; ++i)
        scaled *= 100.0;
    if (general)
        return prefix + GeneralNumberText(scaled) + suffix;
    // A value stored just below a half (2.345 as 2.34499...) shows rounded up, as its
    // decimal text reads: two units in the last place of a double cover the difference.
    const double shown = scaled * (1.0 + 4.5e-16);
    QString number = QString::number(shown, 'f', decimals);
    QString integerPart = number.section(u'.', 0, 0);
    QString fraction = number.section(u'.', 1);
    // Trailing zeros beyond the last 0 placeholder go: "0.0#" shows 1.5 as "1.5" and 1.25 as
    // "1.25".
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // A lone "0" goes when the code asks for no integer zero, so "#.00" shows 0.5 as ".50".
    if (integerPart == u"0" && integerZeros == 0)
        integerPart.clear();
    while (integerPart.size() < integerZeros)
        integerPart.prepend(u'0');
    if (grouping)
        integerPart = Grouped(integerPart);
    QString text = integerPart;
    // A point whose fraction was all trimmed is not shown: "0.##" shows 3 as "3".
    if (seenPoint && !fraction.isEmpty())
        text += u'.' + fraction;
    // An empty number, as "#" gives for 0.4, still shows "0".
    if (text.isEmpty())
        text = QStringLiteral("0");
    return prefix + text + suffix;
}

// A leading "[<=-25]" and the like of a section.
bool ReadCondition(const QString &section, int &op, double &limit)
{
    // Looks for the first unquoted bracket that starts with a comparison, passing over colour and
    // currency brackets. An unclosed quote or bracket, or a limit that is not a number, means no
    // condition.
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (section[i] == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            if (end < 0)
                return false;
            i = end;
            continue;
        }
        if (section[i] != u'[')
            continue;
        const qsizetype end = section.indexOf(u']', i + 1);
        if (end < 0)
            return false;
        QStringView inside = QStringView(section).sliced(i + 1, end - i - 1).trimmed();
        i = end;
        if (inside.isEmpty() || (inside[0] != u'<' && inside[0] != u'>' && inside[0] != u'='))
            continue;
        // Two-character operators come first so "<=" is not read as "<"; op numbers follow the
        // order of Condition::Op. Example: "[<=-25]" gives op 2 and limit -25.
        static const struct {
            const char16_t *text;
            int op;
        } ops[] = {{u"<=", 2}, {u">=", 4}, {u"<>", 6}, {u"<", 1}, {u">", 3}, {u"=", 5}};
        for (const auto &candidate : ops) {
            const QStringView text(candidate.text);
            if (!inside.startsWith(text))
                continue;
            bool ok = false;
            limit = inside.sliced(text.size()).trimmed().toDouble(&ok);
            if (!ok)
                return false;
            op = candidate.op;
            return true;
        }
    }
    return false;
}

} // namespace

// Several ids share one code, as 45 and 47 both give "mm:ss"; ids without a case fall to the date
// ranges below or to General.
QString BuiltInNumberFormat(int id)
{
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/??"); // "?\?" keeps the compiler from reading a trigraph
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("yyyy-mm-dd h:mm");
    case 32: case 33: return QStringLiteral("h:mm:ss");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: break;
    }
    // The short and long dates of the workbook's locale (14-17, and the East Asian 27-36, 50-58).
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return QStringLiteral("yyyy-mm-dd");
    // Any other id, zero and negatives included, is General.
    return QStringLiteral("General");
}

CellFormatKind FormatKind(const QString &formatCode)
{
    // Only the first section decides. General outside quotes and brackets makes it a number;
    // otherwise date pieces decide, and an @ with none makes it text. Example: "0.00" is Number,
    // "@" Text, "yyyy-mm-dd" Date.
    const QString first = Sections(formatCode).first();
    const QString skeleton = Skeleton(first);
    if (skeleton.contains(QStringLiteral("general"), Qt::CaseInsensitive))
        return CellFormatKind::Number;
    const CellFormatKind kind = DateKind(DatePieces(first));
    if (kind != CellFormatKind::Number)
        return kind;
    return skeleton.contains(u'@') ? CellFormatKind::Text : CellFormatKind::Number;
}

bool NumberFormat::Condition::holds(double value) const
{
    switch (op) {
    case None: return true;
    case Less: return value < limit;
    case LessOrEqual: return value <= limit;
    case Greater: return value > limit;
    case GreaterOrEqual: return value >= limit;
    case Equal: return value == limit;
    case NotEqual: return value != limit;
    }
    return true;
}

bool NumberFormat::Condition::onlyNegatives() const
{
    // A section for values below zero, or at most zero, shows their absolute value, as "[<0]"
    // does.
    return limit == 0 && (op == Less || op == LessOrEqual);
}

NumberFormat::NumberFormat(const QString &code)
    : m_code(code),
      m_kind(FormatKind(code)),
      m_general(code.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
{
    // Date, time and text codes keep no number sections; display sends them to other writers.
    if (m_kind != CellFormatKind::Number)
        return;
    const QStringList sections = Sections(code);
    // Sections after the third are not read.
    for (qsizetype i = 0; i < qMin<qsizetype>(sections.size(), 3); ++i) {
        Section section{sections[i], {}};
        int op = Condition::None;
        if (ReadCondition(sections[i], op, section.condition.limit))
            section.condition.op = Condition::Op(op);
        m_sections.push_back(section);
    }
}

// Picks the section for the value and formats its absolute value, adding a minus only where the
// chosen section does not already stand for negatives.
QString NumberFormat::displayNumber(double value) const
{
    const auto count = m_sections.size();
    const bool conditions = std::any_of(m_sections.begin(), m_sections.end(),
                                        [](const Section &s) { return s.condition.op != Condition::None; });
    // The section that shows the value, and whether it shows it without its minus.
    int chosen = 0;
    bool withoutMinus = false;
    if (!conditions) {
        // Without conditions, three or more sections give zero to the third, two or more give
        // negatives to the second without a minus, and the first takes the rest. Example:
        // "0.00;(0.00)" shows -3.5 as "(3.50)".
        if (count >= 3 && value == 0) {
            chosen = 2;
        } else if (count >= 2 && value < 0) {
            chosen = 1;
            withoutMinus = true;
        }
    } else {
        const Condition &first = m_sections[0].condition;
        const Condition second = count >= 2 ? m_sections[1].condition : Condition{};
        // The first section wins when its own condition holds; "[<0]" there also drops the minus.
        if (first.op != Condition::None && first.holds(value)) {
            withoutMinus = first.onlyNegatives();
        } else if (first.op == Condition::None) {
            // Only the second section has a condition: it takes what it names, the first the rest.
            if (second.holds(value)) {
                chosen = 1;
                withoutMinus = second.onlyNegatives();
            }
        } else if (count == 1) {
            // A single conditional section that fails leaves the value to General.
            chosen = -1;
        } else if (second.op != Condition::None) {
            if (second.holds(value)) {
                chosen = 1;
                withoutMinus = second.onlyNegatives();
            } else {
                // Neither condition holds: a third section takes the value, or General when there
                // is none.
                chosen = count >= 3 ? 2 : -1;
            }
        } else if (count >= 3) {
            // The first condition failed and the second section has none: negatives go to the
            // second without a minus, the rest to the third.
            chosen = value < 0 ? 1 : 2;
            withoutMinus = value < 0;
        } else {
            // Two sections, the first with a condition: the second takes the rest, and takes them
            // as negatives only when the first takes every number from zero up.
            chosen = 1;
            // Example: "[>=0]0;0" shows -5 through the second section as "5", while "[>100]0;0"
            // shows it as "-5".
            withoutMinus = first.limit == 0 && (first.op == Condition::Greater || first.op == Condition::GreaterOrEqual);
        }
    }
    if (chosen < 0) // no section for the value: a spreadsheet shows it as General
        return GeneralNumberText(value);
    const QString text = FormatSection(std::fabs(value), m_sections[size_t(chosen)].code);
    if (withoutMinus || value >= 0)
        return text;
    // A negative value shows its minus unless it rounds to nothing.
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    return text.contains(nonZero) ? u'-' + text : text;
}

QString NumberFormat::display(double value, bool date1904) const
{
    // Infinities and NaN bypass every format and show as QString::number writes them.
    if (!std::isfinite(value))
        return QString::number(value);
    switch (m_kind) {
    case CellFormatKind::Number:
        return m_general ? GeneralNumberText(value) : displayNumber(value);
    case CellFormatKind::Text:
        // A text format shows a number as General text.
        return GeneralNumberText(value);
    case CellFormatKind::PartialDate:
        // Partial dates before the epoch show as General; full dates get the same check in
        // DateTimeText.
        if (value < 0)
            return GeneralNumberText(value);
        // Only the first section is written for partial dates.
        return PartialDateText(value, Sections(m_code).first(), date1904);
    case CellFormatKind::Date:
    case CellFormatKind::Time:
    case CellFormatKind::ElapsedTime:
    case CellFormatKind::DateTime:
        break;
    }
    return DateTimeText(value, m_kind, date1904);
}

QString DisplayedNumber(double value, const QString &formatCode, bool date1904)
{
    // Parses the code anew on each call; a NumberFormat kept per style avoids that for many cells.
    return NumberFormat(formatCode).display(value, date1904);
}

QString DateTimeText(double serial, CellFormatKind kind, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0)
        return GeneralNumberText(serial);
    double whole = std::floor(serial);
    // The time rounds to the whole second: 0.75 gives 64800, "18:00:00".
    qint64 seconds = qRound64((serial - whole) * 86400.0);
    // A date alone shows its day whatever the hour; a time shown to the second may round up into
    // the next day.
    if (kind != CellFormatKind::Date && seconds >= 86400) {
        seconds -= 86400;
        whole += 1;
    }
    // A time of day drops the whole days: 2.25 shows "06:00:00".
    if (kind == CellFormatKind::Time)
        return ClockText(seconds);
    // Elapsed time keeps them: 1.5 gives 129600 seconds, "36:00:00".
    if (kind == CellFormatKind::ElapsedTime)
        return ClockText(qint64(whole) * 86400 + seconds);
    SerialDay day;
    if (!DayOfSerial(qint64(whole), date1904, day))
        return GeneralNumberText(serial);
    if (kind == CellFormatKind::Date)
        return DayText(day);
    // Example: 45356.5 in the 1900 system shows "2024-03-05 12:00:00".
    return DayText(day) + u' ' + ClockText(seconds);
}

bool IsoDateSerial(QStringView iso, bool date1904, double &serial, CellFormatKind &kind)
{
    // A date, a time, or both joined by T; a time alone starts the string. Seconds and their
    // fraction are optional, and a trailing Z or offset is matched but does not change the serial.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(\d{4})-(\d{2})-(\d{2}))?(?:(?:^|T)(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?)?(?:Z|[+-]\d{2}:?\d{2})?$)"));
    const QRegularExpressionMatch match = pattern.match(iso.toString());
    // An empty string matches with neither part, so a match holding neither is turned away here.
    if (!match.hasMatch() || (match.capturedView(1).isEmpty() && match.capturedView(4).isEmpty()))
        return false;
    double days = 0;
    const bool hasDate = !match.capturedView(1).isEmpty();
    if (hasDate) {
        const QDate date(match.capturedView(1).toInt(), match.capturedView(2).toInt(), match.capturedView(3).toInt());
        if (!date.isValid())
            return false;
        // In the 1900 system dates before 1 March 1900 count from 31 December 1899 and later ones
        // from 30 December, skipping the phantom 29 February: 1900-01-01 gives 1 and 1900-03-01
        // gives 61.
        if (date1904)
            days = double(QDate(1904, 1, 1).daysTo(date));
        else if (date < QDate(1900, 3, 1))
            days = double(QDate(1899, 12, 31).daysTo(date));
        else
            days = double(QDate(1899, 12, 30).daysTo(date));
        // Dates before the epoch have no serial, as any 1903 date in the 1904 system.
        if (days < 0)
            return false;
    }
    double seconds = 0;
    const bool hasTime = !match.capturedView(4).isEmpty();
    if (hasTime) {
        const int hours = match.capturedView(4).toInt();
        const int minutes = match.capturedView(5).toInt();
        const int wholeSeconds = match.capturedView(6).toInt();
        // Hour 24 passes, so "24:00" alone reads as serial 1.0.
        if (hours > 24 || minutes > 59 || wholeSeconds > 59)
            return false;
        const QStringView fraction = match.capturedView(7);
        // The digits after the point are a decimal of a second: ".5" adds half a second.
        seconds = hours * 3600.0 + minutes * 60.0 + wholeSeconds +
                  (fraction.isEmpty() ? 0.0 : (QStringLiteral("0.") + fraction.toString()).toDouble());
    }
    serial = days + seconds / 86400.0;
    // A date at exactly midnight reads as a plain Date, so "2024-03-05T00:00:00" is Date.
    if (!hasDate)
        kind = CellFormatKind::Time;
    else if (hasTime && seconds > 0)
        kind = CellFormatKind::DateTime;
    else
        kind = CellFormatKind::Date;
    return true;
}

QString GeneralNumberText(double value)
{
    // Whole numbers below 1e15 in size print as integers, so 42.0 shows "42" and -0.0 "0"; others
    // take 15 significant digits with an upper-case exponent, so 1e20 gives "1E+20".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15).toUpper();
}

QString CellErrorText(int code)
{
    // Unlisted codes give an empty string, which callers can tell from any named error.
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    default: return {};
    }
}

} // namespace lumora
