// The repair log: one row of zc_wx per repair of an asset, written by one statement. A record is
// read, modified and printed by its `id` alone, so two repairs alike in every text stay apart.
#pragma once

#include "db.h"
#include "money.h"
#include "movemententry.h"
#include "reportdata.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

// What the operator typed into the repair entry.
struct RepairInput {
    // Invalid: the stored date stays (a modified record whose stored date could not be read).
    QDate xlrq{};
    QString xlyy{};
    QString wxqk{};
    QString wxfy{}; // the cost as typed; empty is 0
    QString pjsm{};
    QString pzr{};
    QString bz{};
};

// A repair as stored, with its asset's name, model, department and usage (empty when the asset
// is gone).
struct RepairRecord {
    qint64 id = 0;
    QString zcbh{};
    QString zcmc{};
    QString ggxh{};
    QString sybm{};
    QString syqk{};
    QString xlrq{}; // the stored text, which may not be a date
    QString xlyy{};
    QString wxqk{};
    Money wxfy{};
    QString pjsm{};
    QString pzr{};
    QString bz{};
};

// The save's checks in their order: the reason, then the cost (an empty cost is 0).
std::optional<EntryRefusal> CheckRepair(const RepairInput &input);

// The cost a save stores: empty is 0; nullopt when the text is no amount.
std::optional<Money> RepairCost(const QString &typed);

class RepairEntry {
public:
    // A new repair of the asset numbered zcbh; returns its id. Throws DbError.
    static qint64 Add(const QString &zcbh, const RepairInput &input, const QSqlDatabase &db = Db::database());
    // The record id; one that matches no row (deleted meanwhile) fails. The asset number stays.
    static void Modify(qint64 id, const RepairInput &input, const QSqlDatabase &db = Db::database());
    // nullopt when the record is gone. Throws DbError.
    static std::optional<RepairRecord> Read(qint64 id, const QSqlDatabase &db = Db::database());
    // The voucher's rows: this record alone, with its asset's name, model, department and usage.
    static ReportRows VoucherRows(qint64 id, const QSqlDatabase &db = Db::database());

    static QString AddedText();    // "资产维修记录登记成功！"
    static QString ModifiedText(); // "该资产维修记录修改成功！"
    // The delete's question over the record's asset name and repair date.
    static QString DeleteQuestion(const QString &zcmc, const QString &xlrq);
    // A record another workstation deleted meanwhile.
    static MessageText RecordGone(const QString &zcbh);
};

} // namespace lumora
