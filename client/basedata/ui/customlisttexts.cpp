/*
 * Builds the texts of the four custom lists once, from each list's numeral, and hands out list n's
 * set.
 */
#include "customlisttexts.h"

#include <QList>

namespace lumora {

namespace {

QList<CustomListTexts> Build()
{
    QList<CustomListTexts> lists;
    for (const char *numeral : {"一", "二", "三", "四"}) {
        const QString list = QStringLiteral("自定义列表") + QString::fromUtf8(numeral);
        lists.append({list, QStringLiteral("表格内没有要修改的") + list + QStringLiteral("数据！"),
                      QStringLiteral("表格内没有要删除的") + list + QStringLiteral("数据！"),
                      QStringLiteral("确实要删除") + list + QStringLiteral("〖"),
                      QStringLiteral("表格内没有要导出的") + list + QStringLiteral("数据！")});
    }
    // List one's delete refusal has always read this way.
    lists[0].nothingToDelete = QStringLiteral("表格内没有要删除自定义列表一的数据！");
    return lists;
}

} // namespace

const CustomListTexts &CustomListTextsOf(int n)
{
    static const QList<CustomListTexts> lists = Build();
    // n is clamped before indexing: 0 gives list one, and a value above kCustomListCount gives the
    // last list.
    return lists.at(qBound(1, n, kCustomListCount) - 1);
}

} // namespace lumora
