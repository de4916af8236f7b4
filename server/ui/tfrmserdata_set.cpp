/*
 * Builds the database connection settings dialog. The operator types a server name or IP and a
 * port, or ticks the box for this computer, which fixes the name to the loopback address. Connect
 * tests the values through ServerDataModule::Connect. On success it makes the tested state global,
 * keeps its DSN text and enables Save, which writes the settings file. Save and Exit set
 * m_endProgram before rejecting; a close by any other means leaves it false.
 */
#include "tfrmserdata_set.h"

#include "connectionsettings.h"
#include "dialogkeys.h"
#include "messages.h"
#include "serverdatamodule.h"
#include "sessionprotocol.h"
#include "waitcursor.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumora {

namespace {

// A click in the field selects the whole text.
class SelectAllOnClick : public QObject {
public:
    using QObject::QObject;
    // Installed only on the two line edits below, so watched is always a QLineEdit. The text is
    // selected on release, after the press has placed the cursor, so the selection is not undone
    // by the press. Returning false lets the field handle the event as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            static_cast<QLineEdit *>(watched)->selectAll();
        return false;
    }
};

} // namespace

TfrmSerData_Set::TfrmSerData_Set(const QString &programFolder, QWidget *parent)
    : QDialog(parent), m_folder(programFolder)
{
    setWindowTitle(QStringLiteral("数据库连接设置"));
    auto *banner = new QLabel(QStringLiteral("Quorvane固定资产管理系统 网络版"), this);
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(60);
    banner->setStyleSheet(QStringLiteral("background:#1d4e89;color:white;font-size:18px;font-weight:bold;"));
    CheckBox1 = new QCheckBox(QStringLiteral("本机就是服务器电脑"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setStyleSheet(QStringLiteral("color: blue;"));
    EdtServerName = new QLineEdit(this);
    EdtServerName->setObjectName(QStringLiteral("EdtServerName"));
    EdtServerName->setToolTip(QStringLiteral("填写用作服务器电脑的名称或IP地址"));
    QFont bold = EdtServerName->font();
    bold.setBold(true);
    EdtServerName->setFont(bold);
    EdtPort = new QLineEdit(QStringLiteral("21888"), this);
    EdtPort->setObjectName(QStringLiteral("EdtPort"));
    EdtPort->setToolTip(QStringLiteral("默认端口为21888"));
    BtnConnect = new QPushButton(QStringLiteral("连接(&C)"), this);
    BtnSaveInI = new QPushButton(QStringLiteral("保存(&S)"), this);
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    // Save stays disabled until a test succeeds, so m_dsnText, which it writes, is only ever taken
    // from a state that connected.
    BtnSaveInI->setEnabled(false);
    // With auto-default off, pressing Enter in a field does not press one of these buttons.
    for (QPushButton *button : {BtnConnect, BtnSaveInI, BtnExit})
        button->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("服务器电脑名或IP"), this), 0, 0);
    grid->addWidget(CheckBox1, 0, 1, Qt::AlignRight);
    grid->addWidget(EdtServerName, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("通信端口（软件默认为：21888）"), this), 2, 0, 1, 2);
    grid->addWidget(EdtPort, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnConnect);
    buttons->addWidget(BtnSaveInI);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // One filter object, parented to the dialog, serves both fields.
    auto *selectAll = new SelectAllOnClick(this);
    EdtServerName->installEventFilter(selectAll);
    EdtPort->installEventFilter(selectAll);
    DialogKeys::install(this);
    DialogKeys::digitsOnly(EdtPort);
    DialogKeys::defaultOnEmpty(EdtPort, QString::number(SessionProtocol::kDefaultPort));
    connect(CheckBox1, &QCheckBox::clicked, this, &TfrmSerData_Set::CheckBox1Click);
    connect(BtnConnect, &QPushButton::clicked, this, &TfrmSerData_Set::BtnConnectClick);
    connect(BtnSaveInI, &QPushButton::clicked, this, &TfrmSerData_Set::BtnSaveInIClick);
    connect(BtnExit, &QPushButton::clicked, this, &TfrmSerData_Set::BtnExitClick);
}

void TfrmSerData_Set::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        // For this computer, the name is fixed to the loopback address and the field is locked, so
        // focus moves straight to Connect.
        EdtServerName->setText(QStringLiteral("127.0.0.1"));
        EdtServerName->setEnabled(false);
        BtnConnect->setFocus();
    } else {
        EdtServerName->setEnabled(true);
        // Unticking clears the field instead of keeping the loopback address and hands focus back
        // to it.
        EdtServerName->clear();
        EdtServerName->setFocus();
    }
}

void TfrmSerData_Set::BtnConnectClick()
{
    if (EdtServerName->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("请填写服务器电脑名称或IP地址！"), this);
        EdtServerName->setFocus();
        return;
    }
    if (EdtPort->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("请填写端口！"), this);
        EdtPort->setFocus();
        return;
    }
    WaitCursor wait;
    // TestedState is built from the tick and the typed name only; the port field is checked for
    // emptiness above but is not passed here.
    const ServerState state = TestedState(CheckBox1->isChecked(), EdtServerName->text());
    QString error;
    if (ServerDataModule::Connect(state, &error)) {
        // The global state changes only after Connect succeeds; a failed test leaves it as it was.
        ServerState::instance() = state;
        m_dsnText = state.DsnText;
        wait.restore();
        Messages::info(QStringLiteral("提醒"), QStringLiteral("与服务器数据库连接成功，请保存设置！"), this);
        BtnSaveInI->setEnabled(true);
        BtnSaveInI->setFocus();
        return;
    }
    wait.restore();
    // A failure that ConnectionFailureMessage recognises gets its own message; any other error
    // text is shown as a database error.
    if (const std::optional<MessageText> message = ConnectionFailureMessage(error))
        Messages::show(*message, QMessageBox::Ok, QMessageBox::NoButton, this);
    else
        Messages::databaseError(error, this);
}

void TfrmSerData_Set::BtnSaveInIClick()
{
    if (!SaveConnectionSettings(m_folder, m_dsnText, EdtServerName->text(), EdtPort->text(),
                                CheckBox1->isChecked())) {
        Messages::databaseError(QStringLiteral("无法写入设置文件。"), this);
        return;
    }
    Messages::info(QStringLiteral("提醒"), QStringLiteral("数据库连接参数保存成功！请重新登陆软件。"), this);
    // A successful save still ends the program, so the new settings take effect only on the next
    // start.
    m_endProgram = true;
    reject();
}

void TfrmSerData_Set::BtnExitClick()
{
    m_endProgram = true;
    reject();
}

} // namespace lumora
