/*
 * A dialog where the operator types a message and sends it either to the one workstation given by
 * setAddressee or to every connected workstation. Both send buttons first refuse an empty memo
 * through refuseEmpty. They then wrap memoLines in SessionProtocol::MessageToClient and hand it to
 * the SessionServer. The dialog closes with accept only after that hand-off. setAddressee must
 * come before a single send, because m_ip and m_port start empty.
 */
#include "tfrmserversendmsg.h"

#include "databaseerror.h"
#include "db.h"
#include "dialogkeys.h"
#include "messages.h"
#include "sessionprotocol.h"
#include "sessionserver.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lumora {

TfrmServerSendMsg::TfrmServerSendMsg(SessionServer *server, QWidget *parent)
    : QDialog(parent), m_server(server)
{
    setWindowTitle(QStringLiteral("发送消息"));
    resize(420, 300);
    Lblhint = new QLabel(this);
    Lblhint->setStyleSheet(QStringLiteral("color: blue;"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Lines do not wrap, so each line the operator sees is one entry of memoLines.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    BtnClear = new QPushButton(QStringLiteral("清除消息(&C)"), this);
    BtnSendMsg = new QPushButton(QStringLiteral("发送消息(&S)"), this);
    BtnSendMsg->setToolTip(QStringLiteral("给指定客户端发送消息"));
    BtnRadioMsg = new QPushButton(QStringLiteral("广播消息(&R)"), this);
    BtnRadioMsg->setToolTip(QStringLiteral("给所有客户端发送消息"));
    BtnClose = new QPushButton(QStringLiteral("关  闭(&X)"), this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入要发送的消息："), this));
    top->addWidget(Lblhint);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {BtnClear, BtnSendMsg, BtnRadioMsg, BtnClose}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    DialogKeys::install(this, {true, false});
    // Clear empties the memo and puts the cursor back in it for new text.
    connect(BtnClear, &QPushButton::clicked, this, [this] {
        Memo1->clear();
        Memo1->setFocus();
    });
    connect(BtnSendMsg, &QPushButton::clicked, this, &TfrmServerSendMsg::BtnSendMsgClick);
    connect(BtnRadioMsg, &QPushButton::clicked, this, &TfrmServerSendMsg::BtnRadioMsgClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmServerSendMsg::setAddressee(const QString &user, const QString &ip, const QString &port)
{
    // The user name only labels the hint; ip and port are kept for BtnSendMsgClick.
    Lblhint->setText(QStringLiteral("给(") + user + QStringLiteral(")发送消息"));
    m_ip = ip;
    m_port = port;
}

QStringList TfrmServerSendMsg::memoLines() const
{
    QString text = Memo1->toPlainText();
    if (text.isEmpty())
        return {};
    // One trailing newline is dropped, so pressing Enter after the last line sends no extra empty
    // line: "a\nb\n" gives {"a","b"}, while "a\n\n" gives {"a",""}.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

bool TfrmServerSendMsg::refuseEmpty()
{
    // Returns true when the caller must stop; the operator is told, and focus goes back to the
    // memo.
    if (!memoLines().isEmpty())
        return false;
    Messages::info(QStringLiteral("提醒"), QStringLiteral("不能发送空消息！"), this);
    Memo1->setFocus();
    return true;
}

void TfrmServerSendMsg::BtnSendMsgClick()
{
    if (refuseEmpty())
        return;
    // The message goes to the address stored by setAddressee, and the dialog is accepted right
    // after the hand-off.
    m_server->sendTo(m_ip, m_port, SessionProtocol::MessageToClient(memoLines()));
    accept();
}

void TfrmServerSendMsg::BtnRadioMsgClick()
{
    if (refuseEmpty())
        return;
    try {
        // The message is broadcast only when SessionCount reports sessions; with none, nothing is
        // sent and the dialog stays open.
        if (SessionServer::SessionCount() > 0) {
            m_server->broadcast(SessionProtocol::MessageToClient(memoLines()));
            accept();
        }
    } catch (const DbError &error) {
        // A database error while counting sessions is shown as a read failure, and the dialog
        // stays open with the memo intact.
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

} // namespace lumora
