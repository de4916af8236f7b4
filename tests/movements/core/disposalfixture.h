// Disposed assets set up directly in the tables: an archived card with every column filled, its
// disposal (linked to the card or, as recorded before the link, not), photos, and what the
// tables hold, for the disposal records and archive tests.
#pragma once

#include "assetrecord.h"
#include "assetrepository.h"
#include "db.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumora::test {

// Every column set to a value that a careless copy would change: amounts to the last decimal,
// empty and set dates, a remark of several lines, text beyond the basic plane.
inline AssetRecord FullCard(const QString &zcbh, const QString &zcmc,
                            const QString &ggxh = QStringLiteral("T-1"))
{
    AssetRecord card;
    card.zcbh = zcbh;
    card.zcmc = zcmc;
    card.ggxh = ggxh;
    card.zcfl = QStringLiteral("01.办公设备");
    card.xxpz = QStringLiteral("i7 / 16G 𠀀");
    card.gbbm = QStringLiteral("GB-7");
    card.sccj = QStringLiteral("联想");
    card.ccrq = QString();
    card.zjfs = QStringLiteral("购入");
    card.sybm = QStringLiteral("总部/财务部");
    card.syqk = QStringLiteral("在用");
    card.cfdd = QStringLiteral("三楼");
    card.bgry = QStringLiteral("张三");
    card.gzrq = QStringLiteral("2020-02-29");
    card.zcsl = 3;
    card.jldw = QStringLiteral("台");
    card.dj = Money::parse(QStringLiteral("1234.0001")).value();
    card.yz = Money::parse(QStringLiteral("3702.0003")).value();
    card.ljzj = Money::parse(QStringLiteral("0.0001")).value();
    card.jz = Money::parse(QStringLiteral("3702.0002")).value();
    card.jczl = Money::parse(QStringLiteral("5.5")).value();
    card.zjff = QStringLiteral("平均年限法");
    card.yjsynx = 7;
    card.bz = QStringLiteral("第一行\n第二行 😀\r\n第三行");
    card.djrq = QStringLiteral("2020-03-01");
    card.djr = QStringLiteral("系统管理员");
    card.zdylb = {QStringLiteral("甲"), QString(), QStringLiteral("丙"), QStringLiteral("丁")};
    card.zdywb = {QStringLiteral("文一"), QStringLiteral("文二"), QString(), QStringLiteral("文四")};
    card.zdysz = {Money::parse(QStringLiteral("-1.5")).value(), Money(),
                  Money::parse(QStringLiteral("0.0001")).value(),
                  Money::parse(QStringLiteral("99999999.9999")).value()};
    card.zdyrq = {QStringLiteral("2026-12-01"), QString(), QStringLiteral("1999-01-31")};
    return card;
}

inline qint64 InsertArchivedCard(const AssetRecord &card, const QSqlDatabase &db = Db::database())
{
    return AssetRepository(db).insert(card, AssetTable::Archive);
}

// cardId 0: a disposal recorded before the link (NULL).
inline qint64 InsertDisposal(const QString &zcbh, qint64 cardId,
                             const QString &qlId = QStringLiteral("QL202612010001"),
                             const QString &qlrq = QStringLiteral("2026-12-01"),
                             const QString &qlfs = QStringLiteral("报废"),
                             const QSqlDatabase &db = Db::database())
{
    SqlQuery insert(QStringLiteral("INSERT INTO zc_ql (zcbh, qlrq, qlfs, qlr, pzr, bz, ql_id, qlzcinfo_id) "
                                   "VALUES (?, ?, ?, '赵六', '钱七', '到期', ?, ?)"),
                    db);
    insert.bind(zcbh).bind(qlrq).bind(qlfs).bind(qlId);
    insert.bind(cardId == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(cardId)).exec();
    return insert.lastInsertId().toLongLong();
}

// A card archived and its disposal linked to it; returns the disposal's id.
inline qint64 Dispose(const AssetRecord &card, const QString &qlId = QStringLiteral("QL202612010001"),
                      qint64 *cardId = nullptr)
{
    const qint64 id = InsertArchivedCard(card);
    if (cardId)
        *cardId = id;
    return InsertDisposal(card.zcbh, id, qlId);
}

inline void InsertPhoto(const QString &zcbh, const QString &tpmc = QStringLiteral("正面"))
{
    Execute(QStringLiteral("INSERT INTO zctp (zcbh, tpmc, photo, photo_type) VALUES (?, ?, 'bytes', 'jpg')"),
            {zcbh, tpmc});
}

// The 41 card columns of one row as the database gives them, in card order.
inline QStringList CardColumns(const QString &table, qint64 id)
{
    SqlQuery query(QStringLiteral("SELECT ") + AssetRecord::Columns().join(u',') + QStringLiteral(" FROM ") +
                       table + QStringLiteral(" WHERE id = ?"),
                   {id});
    query.exec();
    QStringList values;
    if (query.next()) {
        for (int i = 0; i < AssetRecord::Columns().size(); ++i)
            values << query.text(i);
    }
    return values;
}

// Every row of the tables a disposal's delete or reinstatement may touch.
inline QStringList Snapshot()
{
    QStringList rows;
    const QStringList statements = {QStringLiteral("SELECT id, ") + AssetRecord::Columns().join(u',') +
                                        QStringLiteral(" FROM zcinfo ORDER BY id"),
                                    QStringLiteral("SELECT id, ") + AssetRecord::Columns().join(u',') +
                                        QStringLiteral(" FROM qlzcinfo ORDER BY id"),
                                    QStringLiteral("SELECT * FROM zc_ql ORDER BY id"),
                                    QStringLiteral("SELECT id, zcbh, tpmc FROM zctp ORDER BY id")};
    for (const QString &sql : statements) {
        SqlQuery query(sql);
        query.exec();
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.raw().record().count(); ++i)
                values << query.text(i);
            rows << sql.section(u' ', -4, -4) + u':' + values.join(u'|');
        }
    }
    return rows;
}

} // namespace lumora::test
