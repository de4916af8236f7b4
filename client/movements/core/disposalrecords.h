// The disposal records list's own rules: the delete of a disposal together with its archived card
// and, when nothing else keeps the number, its photos; the questions it asks; and its search form.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "movementsearch.h"
#include "recorddeletion.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace lumora {

class DisposalRecords {
public:
    // The work the list's delete runs on the locked disposal rows, before they go: each row's own
    // card is removed, and the photos of its number when no live asset and no other archived card
    // holds that number any more. A disposal that cannot be told from another refuses the delete.
    static void RemoveCards(const QList<RecordToDelete> &rows, const QSqlDatabase &db = Db::database());

    static QString DeleteQuestion(const QString &zcmc, const QString &qlrq);
    static QString ReinstateQuestion(const QString &zcbh, const QString &zcmc);
};

// 资产编号 … 备注 and 清理日期 of the disposal search: disposal fields from `zc_ql`, asset
// fields from the archived card.
const MovementSearchForm &DisposalSearchForm();

} // namespace lumora
