// The rules of a return: what the dialog checks before it saves, and the save itself. A return
// takes back whole lends: each basket row becomes one zc_gh row under one return number and its
// lend (zc_jc) goes.
#pragma once

#include "db.h"
#include "docnumbers.h"
#include "messagekind.h"
#include "outstandinglends.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lumora {

struct ReturnInput {
    QDate ghrq{};    // 归还日期
    QString zxr{};   // 注销人, required
    QString zxpzr{}; // 批准人
    QString bz{};    // 备注
};

namespace ReturnEntry {

// "GH" numbers in zc_gh.gh_id.
DocSeries Series();

// The save's checks in their order: a basket with rows, then 注销人.
std::optional<MessageText> Check(int basketRows, const QString &zxr);
// The voucher's checks: the same two with the voucher's own wording for an empty basket.
std::optional<MessageText> CheckPrint(int basketRows, const QString &zxr);

// Runs inside the caller's transaction: takes the number (rechecked under the series lock),
// locks every lend by id (one gone: CheckFailed naming its asset, nothing written), writes one
// zc_gh row per basket row in the order given and deletes the lends. Returns the number stored.
// Throws CheckFailed or DbError.
QString Save(const QString &proposed, const QList<OutstandingLend> &rows, const ReturnInput &input,
             const QSqlDatabase &db = Db::database());

// A lend returned or deleted elsewhere since it entered the basket.
MessageText LendGone(const QString &zcbh);
MessageText Saved();

} // namespace ReturnEntry

} // namespace lumora
