/*
 * A dialog that acts on its own copy of an AutostartEntry. One button registers the running
 * executable's path under kServerTitle. The other removes the entry. Each confirms with an info
 * box and closes with accept.
 */
#include "tfrmstartbywindows.h"

#include "dialogkeys.h"
#include "messages.h"
#include "servertexts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumora {

TfrmStartByWindows::TfrmStartByWindows(const AutostartEntry &entry, QWidget *parent)
    : QDialog(parent), m_entry(entry)
{
    setWindowTitle(QStringLiteral("设置本程序随Windows系统一起启动"));
    auto *layout = new QVBoxLayout(this);
    // Three red lines warn that system security software may block the change, and that the
    // operator must allow it for the setting to succeed.
    for (const QString &line : {QStringLiteral("注意：如果您安装了“360安全卫士”之类的系统安全软件，"),
                                QStringLiteral("使用本功能，则有可能被这类安全软件拦截，请选择“允许此动"),
                                QStringLiteral("作”等解除拦截方式才能设置成功！")}) {
        auto *label = new QLabel(line, this);
        label->setStyleSheet(QStringLiteral("color: red;"));
        layout->addWidget(label);
    }
    BitBtn1 = new QPushButton(QStringLiteral("设置开机自运行(&S)"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消开机自运行(&C)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    DialogKeys::install(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmStartByWindows::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmStartByWindows::BitBtn2Click);
}

void TfrmStartByWindows::BitBtn1Click()
{
    QString error;
    // The path registered is the executable now running; on failure the error text is shown and
    // the dialog stays open for another try.
    if (!m_entry.set(kServerTitle, QCoreApplication::applicationFilePath(), &error)) {
        Messages::databaseError(error, this);
        return;
    }
    Messages::info(QStringLiteral("提示"), QStringLiteral("已设置成随Windows系统一同启动！"), this);
    accept();
}

void TfrmStartByWindows::BitBtn2Click()
{
    // Removal returns nothing to check here, so the notice and accept always follow.
    m_entry.remove();
    Messages::info(QStringLiteral("提示"), QStringLiteral("已取消开机自动运行！"), this);
    accept();
}

} // namespace lumora
