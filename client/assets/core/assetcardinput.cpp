/*
 * Supplies the card's reference data: factory captions for the fifteen custom columns, those
 * captions overlaid with stored ones, the first operator, the custodian names, and a cleared card.
 */
#include "assetcardinput.h"

#include "customfieldcaptions.h"

#include <QStringList>

namespace lumora {

const QHash<QString, QString> &FactoryCustomCaptions()
{
    // Built once; its keys are the only columns that LoadCustomCaptions accepts.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("zdylb1"), QStringLiteral("列表项一")}, {QStringLiteral("zdylb2"), QStringLiteral("列表项二")},
        {QStringLiteral("zdylb3"), QStringLiteral("列表项三")}, {QStringLiteral("zdylb4"), QStringLiteral("列表项四")},
        {QStringLiteral("zdywb1"), QStringLiteral("文本项一")}, {QStringLiteral("zdywb2"), QStringLiteral("文本项二")},
        {QStringLiteral("zdywb3"), QStringLiteral("文本项三")}, {QStringLiteral("zdywb4"), QStringLiteral("文本项四")},
        {QStringLiteral("zdysz1"), QStringLiteral("数字项一")}, {QStringLiteral("zdysz2"), QStringLiteral("数字项二")},
        {QStringLiteral("zdysz3"), QStringLiteral("数字项三")}, {QStringLiteral("zdysz4"), QStringLiteral("数字项四")},
        {QStringLiteral("zdyrq1"), QStringLiteral("日期项一")}, {QStringLiteral("zdyrq2"), QStringLiteral("日期项二")},
        {QStringLiteral("zdyrq3"), QStringLiteral("日期项三")},
    };
    return captions;
}

QHash<QString, QString> LoadCustomCaptions(const QSqlDatabase &db)
{
    QHash<QString, QString> captions = FactoryCustomCaptions();
    for (const CustomFieldCaption &row : CustomFieldCaptions::load(db)) {
        // Rows naming unknown columns are skipped, so the result always has exactly the fifteen
        // factory keys.
        if (captions.contains(row.field))
            captions[row.field] = row.caption;
    }
    return captions;
}

QString FirstOperator(const QSqlDatabase &db)
{
    return QueryValue(QStringLiteral("SELECT czy FROM operator ORDER BY id LIMIT 1"), {}, db).toString();
}

QStringList CustodianNames(const QSqlDatabase &db)
{
    QStringList names;
    SqlQuery query(QStringLiteral("SELECT ygxm FROM bgry ORDER BY id"), db);
    query.exec();
    while (query.next())
        names << query.text(0);
    return names;
}

AssetCardInput ClearedAssetCard(const QDate &today, const QString &registrar)
{
    // Every other field keeps the struct's defaults: quantity and service life 1, amounts 0, no
    // dates, and batch off.
    AssetCardInput card;
    card.djrq = today;
    card.djr = registrar;
    return card;
}

} // namespace lumora
