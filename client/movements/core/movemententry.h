// What every movement entry (lend, transfer, disposal, repair; single and batch) shares: the two
// modes of a single entry window, a refusal naming the control to focus, the document series of
// each kind and the reading of a typed quantity.
#pragma once

#include "assetrequests.h"
#include "docnumbers.h"
#include "messagekind.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantHash>

#include <optional>

namespace lumora {

// A single entry window records a new movement of the register's current asset, or modifies
// a saved one from its record list.
enum class EntryMode { New, Modify };

// A check that stops a save: its message, and the object name of the control the window
// focuses ("Edtjysl"; empty: none).
struct EntryRefusal {
    MessageText message;
    QString focus;
};

// The two refusals of the entry checks: "提示", and "提醒" with the icon its window shows.
inline EntryRefusal EntryHint(const QString &text, const QString &focus)
{
    return {HintMessage(text), focus};
}

inline EntryRefusal EntryReminder(const QString &text, const QString &focus, MessageIcon icon)
{
    return {{QStringLiteral("提醒"), text, icon}, focus};
}

// Thrown inside a save's transaction: rolled back, the window shows the message and focuses.
class EntryRefused : public CheckFailed {
public:
    explicit EntryRefused(EntryRefusal refusal) : CheckFailed(refusal.message), m_refusal(std::move(refusal))
    {
    }
    const EntryRefusal &refusal() const { return m_refusal; }

private:
    EntryRefusal m_refusal;
};

// The numbers of a kind's documents ("JC" in zc_jc.jc_id …); nullopt for the repair, which has none.
std::optional<DocSeries> MovementDocSeries(MovementKind kind);

// The first row of a statement by column name (the record a modify window loads); nullopt when
// there is none. Throws DbError.
std::optional<QVariantHash> ReadRecordValues(const QString &sql, const QVariantList &values,
                                             const QSqlDatabase &db);

// A quantity typed into a digits-only field: nullopt when empty after trimming; a value past
// 32 bits is held as 2^31, more than any asset's quantity, so every quantity check refuses it.
std::optional<qint64> TypedQuantity(const QString &text);

} // namespace lumora
