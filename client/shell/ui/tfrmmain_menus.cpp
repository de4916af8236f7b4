// The main window's commands: the seven menus, the tool bar and the asset grid's pop-up menu.
#include "tfrmmain.h"

#include "commandicons.h"
#include "datagrid.h"
#include "messages.h"
#include "searchbar.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace lumora {

// Builds a menu item whose trigger runs runCommand with the item's own name. That one string is
// therefore the object name, the icon key and the command key. The action is also recorded in
// m_commands under that name, so later code can fetch it by name.
QAction *TfrmMain::addCommand(QMenu *menu, const QString &name, const QString &caption,
                              const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setIcon(CommandIcons::forName(name));
    // Callers pass an empty QKeySequence to mean "no key". Any key given here gets the default
    // window-wide context, so it works wherever focus is in the main window.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // The lambda captures name by value, so each action keeps its own command string. With this as
    // the context object, the connection ends when the window is destroyed.
    connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
    m_commands.insert(name, action);
    return action;
}

// Builds a separate action that looks like a menu command but runs target instead of its own name.
// For example, "TBtn_Exit" runs "Menu_system_exit". The icon comes from target so the button or
// item matches the menu entry. The action is stored in m_commands under its own name, not under
// target.
QAction *TfrmMain::addForwarder(QWidget *owner, const QString &name, const QString &caption,
                                const QString &target, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(name);
    action->setIcon(CommandIcons::forName(target));
    // The shortcut gets the widget context. Without it, F4 to F12 and Delete would be registered
    // twice at window scope next to the menu items. Qt treats such a clash as ambiguous and fires
    // neither action.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The key belongs to the menu command; the item only shows it.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    // Adding the action to owner is what places it. On the tool bar this creates the button, and
    // on a menu it appends the item at the end.
    owner->addAction(action);
    connect(action, &QAction::triggered, this, [this, target] { runCommand(target); });
    m_commands.insert(name, action);
    return action;
}

void TfrmMain::createMenus()
{
    // menuBar() returns the main window's bar and creates it on the first call. The seven addMenu
    // calls below fix the left-to-right order of the top-level menus.
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *menu = MainMenu1->addMenu(QStringLiteral("系统管理(&S)"));
    Menu_system_likai = addCommand(menu, QStringLiteral("Menu_system_likai"), QStringLiteral("暂时离开(&L)"));
    Menu_system_relogin =
        addCommand(menu, QStringLiteral("Menu_system_relogin"), QStringLiteral("更换操作员(&R)"));
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Menu_system_passedit"), QStringLiteral("修改口令(&P)"));
    // The operator items go into a submenu of 系统管理, so the next addCommand calls on menu continue
    // in the parent menu after that submenu.
    QMenu *operators = menu->addMenu(QStringLiteral("操作员管理(&M)"));
    addCommand(operators, QStringLiteral("Menu_system_czy_add_edit"), QStringLiteral("添加或删除操作员(&A)"));
    addCommand(operators, QStringLiteral("Menu_system_czy_quanxian"), QStringLiteral("设置操作员权限(&Q)"));
    addCommand(menu, QStringLiteral("Menu_system_xtrz"), QStringLiteral("系统日志(&R)"));
    addCommand(menu, QStringLiteral("Menu_system_xtcs_set"), QStringLiteral("系统参数(&C)"));
    menu->addSeparator();
    Menu_system_exit = addCommand(menu, QStringLiteral("Menu_system_exit"), QStringLiteral("退出系统(&X)"));

    menu = MainMenu1->addMenu(QStringLiteral("基础数据(&B)"));
    addCommand(menu, QStringLiteral("Menu_base_bmygzl"), QStringLiteral("部门及保管人员管理(&S)"));
    menu->addSeparator();
    // The array order is the menu order. Each entry becomes a command with no shortcut.
    const struct {
        const char *name;
        const char *caption;
    } baseItems[] = {
        {"Menu_base_zclb", "资产分类设置(&L)"},    {"Menu_base_departset", "资产名称设置(&D)"},
        {"Menu_base_cfdd", "存放地点设置(&Z)"},    {"Menu_base_syqkset", "使用情况设置(&J)"},
        {"Menu_base_zjfsset", "增加方式设置(&G)"}, {"Menu_base_jldwset", "计量单位设置(&M)"},
        {"Menu_base_qlfsset", "清理方式设置(&F)"}, {"Menu_base_zdylbset", "自定义列表设置(&K)"},
        {"Menu_base_zdy", "自定义字段设置(&C)"},
    };
    // The names and captions are UTF-8 char literals, so fromUtf8 turns them into QString before
    // each addCommand.
    for (const auto &item : baseItems)
        addCommand(menu, QString::fromUtf8(item.name), QString::fromUtf8(item.caption));
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Menu_base_gsxxedit"), QStringLiteral("单位信息修改(&E)"));

    menu = MainMenu1->addMenu(QStringLiteral("资产管理(&G)"));
    // name, caption, key; a null name is a separator.
    const struct {
        const char *name;
        const char *caption;
        // Qt::Key_unknown marks an entry with no shortcut.
        Qt::Key key;
    } assetItems[] = {
        {"Menu_zcgl_add", "新增资产", Qt::Key_F4},
        {"Menu_zcgl_copy", "复制新增", Qt::Key_F5},
        {"Menu_zcgl_modify", "编辑资产", Qt::Key_F6},
        {"Menu_zcgl_chaifen", "资产拆分", Qt::Key_F7},
        {"Menu_zcgl_delete", "删除资产", Qt::Key_Delete},
        {nullptr, nullptr, Qt::Key_unknown},
        {"Menu_zcgl_zcql", "资产清理", Qt::Key_F8},
        {"Menu_zcgl_zcql_info", "资产清理查询(&Q)", Qt::Key_unknown},
        {nullptr, nullptr, Qt::Key_unknown},
        {"Menu_zcgl_hireout", "资产借出", Qt::Key_F9},
        {"Menu_zcgl_hireout_info", "资产借出查询(&J)", Qt::Key_unknown},
        {nullptr, nullptr, Qt::Key_unknown},
        {"Menu_zcgl_return", "资产归还", Qt::Key_F10},
        {"Menu_zcgl_return_info", "资产归还查询(&G)", Qt::Key_unknown},
        {nullptr, nullptr, Qt::Key_unknown},
        {"Menu_zcgl_zcdb", "资产调拨", Qt::Key_F11},
        {"Menu_zcgl_zcdb_info", "资产调拨查询(&D)", Qt::Key_unknown},
        {nullptr, nullptr, Qt::Key_unknown},
        {"Menu_zcgl_zcwx", "资产维修", Qt::Key_F12},
        {"Menu_zcgl_zcwx_info", "资产维修查询(&W)", Qt::Key_unknown},
        {nullptr, nullptr, Qt::Key_unknown},
        {"Menu_zcgl_zcpd", "资产盘点", Qt::Key_unknown},
        {"Menu_zcgl_zcpd_info", "资产盘点查询(&P)", Qt::Key_unknown},
        {nullptr, nullptr, Qt::Key_unknown},
        {"Menu_zcgl_zczjgl", "资产计提折旧(&Z)", Qt::Key_unknown},
    };
    // A null name adds a separator. Any other entry becomes a command, and Key_unknown is mapped
    // to an empty sequence so no key is set. For example, {"Menu_zcgl_delete", …, Qt::Key_Delete}
    // gives a window-wide Delete shortcut. These are the keys the grid pop-up only displays.
    for (const auto &item : assetItems) {
        if (!item.name)
            menu->addSeparator();
        else
            addCommand(menu, QString::fromUtf8(item.name), QString::fromUtf8(item.caption),
                       item.key == Qt::Key_unknown ? QKeySequence() : QKeySequence(item.key));
    }

    menu = MainMenu1->addMenu(QStringLiteral("统计报表(&T)"));
    addCommand(menu, QStringLiteral("Menu_tjbb_zcslfx"), QStringLiteral("资产统计图表分析(&G)"));
    menu->addSeparator();
    // Adds a submenu with two commands whose names are the base name plus a suffix. For example,
    // "Menu_tjbb_bq" yields "Menu_tjbb_bq_select" (打印选中行) and "Menu_tjbb_bq_all" (打印全部行). The grid
    // pop-up's print menu forwards to these exact names, so both sides must keep the same
    // suffixes.
    auto selectAll = [this](QMenu *parent, const QString &caption, const QString &name) {
        QMenu *sub = parent->addMenu(caption);
        addCommand(sub, name + QStringLiteral("_select"), QStringLiteral("打印选中行"));
        addCommand(sub, name + QStringLiteral("_all"), QStringLiteral("打印全部行"));
    };
    selectAll(menu, QStringLiteral("固定资产标签(无条码)(&W)"), QStringLiteral("Menu_tjbb_bq"));
    QMenu *barcodes = menu->addMenu(QStringLiteral("固定资产条码标签"));
    selectAll(barcodes, QStringLiteral("条码标签①"), QStringLiteral("Menu_tjbb_barcode_one"));
    selectAll(barcodes, QStringLiteral("条码标签②"), QStringLiteral("Menu_tjbb_barcode_two"));
    selectAll(barcodes, QStringLiteral("条码标签③"), QStringLiteral("Menu_tjbb_barcode_three"));
    QMenu *cards = menu->addMenu(QStringLiteral("固定资产档案卡"));
    selectAll(cards, QStringLiteral("档案卡①"), QStringLiteral("Menu_tjbb_dak_one"));
    selectAll(cards, QStringLiteral("档案卡②"), QStringLiteral("Menu_tjbb_dak_two"));
    // 档案卡③ and 档案卡④ are single commands with no select/all pair. The pop-up mirrors this with
    // printItem rather than selectAll.
    addCommand(cards, QStringLiteral("Menu_tjbb_dak_three"), QStringLiteral("档案卡③(含附属资产)"));
    addCommand(cards, QStringLiteral("Menu_tjbb_dak_four"), QStringLiteral("档案卡④(含附属资产)"));
    menu->addSeparator();
    selectAll(menu, QStringLiteral("固定资产基本信息表(&S)"), QStringLiteral("Menu_tjbb_zcbaseinfo"));
    addCommand(menu, QStringLiteral("Menu_tjbb_zcdq"), QStringLiteral("固定资产到期档案表(&D)"));
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Menu_tjbb_currentzc_one"), QStringLiteral("当前固定资产详细报表①(&X)"));
    addCommand(menu, QStringLiteral("Menu_tjbb_currentzc_two"), QStringLiteral("当前固定资产详细报表②(&Y)"));
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Menu_tjbb_fzbb"), QStringLiteral("固定资产分组统计报表(&F)"));
    addCommand(menu, QStringLiteral("Menu_tjbb_toexcel"), QStringLiteral("资产数据导出到Excel(&E)"));
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Menu_tjbb_zcbdfx"), QStringLiteral("报表设计管理(&B)"));
    addCommand(menu, QStringLiteral("Menu_tjbb_bbhf"), QStringLiteral("报表恢复管理(&H)"));

    menu = MainMenu1->addMenu(QStringLiteral("低值易耗品管理(&Z)"));
    const struct {
        const char *name;
        const char *caption;
    } consumableItems[] = {
        {"Menu_DzYhp_Wpgl", "物品资料管理(&G)"},
        {nullptr, nullptr},
        {"Menu_DzYhp_Yhpfl", "易耗品分类(&Y)"},
        {"Menu_DzYhp_RklxSet", "入库类型(&R)"},
        {"Menu_DzYhp_CklxSet", "出库类型(&C)"},
        {"Menu_DzYhp_Gys", "供应商资料(&F)"},
        {nullptr, nullptr},
        {"Menu_DzYhp_Rkdj", "入库登记(&I)"},
        {"Menu_DzYhp_RkdInfo", "入库单查询(&X)"},
        {nullptr, nullptr},
        {"Menu_DzYhp_Ckdj", "出库登记(&O)"},
        {"Menu_DzYhp_CkdInfo", "出库单查询(&D)"},
        {nullptr, nullptr},
        {"Menu_DzYhp_Kcpd", "库存盘点(&P)"},
        {"Menu_DzYhp_KcpdInfo", "盘点单查询(&Z)"},
        {nullptr, nullptr},
        {"Menu_DzYhp_Kctj", "物品库存统计(&K)"},
        {"Menu_DzYhp_KcAlert", "库存警戒物品(&J)"},
        {nullptr, nullptr},
        {"Menu_DzYhp_GysBill", "供应商账务查询(&C)"},
        {"Menu_DzYhp_GysYfk", "供应商应付款(&Y)"},
        {"Menu_DzYhp_GysYtk", "供应商应退款(&T)"},
    };
    // This uses the same pattern as the asset table, with a null name meaning a separator, but no
    // entry here carries a shortcut.
    for (const auto &item : consumableItems) {
        if (!item.name)
            menu->addSeparator();
        else
            addCommand(menu, QString::fromUtf8(item.name), QString::fromUtf8(item.caption));
    }

    menu = MainMenu1->addMenu(QStringLiteral("实用工具(&L)"));
    addCommand(menu, QStringLiteral("Menu_tools_sendmsg"), QStringLiteral("发送消息(&S)"));
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Menu_tools_jsq"), QStringLiteral("计算器(&C)"));
    addCommand(menu, QStringLiteral("Menu_tools_jsb"), QStringLiteral("记事本(&S)"));
    addCommand(menu, QStringLiteral("Menu_tools_wnl"), QStringLiteral("万年历(&W)"));
    addCommand(menu, QStringLiteral("Menu_tools_ybqh"), QStringLiteral("邮编区号查询(&P)"));
    addCommand(menu, QStringLiteral("Menu_tools_shengfenid"), QStringLiteral("身份证号查询(&I)"));

    menu = MainMenu1->addMenu(QStringLiteral("帮助(&H)"));
    // F1 is a window-wide shortcut that runs the help command.
    addCommand(menu, QStringLiteral("Menu_help_shuming"), QStringLiteral("使用说明"),
               QKeySequence(Qt::Key_F1));
    addCommand(menu, QStringLiteral("Menu_help_about"), QStringLiteral("关于(&A)"));
}

// Every button is a forwarder to a menu command created without a shortcut, so the keys stay with
// the menus alone. Text sits under the icon, and the bar cannot be moved.
void TfrmMain::createToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setMovable(false);
    // name, caption, hint, command; a null name is a separator.
    const struct {
        const char *name;
        const char *caption;
        const char *hint;
        const char *target;
    } buttons[] = {
        {"TBtn_LiKai", "暂时离开", "暂时离开系统", "Menu_system_likai"},
        {nullptr, nullptr, nullptr, nullptr},
        {"TBtn_bmygzl", "部门人员", "部门及保管人员管理", "Menu_base_bmygzl"},
        {"TBtn_zcfl", "资产分类", "资产分类", "Menu_base_zclb"},
        {nullptr, nullptr, nullptr, nullptr},
        {"TBtn_addzc", "新增资产", "新增资产", "Menu_zcgl_add"},
        {"TBtn_copyadd", "复制新增", "复制新增资产", "Menu_zcgl_copy"},
        {"TBtn_editzc", "修改资产", "修改资产", "Menu_zcgl_modify"},
        {"TBtn_chaifenzc", "资产拆分 ", "资产拆分 ", "Menu_zcgl_chaifen"},
        {"TBtn_deletezc", "删除资产", "删除资产", "Menu_zcgl_delete"},
        {nullptr, nullptr, nullptr, nullptr},
        {"TBtn_zcql", "资产清理", "资产清理", "Menu_zcgl_zcql"},
        {"TBtn_zcjc", "资产借出", "资产借出", "Menu_zcgl_hireout"},
        {"TBtn_zcgh", "资产归还", "资产归还", "Menu_zcgl_return"},
        {"TBtn_zcwx", "资产维修", "资产维修", "Menu_zcgl_zcwx"},
        {"TBtn_zcpd", "资产盘点", "资产盘点", "Menu_zcgl_zcpd"},
        {"TBtn_zcjtzj", "计提折旧", "资产计提折旧", "Menu_zcgl_zczjgl"},
        {nullptr, nullptr, nullptr, nullptr},
        {"TBtn_Help", "使用帮助", "使用说明", "Menu_help_shuming"},
        {"TBtn_Exit", "退出", "退出系统", "Menu_system_exit"},
    };
    // A null name adds a separator and skips the forwarder.
    for (const auto &button : buttons) {
        if (!button.name) {
            ToolBar1->addSeparator();
            continue;
        }
        // The caption is the button's text, and the hint becomes its tool tip. The target chooses
        // both the command that runs and the icon.
        QAction *action = addForwarder(ToolBar1, QString::fromUtf8(button.name),
                                       QString::fromUtf8(button.caption), QString::fromUtf8(button.target));
        action->setToolTip(QString::fromUtf8(button.hint));
    }
    // The loop keeps no pointers, so these three buttons are fetched back from m_commands by their
    // names. The strings must match the entries in the table.
    TBtn_LiKai = m_commands.value(QStringLiteral("TBtn_LiKai"));
    TBtn_Help = m_commands.value(QStringLiteral("TBtn_Help"));
    TBtn_Exit = m_commands.value(QStringLiteral("TBtn_Exit"));
}

// Fills the data grid's pop-up menu. Items that mirror a menu command are forwarders that show the
// menu's key with the widget context. Items with no menu counterpart, such as pop_ViewZcPhoto,
// pop_BatchEditZc, pop_Refresh and pop_Zc_IN_Excel, are commands in their own right and run by
// their pop_ names.
void TfrmMain::createGridPopup()
{
    QMenu *popup = DBGridEh1->popupMenu();
    // The key defaults to Key_unknown, which becomes an empty sequence, so items such as 资产盘点 show
    // no key.
    auto item = [this, popup](const char *name, const char *caption, const char *target,
                              Qt::Key key = Qt::Key_unknown) {
        QAction *action = addForwarder(popup, QString::fromUtf8(name), QString::fromUtf8(caption),
                                       QString::fromUtf8(target),
                                       key == Qt::Key_unknown ? QKeySequence() : QKeySequence(key));
        popup->addAction(action);
        return action;
    };
    item("pop_AddNewZc", "新增资产", "Menu_zcgl_add", Qt::Key_F4);
    item("pop_AddCopyZc", "复制新增", "Menu_zcgl_copy", Qt::Key_F5);
    item("pop_EditZc", "修改资产", "Menu_zcgl_modify", Qt::Key_F6);
    item("pop_ChaifenZc", "资产拆分", "Menu_zcgl_chaifen", Qt::Key_F7);
    item("pop_DeleteZc", "删除资产", "Menu_zcgl_delete", Qt::Key_Delete);
    // This is addCommand, not item, so the action runs "pop_ViewZcPhoto" itself rather than a menu
    // command.
    addCommand(popup, QStringLiteral("pop_ViewZcPhoto"), QStringLiteral("查看当前资产图片"));
    popup->addSeparator();
    addCommand(popup, QStringLiteral("pop_BatchEditZc"), QStringLiteral("批量修改资产"));
    addCommand(popup, QStringLiteral("pop_Refresh"), QStringLiteral("显示全部资产"));
    popup->addSeparator();
    item("pop_Zc_QL", "资产清理", "Menu_zcgl_zcql", Qt::Key_F8);
    item("pop_Zc_JC", "资产借出", "Menu_zcgl_hireout", Qt::Key_F9);
    item("pop_Zc_GH", "资产归还", "Menu_zcgl_return", Qt::Key_F10);
    item("pop_Zc_DB", "资产调拨", "Menu_zcgl_zcdb", Qt::Key_F11);
    item("pop_Zc_WX", "资产维修", "Menu_zcgl_zcwx", Qt::Key_F12);
    item("pop_Zc_ZheJiu", "资产计提折旧", "Menu_zcgl_zczjgl");
    item("pop_Zc_PD", "资产盘点", "Menu_zcgl_zcpd");
    popup->addSeparator();
    item("pop_ExportToExcel", "资产导出", "Menu_tjbb_toexcel");
    addCommand(popup, QStringLiteral("pop_Zc_IN_Excel"), QStringLiteral("资产导入"));

    QMenu *print = popup->addMenu(QStringLiteral("打印资产"));
    // For each of "select" and "all", this builds name_suffix forwarding to target_suffix. For
    // example, ("档案卡①", "pop_Print_DAK1", "Menu_tjbb_dak_one") gives "pop_Print_DAK1_select",
    // which runs "Menu_tjbb_dak_one_select" with the caption 打印选中行.
    auto selectAll = [this, print](const char *caption, const char *name, const char *target) {
        QMenu *sub = print->addMenu(QString::fromUtf8(caption));
        for (const char *part : {"select", "all"}) {
            const QString suffix = QString::fromUtf8(part);
            QAction *action = addForwarder(sub, QString::fromUtf8(name) + u'_' + suffix,
                                           suffix == u"select" ? QStringLiteral("打印选中行")
                                                               : QStringLiteral("打印全部行"),
                                           QString::fromUtf8(target) + u'_' + suffix);
            sub->addAction(action);
        }
    };
    // Adds one forwarder straight into the print submenu, for reports that have no select/all
    // pair.
    auto printItem = [this, print](const char *name, const char *caption, const char *target) {
        print->addAction(addForwarder(print, QString::fromUtf8(name), QString::fromUtf8(caption),
                                      QString::fromUtf8(target)));
    };
    selectAll("资产标签(无条码)", "pop_Print_BQ", "Menu_tjbb_bq");
    print->addSeparator();
    selectAll("条码标签①", "pop_Print_BarCode1", "Menu_tjbb_barcode_one");
    selectAll("条码标签②", "pop_Print_BarCode2", "Menu_tjbb_barcode_two");
    selectAll("条码标签③", "pop_Print_BarCode3", "Menu_tjbb_barcode_three");
    print->addSeparator();
    selectAll("档案卡①", "pop_Print_DAK1", "Menu_tjbb_dak_one");
    selectAll("档案卡②", "pop_Print_DAK2", "Menu_tjbb_dak_two");
    printItem("pop_Print_DAK3", "档案卡③(含附属资产)", "Menu_tjbb_dak_three");
    printItem("pop_Print_DAK4", "档案卡④(含附属资产)", "Menu_tjbb_dak_four");
    print->addSeparator();
    selectAll("资产基本信息表", "pop_Print_BaseInfo", "Menu_tjbb_zcbaseinfo");
    printItem("pop_Print_DaoQi", "资产到期档案表", "Menu_tjbb_zcdq");
    printItem("pop_Print_Group", "资产分组统计报表", "Menu_tjbb_fzbb");
    print->addSeparator();
    printItem("pop_Print_Currentzc_One", "当前固定资产详细报表①", "Menu_tjbb_currentzc_one");
    printItem("pop_Print_Currentzc_Two", "当前固定资产详细报表②", "Menu_tjbb_currentzc_two");

    popup->addSeparator();
    // The grid's own layout items are appended last, after the final separator, so they follow all
    // command items.
    DBGridEh1->appendLayoutItems();
}

} // namespace lumora
