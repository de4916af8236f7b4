// The backup dialogs' folder choice: the chosen folder with one trailing "/".
#pragma once

#include <QString>

class QWidget;

namespace lumora {

// Empty when the dialog was cancelled.
QString ChooseBackupFolder(QWidget *parent, const QString &start);

} // namespace lumora
