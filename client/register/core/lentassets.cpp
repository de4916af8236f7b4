/*
 * Works on assets by their zcinfo ids. Each check or claim is one statement that takes the whole
 * id list as one JSON array. It also builds the warning shown when a lent asset is refused.
 */
#include "lentassets.h"

#include "db.h"

#include <QStringList>

namespace lumora::LentAssets {

std::optional<qint64> FirstLent(const QList<qint64> &ids, const QSqlDatabase &db)
{
    // An empty list answers at once without touching the database.
    if (ids.isEmpty())
        return std::nullopt;
    // The list travels as one JSON array, so a selection of any size is one bound value and
    // its order decides which lent asset is named.
    SqlQuery query(
        QStringLiteral(
            "SELECT s.id FROM JSON_TABLE(?, '$[*]' COLUMNS (pos FOR ORDINALITY, id BIGINT PATH '$')) AS s "
            "JOIN zcinfo ON zcinfo.id = s.id "
            "WHERE EXISTS (SELECT 1 FROM zc_jc WHERE zc_jc.zcbh = zcinfo.zcbh) "
            "ORDER BY s.pos LIMIT 1"),
        db);
    // The join drops ids with no zcinfo row, and LIMIT 1 after ORDER BY pos picks the earliest
    // lent one: for ids [7, 3] with both lent, 7 is returned.
    query.bind(Db::JsonIdArray(ids)).exec();
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

void Claim(const QList<qint64> &ids, const QSqlDatabase &db)
{
    if (ids.isEmpty())
        return;
    // New ids get a row with claims 1, existing rows count up, and rows are written in ascending
    // id whatever the order given; an id listed twice counts up twice.
    SqlQuery claim(QStringLiteral("INSERT INTO asset_lend_claim (zcinfo_id, claims) "
                                  "SELECT s.id, 1 FROM JSON_TABLE(?, '$[*]' COLUMNS (id BIGINT PATH '$')) AS s "
                                  "ORDER BY s.id ON DUPLICATE KEY UPDATE claims = claims + 1"),
                   db);
    claim.bind(Db::JsonIdArray(ids)).exec();
}

MessageText LentWarning(const QString &zcbh, const QString &zcmc, const QString &refused)
{
    // The text embeds zcbh, zcmc and refused as given.
    return {QStringLiteral("提醒"),
            QStringLiteral("该资产(编号：“") + zcbh + QStringLiteral("”，名称：“") + zcmc +
                QStringLiteral("”)借出过，暂时不能被") + refused + QStringLiteral("！"),
            MessageIcon::Warning};
}

} // namespace lumora::LentAssets
