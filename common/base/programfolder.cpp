/*
 * Returns the executable's folder with one trailing slash, added only when it is absent, so file
 * names can be appended directly.
 */
#include "programfolder.h"

#include <QCoreApplication>

namespace lumora {

QString ProgramFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace lumora
