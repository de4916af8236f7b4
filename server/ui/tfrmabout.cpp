/*
 * Builds the server's about box: a coloured banner label, a bold title, a read-only text on the
 * server's duties and ports, and a close button that accepts the dialog. DefaultPasswordNotice
 * appends a warning to that text only while the configured workstation password equals the one a
 * freshly constructed LumoraConfig holds.
 */
#include "tfrmabout.h"

#include "dialogkeys.h"
#include "lumoraconfig.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace lumora {

TfrmAbout::TfrmAbout(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于本软件  --服务器端"));
    auto *picture = new QLabel(QStringLiteral("Quorvane"), this);
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumHeight(70);
    picture->setStyleSheet(QStringLiteral("background:#1d4e89;color:white;font-size:26px;font-weight:bold;"));
    auto *title = new QLabel(QStringLiteral("Quorvane固定资产管理系统 (网络版 服务器端) V3.0"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    // The text ends with DefaultPasswordNotice, which adds nothing once the password has been
    // changed.
    Memo->setPlainText(QStringLiteral("服务器端程序运行在存放数据库的电脑上：\n"
                                      "· 启动并管理本系统自带的数据库服务（端口 3309）；\n"
                                      "· 接受各客户端的连接（默认端口 21888），显示在线的客户机；\n"
                                      "· 与客户端互发消息，可断开单个或全部客户端；\n"
                                      "· 手工、每天定时及退出时备份数据库，恢复数据和清除数据。\n\n"
                                      "关闭服务器端程序时，数据库服务随之停止，客户端将无法使用。") +
                       DefaultPasswordNotice(LumoraConfig::instance()));
    BitBtn2 = new QPushButton(QStringLiteral("关  闭(&X)"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(title);
    layout->addWidget(Memo);
    layout->addWidget(BitBtn2, 0, Qt::AlignRight);
    DialogKeys::install(this);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

QString TfrmAbout::DefaultPasswordNotice(const LumoraConfig &config)
{
    // Compares with a default-constructed LumoraConfig, so the notice follows whatever default
    // that type sets; any differing value returns an empty string.
    if (config.remotePassword != LumoraConfig().remotePassword)
        return {};
    return QStringLiteral("\n\n注意：工作站数据库账户仍在使用内置的默认密码。请在服务器和每台客户机程序旁的 "
                          "lumora.conf 中写入同一行 remotepassword=新密码（见 README），再重新启动服务器端程序。");
}

} // namespace lumora
