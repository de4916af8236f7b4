// The lines of one stock document while it is edited: its draft lines in the document's line
// table, found by the draft key alone (DraftKey(number), common/session: the number shown and
// this computer's name) and shown in `id` order by a DataGrid like any other list. Edits and
// deletions write the line table at once and touch only rows under the model's key.
#pragma once

#include "db.h"
#include "queryrowsmodel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumora {

// The three documents whose lines are picked from the consumables catalogue.
enum class DocumentKind { StockIn, StockOut, StockCount };

// Where a kind keeps its lines. Names of a fixed table, never input.
struct DocumentLineTable {
    QString table;        // rkinfo, ckinfo, pdinfo
    QString numberColumn; // rkdh, ckdh, pddh
    QString keyColumn;    // rkid_bak, ckid_bak, pdid_bak
    QStringList columns;  // the columns the grid shows, after `id`
    QStringList editable; // what editing a line may change
};
const DocumentLineTable &LineTableOf(DocumentKind kind);

struct LineValue {
    QString column; // one of the table's editable columns
    QVariant value; // Money, a number or a text
};

class DocumentLinesModel : public QueryRowsModel {
    Q_OBJECT

public:
    explicit DocumentLinesModel(DocumentKind kind, const QSqlDatabase &db = Db::database(),
                                QObject *parent = nullptr);

    DocumentKind kind() const { return m_kind; }
    const QString &number() const { return m_number; }
    const QString &draftKey() const { return m_key; }

    // Shows the lines under draftKey, in `id` order; number is what new lines carry.
    // Throws DbError.
    void load(const QString &number, const QString &draftKey);
    // Writes the values into the line shown at row (by its id and this key) and shows them.
    // A line gone, or a column that editing may not change, is a failure. Throws DbError.
    void editLine(int row, const QList<LineValue> &values);
    // Deletes the line shown at row; a line gone is a failure. Throws DbError.
    void deleteLine(int row);
    // Deletes every line under this key; the rows shown stay until reload(). The delete may be a
    // statement of a work that runs again or rolls back, so the caller reads the lines again once
    // the work has ended. Throws DbError.
    void deleteAll();
    // The document's number changed (a new date proposes a new number): the lines under the
    // old key move to the new number and key, so none is left behind. Throws DbError.
    void rekey(const QString &number, const QString &draftKey);

private:
    DocumentKind m_kind;
    QSqlDatabase m_db;
    QString m_number;
    QString m_key;
};

// The same move without a model (a document whose grid is not open): the lines under fromKey
// get toNumber and toKey. Returns how many lines moved. Throws DbError.
int RekeyDraftLines(DocumentKind kind, const QString &fromKey, const QString &toNumber, const QString &toKey,
                    const QSqlDatabase &db = Db::database());

} // namespace lumora
