// The asset register broken down by one of twelve groupings, with one of three measures per
// group and its share of the register's total: the statements and captions of the statistics
// window, and its rows typed for code that reads them without a grid.
#pragma once

#include "db.h"
#include "money.h"

#include <QList>
#include <QString>

#include <optional>

namespace lumora {

struct CustomFieldCaption;

enum class StatisticsMeasure { Quantity, OriginalValue, NetValue };

// One grouping as the window lists it; the column is always one of the fixed table's.
struct StatisticsGrouping {
    int position = 0; // 0 .. 11
    QString caption;  // the list text
    QString column() const;
};

struct StatisticsMeasureTexts {
    QString column;       // zcsl, yz, jz
    QString sumAlias;     // SumZcsl, sumzcyz, sumzcjz
    QString shareAlias;   // zcslbfb, zcyzbfb, zcjzbfb
    QString button;       // the radio button
    QString sumCaption;   // the table's sum column and the report's caption
    QString shareCaption; // the table's share column
    QString titleEnding;  // after "按" + the grouping
};

struct StatisticsRow {
    QString group;
    qint64 quantity = 0; // the quantity measure
    Money value;         // the two value measures
    // The group's sum × 100 ÷ the register's total; empty when the total is 0.
    std::optional<double> share;
};

class AssetStatistics {
public:
    static constexpr int kGroupings = 12;

    // The grouping columns of zcinfo by position.
    static QString groupingColumn(int position);
    // The twelve groupings; positions 8 to 11 carry the captions of custom lists 1 to 4, each
    // found by its field (a list without its row keeps the field's name).
    static QList<StatisticsGrouping> groupings(const QList<CustomFieldCaption> &captions);
    // The same with the captions read from zdsz. Throws DbError.
    static QList<StatisticsGrouping> load(const QSqlDatabase &db = Db::database());

    static const StatisticsMeasureTexts &texts(StatisticsMeasure measure);
    // "按" + the list text + the measure's title ending.
    static QString title(const StatisticsGrouping &grouping, StatisticsMeasure measure);

    // The group, its sum and its share, the total taken in the same statement so that one
    // snapshot gives both; groups in the order the database returns them.
    static QString statement(int position, StatisticsMeasure measure);
    // The statement's rows. Throws DbError.
    static QList<StatisticsRow> rows(int position, StatisticsMeasure measure,
                                     const QSqlDatabase &db = Db::database());
};

} // namespace lumora
