// The batch edit of assets: one column set to one value on every chosen asset. The fields and
// the control each takes its value from, the checks before the question, the question, and the
// writes: one statement per asset by `id`, in the order given, inside the caller's transaction.
// Gross and net value follow a new quantity or price from the row as it is stored, not as a
// list showed it; an asset that is gone refuses the whole edit.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

// Where a field's new value is typed or chosen.
enum class BatchEditControl {
    Text,        // a plain edit
    List,        // an editable list filled from a dictionary (or the custodians)
    Picked,      // an edit with a picker button, completed by a lookup on leaving it
    Date,        // a date edit
    Depreciation // the four depreciation methods
};

enum class BatchEditValue { Text, Integer, Money, Date };

struct BatchEditField {
    QString name;   // as the field list shows it ("资产名称")
    QString column; // of `zcinfo`
    BatchEditControl control = BatchEditControl::Text;
    BatchEditValue value = BatchEditValue::Text;
    bool required = false; // refused when empty
    QString listTable;     // a List control's values: a dictionary table, or "bgry" for the custodians
};

// The nineteen fields in the order the field list shows them.
const QList<BatchEditField> &BatchEditFields();
// nullptr for a name that is none of them (the empty first item).
const BatchEditField *FindBatchEditField(const QString &name);

struct BatchEditInput {
    QString field; // the chosen field's name; empty: none chosen
    QString value; // the shown control's text; a date control: "yyyy-mm-dd", "" when empty
};

struct BatchEditRefusal {
    MessageText message;
    bool focusField = false; // the field list; otherwise the value control
};

// The checks of "确定", in their order; nullopt when the edit may be asked.
std::optional<BatchEditRefusal> CheckBatchEdit(const BatchEditInput &input);

// The question before writing to count assets; the input passed CheckBatchEdit.
MessageText BatchEditQuestion(int count, const BatchEditInput &input);

// One asset to edit: its id, and its number to name it when it is gone.
struct BatchEditTarget {
    qint64 id = 0;
    QString zcbh;
};

class AssetBatchEdit {
public:
    explicit AssetBatchEdit(QSqlDatabase db = Db::database());

    // Inside the caller's RunInTransaction, on an input that passed CheckBatchEdit: one update
    // per asset in the order given. An asset that matches nothing throws CheckFailed naming it,
    // so nothing is kept; any other failure throws DbError.
    void apply(const QList<BatchEditTarget> &assets, const BatchEditInput &input);

    static MessageText SavedMessage();
    static MessageText GoneMessage(const QString &zcbh);

private:
    QSqlDatabase m_db;
};

} // namespace lumora
