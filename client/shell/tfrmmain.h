// The client's main window: shown after the login, hidden by the lock screen, and the
// normal end of the program when it closes.
#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

namespace lumora {

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    static QString ProductName() { return QStringLiteral("Quorvane固定资产管理系统"); }
    // The application title: product, version and "客户端".
    static QString ApplicationTitle();

    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;
    static TfrmMain *instance();

    // Status panel 0.
    void SetOperatorPanel();
    QString OperatorPanelText() const;

    void Menu_system_likaiClick();
    void Menu_system_reloginClick();
    void Menu_system_exitClick();

    QAction *Menu_system_likai;
    QAction *Menu_system_relogin;
    QAction *Menu_system_exit;
    QToolBar *ToolBar1;
    QAction *TBtn_LiKai;
    QAction *TBtn_Exit;
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();

    QLabel *m_operatorPanel;
};

} // namespace lumora
