// The rules of the attached-equipment entry dialog: its checks in their order, the amount of a
// quantity at a unit price, and the writes of one row under its parent asset. A write runs
// inside the caller's RunInTransaction with the parent asset locked, so that the number check
// and the write see the same attached rows on every workstation; a refusal throws CheckFailed.
#pragma once

#include "accessorylist.h"
#include "db.h"
#include "fieldchecks.h"
#include "messagekind.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

enum class AccessoryField { None, Edtfszcbh, Edtfszcmc, Edtsl, Edtdj };

// What the dialog's fields hold.
struct AccessoryInput {
    QString fzcbh; // the parent asset's number
    QString szcbh;
    QString szcmc;
    QString sggxh;
    QString sjldw;
    QString sdj;  // unit price as typed
    QString ssl;  // quantity as typed
    QString szje; // the amount as shown
    QDate sdjrq;
    QString sbz;
};

struct AccessoryRefusal {
    MessageText message;
    AccessoryField focus = AccessoryField::None;
};

// The checks that need no database, in their order: number, name, a quote in the number.
std::optional<AccessoryRefusal> CheckAccessory(const AccessoryInput &input);

// Leaving the quantity: empty or "0" becomes "1", then a 32-bit integer. Leaving the price:
// empty becomes "0", then a currency value.
ExitCheckOutcome AccessoryQuantityOnExit(const QString &text);
ExitCheckOutcome AccessoryPriceOnExit(const QString &text);
// price × quantity, exact, in its shortest form; nullopt when either is no number.
std::optional<QString> AccessoryAmount(const QString &price, const QString &quantity);

class AccessoryEntry {
public:
    explicit AccessoryEntry(QSqlDatabase db = Db::database());

    // A new row under input.fzcbh; returns its id.
    qint64 add(const AccessoryInput &input);
    // Writes over the row id, whose number was storedNumber when the dialog showed it; a number
    // left as it was is not checked again. A row that is gone fails.
    void edit(qint64 id, const QString &storedNumber, const AccessoryInput &input);

    // The refusal of the last call, with the field to focus.
    const std::optional<AccessoryRefusal> &refusal() const { return m_refusal; }

    static MessageText DuplicateMessage();
    static MessageText AddedMessage(const QString &szcmc);
    static MessageText EditedMessage(const QString &szcmc);
    static MessageText ParentGoneMessage(const QString &fzcbh);

private:
    // The row's values from the fields; a field that is no number refuses the save.
    AccessoryRow rowOf(const AccessoryInput &input);
    // Locks the parent asset, then refuses a number another row under it holds.
    void claimNumber(const AccessoryInput &input, std::optional<qint64> exceptId);

    QSqlDatabase m_db;
    std::optional<AccessoryRefusal> m_refusal;
};

} // namespace lumora
