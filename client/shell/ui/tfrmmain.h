// The client's main window: shown after the login, hidden by the lock screen, and the
// normal end of the program when it closes.
#pragma once

#include "mainwindowhost.h"
#include "registerview.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;

namespace lumora {

class AccessoryPanel;
class DataGrid;
class MainStatusBar;
class NavigationTree;
class QueryRowsModel;
class RegisterList;
class SearchBar;

// The host of the client: every menu item, tool button, pop-up item, search-bar button and
// double-click runs the command of that name in the command table, where the shell and each
// subsystem registered it. Windows reach the register through the RegisterView handed to
// their command, and the grid follows RegisterEvents by patching rows.
class TfrmMain : public QMainWindow, public RegisterView, public MainWindowHost {
    Q_OBJECT
public:
    static QString ProductName();
    static QString ApplicationTitle();
    // The help that "使用说明" opens, in the program folder.
    static QString HelpFile();

    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Status panel 0.
    void SetOperatorPanel();
    // The desktop session ends or the program is told to stop: log out and end without asking.
    void EndWithoutQuestion();
    QString OperatorPanelText() const;

    // The stored layouts of the asset grid and of the attached-asset grid.
    bool LoadGirdView();
    bool LoadFszc_GirdView();
    // Rebuilds the navigation tree, which lists every asset again.
    void LoadTree_Zcfl();

    // Every menu, tool bar and grid pop-up item by its handler's name without "Click"
    // ("Menu_zcgl_add", "TBtn_addzc", "pop_AddNewZc"); nullptr for an unknown name.
    QAction *command(const QString &name) const { return m_commands.value(name); }
    // Runs a command of the table with this window and its register (the right checked first).
    bool runCommand(const QString &name);

    // RegisterView
    std::optional<RegisterRow> currentRow() const override;
    QList<qint64> selectedIds() const override;
    void clearSelection() override;
    QList<RegisterRow> rows(const QList<qint64> &ids, const QStringList &fields = {}) const override;
    bool setCurrentId(qint64 id) override;
    void reload() override;
    void reloadWith(const SqlCondition &condition) override;
    void rebuildTree() override { LoadTree_Zcfl(); }
    void reloadAttached() override;
    QList<qint64> shownIds() const override;

    // MainWindowHost
    void showMainWindow() override { show(); }
    void operatorChanged() override { SetOperatorPanel(); }
    void endWithoutQuestion() override { EndWithoutQuestion(); }

    void Menu_system_likaiClick();
    void Menu_system_reloginClick();
    void Menu_system_exitClick();
    void Menu_system_passeditClick();
    void Menu_system_czy_add_editClick();
    void Menu_system_czy_quanxianClick();
    void Menu_system_xtrzClick();
    void Menu_system_xtcs_setClick();
    void Menu_base_gsxxeditClick();
    void Menu_tools_sendmsgClick();
    void Menu_tools_jsqClick();
    void Menu_tools_jsbClick();
    void Menu_tools_wnlClick();
    void Menu_help_shumingClick();
    void Menu_help_aboutClick();

    void Timer1Timer();
    void Timer3Timer();

    QMenuBar *MainMenu1;
    QAction *Menu_system_likai;
    QAction *Menu_system_relogin;
    QAction *Menu_system_exit;
    QToolBar *ToolBar1;
    QAction *TBtn_LiKai;
    QAction *TBtn_Help;
    QAction *TBtn_Exit;
    SearchBar *Panel1;
    QSplitter *Splitter2; // tree | grids
    NavigationTree *TreeView1;
    QSplitter *Splitter1; // asset grid / attached assets
    DataGrid *DBGridEh1;
    QueryRowsModel *FDQy_Zcinfo;
    RegisterList *DataSource1;
    QTabWidget *PageControl1;
    AccessoryPanel *FssbPanel;
    MainStatusBar *StatusBar1;
    QTimer *Timer1;
    QTimer *Timer3;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    enum class CloseFailures { Shown, Logged };
    void FormClose(CloseFailures failures = CloseFailures::Shown);

    void createFrame();
    void createMenus();
    void createToolBar();
    void createGridPopup();
    // The shell's own commands in the command table.
    void registerShellCommands();
    // The grid follows what other windows changed.
    void followRegisterEvents();
    // A menu item running the command of its name.
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption,
                        const QKeySequence &shortcut = {});
    // An item that runs another command (tool bar buttons, pop-up items).
    QAction *addForwarder(QWidget *owner, const QString &name, const QString &caption, const QString &target,
                          const QKeySequence &shortcut = {});
    void applyTreeWidth(int width);

    QHash<QString, QAction *> m_commands;
    QStringList m_shellCommands; // registered by this window, withdrawn when it goes
    QDate m_shownDay; // the day the date panels show
};

} // namespace lumora
