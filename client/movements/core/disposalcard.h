// The archived card that one disposal made. A disposal names its card (`zc_ql.qlzcinfo_id`); a
// disposal recorded before that link is matched by number only when it is the one disposal and
// its card the one card of that number, since an asset number can be disposed of, reused and
// disposed of again. Every other case is refused rather than guessed.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QSqlDatabase>
#include <QString>

namespace lumora {

struct DisposalOfCard {
    qint64 disposalId = 0;
    QString zcbh{};
    QString ql_id{};
    qint64 cardId = 0; // 0: the disposal's card is gone
};

class DisposalCard {
public:
    // Inside the caller's transaction: locks the disposal row and its card and tells the card.
    // Throws CheckFailed when the disposal is gone or an unlinked disposal cannot be told apart
    // (refusing names `action`, "恢复" or "删除"), DbError on a failed statement.
    static DisposalOfCard Lock(qint64 disposalId, const QString &action,
                               const QSqlDatabase &db = Db::database());

    static MessageText GoneMessage();
    static MessageText UntoldMessage(const QString &zcbh, const QString &action);
};

} // namespace lumora
