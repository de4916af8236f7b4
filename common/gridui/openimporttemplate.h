// Opens an import's sample workbook or text file from the program's folder with the desktop's
// program for it, and says so when the file is missing or nothing could open it.
#pragma once

#include <QString>

class QWidget;

namespace lumora {

// folder empty: the program's folder. Returns whether the file was handed to a program.
bool OpenImportTemplate(const QString &fileName, QWidget *parent, const QString &folder = {});

} // namespace lumora
