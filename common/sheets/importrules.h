// What one import accepts: its fields with their accepted headers and checks in the order
// the refusals must come, and how its rows are written. Each import has one rules class.
#pragma once

#include "importrowsource.h"
#include "money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumora {

struct ImportCheck {
    enum class Kind {
        NotEmpty,
        NoQuote,
        Date,       // DisplayedDate
        Integer,    // DisplayedWholeNumber
        Currency,   // DisplayedAmount
        Accepts,    // the predicate says yes
        NotInTable, // the table's column does not hold it yet (compared as the database compares)
        NotRepeated // no earlier row of the column that gives the value holds it
    };
    Kind kind = Kind::NotEmpty;
    // The text after the row number; for NotRepeated "%1" stands for the earlier row.
    QString failure;
    std::function<bool(const QString &)> accepts;
    QString table;
    QString column;

    static ImportCheck notEmpty(const QString &failure) { return {Kind::NotEmpty, failure, {}, {}, {}}; }
    static ImportCheck noQuote(const QString &failure) { return {Kind::NoQuote, failure, {}, {}, {}}; }
    static ImportCheck date(const QString &failure) { return {Kind::Date, failure, {}, {}, {}}; }
    static ImportCheck integer(const QString &failure) { return {Kind::Integer, failure, {}, {}, {}}; }
    static ImportCheck currency(const QString &failure) { return {Kind::Currency, failure, {}, {}, {}}; }
    static ImportCheck matches(std::function<bool(const QString &)> accepts, const QString &failure)
    {
        return {Kind::Accepts, failure, std::move(accepts), {}, {}};
    }
    static ImportCheck notInTable(const QString &table, const QString &column, const QString &failure)
    {
        return {Kind::NotInTable, failure, {}, table, column};
    }
    static ImportCheck notRepeated(const QString &table, const QString &column, const QString &failure)
    {
        return {Kind::NotRepeated, failure, {}, table, column};
    }
};

struct ImportField {
    ImportField(QString name, QStringList headers, QList<ImportCheck> checks = {}, bool optional = false)
        : name(std::move(name)), headers(std::move(headers)), checks(std::move(checks)), optional(optional) {}

    QString name;          // the rules' own name for it (usually the column it fills)
    QStringList headers;   // compared exactly: no trimming, letter case counts
    QList<ImportCheck> checks;
    bool optional = false; // an empty cell passes every check
    // Not empty: a sheet without a column for the field is refused with this text, since
    // every row would be written without it.
    QString missingText;
    // A sheet without a column for the field is checked as if it had one with every cell
    // empty, so the field's own refusal of an empty cell names the first data row.
    bool missingAsEmpty = false;
};

// Thrown by ImportRules::insertRows when a row turns out to be unfit only once the rows are
// written (a number another workstation saved meanwhile): the import ends with the row's
// refusal, worded as the checking pass words its own, and writes nothing.
struct ImportRowRefused {
    int row = -1;  // the data row, as ImportRows counts them
    QString text;  // the text after the row number
};

// The trimmed values of the data rows, by field: the rightmost column with an accepted header
// gives the value; a field without a column is empty.
class ImportRows {
public:
    ImportRows(const ImportRowSource &source, QList<int> valueColumns)
        : m_source(source), m_valueColumns(std::move(valueColumns)) {}
    int rowCount() const { return m_source.rowCount(); }
    // The column that gives the field's value, -1 when the source has none.
    int valueColumn(int field) const { return m_valueColumns.value(field, -1); }
    bool hasColumn(int field) const { return valueColumn(field) >= 0; }
    // Never null, so that a bound empty value is stored as "".
    QString value(int row, int field) const;

private:
    const ImportRowSource &m_source;
    QList<int> m_valueColumns;
};

class ImportRules {
public:
    virtual ~ImportRules() = default;
    virtual QList<ImportField> fields() const = 0;
    // The table the rows go into: a field named after one of its text columns is refused in the
    // checking pass when a cell holds more characters than the column keeps.
    virtual QString table() const = 0;
    // Writes rows [first, first + count) inside the import's transaction; throws DbError,
    // ImportRowRefused or CheckFailed.
    virtual void insertRows(const ImportRows &rows, int first, int count) = 0;
    // How many rows one insertRows call takes (one statement, one progress step).
    virtual int rowsPerInsert() const { return 500; }
    // Forgets what earlier insertRows calls kept (a count, a cache read with the first rows): the
    // import's transaction may be rolled back and run again from its first row.
    virtual void restart() {}
};

// A date as the imports accept it: four-digit year, month and day joined by "-".
// Invalid for anything else.
QDate ImportDate(QStringView text);

// What a sheet's cell shows, read as the value it shows: a date (ImportDate's form, with or without
// a time after it, "2024-03-05 08:30:00"); an amount, its digits grouped by "," or not, after an
// optional sign and "¥" or "￥" ("¥1,234.50", "-￥2,469.00"); a 32-bit whole number, grouped or
// not ("1,200"; "3.00" is no whole number).
QDate DisplayedDate(QStringView text);
std::optional<Money> DisplayedAmount(QStringView text);
std::optional<int> DisplayedWholeNumber(QStringView text);

} // namespace lumora
