/*
 * Turns a list of lend field names into a grid layout, taking each caption and width from a fixed
 * table and keeping the caller's order.
 */
#include "lendcolumns.h"

#include <QHash>
#include <QPair>

namespace lumora {

GridLayout LendColumns(const QStringList &fields)
{
    static const QHash<QString, QPair<QString, int>> columns{
        {"zcbh", {"资产编号", 100}}, {"zcmc", {"资产名称", 110}}, {"ggxh", {"规格型号", 80}},
        {"jcbm", {"借出部门", 100}}, {"syqk", {"使用情况", 66}},  {"jcrq", {"借出日期", 70}},
        {"jcr", {"借出人", 76}},     {"jybm", {"借用部门", 100}}, {"jyr", {"借用人", 76}},
        {"jysl", {"借用数量", 62}},  {"pzr", {"批准人", 76}},     {"nhrq", {"拟还日期", 70}},
        {"bz", {"备注", 100}}};
    QList<GridColumn> layout;
    for (const QString &field : fields) {
        // A field missing from the table gets an empty caption and width 0, from value()'s
        // default.
        const QPair<QString, int> column = columns.value(field);
        // The last member is the column's position; for example, the third field gets 2.
        layout.append({0, field, column.first, column.second, true, int(layout.size())});
    }
    return GridLayout(QString(), layout);
}

} // namespace lumora
