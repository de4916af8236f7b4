/*
 * Collects the messages workstations send in a read-only memo, saves the memo's lines as a log
 * file in the given folder, and can replace the memo with an earlier log. addMessage turns each
 * message into time-stamped lines through ReceivedMessageLines and appends them. Save and open
 * pass lines through SaveMessageLog and LoadMessageLog, and either failure is reported through
 * Messages::databaseError.
 */
#include "tfrmserverrecvmsg.h"

#include "clock.h"
#include "dialogkeys.h"
#include "dialogs.h"
#include "messagelog.h"
#include "messages.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lumora {

TfrmServerRecvMsg::TfrmServerRecvMsg(const QString &folder, QWidget *parent)
    : QDialog(parent), m_folder(folder)
{
    setWindowTitle(QStringLiteral("接收消息"));
    resize(460, 340);
    auto *group = new QGroupBox(QStringLiteral("来自客户端的消息列表"), this);
    Memo1 = new QPlainTextEdit(group);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(Memo1);
    BtnSave = new QPushButton(QStringLiteral("保存消息(&S)"), this);
    BtnOpen = new QPushButton(QStringLiteral("打开原有消息(&O)"), this);
    BtnClose = new QPushButton(QStringLiteral("关  闭(&X)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // With auto-default off, a focused button does not become the default button, so Enter never
    // presses one by accident.
    for (QPushButton *button : {BtnSave, BtnOpen, BtnClose}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    DialogKeys::install(this, {true, false});
    connect(BtnSave, &QPushButton::clicked, this, &TfrmServerRecvMsg::BtnSaveClick);
    connect(BtnOpen, &QPushButton::clicked, this, &TfrmServerRecvMsg::BtnOpenClick);
    // Close only rejects the dialog, which hides it; the memo keeps its text for the next time it
    // is shown.
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmServerRecvMsg::addMessage(const QString &body)
{
    QString text = ReceivedMessageLines(body, Clock::now()).join(u'\n');
    // Any CRLF inside the body becomes a plain newline, so memoLines later splits "a\r\nb" into
    // the lines "a" and "b", with no stray carriage returns.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->appendPlainText(text);
}

QStringList TfrmServerRecvMsg::memoLines() const
{
    const QString text = Memo1->toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo yields an empty list
    // instead: "" gives {}, while "x\ny" gives {"x","y"}.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TfrmServerRecvMsg::BtnSaveClick()
{
    if (memoLines().isEmpty()) {
        Messages::warning(QStringLiteral("提示"), QStringLiteral("没有要保存的消息记录！"), this);
        return;
    }
    QString error;
    // The file name comes from the folder and the current time, and the lines are read again here,
    // so the memo's text at this moment is what gets saved.
    if (!SaveMessageLog(MessageLogFileName(m_folder, Clock::now()), memoLines(), &error)) {
        Messages::databaseError(error, this);
        return;
    }
    Messages::info(QStringLiteral("提醒"), QStringLiteral("消息保存完毕！"), this);
}

void TfrmServerRecvMsg::BtnOpenClick()
{
    // Confirmation comes first because a successful open replaces the whole memo; answering no
    // leaves the memo untouched.
    if (!Messages::question(
            QStringLiteral("提示"),
            QStringLiteral(
                "此操作将清空当前接收的消息，如有需要请先保存！\r\r确实要清空当前接收消息并打开原有消息吗？"),
            this))
        return;
    const QString path = Dialogs::getOpenFileName(this, QString(), m_folder, QStringLiteral("*.log (*.log)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    QStringList lines;
    QString error;
    if (!LoadMessageLog(path, &lines, &error)) {
        Messages::databaseError(error, this);
        return;
    }
    // The memo is replaced only after a successful load, so a failed load keeps the current
    // messages.
    Memo1->setPlainText(lines.join(u'\n'));
}

} // namespace lumora
