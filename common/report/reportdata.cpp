/*
 * Builds report row sources either from a grid's snapshot, read in place, or from a query whose
 * cells are converted once by column kind, and keeps up to kMaxSources of them in ReportData under
 * fixed names. value() is the single read path: held rows return stored cells, and grid rows are
 * converted on each read from the column's kind. Source names match without regard to case and map
 * to fixed indices 0 to 5, and an unknown name reads as an empty source.
 */
#include "reportdata.h"

#include "db.h"
#include "gridrowsmodel.h"
#include "mariadbrowstream.h"
#include "reporterror.h"

#include <QSqlField>
#include <QSqlRecord>

namespace lumora {

// Linear scan; if two fields differ only in case, the first one wins.
int ReportRows::fieldIndex(const QString &field) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

ReportRows ReportRowsFromGrid(const GridRowsModel &model)
{
    ReportRows result;
    // The held rows stay empty; count() and value() read through the snapshot instead.
    result.grid = model.snapshot();
    for (int c = 0; c < result.grid->columnCount(); ++c)
        result.fields << result.grid->fieldName(c);
    return result;
}

ReportValue ReportRows::value(int row, int field) const
{
    // Held rows: row and field must be in range.
    if (!grid)
        return rows.at(row).at(field);
    const GridRowsModel::ColumnKind kind = grid->columnKind(field);
    // Text columns never give monostate; their NULLs go through text() like any other cell.
    if (kind != GridRowsModel::ColumnKind::Text && grid->isNull(row, field))
        return std::monostate(); // a NULL the grid shows empty prints empty
    switch (kind) {
    case GridRowsModel::ColumnKind::Money:
        // The grid's number for a money column is in units, which fromUnits turns into Money.
        return Money::fromUnits(grid->number(row, field));
    case GridRowsModel::ColumnKind::Integer:
        return grid->number(row, field);
    case GridRowsModel::ColumnKind::Text:
        break;
    }
    return grid->text(row, field);
}

namespace {

enum class FieldKind { Text, Integer, Money };

// Whole-number types are checked first, then Double and Float count as money; every other type,
// dates included, is text.
FieldKind KindOf(const QSqlField &field)
{
    if (IsWholeNumberType(field.metaType().id()))
        return FieldKind::Integer;
    // DECIMAL arrives as Double typed with its exact digits as text.
    const int type = field.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float ? FieldKind::Money : FieldKind::Text;
}

} // namespace

ReportRows ReportRowsFromQuery(const QString &sql, const QVariantList &values, const QSqlDatabase &db)
{
    SqlQuery query(sql, db);
    // Values are bound in order, one for each placeholder.
    for (const QVariant &value : values)
        query.bind(value);
    query.exec();
    // Kinds come from the record once, before any row is read, so each column converts the same
    // way on every row.
    const QSqlRecord record = query.raw().record();
    ReportRows result;
    QList<FieldKind> kinds;
    for (int c = 0; c < record.count(); ++c) {
        result.fields << record.fieldName(c);
        kinds << KindOf(record.field(c));
    }
    while (query.next()) {
        QList<ReportValue> row;
        row.reserve(kinds.size());
        for (int c = 0; c < kinds.size(); ++c) {
            const QVariant value = query.value(c);
            switch (kinds.at(c)) {
            case FieldKind::Money:
                row << StoredMoney(value);
                break;
            case FieldKind::Integer:
                row << qint64(value.toLongLong());
                break;
            case FieldKind::Text:
                // A NULL text stays a null QString rather than becoming an empty string.
                row << (value.isNull() ? QString() : value.toString());
                break;
            }
        }
        result.rows << std::move(row);
    }
    return result;
}

QStringList ReportData::sourceNames()
{
    // Made once: every printed field used to build the six names anew.
    static const QStringList names = [] {
        // Built on first call only; every later call returns the same list.
        QStringList list;
        for (int i = 1; i <= kMaxSources; ++i)
            list << QStringLiteral("RMDBDataSet%1").arg(i);
        return list;
    }();
    return names;
}

int ReportData::sourceIndex(const QString &source)
{
    const QStringList names = sourceNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(source, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ReportData::canonicalName(const QString &source)
{
    const int index = sourceIndex(source);
    // Returns the stored spelling, so "rmdbdataset2" gives "RMDBDataSet2".
    return index < 0 ? QString() : sourceNames().at(index);
}

void ReportData::bind(const QString &source, ReportRows rows)
{
    const int index = sourceIndex(source);
    if (index < 0)
        throw ReportError(QStringLiteral("报表数据源“%1”不存在，可用的数据源是 RMDBDataSet1 到 RMDBDataSet6。").arg(source));
    // Binding a source again replaces its earlier rows.
    m_sources[index] = std::move(rows);
    m_bound[index] = true;
}

bool ReportData::isBound(const QString &source) const
{
    const int index = sourceIndex(source);
    return index >= 0 && m_bound[index];
}

const ReportRows &ReportData::rows(const QString &source) const
{
    // Unknown names get this empty instance so a reference can still be returned; a known but
    // unbound name gives its default, equally empty, entry.
    static const ReportRows kEmpty;
    const int index = sourceIndex(source);
    return index < 0 ? kEmpty : m_sources[index];
}

} // namespace lumora
