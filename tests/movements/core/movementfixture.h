// Assets, lends and a scratch file for the movement tests.
#pragma once

#include "db.h"
#include "outstandinglends.h"

#include <QString>
#include <QVariant>

namespace lumora::test {

// InsertAsset puts one card straight into zcinfo with 在用 as its syqk and returns the id the insert
// reports; with the defaults the card counts 5 pieces, belongs to 办公室 and has the model X1.
inline qint64 InsertAsset(const QString &zcbh, const QString &zcmc, int zcsl = 5,
                          const QString &sybm = QStringLiteral("办公室"),
                          const QString &ggxh = QStringLiteral("X1"), const QSqlDatabase &db = Db::database())
{
    SqlQuery insert(
        QStringLiteral("INSERT INTO zcinfo (zcbh, zcmc, ggxh, sybm, syqk, zcsl) VALUES (?, ?, ?, ?, ?, ?)"),
        {zcbh, zcmc, ggxh, sybm, QStringLiteral("在用"), zcsl}, db);
    insert.exec();
    return insert.lastInsertId().toLongLong();
}

// nhrq: a null QVariant stores no value.
inline qint64 InsertLend(const QString &zcbh, int jysl, const QString &jcId,
                         const QVariant &nhrq = QVariant(), const QString &jybm = QStringLiteral("财务部"),
                         const QString &jcrq = QStringLiteral("2026-12-01"),
                         const QSqlDatabase &db = Db::database())
{
    // Every column the tests do not vary (jcr, jyr, pzr, bz) gets a fixed text, so a lend differs
    // from another only in number, department, date, quantity and nhrq.
    SqlQuery insert(
        QStringLiteral("INSERT INTO zc_jc (zcbh, jcrq, jcr, jybm, jyr, jysl, pzr, nhrq, bz, jc_id) "
                       "VALUES (?, ?, '张三', ?, '李四', ?, '王五', ?, '备注', ?)"),
        db);
    insert.bind(zcbh).bind(jcrq).bind(jybm).bind(jysl);
    // A typed null of QString is bound for a missing nhrq; any other value, such as a date, is
    // bound as the caller gave it.
    insert.bind(nhrq.isNull() ? QVariant(QMetaType::fromType<QString>()) : nhrq);
    insert.bind(jcId).exec();
    return insert.lastInsertId().toLongLong();
}

// Lend takes the lookup's value without a check, so the id must name a lend that is still
// outstanding.
inline OutstandingLend Lend(qint64 id)
{
    return OutstandingLends::ById(id).value();
}

// Count reads the first value of a statement without bound values as an int, as the COUNT(*)
// checks need.
inline int Count(const QString &sql, const QSqlDatabase &db = Db::database())
{
    return QueryValue(sql, {}, db).toInt();
}

} // namespace lumora::test
