#include "themeicon.h"

#include <QApplication>

namespace lumora {

QIcon ThemeIcon(const QString &themeName, QStyle::StandardPixmap fallback)
{
    // The style's picture is asked for only when the theme lacks one: building it decodes every
    // size it comes in, a cost each tree node and menu item would otherwise pay for nothing.
    const QIcon icon = QIcon::fromTheme(themeName);
    if (!icon.isNull() && !icon.availableSizes().isEmpty())
        return icon;
    return QApplication::style()->standardIcon(fallback);
}

} // namespace lumora
