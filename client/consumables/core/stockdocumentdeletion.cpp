#include "stockdocumentdeletion.h"

#include "stockdocuments.h"
#include "stockledger.h"
#include "supplieraccount.h"

#include <QHash>
#include <QStringList>

namespace lumora {

namespace {

// What a kind's deletion reads and removes beside its lines. Names of fixed tables, never input.
struct ReversalTables {
    QString headerColumns; // number, supplier and the three amounts, as the header stores them
    QString lineColumns;   // item code, quantity, amount
    QString moneyTable;    // the payment or refund rows, keyed by the document number; none: ""
    QString moneyNumberColumn;
};

const ReversalTables &ReversalTablesOf(DocumentKind kind)
{
    // In the order of DocumentKind: stock-in, stock-out, count.
    static const ReversalTables tables[]{
        {QStringLiteral("rkdh, gysbh, gysmc, yfje, yf, wfje"), QStringLiteral("wpbh, sl, zje"),
         QStringLiteral("gysyfkinfo"), QStringLiteral("rkdh")},
        {QStringLiteral("ckdh, gysbh, gysmc, ytje, yt, wtje"), QStringLiteral("wpbh, sl, zje"),
         QStringLiteral("gysytkinfo"), QStringLiteral("ckdh")},
        {QStringLiteral("pddh, '', '', 0, 0, 0"), QStringLiteral("wpbh, yksl, 0"), QString(), QString()},
    };
    return tables[int(kind)];
}

struct StoredHeader {
    QString number;
    QString gysbh;
    QString gysmc;
    Money total;
    Money settled;
    Money remainder;
};

// The locked headers as stored now (a payment or refund committed since the list was loaded
// counts), in the order of the rows.
QList<StoredHeader> ReadHeaders(DocumentKind kind, const QList<RecordToDelete> &rows, const QSqlDatabase &db)
{
    QStringList marks;
    for (qsizetype i = 0; i < rows.size(); ++i)
        marks << QStringLiteral("?");
    const DocSeries &series = TablesOf(kind).number;
    // A locking read: the latest commit, whatever this transaction's snapshot holds.
    SqlQuery read(QStringLiteral("SELECT id, ") + ReversalTablesOf(kind).headerColumns +
                      QStringLiteral(" FROM ") + series.table + QStringLiteral(" WHERE id IN (") +
                      marks.join(u',') + QStringLiteral(") FOR UPDATE"),
                  db);
    for (const RecordToDelete &row : rows)
        read.bind(QVariant(row.id));
    read.exec();
    QHash<qint64, StoredHeader> byId;
    while (read.next()) {
        byId.insert(read.value(0).toLongLong(),
                    {read.text(1), read.text(2), read.text(3), read.money(4), read.money(5), read.money(6)});
    }
    QList<StoredHeader> headers;
    for (const RecordToDelete &row : rows) {
        const auto found = byId.constFind(row.id);
        if (found != byId.constEnd())
            headers << *found;
    }
    return headers;
}

// Saved lines carry the number in the key column too; a draft under the same number (another
// workstation's, not yet saved) has its computer name there and is neither reversed nor removed.
QString SavedLinesOf(const DocumentLineTable &lines)
{
    return QStringLiteral(" FROM ") + lines.table + QStringLiteral(" WHERE ") + lines.numberColumn +
           QStringLiteral(" = ? AND ") + lines.keyColumn + QStringLiteral(" = ?");
}

QList<StockLine> ReadSavedLines(DocumentKind kind, const QString &number, const QSqlDatabase &db)
{
    QList<StockLine> lines;
    SqlQuery read(QStringLiteral("SELECT ") + ReversalTablesOf(kind).lineColumns +
                      SavedLinesOf(LineTableOf(kind)) + QStringLiteral(" ORDER BY id FOR UPDATE"),
                  {number, number}, db);
    read.exec();
    while (read.next())
        lines << StockLine{read.text(0), read.value(1).toLongLong(), read.money(2), {}};
    return lines;
}

SupplierAccountAmounts TakenOff(DocumentKind kind, const StoredHeader &header)
{
    if (kind == DocumentKind::StockIn)
        return {-header.total, -header.settled, -header.remainder, {}, {}, {}};
    return {{}, {}, {}, -header.total, -header.settled, -header.remainder};
}

} // namespace

LockedRowsWork StockDocumentReversal(DocumentKind kind, const QSqlDatabase &db)
{
    return [kind, db](const QList<RecordToDelete> &rows) {
        if (rows.isEmpty())
            return;
        const QList<StoredHeader> headers = ReadHeaders(kind, rows, db);

        // All the documents' lines in one reversal: their items locked once, in code order.
        QList<StockLine> lines;
        for (const StoredHeader &header : headers)
            lines += ReadSavedLines(kind, header.number, db);
        StockLedger ledger(db);
        switch (kind) {
        case DocumentKind::StockIn:
            ledger.reverseReceipt(lines);
            break;
        case DocumentKind::StockOut:
            ledger.reverseIssue(lines);
            break;
        case DocumentKind::StockCount:
            ledger.reverseAdjust(lines);
            break;
        }

        const ReversalTables &tables = ReversalTablesOf(kind);
        const QString removeLines = QStringLiteral("DELETE") + SavedLinesOf(LineTableOf(kind));
        for (const StoredHeader &header : headers) {
            Execute(removeLines, {header.number, header.number}, db);
            if (tables.moneyTable.isEmpty())
                continue;
            Execute(QStringLiteral("DELETE FROM ") + tables.moneyTable + QStringLiteral(" WHERE ") +
                        tables.moneyNumberColumn + QStringLiteral(" = ?"),
                    {header.number}, db);
            // Relative to what the account holds now; a supplier whose row is missing is counted
            // from nothing, as every other change of the account is.
            SupplierAccountChange account;
            account.gysbh = header.gysbh;
            account.gysmc = header.gysmc;
            account.whenNew = account.added = TakenOff(kind, header);
            ChangeSupplierAccount(account, db);
        }
    };
}

} // namespace lumora
