/*
 * Reads and writes the tree width in the first baseset row by id.
 */
#include "navigationtreewidth.h"

#include "db.h"

namespace lumora {

int LoadNavigationTreeWidth()
{
    const QVariant width = QueryValue(QStringLiteral("SELECT left_width FROM baseset ORDER BY id LIMIT 1"));
    // An invalid value means no row came back, which is reported as a failure.
    if (!width.isValid())
        throw DbError(QStringLiteral("系统参数表 baseset 中没有记录。"));
    return width.toInt();
}

void SaveNavigationTreeWidth(int width)
{
    ExecuteOneRow(QStringLiteral("UPDATE baseset SET left_width = ? ORDER BY id LIMIT 1"), {width});
}

} // namespace lumora
