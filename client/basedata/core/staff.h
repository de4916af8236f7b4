// The staff list `bgry`: the list's statement, the checks and writes of the custodian dialog,
// and the rename of a person's name in every table that stores it. Rows are addressed by `id`:
// imported rows may share a number.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "recorddeletion.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace lumora {

struct StaffRecord {
    qint64 id = 0;
    QString ygbh;
    QString ygxm;
    QString pyjm;
    QString xb;
    QString bmmc;
    QString sfzh;
    QString lxdh;
    QString sj;
    QString lxdz;
    QString bz;
    bool sflz = false;
    // nullopt: not given. An add leaves the date empty, an edit keeps the stored one, so the
    // date of leaving stays when "未离职" empties its field.
    std::optional<QDate> lysj;
    std::optional<QDate> lzsj; // an add stores it only for a departed member

    bool operator==(const StaffRecord &) const = default;
};

// Which field a refusal gives the focus to.
enum class StaffField { None, Number, Name };

struct StaffRefusal {
    MessageText message;
    StaffField focus = StaffField::None;
};

class Staff {
public:
    // "SELECT ygbh,…,bz,pyjm,id FROM bgry": the list's columns, to be followed by a condition
    // and " ORDER BY id".
    static QString ListSelect();
    // The person columns (table, column) that store a staff name, in the order a rename writes them.
    static const QList<QPair<QString, QString>> &NameColumns();

    // Number present and without a quote, name present (all trimmed).
    static std::optional<StaffRefusal> Check(const StaffRecord &record);
    // Trimmed texts.
    static StaffRecord Trimmed(StaffRecord record);

    // Inserts a new staff member (texts trimmed) and returns the id. A number in use is refused
    // with CheckFailed "该编号已存在！请重新输入。", also when another workstation takes it at
    // the same moment (the unique key). Throws DbError.
    static qint64 add(const StaffRecord &record, const QSqlDatabase &db = Db::database());
    // Saves the edit of the row old.id inside the caller's transaction: the row is locked (a row
    // another workstation deleted is refused with missingEdited, nothing written), a changed
    // number is tested, a changed name is carried into every person column, then the row is
    // written. Returns the assets whose custodian name changed.
    static QList<qint64> edit(const StaffRecord &old, const StaffRecord &record, const QSqlDatabase &db = Db::database());
    // Reads one row; nullopt when it is gone. Throws DbError.
    static std::optional<StaffRecord> load(qint64 id, const QSqlDatabase &db = Db::database());

    static MessageText numberInUse();
    static MessageText missingOne();
    // The row an edit works on is gone.
    static MessageText missingEdited();
    static MessageText missingOfSeveral(const RecordToDelete &row);
};

} // namespace lumora
