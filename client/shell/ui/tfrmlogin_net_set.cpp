/*
 * The dialog takes a server host and port, tests them by reopening the client socket on the TDM
 * instance, and enables saving them only after a test passes. Construction marks the settings
 * dialog as open on TDM and destruction clears that mark. A Connect click stores the host and
 * stage in the Session, opens the connection, waits, then reads Session::ConnectTestPassed, which
 * must turn true during ConnectWait for the test to pass. Every way of closing (Save, Exit, the
 * title bar) passes through done(), which tells the server and ends the program once.
 */
#include "tfrmlogin_net_set.h"

#include "clientconnectsettings.h"
#include "dialogkeys.h"
#include "encipheredsettings.h"
#include "endprogram.h"
#include "localaddress.h"
#include "messages.h"
#include "session.h"
#include "sessionprotocol.h"
#include "tdm.h"
#include "waitcursor.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

Tfrmlogin_net_set::Tfrmlogin_net_set(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("系统登陆设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("服务器电脑名或IP"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("本机就是服务器电脑"), this);
    CheckBox1->setStyleSheet(QStringLiteral("color: blue;"));
    EdtServerName = new QLineEdit(this);
    QFont bold = EdtServerName->font();
    bold.setBold(true);
    EdtServerName->setFont(bold);
    EdtServerName->setToolTip(QStringLiteral("填写用作服务器电脑的名称或IP地址"));
    Label3 = new QLabel(QStringLiteral("通信端口（软件默认为：21888）"), this);
    EdtPort = new QLineEdit(QString::number(SessionProtocol::kDefaultPort), this);
    BtnConnect = new QPushButton(QStringLiteral("连接(&C)"), this);
    BtnSaveInI = new QPushButton(QStringLiteral("保存(&S)"), this);
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    // None of the three buttons becomes an automatic default, so pressing Enter in a line edit
    // does not press Connect, Save or Exit.
    for (QPushButton *button : {BtnConnect, BtnSaveInI, BtnExit})
        button->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(CheckBox1, 0, 1, Qt::AlignRight);
    grid->addWidget(EdtServerName, 1, 0, 1, 2);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->addWidget(EdtPort, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnConnect);
    buttons->addWidget(BtnSaveInI);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    DialogKeys::install(this);
    DialogKeys::digitsOnly(EdtPort);
    DialogKeys::defaultOnEmpty(EdtPort, QString::number(SessionProtocol::kDefaultPort));
    DialogKeys::cancelButton(BtnExit);
    // The dialog itself filters both line edits, so a click in either one selects its whole text
    // (see eventFilter).
    EdtServerName->installEventFilter(this);
    EdtPort->installEventFilter(this);

    connect(CheckBox1, &QCheckBox::clicked, this, &Tfrmlogin_net_set::CheckBox1Click);
    connect(BtnConnect, &QPushButton::clicked, this, &Tfrmlogin_net_set::BtnConnectClick);
    connect(BtnSaveInI, &QPushButton::clicked, this, &Tfrmlogin_net_set::BtnSaveInIClick);
    connect(BtnExit, &QPushButton::clicked, this, &Tfrmlogin_net_set::BtnExitClick);

    // Save stays disabled until a connection test passes; showEvent disables it again on every
    // showing.
    BtnSaveInI->setEnabled(false);
    if (TDM *dm = TDM::instance())
        dm->setSettingsDialogOpen(true);
}

Tfrmlogin_net_set::~Tfrmlogin_net_set()
{
    if (TDM *dm = TDM::instance())
        dm->setSettingsDialogOpen(false);
}

void Tfrmlogin_net_set::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This reset is repeated on each showing, so a test that passed during an earlier showing
    // cannot unlock Save.
    BtnSaveInI->setEnabled(false);
}

bool Tfrmlogin_net_set::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release, after the line edit has handled the press. The event is still passed to
    // the base filter, so nothing is swallowed.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            edit->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmlogin_net_set::CheckBox1Click()
{
    // Checked: the host becomes this machine's first local IPv4 address and focus moves to the
    // port. Unchecked: the host is emptied so that a remote name can be typed.
    if (CheckBox1->isChecked()) {
        EdtServerName->setText(FirstLocalIPv4());
        EdtPort->setFocus();
    } else {
        EdtServerName->clear();
    }
}

void Tfrmlogin_net_set::BtnConnectClick()
{
    // Both values are trimmed and checked in order, host first. The first empty one gets a
    // reminder and the focus, and nothing is changed.
    const QString server = EdtServerName->text().trimmed();
    const QString portText = EdtPort->text().trimmed();
    if (server.isEmpty()) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("请填写服务器电脑名称或IP地址！"), this);
        EdtServerName->setFocus();
        return;
    }
    if (portText.isEmpty()) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("请填写端口！"), this);
        EdtPort->setFocus();
        return;
    }
    // Without a TDM instance the click does nothing and shows no message.
    TDM *dm = TDM::instance();
    if (!dm)
        return;

    WaitCursor wait;
    Session &session = Session::instance();
    session.ServerHost = server;
    // Stage is "1" when this machine is the server and "0" otherwise; BtnSaveInIClick saves the
    // same encoding.
    session.StageValue = CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Cleared before the attempt, so only a success during this ConnectWait can enable Save.
    session.ConnectTestPassed = false;

    bool ok = false;
    const int port = portText.toInt(&ok);
    // For example, "70000" parses but exceeds 65535, and "0" falls below 1. Both disable Save and
    // report the typed text. By this point the session host has already been replaced.
    if (!ok || port < 1 || port > 65535) {
        // The wait cursor is restored before any message box, so the box does not appear under a
        // busy cursor.
        wait.restore();
        BtnSaveInI->setEnabled(false);
        Messages::databaseError(QStringLiteral("端口号“%1”超出范围（1 - 65535）。").arg(portText), this);
        return;
    }
    // Closing first makes open() start a fresh connection to the typed host rather than reuse the
    // old one.
    dm->CSKClient->close();
    // The test announces what is typed now, even when an older settings file exists.
    dm->CSKClient->setAnnounceTypedValues(true);
    dm->CSKClient->open(server, port);
    // The result is read only after ConnectWait returns; the cursor is restored before the outcome
    // is shown.
    dm->ConnectWait();
    wait.restore();

    if (session.ConnectTestPassed) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("连接测试成功，请保存连接参数！"), this);
        BtnSaveInI->setEnabled(true);
        BtnSaveInI->setFocus();
    } else {
        BtnSaveInI->setEnabled(false);
    }
}

void Tfrmlogin_net_set::BtnSaveInIClick()
{
    // The folder comes from TDM. ProgramFolder() is used when there is no TDM or it returns an
    // empty folder.
    QString folder = TDM::instance() ? TDM::instance()->programFolder() : QString();
    if (folder.isEmpty())
        folder = ProgramFolder();
    // The file's other keys stay: the installation's identity keys its drafts and depreciation rows.
    const bool saved = SaveClientConnectSettings(folder, EdtServerName->text().trimmed(), EdtPort->text().trimmed(),
                                                 CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // On a failed write the dialog stays open and Save stays enabled, so the operator can retry.
    if (!saved) {
        Messages::error(QStringLiteral("错误"),
                        QStringLiteral("无法写入设置文件“%1”！").arg(QString(kClientSettingsFile)), this);
        return;
    }
    Messages::info(QStringLiteral("提醒"), QStringLiteral("数据库连接参数保存成功！请重新登陆软件。"), this);
    // accept() goes through done(), so a successful save also ends the program; the message asks
    // the operator to log in again.
    accept();
}

void Tfrmlogin_net_set::BtnExitClick()
{
    // reject() also goes through done(), so Exit ends the program as well.
    reject();
}

void Tfrmlogin_net_set::done(int result)
{
    // Every result, whether accepted, rejected or closed from the title bar, reaches FormClose
    // after the base class has closed the dialog.
    QDialog::done(result);
    FormClose();
}

void Tfrmlogin_net_set::FormClose()
{
    // A second done() call returns here without sending a second close or a second EndProgram.
    if (m_closed)
        return;
    m_closed = true;
    if (TDM *dm = TDM::instance())
        dm->SendClose();
    EndProgram(0);
}

} // namespace lumora
