/*
 * Reads and edits the captions of the custom asset columns in `zdsz`, keeping the matching
 * `fieldshow` titles of the "zcinfo" layout equal to them. Both rename and restoreDefaults write
 * both tables, so the caller's transaction keeps the two in step.
 */
#include "customfieldcaptions.h"

namespace lumora {

QList<CustomFieldCaption> CustomFieldCaptions::load(const QSqlDatabase &db)
{
    SqlQuery query(QStringLiteral("SELECT id, zd, old_name, new_name FROM zdsz ORDER BY id"), db);
    query.exec();
    QList<CustomFieldCaption> rows;
    while (query.next())
        rows.append({query.integer(0), query.text(1), query.text(2), query.text(3)});
    return rows;
}

// The checks run on the trimmed text, so a caption of only spaces counts as empty.
QString CustomFieldCaptions::refusal(const QString &caption)
{
    const QString trimmed = caption.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入现字段名称！");
    if (trimmed.contains(QLatin1Char('\'')))
        return QStringLiteral("字段名称中不能出现引号！");
    return {};
}

void CustomFieldCaptions::rename(const CustomFieldCaption &row, const QString &caption, const QSqlDatabase &db)
{
    // Checked again here, so a caller that skips refusal still cannot save a refused caption.
    const QString text = refusal(caption);
    if (!text.isEmpty())
        throw CheckFailed(QStringLiteral("提示"), text);
    const QString trimmed = caption.trimmed();
    Execute(QStringLiteral("UPDATE fieldshow SET f_name = ? WHERE field_name = ? AND table_name = 'zcinfo'"),
            {trimmed, row.field}, db);
    // This runs after the title update, so a row deleted since load throws only after `fieldshow`
    // was written, and the caller's transaction has to discard that write.
    ExecuteOneRow(QStringLiteral("UPDATE zdsz SET new_name = ? WHERE id = ?"), {trimmed, row.id}, db);
}

void CustomFieldCaptions::restoreDefaults(const QSqlDatabase &db)
{
    Execute(QStringLiteral("UPDATE fieldshow f JOIN zdsz z ON f.field_name = z.zd SET f.f_name = z.old_name "
                           "WHERE f.table_name = 'zcinfo'"),
            {}, db);
    Execute(QStringLiteral("UPDATE zdsz SET new_name = old_name"), {}, db);
}

} // namespace lumora
