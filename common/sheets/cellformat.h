// The text a spreadsheet shows for a number cell under its number format: full dates as
// "yyyy-MM-dd" (with " HH:mm:ss" when the format shows a time), times as "HH:mm:ss", whole numbers
// without ".0", and numbers as the format writes them (sections and their conditions, zero
// padding, fixed decimals, grouping, scaling, percent, currency signs and literals). Both
// spreadsheet readers show numbers through here, so one sheet reads alike in either format.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace lumora {

// The format code of a built-in number format id ("General" when the id has none of its own).
QString BuiltInNumberFormat(int id);

// What a format code shows: a number; a full date (year, month and day), alone or with a time; a
// time of day; an elapsed time ("[h]:mm:ss", hours past 24 not wrapped); only some of the date's
// parts ("yy", "d", "mmm-yy"), shown as the code writes them; or text.
enum class CellFormatKind { Number, Date, Time, ElapsedTime, DateTime, PartialDate, Text };
CellFormatKind FormatKind(const QString &formatCode);

// A format code read once, for the many cells of a style.
class NumberFormat {
public:
    explicit NumberFormat(const QString &code = QStringLiteral("General"));

    const QString &code() const { return m_code; }
    CellFormatKind kind() const { return m_kind; }
    bool isGeneral() const { return m_general; }
    // value is the stored number; date1904 the workbook's date system.
    QString display(double value, bool date1904) const;

private:
    struct Condition {
        enum Op { None, Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };
        Op op = None;
        double limit = 0;
        bool holds(double value) const;
        // The condition of a section that shows negative numbers without their minus.
        bool onlyNegatives() const;
    };
    struct Section {
        QString code;
        Condition condition;
    };
    QString displayNumber(double value) const;

    QString m_code;
    CellFormatKind m_kind = CellFormatKind::Number;
    bool m_general = true;
    std::vector<Section> m_sections; // the number sections (up to three)
};

// serial is the stored value; date1904 the workbook's date system.
QString DisplayedNumber(double value, const QString &formatCode, bool date1904 = false);

// A date, time or both as a full-date format shows them (kind Date, DateTime or Time): what a cell
// holding an ISO date shows when its style has no date format of its own.
QString DateTimeText(double serial, CellFormatKind kind, bool date1904);

// The serial number of an ISO 8601 date, time or both ("2024-03-05", "2024-03-05T08:30:00Z",
// "08:30:00"), in the workbook's date system; kind says which parts it held. False when it is
// none of these.
bool IsoDateSerial(QStringView iso, bool date1904, double &serial, CellFormatKind &kind);

// A number as the General format shows it: up to 15 significant digits, no trailing zeros.
QString GeneralNumberText(double value);

// The text of a BIFF error code (0x07 "#DIV/0!"); empty for a code that names no error.
QString CellErrorText(int code);

} // namespace lumora
