/*
 * Maps command names and navigation-tree node names to icons: a fixed table pairs each name with a
 * theme icon name and a QStyle standard pixmap to fall back on. Lookups go through a name-to-entry
 * hash built on first use, and unknown names give an empty icon or an empty name. The client's
 * startup calls UseInstalledTheme before any window exists; it widens the theme search paths and
 * picks the shipped theme when the desktop chose none.
 */
#include "commandicons.h"

#include "themeicon.h"

#include <QHash>
#include <QStandardPaths>
#include <QStyle>

namespace lumora::CommandIcons {

namespace {

// The theme icon name is looked up first; fallback is the style's pixmap handed to ThemeIcon with
// it.
struct Picture {
    const char *themeIcon;
    QStyle::StandardPixmap fallback;
};

// The name is the action's object name, or a "tree:" key for the navigation tree.
struct Entry {
    const char *name;
    Picture picture;
};

// Tool-bar buttons and pop-up items forward to these menu commands and show the same pictures.
constexpr Entry kTable[] = {
    // 系统管理
    {"Menu_system_likai", {"system-lock-screen", QStyle::SP_DialogCancelButton}},
    {"Menu_system_relogin", {"system-users", QStyle::SP_BrowserReload}},
    {"Menu_system_passedit", {"dialog-password", QStyle::SP_DialogResetButton}},
    {"Menu_system_czy_add_edit", {"contact-new", QStyle::SP_FileDialogNewFolder}},
    {"Menu_system_czy_quanxian", {"changes-allow", QStyle::SP_DialogApplyButton}},
    {"Menu_system_xtrz", {"document-open-recent", QStyle::SP_FileDialogDetailedView}},
    {"Menu_system_xtcs_set", {"preferences-system", QStyle::SP_ComputerIcon}},
    {"Menu_system_exit", {"application-exit", QStyle::SP_DialogCloseButton}},
    // 基础数据
    {"Menu_base_bmygzl", {"system-users", QStyle::SP_DirHomeIcon}},
    {"Menu_base_zclb", {"folder", QStyle::SP_DirIcon}},
    {"Menu_base_cfdd", {"go-home", QStyle::SP_DirHomeIcon}},
    {"Menu_base_gsxxedit", {"x-office-address-book", QStyle::SP_FileDialogInfoView}},
    // 资产管理
    {"Menu_zcgl_add", {"document-new", QStyle::SP_FileIcon}},
    {"Menu_zcgl_copy", {"edit-copy", QStyle::SP_FileLinkIcon}},
    {"Menu_zcgl_modify", {"document-properties", QStyle::SP_FileDialogContentsView}},
    {"Menu_zcgl_chaifen", {"edit-cut", QStyle::SP_ToolBarHorizontalExtensionButton}},
    {"Menu_zcgl_delete", {"edit-delete", QStyle::SP_TrashIcon}},
    {"Menu_zcgl_zcql", {"user-trash", QStyle::SP_TrashIcon}},
    {"Menu_zcgl_hireout", {"go-next", QStyle::SP_ArrowForward}},
    {"Menu_zcgl_return", {"go-previous", QStyle::SP_ArrowBack}},
    {"Menu_zcgl_zcdb", {"go-jump", QStyle::SP_ArrowRight}},
    {"Menu_zcgl_zcwx", {"applications-engineering", QStyle::SP_DriveCDIcon}},
    {"Menu_zcgl_zcpd", {"edit-find", QStyle::SP_FileDialogListView}},
    {"Menu_zcgl_zczjgl", {"accessories-calculator", QStyle::SP_FileDialogDetailedView}},
    {"Menu_zcgl_zcql_info", {"system-search", QStyle::SP_FileDialogContentsView}},
    {"Menu_zcgl_hireout_info", {"system-search", QStyle::SP_FileDialogContentsView}},
    {"Menu_zcgl_return_info", {"system-search", QStyle::SP_FileDialogContentsView}},
    {"Menu_zcgl_zcdb_info", {"system-search", QStyle::SP_FileDialogContentsView}},
    {"Menu_zcgl_zcwx_info", {"system-search", QStyle::SP_FileDialogContentsView}},
    {"Menu_zcgl_zcpd_info", {"system-search", QStyle::SP_FileDialogContentsView}},
    // 统计报表
    {"Menu_tjbb_zcslfx", {"x-office-presentation", QStyle::SP_FileDialogInfoView}},
    {"Menu_tjbb_zcdq", {"document-print", QStyle::SP_FileIcon}},
    {"Menu_tjbb_fzbb", {"document-print", QStyle::SP_FileIcon}},
    {"Menu_tjbb_toexcel", {"x-office-spreadsheet", QStyle::SP_DialogSaveButton}},
    {"Menu_tjbb_zcbdfx", {"document-page-setup", QStyle::SP_FileDialogDetailedView}},
    {"Menu_tjbb_bbhf", {"document-revert", QStyle::SP_BrowserReload}},
    // 低值易耗品管理
    {"Menu_DzYhp_Wpgl", {"package-x-generic", QStyle::SP_DirIcon}},
    {"Menu_DzYhp_Gys", {"x-office-address-book", QStyle::SP_FileDialogInfoView}},
    {"Menu_DzYhp_Rkdj", {"go-down", QStyle::SP_ArrowDown}},
    {"Menu_DzYhp_Ckdj", {"go-up", QStyle::SP_ArrowUp}},
    {"Menu_DzYhp_Kcpd", {"edit-find", QStyle::SP_FileDialogListView}},
    {"Menu_DzYhp_Kctj", {"x-office-spreadsheet", QStyle::SP_FileDialogDetailedView}},
    {"Menu_DzYhp_KcAlert", {"dialog-warning", QStyle::SP_MessageBoxWarning}},
    // 实用工具
    {"Menu_tools_sendmsg", {"mail-send", QStyle::SP_ArrowRight}},
    {"Menu_tools_jsq", {"accessories-calculator", QStyle::SP_DesktopIcon}},
    {"Menu_tools_jsb", {"accessories-text-editor", QStyle::SP_FileIcon}},
    {"Menu_tools_wnl", {"x-office-calendar", QStyle::SP_FileDialogDetailedView}},
    {"Menu_tools_ybqh", {"mail-unread", QStyle::SP_FileDialogContentsView}},
    {"Menu_tools_shengfenid", {"user-info", QStyle::SP_FileDialogInfoView}},
    // 帮助
    {"Menu_help_shuming", {"help-browser", QStyle::SP_DialogHelpButton}},
    {"Menu_help_about", {"help-about", QStyle::SP_MessageBoxInformation}},
    // 资产表格的右键菜单
    {"pop_Refresh", {"view-refresh", QStyle::SP_BrowserReload}},
    {"pop_Zc_IN_Excel", {"document-open", QStyle::SP_DialogOpenButton}},
    {"pop_ViewZcPhoto", {"image-x-generic", QStyle::SP_FileIcon}},
    // 导航树
    {"tree:root", {"drive-harddisk", QStyle::SP_DriveHDIcon}},
    {"tree:branch", {"folder", QStyle::SP_DirIcon}},
    {"tree:leaf", {"text-x-generic", QStyle::SP_FileIcon}},
};

const Entry *find(const QString &name)
{
    // A function-local static, so it is built once, on the first lookup; the stored pointers point
    // into kTable, which lives as long as the program. If a name appeared twice, insert would keep
    // the later entry.
    static const QHash<QString, const Entry *> index = [] {
        QHash<QString, const Entry *> byName;
        for (const Entry &entry : kTable)
            byName.insert(QString::fromLatin1(entry.name), &entry);
        return byName;
    }();
    // An unknown name yields nullptr, which both callers turn into an empty result.
    return index.value(name, nullptr);
}

} // namespace

void UseInstalledTheme()
{
    // Some platforms (offscreen, a bare X server) look for themes in no system folder at all.
    QStringList paths = QIcon::themeSearchPaths();
    // Every "icons" folder under the generic data locations is appended after Qt's own search
    // paths, skipping folders already listed.
    const QStringList system = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                         QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString &folder : system) {
        if (!paths.contains(folder))
            paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
    // The fallback theme is searched when the current theme lacks an icon.
    QIcon::setFallbackThemeName(kThemeName);
    // Without a desktop that chose a theme only the bare "hicolor" is there, and it does not
    // reliably fall back: the shipped theme is used outright.
    const QString current = QIcon::themeName();
    // Only an empty theme or the bare "hicolor" is replaced; a theme the desktop chose is kept.
    if (current.isEmpty() || current == QLatin1String("hicolor"))
        QIcon::setThemeName(kThemeName);
}

QIcon forName(const QString &name)
{
    const Entry *entry = find(name);
    if (!entry)
        return {};
    // The theme name and the standard pixmap go to ThemeIcon together.
    return ThemeIcon(QString::fromLatin1(entry->picture.themeIcon), entry->picture.fallback);
}

QString themeIconName(const QString &name)
{
    const Entry *entry = find(name);
    return entry ? QString::fromLatin1(entry->picture.themeIcon) : QString();
}

QStringList names()
{
    QStringList all;
    // The names come in table order, including the "tree:" keys.
    for (const Entry &entry : kTable)
        all << QString::fromLatin1(entry.name);
    return all;
}

} // namespace lumora::CommandIcons
