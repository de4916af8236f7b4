/*
 * Checks and decodes resident ID numbers. ParseIDNum resets the info, checks the 15- or
 * 18-character form, then derives the region code, the birth date and the sex. For 18-character
 * numbers it also compares the last character with CalcCheckChar. Region names are filled
 * separately through FillRegionStr. The remaining functions split texts and give the display texts
 * of the query window.
 */
#include "residentidnumber.h"

namespace lumora {

namespace {

// Only ASCII 0–9, unlike QChar::isDigit, which also accepts digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool ResidentIdNumber::IsAllDigits(const QString &text)
{
    // An empty text is not all digits, so callers need no separate length test.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

QString ResidentIdNumber::CalcCheckChar(const QString &text)
{
    // ISO 7064 MOD 11-2: the weight of a digit is 2^(17 - position) mod 11.
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    // Indexed by sum % 11, 0 to 10; for example, seventeen zeros give a sum of 0 and check
    // character '1'.
    static const char checkChars[] = "10X98765432";
    // A blank never equals an ID character, so ParseIDNum treats a malformed text as a mismatch.
    if (text.size() != 18 || !IsAllDigits(text.left(17)))
        return QStringLiteral(" ");
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (text.at(i).unicode() - u'0') * weights[i];
    return QString(QChar::fromLatin1(checkChars[sum % 11]));
}

bool ResidentIdNumber::ParseIDNum(const QString &text, TIDNumInfo &info)
{
    info = TIDNumInfo();
    if (text.size() == 15) {
        // A 15-character number must be all digits; only the 18-character form may end in X.
        if (!IsAllDigits(text))
            return false;
        info.IDNumType = TIDNumType::idnum15;
    } else if (text.size() == 18) {
        const QChar last = text.at(17);
        if (!IsAllDigits(text.left(17)) || !(isAsciiDigit(last) || last == u'X' || last == u'x'))
            return false;
        info.IDNumType = TIDNumType::idnum18;
    } else {
        return false;
    }
    info.RegionCode = text.left(6);

    const bool long18 = info.IDNumType == TIDNumType::idnum18;
    // The 15-character form stores a two-digit year, always read as 19xx: for example, "85"
    // becomes 1985.
    const int year = long18 ? text.mid(6, 4).toInt() : 1900 + text.mid(6, 2).toInt();
    const int month = text.mid(long18 ? 10 : 8, 2).toInt();
    const int day = text.mid(long18 ? 12 : 10, 2).toInt();
    // QDate::isValid rejects impossible dates such as month 13 or 30 February, and the parse then
    // fails.
    if (!QDate::isValid(year, month, day))
        return false;
    info.BirthDay = QDate(year, month, day);

    // The sex digit is the 17th character (18-character form) or the 15th (15-character form): odd
    // is male and even is female.
    const int sexDigit = text.at(long18 ? 16 : 14).unicode() - u'0';
    info.Sex = sexDigit % 2 == 1 ? TSex::sexMale : TSex::sexFemale;

    // The 15-character form has no check character, so ChecksumRst keeps csNoChecksum.
    if (!long18)
        return true;
    // Case-insensitive, so a lowercase x matches; a mismatch fails the whole parse.
    if (CalcCheckChar(text).compare(text.mid(17, 1), Qt::CaseInsensitive) != 0)
        return false;
    info.ChecksumRst = TChecksumRst::csChecksumCorrect;
    return true;
}

int ResidentIdNumber::SplitStr(const QString &text, QChar separator, TStrArray &fields)
{
    fields.clear();
    // QString::split of an empty text would give one empty field; here it gives none.
    if (!text.isEmpty())
        fields = text.split(separator);
    return int(fields.size());
}

TSepRegionCode ResidentIdNumber::SepRegionCode(const QString &code)
{
    return {code.mid(0, 2), code.mid(2, 2), code.mid(4, 2)};
}

QString ResidentIdNumber::IDNumTypeText(TIDNumType type)
{
    return type == TIDNumType::idnum18 ? QStringLiteral("18位号码") : QStringLiteral("15位号码");
}

QString ResidentIdNumber::SexText(TSex sex)
{
    switch (sex) {
    case TSex::sexMale:
        return QStringLiteral("男");
    case TSex::sexFemale:
        return QStringLiteral("女");
    case TSex::sexUnknown:
        break;
    }
    return QStringLiteral("未知");
}

QString ResidentIdNumber::ChecksumText(TChecksumRst result)
{
    switch (result) {
    case TChecksumRst::csChecksumError:
        return QStringLiteral("校验错误");
    case TChecksumRst::csChecksumCorrect:
        return QStringLiteral("校验正确");
    case TChecksumRst::csNoChecksum:
        break;
    }
    return QStringLiteral("无校验");
}

QString ResidentIdNumber::BirthDayText(const QDate &date)
{
    // Only the year is padded: 1985-03-12 gives "1985年3月12日".
    return QStringLiteral("%1年%2月%3日")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month())
        .arg(date.day());
}

} // namespace lumora
