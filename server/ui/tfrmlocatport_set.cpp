/*
 * Builds the port dialog. The field starts with the stored port text, and on confirm the port is
 * written to the settings file in the program folder. Before the save, the optional statusText
 * callback receives the local IP and the new port for the main window's address panel.
 */
#include "tfrmlocatport_set.h"

#include "connectionsettings.h"
#include "dialogkeys.h"
#include "messages.h"
#include "servertexts.h"
#include "sessionprotocol.h"

#include <QGridLayout>
#include <QLabel>

namespace lumora {

TfrmLocatPort_Set::TfrmLocatPort_Set(const QString &programFolder,
                                     std::function<void(const QString &)> statusText, QWidget *parent)
    : QDialog(parent), m_folder(programFolder), m_statusText(std::move(statusText))
{
    setWindowTitle(QStringLiteral("设置默认端口"));
    auto *hint = new QLabel(QStringLiteral("软件默认端口为：21888"), this);
    hint->setStyleSheet(QStringLiteral("color: blue;"));
    // The field opens with the port text stored in the program folder.
    Edtport = new QLineEdit(StoredPortText(m_folder), this);
    Edtport->setObjectName(QStringLiteral("Edtport"));
    BtnSure = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    auto *layout = new QGridLayout(this);
    layout->addWidget(hint, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("设置端口："), this), 1, 0);
    layout->addWidget(Edtport, 1, 1);
    layout->addWidget(BtnSure, 2, 0);
    layout->addWidget(BtnClose, 2, 1);
    DialogKeys::install(this);
    DialogKeys::digitsOnly(Edtport);
    DialogKeys::defaultOnEmpty(Edtport, QString::number(SessionProtocol::kDefaultPort));
    DialogKeys::cancelButton(BtnClose);
    connect(BtnSure, &QPushButton::clicked, this, &TfrmLocatPort_Set::BtnSureClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLocatPort_Set::BtnSureClick()
{
    // The text is trimmed, so a field of only spaces is refused as empty.
    const QString port = Edtport->text().trimmed();
    if (port.isEmpty()) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("请输入端口信息！"), this);
        Edtport->setFocus();
        return;
    }
    // The callback is optional; an empty function is skipped.
    if (m_statusText)
        m_statusText(QStringLiteral("本机IP：") + LocalIpAddress() + QStringLiteral(" 端口：") + port);
    if (!SavePortSetting(m_folder, port)) {
        Messages::databaseError(QStringLiteral("无法写入设置文件。"), this);
        return;
    }
    Messages::info(QStringLiteral("提示"), QStringLiteral("默认端口设置成功！"), this);
    // The dialog is accepted only after a successful write, so Accepted means the port was saved.
    accept();
}

} // namespace lumora
