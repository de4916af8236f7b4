#include "tfrmmain.h"

#include "db.h"
#include "endprogram.h"
#include "lumoraconfig.h"
#include "messages.h"
#include "operatorlogin.h"
#include "scratchdb.h"
#include "session.h"
#include "tdm.h"
#include "tfrmlikai.h"
#include "tfrmrelogin.h"
#include "waitcursor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>

namespace lumora {

namespace {
TfrmMain *g_main = nullptr;
}

QString TfrmMain::ApplicationTitle()
{
    return ProductName() + QStringLiteral(" V3.0 客户端");
}

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    g_main = this;
    setWindowTitle(ApplicationTitle());
    resize(1024, 700);

    QMenu *system = menuBar()->addMenu(QStringLiteral("系统管理(&S)"));
    Menu_system_likai = system->addAction(QStringLiteral("暂时离开(&L)"));
    Menu_system_relogin = system->addAction(QStringLiteral("更换操作员(&R)"));
    system->addSeparator();
    Menu_system_exit = system->addAction(QStringLiteral("退出系统(&X)"));
    connect(Menu_system_likai, &QAction::triggered, this, &TfrmMain::Menu_system_likaiClick);
    connect(Menu_system_relogin, &QAction::triggered, this, &TfrmMain::Menu_system_reloginClick);
    connect(Menu_system_exit, &QAction::triggered, this, &TfrmMain::Menu_system_exitClick);

    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_LiKai = ToolBar1->addAction(QStringLiteral("暂时离开"), this, &TfrmMain::Menu_system_likaiClick);
    TBtn_Exit = ToolBar1->addAction(QStringLiteral("退出"), this, &TfrmMain::Menu_system_exitClick);

    StatusBar1 = statusBar();
    m_operatorPanel = new QLabel(this);
    m_operatorPanel->setMinimumWidth(180);
    StatusBar1->addWidget(m_operatorPanel);

    FormCreate();
}

TfrmMain::~TfrmMain()
{
    if (g_main == this)
        g_main = nullptr;
}

TfrmMain *TfrmMain::instance()
{
    return g_main;
}

void TfrmMain::FormCreate()
{
    Session &session = Session::instance();
    session.PasswordKey = LumoraConfig::instance().passwordKey;
    session.ServerForcedExit = false;
    session.LoggedIn = false;
    session.ReturningFromLock = false;
}

void TfrmMain::SetOperatorPanel()
{
    m_operatorPanel->setText(QStringLiteral("当前操作员：") + Session::instance().CurrentOperator);
}

QString TfrmMain::OperatorPanelText() const
{
    return m_operatorPanel->text();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmMain::FormShow()
{
    Session &session = Session::instance();
    if (!session.LoggedIn || !Db::isOpen())
        return;
    session.ServerForcedExit = false;
    if (session.ReturningFromLock)
        return;
    WaitCursor wait;
    try {
        SetOperatorPanel();
        if (!session.CurrentOperator.trimmed().isEmpty()) {
            session.SessionComputerName = ComputerName();
            OperatorLogin::WriteLoginLog(session.CurrentOperator);
        }
    } catch (const DbError &error) {
        wait.restore();
        Messages::databaseError(error.message(), this);
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // A close ordered by the server ends the program where the order is handled.
    if (!Session::instance().ServerForcedExit)
        EndProgram(0);
}

bool TfrmMain::FormCloseQuery()
{
    const Session &session = Session::instance();
    if (!session.LoggedIn || session.ServerForcedExit)
        return true;
    return Messages::question(QStringLiteral("提示"),
                              QStringLiteral("确定要退出") + ProductName() + QStringLiteral(" 客户端 吗？"),
                              this);
}

void TfrmMain::FormClose()
{
    // The logout time is this workstation's own record: it does not wait for the server.
    const Session &session = Session::instance();
    if (session.LoggedIn && Db::isOpen()) {
        try {
            OperatorLogin::CloseLoginLog(session.CurrentOperator);
        } catch (const DbError &error) {
            Messages::databaseError(error.message(), this);
        }
    }
    DisconnectTempDb();
    Db::close();
    if (TDM *dm = TDM::instance())
        dm->SendClose();
}

void TfrmMain::Menu_system_likaiClick()
{
    hide();
    Tfrmlikai lock(this);
    lock.exec();
}

void TfrmMain::Menu_system_reloginClick()
{
    Tfrmrelogin relogin(this);
    relogin.exec();
}

void TfrmMain::Menu_system_exitClick()
{
    close();
}

} // namespace lumora
