/*
 * Finds the main window behind a dialog by walking up its parents from the first one, using
 * dynamic_cast because the host interface is not a QObject.
 */
#include "mainwindowhost.h"

#include <QWidget>

namespace lumora {

MainWindowHost *HostOf(QWidget *dialog)
{
    for (QWidget *widget = dialog ? dialog->parentWidget() : nullptr; widget;
         widget = widget->parentWidget()) {
        if (auto *host = dynamic_cast<MainWindowHost *>(widget))
            return host;
    }
    return nullptr;
}

} // namespace lumora
