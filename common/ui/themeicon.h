// A picture by its icon-theme name, with the style's standard picture where the theme lacks it,
// so a missing theme never leaves a button or a tree node blank.
#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>

namespace lumora {

QIcon ThemeIcon(const QString &themeName, QStyle::StandardPixmap fallback);

} // namespace lumora
