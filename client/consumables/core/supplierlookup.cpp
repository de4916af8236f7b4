/*
 * Resolves the text typed into a supplier field to matching suppliers, and holds the two messages
 * shown when it names none or several.
 */
#include "supplierlookup.h"

namespace lumora {

QList<SupplierMatch> SuppliersMatching(const QString &text, const QSqlDatabase &db)
{
    const QString typed = text.trimmed();
    // LIMIT 2 stops the scan at the second match, since the caller only tells none, one or several
    // apart.
    SqlQuery query(QStringLiteral("SELECT bh, mc FROM gyszl WHERE pyjm LIKE ? OR mc = ? ORDER BY id LIMIT 2"),
                   {Db::LikeContains(typed), typed}, db);
    query.exec();
    QList<SupplierMatch> found;
    while (query.next())
        found.append({query.text(0), query.text(1)});
    return found;
}

MessageText UnknownSupplierMessage()
{
    return {QStringLiteral("提醒"), QStringLiteral("没有该供应商的资料，请重新选择或先输入该供应商资料！"),
            MessageIcon::Warning};
}

MessageText SeveralSuppliersMessage()
{
    return {QStringLiteral("提示"),
            QStringLiteral("存在多个符合该条件的供应商记录，请使用\r\r后面的选择按钮具体选择！")};
}

} // namespace lumora
