/*
 * Builds the path from the given folder, or the program folder when it is empty. It warns when no
 * file is there, otherwise opens the file with the desktop's program under a wait cursor and warns
 * when that fails.
 */
#include "openimporttemplate.h"

#include "messages.h"
#include "programfolder.h"
#include "waitcursor.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace lumora {

bool OpenImportTemplate(const QString &fileName, QWidget *parent, const QString &folder)
{
    const QString path = QDir(folder.isEmpty() ? ProgramFolder() : folder).filePath(fileName);
    if (!QFileInfo(path).isFile()) {
        Messages::warning(QStringLiteral("提醒"),
                          QStringLiteral("找不到导入模板文件“%1”，重新安装软件可能会解决问题。").arg(fileName),
                          parent);
        return false;
    }
    WaitCursor cursor;
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    // The cursor is restored before the warning appears.
    cursor.restore();
    if (!opened) {
        Messages::warning(QStringLiteral("提醒"),
                          QStringLiteral("无法打开导入模板文件“%1”，请检查本机是否装有能打开它的程序。").arg(fileName),
                          parent);
    }
    return opened;
}

} // namespace lumora
