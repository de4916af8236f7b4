#include "lentassets.h"

#include "db.h"

#include <QStringList>

namespace lumora::LentAssets {

std::optional<qint64> FirstLent(const QList<qint64> &ids, const QSqlDatabase &db)
{
    if (ids.isEmpty())
        return std::nullopt;
    // The list travels as one JSON array, so a selection of any size is one bound value and
    // its order decides which lent asset is named.
    QStringList numbers;
    numbers.reserve(ids.size());
    for (qint64 id : ids)
        numbers << QString::number(id);
    SqlQuery query(
        QStringLiteral(
            "SELECT s.id FROM JSON_TABLE(?, '$[*]' COLUMNS (pos FOR ORDINALITY, id BIGINT PATH '$')) AS s "
            "JOIN zcinfo ON zcinfo.id = s.id "
            "WHERE EXISTS (SELECT 1 FROM zc_jc WHERE zc_jc.zcbh = zcinfo.zcbh) "
            "ORDER BY s.pos LIMIT 1"),
        db);
    query.bind(u'[' + numbers.join(u',') + u']').exec();
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

MessageText LentWarning(const QString &zcbh, const QString &zcmc, const QString &refused)
{
    return {QStringLiteral("提醒"),
            QStringLiteral("该资产(编号：“") + zcbh + QStringLiteral("”，名称：“") + zcmc +
                QStringLiteral("”)借出过，暂时不能被") + refused + QStringLiteral("！"),
            MessageIcon::Warning};
}

} // namespace lumora::LentAssets
