/*
 * Loads the software name, company name and tree width from the first baseset row by id, and
 * builds the window caption from the two names.
 */
#include "mainwindowsettings.h"

#include "db.h"
#include "systemsettings.h"

namespace lumora {

QString MainWindowSettings::caption() const
{
    return SystemSettings::MainWindowCaption(softname, companyName);
}

MainWindowSettings MainWindowSettings::Load()
{
    SqlQuery row(QStringLiteral("SELECT softname, gs_name, left_width FROM baseset ORDER BY id LIMIT 1"));
    row.exec();
    if (!row.next())
        throw DbError(QStringLiteral("系统参数表 baseset 中没有记录。"));
    return {row.text(0), row.text(1), row.integer(2)};
}

} // namespace lumora
