// Resident identity card numbers (GB 11643, 15 or 18 digits): their form, birth date, sex and
// check character, and the region names of their first six digits from regioncode.dat.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

enum class TIDNumType { idnum15, idnum18 };
enum class TSex { sexUnknown, sexMale, sexFemale };
enum class TChecksumRst { csNoChecksum, csChecksumError, csChecksumCorrect };

struct TIDNumInfo {
    TIDNumType IDNumType = TIDNumType::idnum15;
    QString RegionCode;
    QString RegionStr;
    QDate BirthDay;
    TSex Sex = TSex::sexUnknown;
    TChecksumRst ChecksumRst = TChecksumRst::csNoChecksum;
};

struct TRegionCodeTransRec {
    QString RegionCode;
    QString RegionStr;
};
using TRegionCodeTransArray = QList<TRegionCodeTransRec>;

// The two-digit parts of a region code: province, prefecture, county.
struct TSepRegionCode {
    QString ProvinceCode;
    QString CityCode;
    QString CountyCode;
};

using TStrArray = QStringList;

class ResidentIdNumber {
public:
    static bool IsAllDigits(const QString &text);
    // The check character of an 18-character text from its first 17 digits; a blank otherwise.
    static QString CalcCheckChar(const QString &text);
    // True when text, taken as it is, is a valid number; info is reset first.
    static bool ParseIDNum(const QString &text, TIDNumInfo &info);
    // The fields of text cut at every separator; returns their number.
    static int SplitStr(const QString &text, QChar separator, TStrArray &fields);
    static TSepRegionCode SepRegionCode(const QString &code);

    // The program-wide region table, in the file's order (the file lists codes ascending).
    static TRegionCodeTransArray &RegionCodeTable();
    // Empties the table and loads the entries of the file; true when at least one was loaded.
    static bool LoadRegionTable(const QString &filePath);
    // The lines of a region file: its byte-order mark chooses UTF-8 or UTF-16; without one it
    // is UTF-8 when valid, else GB18030. Any line ending. A missing or unreadable file has none.
    static QStringList ReadRegionFileLines(const QString &filePath);
    // Province, prefecture and county names composed for a six-digit code, or empty.
    static QString GetRegionStr(const QString &code);
    static bool FillRegionStr(TIDNumInfo &info);

    // The texts the query window shows.
    static QString IDNumTypeText(TIDNumType type);
    static QString SexText(TSex sex);
    static QString ChecksumText(TChecksumRst result);
    static QString BirthDayText(const QDate &date);

private:
    static QString FindRegionName(const QString &code);
};

} // namespace lumora
