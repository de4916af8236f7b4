/*
 * Describes the statistics window's twelve groupings and three measures, and reads one breakdown.
 * Each grouping's position indexes a fixed caption and column table; positions 8 to 11 take their
 * captions from custom-list rows. The measure indexes a table of column names, aliases and
 * captions. statement() joins a validated grouping column with a measure into one aggregate query,
 * and rows() runs it and types each result row.
 */
#include "assetstatistics.h"

#include "customfieldcaptions.h"

#include <array>

namespace lumora {

namespace {

// A position's caption and zcinfo column; the array index is the position.
struct FixedGrouping {
    const char *caption; // empty for the custom lists: their caption comes from zdsz
    const char *column;
};

constexpr std::array<FixedGrouping, AssetStatistics::kGroupings> kFixedGroupings{{
    {"资产分类", "zcfl"},
    {"存放地点", "cfdd"},
    {"使用部门", "sybm"},
    {"使用情况", "syqk"},
    {"增加方式", "zjfs"},
    {"折旧方法", "zjff"},
    {"保管人员", "bgry"},
    {"资产名称", "zcmc"},
    {"", "zdylb1"},
    {"", "zdylb2"},
    {"", "zdylb3"},
    {"", "zdylb4"},
}};

// Must stay in StatisticsMeasure order, because texts() indexes it by the enum's value: Quantity
// 0, OriginalValue 1, NetValue 2. Built once, on the first call.
const std::array<StatisticsMeasureTexts, 3> &AllTexts()
{
    static const std::array<StatisticsMeasureTexts, 3> texts{{
        {"zcsl", "SumZcsl", "zcslbfb", "资产数量", "资产数量", "占资产总数百分比(%)", "统计资产数量"},
        {"yz", "sumzcyz", "zcyzbfb", "原值占有率", "资产原值", "占资产原值总额百分比(%)", "统计资产原值"},
        {"jz", "sumzcjz", "zcjzbfb", "净值占有率", "资产净值", "占资产净值总额百分比(%)", "统计资产净值"},
    }};
    return texts;
}

// Throws where groupingColumn would return empty, which would otherwise be spliced into the
// statement as a blank column; position 12, for example, throws.
int PositionOf(int position)
{
    if (position < 0 || position >= AssetStatistics::kGroupings)
        throw DbError(QStringLiteral("无效的统计选项：%1").arg(position));
    return position;
}

} // namespace

QString StatisticsGrouping::column() const
{
    return AssetStatistics::groupingColumn(position);
}

QString AssetStatistics::groupingColumn(int position)
{
    if (position < 0 || position >= kGroupings)
        return {};
    return QString::fromLatin1(kFixedGroupings[position].column);
}

QList<StatisticsGrouping> AssetStatistics::groupings(const QList<CustomFieldCaption> &captions)
{
    QList<StatisticsGrouping> list;
    for (int position = 0; position < kGroupings; ++position) {
        // Only the custom lists have an empty caption, so only they are looked up in the caption
        // rows.
        StatisticsGrouping grouping{position, QString::fromUtf8(kFixedGroupings[position].caption)};
        if (grouping.caption.isEmpty()) {
            // Each custom list by its own row, whatever order the rows come in.
            grouping.caption = grouping.column();
            for (const CustomFieldCaption &row : captions) {
                if (row.field.compare(grouping.column(), Qt::CaseInsensitive) == 0) {
                    grouping.caption = row.caption;
                    break;
                }
            }
        }
        list << grouping;
    }
    return list;
}

QList<StatisticsGrouping> AssetStatistics::load(const QSqlDatabase &db)
{
    return groupings(CustomFieldCaptions::load(db));
}

const StatisticsMeasureTexts &AssetStatistics::texts(StatisticsMeasure measure)
{
    return AllTexts()[std::size_t(measure)];
}

QString AssetStatistics::title(const StatisticsGrouping &grouping, StatisticsMeasure measure)
{
    // A grouping captioned "资产分类" with Quantity gives "按资产分类统计资产数量".
    return QStringLiteral("按") + grouping.caption + texts(measure).titleEnding;
}

QString AssetStatistics::statement(int position, StatisticsMeasure measure)
{
    // Position 0 with OriginalValue gives "select zcfl,sum(yz) as sumzcyz,(sum(yz)*100/(select
    // sum(yz) from zcinfo)) as zcyzbfb from zcinfo group by zcfl".
    const QString group = groupingColumn(PositionOf(position));
    const StatisticsMeasureTexts &t = texts(measure);
    // A total read apart (at opening, say) goes stale once another workstation changes the
    // register, and the shares stop adding up to 100. A zero total gives NULL shares.
    return QStringLiteral("select %1,sum(%2) as %3,(sum(%2)*100/(select sum(%2) from zcinfo)) as %4 "
                          "from zcinfo group by %1")
        .arg(group, t.column, t.sumAlias, t.shareAlias);
}

QList<StatisticsRow> AssetStatistics::rows(int position, StatisticsMeasure measure, const QSqlDatabase &db)
{
    SqlQuery query(statement(position, measure), db);
    // Each row is read once, in order.
    query.raw().setForwardOnly(true);
    query.exec();
    QList<StatisticsRow> rows;
    while (query.next()) {
        StatisticsRow row;
        // Columns by position in the select: 0 the group, 1 the sum, 2 the share.
        row.group = query.text(0);
        // Only the field for the chosen measure is filled; the other keeps its default.
        if (measure == StatisticsMeasure::Quantity)
            row.quantity = query.value(1).toLongLong();
        else
            row.value = query.money(1);
        const QVariant share = query.value(2);
        // A NULL share leaves share empty; any other share is read through its text.
        if (!share.isNull())
            row.share = share.toString().toDouble();
        rows << row;
    }
    return rows;
}

} // namespace lumora
