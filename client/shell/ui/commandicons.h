// The pictures beside the texts of the menus, the tool bar and the navigation tree, in one
// table keyed by command name (tree nodes by "tree:" + their kind).
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace lumora::CommandIcons {

// The icon theme the program ships with, used wherever the desktop's own theme lacks a picture.
inline const QString kThemeName = QStringLiteral("Adwaita");

// Makes kThemeName the fallback of the desktop's theme, or the theme itself where the desktop
// chose none; called once at start.
void UseInstalledTheme();

// The picture of a command: the theme's icon, else the style's standard picture, so a missing
// theme never leaves a button blank. Null for a name the table does not hold.
QIcon forName(const QString &name);
// The theme icon name the table gives a command; empty when it holds none.
QString themeIconName(const QString &name);
// Every name the table holds.
QStringList names();

} // namespace lumora::CommandIcons
