// Putting a disposed asset back into the register: its archived card goes back into `zcinfo`
// column for column, under its old number when that is free, otherwise under the number the
// numbering rule proposes (or that number + "-A"); the card and the disposal go. A number that
// cannot be derived or is taken as well refuses the whole reinstatement.
#pragma once

#include "assetrepository.h"
#include "db.h"
#include "messagekind.h"

#include <QSqlDatabase>
#include <QString>

namespace lumora {

struct Reinstated {
    qint64 id = 0;  // the asset's new `id` in the register
    QString zcbh{}; // the number it was stored under
    bool renumbered = false;
};

class Reinstatement {
public:
    explicit Reinstatement(QSqlDatabase db = Db::database());

    // Inside the caller's transaction. Throws CheckFailed (NumberTaken for a race on the number)
    // with the message to show, DbError on a failed statement.
    Reinstated reinstate(qint64 disposalId);

    // The warning shown after the commit when the asset got a new number.
    static MessageText RenumberedMessage(const QString &number);
    static MessageText DoneMessage();
    static MessageText NoNumberMessage(const QString &zcbh);
    static MessageText SuffixTakenMessage(const QString &number);
    static MessageText CardGoneMessage(const QString &zcbh);
    static MessageText NumberTakenMessage();

private:
    QSqlDatabase m_db;
    AssetRepository m_repository;
};

} // namespace lumora
