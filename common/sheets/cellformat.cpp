#include "cellformat.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <cmath>

namespace lumora {

namespace {

// The format code without quoted literals, escapes, fills, padding and bracketed colours or
// conditions; elapsed-time brackets keep their letter.
QString Skeleton(const QString &code)
{
    QString out;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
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
    sections << current;
    return sections;
}

// "yyyy-MM-dd", written out by hand: QDate::toString reads its format anew for every cell, and
// snprintf costs more than the rest of the cell.
QString DateText(QDate date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // Digit by digit: a sheet's every date cell comes here.
    const int year = date.year();
    const int month = date.month();
    const int day = date.day();
    const char16_t text[10] = {char16_t(u'0' + year / 1000),      char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),   char16_t(u'0' + year % 10),
                               u'-',                              char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),       u'-',
                               char16_t(u'0' + day / 10),         char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QString DateTimeText(double serial, CellFormatKind kind, bool date1904)
{
    double whole = std::floor(serial);
    qint64 seconds = qRound64((serial - whole) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += 1;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    if (kind == CellFormatKind::Time)
        return time.toString(QStringLiteral("HH:mm:ss"));
    QDate date;
    const auto days = qint64(whole);
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days < 60) // the 1900 system counts a 29 February 1900 that never was
        date = QDate(1899, 12, 31).addDays(days);
    else
        date = QDate(1899, 12, 30).addDays(days);
    const QString dateText = DateText(date);
    if (kind == CellFormatKind::Date)
        return dateText;
    return dateText + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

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

// One section of a number format applied to a value that is not negative.
QString FormatSection(double value, const QString &section)
{
    const QString skeleton = Skeleton(section);
    if (skeleton.trimmed().compare(QStringLiteral("general"), Qt::CaseInsensitive) == 0 ||
        skeleton.contains(u'/') || skeleton.contains(u'E') || skeleton.contains(u'e'))
        return GeneralNumberText(value);

    // Literals before the first placeholder and after the last one; placeholders between.
    QString prefix;
    QString suffix;
    int integerZeros = 0;
    int decimals = 0;
    int minDecimals = 0;
    bool grouping = false;
    bool seenPoint = false;
    bool seenDigit = false;
    bool percent = false;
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
            i = end < 0 ? section.size() : end;
            continue;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            seenDigit = true;
            if (seenPoint) {
                ++decimals;
                if (c == u'0')
                    minDecimals = decimals;
            } else if (c == u'0') {
                ++integerZeros;
            }
            continue;
        } else if (c == u'.' && !seenPoint && (seenDigit || (i + 1 < section.size() && QStringLiteral("0#?").contains(section[i + 1])))) {
            seenPoint = true;
            seenDigit = true;
            continue;
        } else if (c == u',' && seenDigit && !seenPoint) {
            grouping = true;
            continue;
        } else {
            literal = c;
            if (c == u'%')
                percent = true;
        }
        (seenDigit ? suffix : prefix) += literal;
    }
    if (!seenDigit)
        return prefix; // a section of literals only shows them

    // A value stored just below a half (2.345 as 2.34499...) shows rounded up, as its
    // decimal text reads: two units in the last place of a double cover the difference.
    const double shown = (percent ? value * 100.0 : value) * (1.0 + 4.5e-16);
    QString number = QString::number(shown, 'f', decimals);
    QString integerPart = number.section(u'.', 0, 0);
    QString fraction = number.section(u'.', 1);
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integerPart == u"0" && integerZeros == 0)
        integerPart.clear();
    while (integerPart.size() < integerZeros)
        integerPart.prepend(u'0');
    if (grouping)
        integerPart = Grouped(integerPart);
    QString text = integerPart;
    if (seenPoint && !fraction.isEmpty())
        text += u'.' + fraction;
    if (text.isEmpty())
        text = QStringLiteral("0");
    return prefix + text + suffix;
}

} // namespace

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
    return QStringLiteral("General");
}

CellFormatKind FormatKind(const QString &formatCode)
{
    const QString skeleton = Skeleton(Sections(formatCode).first()).toLower();
    if (skeleton.trimmed() == u"general")
        return CellFormatKind::Number;
    if (skeleton.contains(u'@'))
        return CellFormatKind::Text;
    const bool hasHour = skeleton.contains(u'h');
    const bool hasSecond = skeleton.contains(u's');
    const bool hasDay = skeleton.contains(u'y') || skeleton.contains(u'd');
    // "m" is a month unless hours or seconds stand beside it.
    const bool hasMonth = skeleton.contains(u'm') && !hasHour && !hasSecond;
    const bool date = hasDay || hasMonth;
    const bool time = hasHour || hasSecond;
    if (date && time)
        return CellFormatKind::DateTime;
    if (date)
        return CellFormatKind::Date;
    if (time)
        return CellFormatKind::Time;
    return CellFormatKind::Number;
}

QString DisplayedNumber(double value, const QString &formatCode, bool date1904)
{
    return DisplayedNumber(value, formatCode, FormatKind(formatCode), date1904);
}

QString DisplayedNumber(double value, const QString &formatCode, CellFormatKind kind, bool date1904)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (kind == CellFormatKind::Number) {
        const QStringList sections = Sections(formatCode);
        if (value < 0 && sections.size() >= 2)
            return FormatSection(-value, sections[1]);
        if (value == 0 && sections.size() >= 3)
            return FormatSection(0, sections[2]);
        const QString text = FormatSection(std::fabs(value), sections[0]);
        // A negative value shows its minus unless it rounds to nothing.
        if (value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
            return u'-' + text;
        return text;
    }
    if (kind == CellFormatKind::Text || value < 0)
        return GeneralNumberText(value);
    return DateTimeText(value, kind, date1904);
}

QString GeneralNumberText(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15).toUpper();
}

} // namespace lumora
