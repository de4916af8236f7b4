// The region table of resident ID numbers: reading regioncode.dat and composing region names.
#include "legacytext.h"
#include "residentidnumber.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace lumora {

namespace {

// Names that label a grouping level rather than a place; GetRegionStr leaves them out of the
// composed name.
bool isGroupName(const QString &name)
{
    // Groups without a name of their own.
    return name == QStringLiteral("市辖区") || name == QStringLiteral("县");
}

QString decodeRegionFile(const QByteArray &bytes)
{
    // An encoding is taken from the data only when its leading bytes identify one.
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    // The decoder keeps its error state after decode, so any invalid UTF-8 sequence sends the
    // whole file to the legacy decoding.
    if (!utf8.hasError())
        return text;
    return DecodeLegacyText(bytes);
}

} // namespace

TRegionCodeTransArray &ResidentIdNumber::RegionCodeTable()
{
    static TRegionCodeTransArray table;
    return table;
}

QStringList ResidentIdNumber::ReadRegionFileLines(const QString &filePath)
{
    QFile file(filePath);
    // An unopenable file gives no lines, so LoadRegionTable ends with an empty table.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "\r\n" is tried first, so a Windows line ending does not split into two breaks with an empty
    // line between them.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return decodeRegionFile(file.readAll()).split(lineEnd);
}

bool ResidentIdNumber::LoadRegionTable(const QString &filePath)
{
    TRegionCodeTransArray &table = RegionCodeTable();
    // Cleared before the existence test, so a failed load leaves an empty table, and GetRegionStr
    // then returns empty for every code.
    table.clear();
    if (!QFileInfo::exists(filePath))
        return false;
    TStrArray fields;
    for (const QString &line : ReadRegionFileLines(filePath)) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Exactly two fields: a line whose name holds a comma is skipped.
        if (SplitStr(line, u',', fields) != 2)
            continue;
        if (fields.at(0).size() != 6 || !IsAllDigits(fields.at(0)) || fields.at(1).isEmpty())
            continue;
        // Entries are neither sorted nor deduplicated, so the lookup by halving depends on the
        // file already being in ascending order.
        table.append({fields.at(0), fields.at(1)});
    }
    return !table.isEmpty();
}

QString ResidentIdNumber::FindRegionName(const QString &code)
{
    // By halving, which needs the file's ascending order of codes.
    const TRegionCodeTransArray &table = RegionCodeTable();
    // Six-digit codes compare the same numerically as textually, so toInt keeps the order.
    const int sought = code.toInt();
    qsizetype lower = 0;
    // An empty table gives -1 here, so the loop is skipped and the result is empty.
    qsizetype upper = table.size() - 1;
    while (lower <= upper) {
        const qsizetype middle = (lower + upper) / 2;
        const int found = table.at(middle).RegionCode.toInt();
        if (found == sought)
            return table.at(middle).RegionStr;
        if (sought < found)
            upper = middle - 1;
        else
            lower = middle + 1;
    }
    return QString();
}

QString ResidentIdNumber::GetRegionStr(const QString &code)
{
    if (code.size() != 6 || !IsAllDigits(code) || RegionCodeTable().isEmpty())
        return QString();
    const TSepRegionCode parts = SepRegionCode(code);
    // Codes whose first two digits are 10 or lower are refused; for example, "100000" gives
    // province "10" and an empty result.
    if (parts.ProvinceCode.toInt() <= 10)
        return QString();
    // For "440106" this looks up "440000", then "440100" for the prefecture, then "440106" for the
    // county.
    QString result = FindRegionName(parts.ProvinceCode + QStringLiteral("0000"));
    if (result.isEmpty())
        return QString();
    // A code that ends in "00" names the province or prefecture itself: looking it up again
    // would repeat that name ("广东省东莞市东莞市").
    if (parts.CityCode == QStringLiteral("00"))
        return result;
    const QString prefecture = FindRegionName(parts.ProvinceCode + parts.CityCode + QStringLiteral("00"));
    // A prefecture missing from the table returns only the province name, and the county is not
    // looked up.
    if (prefecture.isEmpty())
        return result;
    // A group name is not appended, but the county lookup still goes on.
    if (!isGroupName(prefecture))
        result += prefecture;
    if (parts.CountyCode == QStringLiteral("00"))
        return result;
    const QString county = FindRegionName(code);
    if (!county.isEmpty() && !isGroupName(county))
        result += county;
    return result;
}

bool ResidentIdNumber::FillRegionStr(TIDNumInfo &info)
{
    const QString region = GetRegionStr(info.RegionCode);
    if (region.isEmpty())
        return false;
    info.RegionStr = region;
    return true;
}

} // namespace lumora
