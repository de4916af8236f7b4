#include "importrun.h"

#include "columnlengths.h"
#include "importkeylookup.h"
#include "quotecheck.h"
#include "textlength.h"

#include <QDate>

#include <memory>
#include <vector>

namespace lumora {

namespace {

// The value column of each field: the rightmost whose header is accepted.
QList<int> ValueColumns(const QList<QPair<int, int>> &matched, qsizetype fields)
{
    QList<int> columns(fields, -1);
    for (const auto &[column, field] : matched)
        columns[field] = column;
    return columns;
}

QList<QPair<int, int>> MatchHeaders(const QStringList &headers, const QList<ImportField> &fields)
{
    QList<QPair<int, int>> matched;
    for (int column = 0; column < headers.size(); ++column) {
        for (int field = 0; field < fields.size(); ++field) {
            if (!headers[column].isEmpty() && fields[field].headers.contains(headers[column])) {
                matched.append({column, field});
                break;
            }
        }
    }
    return matched;
}

bool PassesLocally(const ImportCheck &check, QStringView value)
{
    switch (check.kind) {
    case ImportCheck::Kind::NotEmpty:
        return !value.isEmpty();
    case ImportCheck::Kind::NoQuote:
        return !HasQuote(value);
    case ImportCheck::Kind::Date:
        return DisplayedDate(value).isValid();
    case ImportCheck::Kind::Integer:
        return DisplayedWholeNumber(value).has_value();
    case ImportCheck::Kind::Currency:
        return DisplayedAmount(value).has_value();
    case ImportCheck::Kind::Accepts:
        return check.accepts(value.toString());
    case ImportCheck::Kind::NotInTable:
    case ImportCheck::Kind::NotRepeated:
        break;
    }
    return true;
}

} // namespace

ImportRun::ImportRun(const ImportRowSource &source, ImportRules &rules)
    : m_source(source),
      m_rules(rules),
      m_fields(rules.fields()),
      m_matched(MatchHeaders(source.headers(), m_fields)),
      m_rows(source, ValueColumns(m_matched, m_fields.size()))
{
}

int ImportRun::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name == name)
            return i;
    }
    return -1;
}

std::optional<MessageText> ImportRun::check() const
{
    for (int field = 0; field < m_fields.size(); ++field) {
        if (!m_fields[field].missingText.isEmpty() && !m_rows.hasColumn(field))
            return MessageText{QStringLiteral("提示"), m_fields[field].missingText, MessageIcon::Warning};
    }
    // A missing column that counts as empty fails in its first row, before any column of the
    // sheet can speak.
    for (int field = 0; field < m_fields.size(); ++field) {
        if (!m_fields[field].missingAsEmpty || m_rows.hasColumn(field))
            continue;
        const Failure failure = checkColumn(-1, m_fields[field], true);
        if (failure.row >= 0)
            return refusal(failure);
    }
    for (const auto &[column, field] : m_matched) {
        if (m_fields[field].checks.isEmpty() && maxLength(m_fields[field]) <= 0)
            continue;
        const Failure failure = checkColumn(column, m_fields[field], m_rows.valueColumn(field) == column);
        if (failure.row >= 0)
            return refusal(failure);
    }
    return std::nullopt;
}

ImportRun::Failure ImportRun::checkColumn(int column, const ImportField &field, bool givesValue) const
{
    const int rows = m_rows.rowCount();
    // The cells in place: most checks read them once and keep nothing.
    std::vector<QStringView> values(static_cast<size_t>(rows));
    std::vector<bool> pending(static_cast<size_t>(rows), true);
    for (int row = 0; row < rows; ++row) {
        if (column >= 0)
            values[size_t(row)] = m_source.cellView(row, column).trimmed();
        if (field.optional && values[size_t(row)].isEmpty())
            pending[size_t(row)] = false;
    }
    // Each row fails at its first failing check; the column fails at its first failing row.
    Failure first;
    auto fail = [&first, &pending](int row, const QString &text) {
        pending[size_t(row)] = false;
        if (first.row < 0 || row < first.row)
            first = {row, text};
    };
    // Only the column that gives the value is stored, and refused when too long; characters are
    // counted as the database counts them (a character outside the basic plane is one). The
    // cell's own checks (empty, quote, date) speak first; the table's checks get only values
    // that fit the column.
    const int longest = maxLength(field);
    std::vector<bool> tooLong(static_cast<size_t>(rows), false);
    bool lengthChecked = false;
    auto checkLength = [&] {
        if (lengthChecked || longest <= 0)
            return;
        lengthChecked = true;
        const QString text = QStringLiteral("行的%1栏超过了%2个字符，不能导入！")
                                 .arg(m_source.headers().value(column), QString::number(longest));
        for (int row = 0; row < rows; ++row) {
            const QStringView value = values[size_t(row)];
            if (value.size() > longest && CharacterCount(value) > longest) {
                tooLong[size_t(row)] = true;
                if (givesValue && pending[size_t(row)])
                    fail(row, text);
            }
        }
    };
    // One lookup serves the table and repeat checks of the column: it holds every value that
    // fits the column, and a row that failed an earlier check is no longer pending.
    std::unique_ptr<ImportKeyLookup> keys;
    auto lookupOf = [&](const ImportCheck &check) -> const ImportKeyLookup * {
        if (keys && (keys->table() != check.table || keys->column() != check.column))
            keys.reset();
        if (!keys) {
            KeyedValues keyed;
            for (int row = 0; row < rows; ++row) {
                if (!values[size_t(row)].isEmpty() && !tooLong[size_t(row)])
                    keyed.append({row, values[size_t(row)].toString()});
            }
            if (keyed.isEmpty())
                return nullptr;
            keys = std::make_unique<ImportKeyLookup>(check.table, check.column, keyed);
        }
        return keys.get();
    };
    for (const ImportCheck &check : field.checks) {
        if (check.kind == ImportCheck::Kind::NotInTable || check.kind == ImportCheck::Kind::NotRepeated) {
            checkLength();
            // Only the column that gives the value can repeat itself in the table it fills.
            if (check.kind == ImportCheck::Kind::NotRepeated && !givesValue)
                continue;
            const ImportKeyLookup *found = lookupOf(check);
            if (!found)
                continue;
            const ImportKeyLookup &lookup = *found;
            if (check.kind == ImportCheck::Kind::NotInTable) {
                for (int row : lookup.inTable()) {
                    if (pending[size_t(row)])
                        fail(row, check.failure);
                }
            } else {
                const QHash<int, int> repeated = lookup.repeated();
                for (auto it = repeated.begin(); it != repeated.end(); ++it) {
                    if (pending[size_t(it.key())])
                        fail(it.key(), QString(check.failure).replace(QStringLiteral("%1"),
                                                                    QString::number(m_source.displayRow(it.value()))));
                }
            }
            continue;
        }
        for (int row = 0; row < rows; ++row) {
            if (pending[size_t(row)] && !PassesLocally(check, values[size_t(row)]))
                fail(row, check.failure);
        }
    }
    checkLength();
    return first;
}

int ImportRun::maxLength(const ImportField &field) const
{
    // A checked date is stored as the day it shows, without the time the cell may show with it.
    for (const ImportCheck &check : field.checks) {
        if (check.kind == ImportCheck::Kind::Date)
            return 0;
    }
    const QString table = m_rules.table();
    return table.isEmpty() ? 0 : ColumnLengths::maxLength(table, field.name);
}

MessageText ImportRun::refusal(const Failure &failure) const
{
    return {QStringLiteral("提示"),
            m_source.messagePrefix() + QString::number(m_source.displayRow(failure.row)) + failure.text,
            MessageIcon::Warning};
}

void ImportRun::insertAll(const std::function<void(int done, int total)> &progress)
{
    // From the first row: a work run again after a rollback starts over.
    m_lastError.reset();
    m_lastRefusal.reset();
    m_rules.restart();
    const int total = m_rows.rowCount();
    const int perInsert = qMax(1, m_rules.rowsPerInsert());
    for (int first = 0; first < total; first += perInsert) {
        const int count = qMin(perInsert, total - first);
        try {
            m_rules.insertRows(m_rows, first, count);
        } catch (const DbError &error) {
            m_lastError = error;
            throw;
        } catch (const ImportRowRefused &refused) {
            m_lastRefusal = refusal({refused.row, refused.text});
            throw CheckFailed(*m_lastRefusal);
        } catch (const CheckFailed &failed) {
            m_lastRefusal = failed.message();
            throw;
        }
        if (progress)
            progress(first + count, total);
    }
}

} // namespace lumora
