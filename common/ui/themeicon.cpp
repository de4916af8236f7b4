#include "themeicon.h"

#include <QApplication>

namespace lumora {

QIcon ThemeIcon(const QString &themeName, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(themeName, QApplication::style()->standardIcon(fallback));
}

} // namespace lumora
