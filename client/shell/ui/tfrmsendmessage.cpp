/*
 * A dialog where the user types a text in a memo and sends it to the server through the TDM
 * instance's CSKClient. ComposeMessage turns the memo text into one string. BtnSendClick wraps
 * that string with the client's name through SessionProtocol::MessageToServer, sends it and
 * reports the outcome in a message box. BtnClearClick empties the memo, and the close button and
 * Esc both reject the dialog.
 */
#include "tfrmsendmessage.h"

#include "dialogkeys.h"
#include "messages.h"
#include "sessionprotocol.h"
#include "tdm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

TfrmSendMessage::TfrmSendMessage(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("发送消息"));
    resize(460, 300);

    Label1 = new QLabel(QStringLiteral("向服务器端发送消息："), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BtnClear = new QPushButton(QStringLiteral("清除(&C)"), this);
    BtnSend = new QPushButton(QStringLiteral("发送(&S)"), this);
    BtnClose = new QPushButton(QStringLiteral("关闭(&X)"), this);
    // No button becomes the dialog's default when it gets focus, so Enter does not press a button
    // that way.
    for (QPushButton *button : {BtnClear, BtnSend, BtnClose})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnClear);
    buttons->addWidget(BtnSend);
    buttons->addWidget(BtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);

    connect(BtnClear, &QPushButton::clicked, this, &TfrmSendMessage::BtnClearClick);
    connect(BtnSend, &QPushButton::clicked, this, &TfrmSendMessage::BtnSendClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Enter belongs to the memo; Esc closes.
    DialogKeys::install(this, {.escapeCloses = true, .enterMovesOn = false});
}

QString TfrmSendMessage::ComposeMessage(const QString &memoText)
{
    QString text;
    // Every line gets a CRLF in front, so the memo's bare \n breaks become \r\n, and trimmed()
    // drops the leading break and any whitespace at both ends. Example: "a\nb\n" splits into "a",
    // "b" and "", builds "\r\na\r\nb\r\n" and returns "a\r\nb".
    const QStringList lines = memoText.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        text += QStringLiteral("\r\n") + line;
    return text.trimmed();
}

void TfrmSendMessage::BtnClearClick()
{
    Memo1->clear();
    Memo1->setFocus();
}

void TfrmSendMessage::BtnSendClick()
{
    const QString text = ComposeMessage(Memo1->toPlainText());
    // A memo of only blanks and line breaks composes to an empty string and is refused here,
    // before anything is sent.
    if (text.isEmpty()) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("不能发送空消息！"), this);
        return;
    }
    qint64 sent = 0;
    // Without a TDM instance, sent stays 0 and the failure message below is shown.
    if (TDM *dm = TDM::instance())
        sent = dm->CSKClient->send(SessionProtocol::MessageToServer(dm->CSKClient->clientName(), text));
    // Any result below 1 counts as failure, including the 0 left when there is no TDM instance.
    if (sent < 1)
        Messages::warning(QStringLiteral("提示"), QStringLiteral("消息发送失败！"), this);
    else
        Messages::info(QStringLiteral("提示"), QStringLiteral("消息已发送！"), this);
}

} // namespace lumora
