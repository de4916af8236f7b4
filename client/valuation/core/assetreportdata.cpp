#include "assetreportdata.h"

#include "assetregisterquery.h"
#include "db.h"
#include "mariadbrowstream.h"
#include "money.h"

#include <stdexcept>

namespace lumora {

namespace {

int Count(const QString &sql, const QString &zcbh)
{
    return QueryValue(sql, {zcbh}).toInt();
}

// A movement table's rows of one asset with the asset's name, model, department (as the
// template of that movement names it) and state. table and department are fixed texts.
ReportRows MovementRows(const QString &table, const QString &department, const QString &zcbh)
{
    return ReportRowsFromQuery(QStringLiteral("SELECT %1.*, zcinfo.zcmc, zcinfo.ggxh, %2zcinfo.syqk FROM %1, zcinfo"
                                              " WHERE %1.zcbh = ? AND %1.zcbh = zcinfo.zcbh ORDER BY %1.id")
                                   .arg(table, department),
                               {zcbh});
}

} // namespace

int AssetReportData::AccessoryCount(const QString &zcbh)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM zc_fssb WHERE fzcbh = ?"), zcbh);
}

bool AssetReportData::HasRelatedRows(const QString &zcbh)
{
    if (AccessoryCount(zcbh) > 0)
        return true;
    for (const char *table : {"zc_jc", "zc_gh", "zc_db", "zc_wx"}) {
        if (Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE zcbh = ?").arg(QLatin1String(table)), zcbh) > 0)
            return true;
    }
    return false;
}

ReportRows AssetReportData::Asset(const QString &zcbh)
{
    return ReportRowsFromQuery(QStringLiteral("SELECT * FROM zcinfo WHERE zcbh = ? ORDER BY id"), {zcbh});
}

ReportRows AssetReportData::Accessories(const QString &zcbh)
{
    return ReportRowsFromQuery(QStringLiteral("SELECT * FROM zc_fssb WHERE fzcbh = ? ORDER BY id"), {zcbh});
}

ReportRows AssetReportData::Lendings(const QString &zcbh)
{
    return MovementRows(QStringLiteral("zc_jc"), QStringLiteral("zcinfo.sybm AS jcbm, "), zcbh);
}

ReportRows AssetReportData::Returns(const QString &zcbh)
{
    return MovementRows(QStringLiteral("zc_gh"), QStringLiteral("zcinfo.sybm AS jcbm, "), zcbh);
}

ReportRows AssetReportData::Transfers(const QString &zcbh)
{
    return MovementRows(QStringLiteral("zc_db"), QString(), zcbh);
}

ReportRows AssetReportData::Repairs(const QString &zcbh)
{
    return MovementRows(QStringLiteral("zc_wx"), QStringLiteral("zcinfo.sybm, "), zcbh);
}

ReportRows AssetReportData::DueAssets()
{
    return ReportRowsFromQuery(QStringLiteral("SELECT * FROM zcinfo WHERE YEAR(gzrq) + yjsynx < YEAR(CURDATE())"
                                              " OR (YEAR(gzrq) + yjsynx = YEAR(CURDATE()) AND MONTH(gzrq) < MONTH(CURDATE()))"
                                              " OR (YEAR(gzrq) + yjsynx = YEAR(CURDATE()) AND MONTH(gzrq) = MONTH(CURDATE())"
                                              " AND DAY(gzrq) < DAY(CURDATE()))"
                                              " ORDER BY id"));
}

ReportRows AssetReportData::AllAssets()
{
    return ReportRowsFromQuery(QStringLiteral("SELECT * FROM zcinfo ORDER BY id"));
}

ReportRows AssetReportData::AllAssetsGroupedBy(const QString &column)
{
    static const QStringList kColumns{"sybm", "zcfl", "cfdd", "syqk", "zjfs", "zjff", "bgry", "zcmc"};
    if (!kColumns.contains(column))
        throw std::invalid_argument("not a grouping column");
    // The column comes from the fixed list above; id keeps the rows of a group in order of entry.
    return ReportRowsFromQuery(QStringLiteral("SELECT * FROM zcinfo ORDER BY %1, id").arg(column));
}

ReportRows AssetReportData::FromRegister(const QList<RegisterRow> &rows)
{
    ReportRows result;
    result.fields = AssetRegisterQuery::Columns();
    result.rows.reserve(rows.size());
    for (const RegisterRow &row : rows) {
        QList<ReportValue> values;
        values.reserve(result.fields.size());
        for (const QString &field : std::as_const(result.fields)) {
            const QVariant value = row.values.value(field);
            if (value.metaType() == QMetaType::fromType<Money>())
                values << value.value<Money>();
            else if (IsWholeNumberType(value.metaType().id()))
                values << qint64(value.toLongLong());
            else
                values << value.toString();
        }
        result.rows << std::move(values);
    }
    return result;
}

QString AssetReportData::RecordCountText(int count)
{
    return QStringLiteral("合    计：  共有记录数：%1条").arg(count);
}

QString AssetReportData::DueHeadingText(const QDate &today)
{
    return QStringLiteral("截止到 ") + today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 已超过折旧年限的资产");
}

} // namespace lumora
