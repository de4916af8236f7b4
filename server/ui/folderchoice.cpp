/*
 * Lets the operator pick a backup folder, returned through WithTrailingSlash, or empty on cancel.
 */
#include "folderchoice.h"

#include "databasebackup.h"
#include "dialogs.h"

namespace lumora {

QString ChooseBackupFolder(QWidget *parent, const QString &start)
{
    const QString folder = Dialogs::getExistingDirectory(parent, QStringLiteral("选择备份路径"), start);
    return folder.isEmpty() ? QString() : WithTrailingSlash(folder);
}

} // namespace lumora
