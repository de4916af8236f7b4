// The supplier table `gyszl`: the list's statement, the checks and writes of the supplier
// dialog with the code and name carried into the stock documents and supplier accounts, and the
// condition of the supplier search. Rows are addressed by `id`: imported suppliers may have no
// code.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "numberseriesguard.h"
#include "searchcriteria.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

struct SupplierRecord {
    qint64 id = 0;
    QString bh;
    QString mc;
    QString pyjm;
    QString lxr;
    QString lxdh;
    QString sj;
    QString cz;
    QString lxdz;
    QString yhzh;
    QString bz;

    bool operator==(const SupplierRecord &) const = default;
};

// Which field a refusal gives the focus to.
enum class SupplierField { None, Code, Name };

struct SupplierRefusal {
    MessageText message;
    SupplierField focus = SupplierField::None;
};

// What the search dialog holds, in its order.
struct SupplierSearchInput {
    QString bh, mc, pyjm, lxr, lxdh, sj, cz, lxdz, yhzh, bz;
    TextMatch match = TextMatch::Fuzzy;
};

class Suppliers {
public:
    // "SELECT bh,mc,lxr,lxdh,sj,cz,lxdz,yhzh,bz,pyjm,id FROM gyszl", followed by a condition and
    // " ORDER BY id".
    static QString ListSelect();
    // The tables that carry a supplier's code and name (gysbh, gysmc), in the order an edit
    // rewrites them.
    static const QStringList &CopyTables();

    // Code present and without a quote, name present (all trimmed).
    static std::optional<SupplierRefusal> Check(const SupplierRecord &record);
    static SupplierRecord Trimmed(SupplierRecord record);

    // Where supplier codes are stored, and the lock row that adds and code changes queue on.
    static NumberSeries Codes();
    // Inserts a supplier (texts trimmed) inside the caller's transaction and returns its id. A
    // code in use is refused with codeInUse(), also when another workstation saves it at the
    // same moment. Throws DbError.
    static qint64 add(const SupplierRecord &record, const QSqlDatabase &db = Db::database());
    // Saves the edit of row id inside the caller's transaction: the row is locked and its stored
    // code read (gone: missingEdited), a code another supplier has is refused, the documents and
    // accounts of the stored code take the new code and name (none when the stored code is
    // empty: those rows belong to no supplier), then the row is written. A new code a deleted
    // supplier left in the accounts is free: its account row and this supplier's become one
    // (the amounts added up, the new name), as every document under the code now is this
    // supplier's; refused with leftAccountTooLarge when the sums leave what an amount holds.
    static void edit(qint64 id, const SupplierRecord &record, const QSqlDatabase &db = Db::database());
    // One row; nullopt when it is gone. Throws DbError.
    static std::optional<SupplierRecord> load(qint64 id, const QSqlDatabase &db = Db::database());

    // The search's condition over the ten text fields (bound, LIKE-escaped); empty: every row.
    static SqlCondition SearchCondition(const SupplierSearchInput &input);

    static MessageText codeInUse();
    static MessageText missingEdited();
    static MessageText leftAccountTooLarge(const QString &code);

private:
    static void joinLeftAccount(const QString &oldCode, const SupplierRecord &record, const QSqlDatabase &db);
};

} // namespace lumora
