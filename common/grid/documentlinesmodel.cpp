/*
 * Keeps a stock document's draft lines in step with its line table. LineTableOf picks a kind's
 * table and columns. load points the model's full query and its single-row query at the draft key.
 * The edit methods write that table first, then update the shown rows. Each statement that changes
 * lines names the model's key, and also the line's id where there is one, so a row of another
 * draft is never touched. rekey and RekeyDraftLines move lines from one key to another. load must
 * run before any edit, since the edits use the number and key it stores.
 */
#include "documentlinesmodel.h"

#include <stdexcept>

namespace lumora {

namespace {

// The failure raised when an update matches no row under this id and key, as after another
// workstation deleted the line.
const QString kLineGone = QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。");

// `id` is always the first selected column, followed by the kind's shown columns in their listed
// order.
QString SelectOf(const DocumentLineTable &t)
{
    return QStringLiteral("SELECT id, ") + t.columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           t.table;
}

} // namespace

const DocumentLineTable &LineTableOf(DocumentKind kind)
{
    // Stock-in and stock-out share these shown and editable columns; only their table, number and
    // key columns differ.
    static const QStringList quantityColumns = {
        QStringLiteral("wpbh"), QStringLiteral("wpmc"), QStringLiteral("ggxh"), QStringLiteral("dw"),
        QStringLiteral("dj"),   QStringLiteral("sl"),   QStringLiteral("zje")};
    static const QStringList quantityEditable = {QStringLiteral("dj"), QStringLiteral("sl"),
                                                 QStringLiteral("zje")};
    static const DocumentLineTable stockIn{QStringLiteral("rkinfo"), QStringLiteral("rkdh"),
                                           QStringLiteral("rkid_bak"), quantityColumns, quantityEditable};
    static const DocumentLineTable stockOut{QStringLiteral("ckinfo"), QStringLiteral("ckdh"),
                                            QStringLiteral("ckid_bak"), quantityColumns, quantityEditable};
    static const DocumentLineTable stockCount{
        QStringLiteral("pdinfo"),
        QStringLiteral("pddh"),
        QStringLiteral("pdid_bak"),
        {QStringLiteral("wpbh"), QStringLiteral("wpmc"), QStringLiteral("ggxh"), QStringLiteral("txm"),
         QStringLiteral("wpfl"), QStringLiteral("dw"), QStringLiteral("cbj"), QStringLiteral("kcsl"),
         QStringLiteral("pdsl"), QStringLiteral("yksl"), QStringLiteral("ykje")},
        {QStringLiteral("pdsl"), QStringLiteral("yksl"), QStringLiteral("ykje")}};
    // StockCount, and any value outside the three enumerators, falls through to the count table.
    switch (kind) {
    case DocumentKind::StockIn:
        return stockIn;
    case DocumentKind::StockOut:
        return stockOut;
    case DocumentKind::StockCount:
        break;
    }
    return stockCount;
}

DocumentLinesModel::DocumentLinesModel(DocumentKind kind, const QSqlDatabase &db, QObject *parent)
    : QueryRowsModel(parent), m_kind(kind), m_db(db)
{
}

void DocumentLinesModel::load(const QString &number, const QString &draftKey)
{
    const DocumentLineTable &t = LineTableOf(m_kind);
    setRowQuery(SelectOf(t) + QStringLiteral(" WHERE id = ? AND ") + t.keyColumn + QStringLiteral(" = ?"),
                {draftKey});
    setQuery(SelectOf(t) + QStringLiteral(" WHERE ") + t.keyColumn + QStringLiteral(" = ? ORDER BY id"),
             {draftKey}, m_db);
    // Number and key are stored only after both queries are set, so if setQuery throws the model
    // keeps its previous number and key.
    m_number = number;
    m_key = draftKey;
}

void DocumentLinesModel::editLine(int row, const QList<LineValue> &values)
{
    const DocumentLineTable &t = LineTableOf(m_kind);
    const qint64 id = rowId(row);
    // An empty value list runs no statement and refreshes nothing.
    if (values.isEmpty())
        return;
    QStringList sets;
    for (const LineValue &v : values) {
        // Column names go into the SQL text, so only names in the kind's editable list are
        // accepted; any other throws before a statement is built or run.
        if (!t.editable.contains(v.column))
            throw std::invalid_argument("not an editable line column");
        sets << v.column + QStringLiteral(" = ?");
    }
    SqlQuery update(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") +
                        sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ? AND ") + t.keyColumn +
                        QStringLiteral(" = ?"),
                    m_db);
    // Values are bound in the same order as the SET list, then the id and key for the WHERE; Money
    // goes through its own bind overload rather than as a plain QVariant.
    for (const LineValue &v : values) {
        if (v.value.metaType() == QMetaType::fromType<Money>())
            update.bind(v.value.value<Money>());
        else
            update.bind(v.value);
    }
    update.bind(QVariant(id)).bind(m_key).exec();
    if (update.rowsAffected() < 1)
        throw DbError(kLineGone);
    // Only this line is read again, so one edit doesn't reload a long document.
    refreshRow(id);
}

void DocumentLinesModel::deleteLine(int row)
{
    const DocumentLineTable &t = LineTableOf(m_kind);
    const qint64 id = rowId(row);
    ExecuteOneRow(QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE id = ? AND ") +
                      t.keyColumn + QStringLiteral(" = ?"),
                  {id, m_key}, m_db);
    // The shown row is removed only after the delete succeeded; a throw leaves the grid as it was.
    removeRowById(id);
}

void DocumentLinesModel::deleteAll()
{
    const DocumentLineTable &t = LineTableOf(m_kind);
    Execute(QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ") + t.keyColumn +
                QStringLiteral(" = ?"),
            {m_key}, m_db);
}

void DocumentLinesModel::rekey(const QString &number, const QString &draftKey)
{
    // With an unchanged key nothing moves, but the number may still differ, so the lines are
    // loaded again in either case.
    if (draftKey != m_key)
        RekeyDraftLines(m_kind, m_key, number, draftKey, m_db);
    load(number, draftKey);
}

int RekeyDraftLines(DocumentKind kind, const QString &fromKey, const QString &toNumber, const QString &toKey,
                    const QSqlDatabase &db)
{
    const DocumentLineTable &t = LineTableOf(kind);
    // Number and key are set together in one statement matching only the old key, so a document
    // can't be left with some lines moved and others not.
    return Execute(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + t.numberColumn +
                       QStringLiteral(" = ?, ") + t.keyColumn + QStringLiteral(" = ? WHERE ") + t.keyColumn +
                       QStringLiteral(" = ?"),
                   {toNumber, toKey, fromKey}, db);
}

} // namespace lumora
