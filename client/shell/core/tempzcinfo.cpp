/*
 * Copies the selected rows of the register grid into the scratch table tempzcinfo and reads them
 * back as report rows. FillTempzcinfo opens the scratch database through a guard object. Inside
 * one RunInTransaction on that connection it empties the table and inserts each selected row, then
 * it selects the copy ordered by id. Every register column is bound and read by a kind chosen from
 * its name: a fixed set of integer fields, a fixed set of money fields, and text for all the rest.
 * InGridOrder separately puts a selection into the order the grid shows.
 */
#include "tempzcinfo.h"

#include "assetregisterquery.h"
#include "db.h"
#include "gridrowsmodel.h"
#include "scratchdb.h"

#include <QSet>

namespace lumora {

namespace {

// Disconnects the scratch database when the copy ends, however it ends.
class ScratchConnection {
public:
    // A failed connect disconnects whatever may have been opened and throws DbError with the
    // connector's message. No object then exists, so the destructor does not run.
    explicit ScratchConnection(const QString &folder)
    {
        QString error;
        if (ConnectTempDb(folder, &error) != ScratchStatus::Connected) {
            DisconnectTempDb();
            throw DbError(error);
        }
    }
    // Disconnects when the guard leaves scope, whether FillTempzcinfo returns or throws. Copying
    // is deleted so only one disconnect happens.
    ~ScratchConnection() { DisconnectTempDb(); }
    ScratchConnection(const ScratchConnection &) = delete;
    ScratchConnection &operator=(const ScratchConnection &) = delete;
};

enum class Kind { Text, Integer, Money };

// For example, zcsl gives Integer, dj gives Money, and any name in neither set gives Text.
Kind KindOf(const QString &field)
{
    static const QSet<QString> integers = {QStringLiteral("zcsl"), QStringLiteral("yjsynx")};
    static const QSet<QString> money = {QStringLiteral("dj"),     QStringLiteral("yz"),     QStringLiteral("jczl"),
                                        QStringLiteral("ljzj"),   QStringLiteral("jz"),     QStringLiteral("zdysz1"),
                                        QStringLiteral("zdysz2"), QStringLiteral("zdysz3"), QStringLiteral("zdysz4")};
    if (integers.contains(field))
        return Kind::Integer;
    return money.contains(field) ? Kind::Money : Kind::Text;
}

// Emits one placeholder per column. For example, columns {a, b} give "INSERT INTO tempzcinfo (a,b)
// VALUES (?,?)".
QString InsertSql(const QStringList &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO tempzcinfo (") + columns.join(u',') + QStringLiteral(") VALUES (") +
           marks.join(u',') + u')';
}

} // namespace

// Walks shownIds and keeps those in the selection, so the order comes from the grid. Ids selected
// but not shown are dropped.
QList<qint64> InGridOrder(const QList<qint64> &shownIds, const QList<qint64> &selectedIds)
{
    const QSet<qint64> selected(selectedIds.cbegin(), selectedIds.cend());
    QList<qint64> ordered;
    for (qint64 id : shownIds) {
        if (selected.contains(id))
            ordered << id;
    }
    return ordered;
}

ReportRows FillTempzcinfo(const GridRowsModel &model, const QList<qint64> &selectedIds, const QString &scratchFolder)
{
    const QStringList &columns = AssetRegisterQuery::Columns();
    QList<int> modelColumns;
    for (const QString &column : columns)
        modelColumns << model.columnOf(column);
    const QSet<qint64> selected(selectedIds.cbegin(), selectedIds.cend());

    const ScratchConnection connection(scratchFolder);
    const QSqlDatabase scratch = TempDb();
    const TransactionResult copied = RunInTransaction(
        [&] {
            Execute(QStringLiteral("DELETE FROM tempzcinfo"), {}, scratch);
            const QString insert = InsertSql(columns);
            // Rows are visited in the model's order, and rows whose id is not selected are
            // skipped.
            for (int row = 0; row < model.rowCount(); ++row) {
                if (!selected.contains(model.rowId(row)))
                    continue;
                SqlQuery query(insert, scratch);
                for (int i = 0; i < columns.size(); ++i) {
                    const int column = modelColumns.at(i);
                    // A column missing from the model binds a default Money, 0 or an empty string
                    // by kind, so every placeholder gets a value.
                    switch (KindOf(columns.at(i))) {
                    case Kind::Money:
                        query.bind(column < 0 ? Money() : model.money(row, column));
                        break;
                    case Kind::Integer:
                        query.bind(QVariant(column < 0 ? qint64(0) : model.value(row, column).toLongLong()));
                        break;
                    case Kind::Text:
                        query.bind(column < 0 ? QString() : model.value(row, column).toString());
                        break;
                    }
                }
                query.exec();
            }
        },
        scratch);
    // The transaction's failure comes back in its result. It is raised here as DbError, and the
    // guard still disconnects.
    if (!copied.ok())
        throw DbError(copied.message.text);

    // Reads on the same connection before the guard disconnects at return. Each value is read by
    // the same kind used when binding it.
    SqlQuery read(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM tempzcinfo ORDER BY id"),
                  scratch);
    read.exec();
    ReportRows rows;
    rows.fields = columns;
    while (read.next()) {
        QList<ReportValue> row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            switch (KindOf(columns.at(i))) {
            case Kind::Money:
                row << read.money(i);
                break;
            case Kind::Integer:
                row << qint64(read.value(i).toLongLong());
                break;
            case Kind::Text:
                row << read.text(i);
                break;
            }
        }
        rows.rows << std::move(row);
    }
    return rows;
}

} // namespace lumora
