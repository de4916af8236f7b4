#include "depreciationrun.h"

#include "bulkinsert.h"
#include "numberseriesguard.h"

namespace lumora::DepreciationRun {

namespace {

// Rows sent to the server at a time: one bulk execution each, well under the packet limit.
constexpr int kRowsPerBatch = 5000;

// The column that tells whose rows they are: every statement names it through here.
const QString kOwnerColumn = QStringLiteral("computer_name");

// A row is keyed by its workstation and its asset's id (the table's primary key), so one
// workstation's rows are one range of the key, read and replaced without touching another's.
const QString kJoinOnAsset = QStringLiteral(" JOIN zcinfo ON zcinfo.id = zc_zj.zcinfo_id");

// The rows of a workstation with their assets, as the list, the save, the footer and the prints
// see them: head + " FROM zc_zj JOIN zcinfo" + the condition + tail.
BoundStatement OwnRows(const QString &head, const QString &workstation, const SqlCondition &search,
                       const QString &tail = {}, bool withFrom = true)
{
    const QString from = withFrom ? QStringLiteral(" FROM zc_zj") + kJoinOnAsset : QString();
    BoundStatement statement{head + from + QStringLiteral(" WHERE zc_zj.") + kOwnerColumn +
                                 QStringLiteral(" = ? AND zcinfo.zjff <> '不计提折旧'"),
                             {workstation}};
    if (!search.isEmpty()) {
        statement.sql += QStringLiteral(" AND (") + search.sql + u')';
        statement.values += search.values;
    }
    statement.sql += tail;
    return statement;
}

// Workstations replace their rows one at a time: a delete and the inserts of two workstations
// at once would lock each other's index gaps and end in a deadlock.
void QueueOnResultTable(const QSqlDatabase &db)
{
    NumberSeriesGuard({QStringLiteral("zc_zj"), QStringLiteral("zc_zj"), QStringLiteral("zcbh")}, {}, db)
        .lock();
}

QString ReasonText(DepreciationExclusion reason)
{
    switch (reason) {
    case DepreciationExclusion::UnreadableDate:
        return QStringLiteral("购置日期无法识别");
    case DepreciationExclusion::UnknownMethod:
        return QStringLiteral("折旧方法无法识别");
    case DepreciationExclusion::OutOfRange:
        return QStringLiteral("折旧数据超出金额范围");
    case DepreciationExclusion::NotDepreciated:
    case DepreciationExclusion::None:
        break;
    }
    return {};
}

QString GroupColumn(DepreciationGroup group)
{
    return group == DepreciationGroup::Category ? QStringLiteral("zcinfo.zcfl")
                                                : QStringLiteral("zcinfo.sybm");
}

} // namespace

int AssetCount(const QSqlDatabase &db)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcinfo"), {}, db).toInt();
}

MessageText NoAssetsMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("没有资产记录，不能进行计提折旧！"),
            MessageIcon::Information};
}

QDate ChosenMonth(const QString &year, const QString &month, const QDate &today)
{
    return QDate(CorrectYear(year, today), CorrectMonth(month, today), 1);
}

DepreciationRunOutcome Compute(const QString &workstation, const QDate &chosenMonth, const QSqlDatabase &db)
{
    ClearOwnRows(workstation, db);

    SqlQuery inputs(QStringLiteral("SELECT id, zcbh, zjff, yz, jczl, yjsynx, gzrq FROM zcinfo"
                                   " WHERE zjff <> '不计提折旧' ORDER BY id"),
                    db);
    inputs.raw().setForwardOnly(true);
    inputs.exec();

    DepreciationRunOutcome outcome;
    // Rows in key order: each insert lands at the end of this workstation's range.
    BulkInsert rows(QStringLiteral("zc_zj"), {kOwnerColumn, "zcinfo_id", "yf", "nf", "byzj", "ljzj", "jz", "cz"},
                    db);
    while (inputs.next()) {
        const DepreciationInput input{inputs.money(3), inputs.money(4), inputs.integer(5)};
        const AssetDepreciation asset = DepreciateAsset(inputs.text(2), input, inputs.text(6), chosenMonth);
        if (asset.exclusion != DepreciationExclusion::None) {
            outcome.excluded.append({inputs.text(1), asset.exclusion});
            continue;
        }
        const DepreciationFigures &f = asset.figures;
        rows.addRow({workstation, inputs.text(0), QString::number(asset.period.months),
                     QString::number(asset.period.year), f.byzj.toSqlText(), f.ljzj.toSqlText(),
                     f.jz.toSqlText(), f.cz.toSqlText()});
        ++outcome.computed;
        if (rows.rowCount() == kRowsPerBatch)
            rows.exec();
    }
    rows.exec();
    return outcome;
}

std::optional<MessageText> ExcludedAssetsMessage(const QList<ExcludedAsset> &excluded)
{
    if (excluded.isEmpty())
        return std::nullopt;
    constexpr int kNamed = 20;
    QString text = QStringLiteral("以下资产未计提折旧，保存时不会改变其累计折旧、净值：");
    for (int i = 0; i < excluded.size() && i < kNamed; ++i)
        text += QStringLiteral("\n%1（%2）").arg(excluded[i].zcbh, ReasonText(excluded[i].reason));
    if (excluded.size() > kNamed)
        text += QStringLiteral("\n……共%1项资产。").arg(excluded.size());
    return HintMessage(text, MessageIcon::Warning);
}

void ClearOwnRows(const QString &workstation, const QSqlDatabase &db)
{
    QueueOnResultTable(db);
    Execute(QStringLiteral("DELETE FROM zc_zj WHERE %1 = ?").arg(kOwnerColumn), {workstation}, db);
}

int OwnRowCount(const QString &workstation, const QSqlDatabase &db)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_zj WHERE %1 = ?").arg(kOwnerColumn), {workstation},
                      db)
        .toInt();
}

MessageText NoResultMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("请先进行资产的计提折旧！"), MessageIcon::Information};
}

BoundStatement ListStatement(const QString &workstation, const SqlCondition &search)
{
    return OwnRows(QStringLiteral("SELECT zcinfo.id, zcinfo.zcfl, zcinfo.zcbh, zcinfo.zcmc, zcinfo.ggxh, "
                                  "zcinfo.zjff, zcinfo.yz, zcinfo.jczl, zcinfo.yjsynx, zcinfo.gzrq, "
                                  "zc_zj.byzj, zc_zj.ljzj, zc_zj.jz, zc_zj.cz, zcinfo.sybm, zcinfo.zjfs, "
                                  "zcinfo.zcsl, zcinfo.jldw, zc_zj.yf, zc_zj.nf"),
                   workstation, search, QStringLiteral(" ORDER BY zc_zj.zcinfo_id"));
}

FooterFigures ReadFooter(const QString &workstation, const SqlCondition &search, const QSqlDatabase &db)
{
    const BoundStatement statement =
        OwnRows(QStringLiteral("SELECT COUNT(*), SUM(zcinfo.yz), SUM(zc_zj.byzj), SUM(zc_zj.ljzj), "
                               "SUM(zc_zj.jz), SUM(zc_zj.cz), SUM(zcinfo.zcsl)"),
                workstation, search);
    SqlQuery query(statement.sql, db);
    for (const QVariant &value : statement.values)
        query.bind(value);
    query.exec();
    FooterFigures figures;
    if (query.next()) {
        figures.count = query.value(0).toLongLong();
        figures.yz = query.money(1);
        figures.byzj = query.money(2);
        figures.ljzj = query.money(3);
        figures.jz = query.money(4);
        figures.cz = query.money(5);
        figures.zcsl = query.value(6).toLongLong();
    }
    return figures;
}

MessageText EmptyGridMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("表格里没有要保存的资产计提折旧数据！"),
            MessageIcon::Information};
}

MessageText SaveQuestion()
{
    return {QStringLiteral("提示"),
            QStringLiteral("保存之后，将会覆盖资产原有累计折旧、净值等数据！确定吗？"),
            MessageIcon::Question};
}

QString SavedMessage(const QDate &computedMonth)
{
    return QStringLiteral("%1年%2月的折旧数据保存成功！")
        .arg(computedMonth.year())
        .arg(computedMonth.month());
}

int Save(const QString &workstation, const SqlCondition &search, const QSqlDatabase &db)
{
    // The register first, each asset finding its own row by the key: only the first table of a
    // multi-table UPDATE is written as it is read. With zc_zj first, the optimizer's own pick,
    // every changed row went through a temporary copy, which more than doubled the save of
    // 1,000,000 assets.
    const BoundStatement update =
        OwnRows(QStringLiteral("UPDATE zcinfo STRAIGHT_JOIN zc_zj ON zc_zj.zcinfo_id = zcinfo.id"
                               " SET zcinfo.ljzj = zc_zj.ljzj, zcinfo.jz = zc_zj.jz"),
                workstation, search, {}, false);
    SqlQuery query(update.sql, db);
    for (const QVariant &value : update.values)
        query.bind(value);
    query.exec();
    return query.rowsAffected();
}

BoundStatement PrintListStatement(const QString &workstation)
{
    return OwnRows(QStringLiteral("SELECT zcinfo.zcmc, zcinfo.zcfl, zcinfo.ggxh, zcinfo.sybm, zcinfo.yjsynx, "
                                  "zcinfo.gzrq, zcinfo.zjfs, zcinfo.dj, zcinfo.zcsl, zcinfo.zjff, zcinfo.yz, "
                                  "zcinfo.jczl, zcinfo.jldw, zc_zj.byzj, zc_zj.ljzj, zc_zj.jz, zc_zj.cz, "
                                  "zcinfo.zcbh"),
                   workstation, {}, QStringLiteral(" ORDER BY zc_zj.zcinfo_id"));
}

BoundStatement PrintDetailStatement(const QString &workstation, DepreciationGroup group)
{
    return OwnRows(
        QStringLiteral("SELECT zcinfo.zcfl, zcinfo.zcmc, zcinfo.zjff, zcinfo.yz, zcinfo.jczl, "
                       "zcinfo.yjsynx, zcinfo.sybm, zcinfo.gzrq, zcinfo.zcsl, zcinfo.zcbh, zc_zj.cz, "
                       "zc_zj.byzj, zc_zj.ljzj, zc_zj.jz"),
        workstation, {}, QStringLiteral(" ORDER BY %1, zcinfo.id").arg(GroupColumn(group)));
}

BoundStatement PrintTotalsStatement(const QString &workstation, DepreciationGroup group)
{
    const QString column = GroupColumn(group);
    return OwnRows(QStringLiteral("SELECT %1, SUM(zcinfo.zcsl) AS zcsl, SUM(zcinfo.yz) AS yz, "
                                  "SUM(zc_zj.byzj) AS byzj, SUM(zc_zj.ljzj) AS ljzj, SUM(zc_zj.jz) AS jz, "
                                  "SUM(zc_zj.cz) AS cz")
                       .arg(column),
                   workstation, {}, QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(column));
}

} // namespace lumora::DepreciationRun
