#include "servertexts.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace lumora {

QString UptimeText(qint64 seconds)
{
    return QStringLiteral("已经运行了") + QString::number(seconds / 3600) + QStringLiteral("小时") +
           QString::number(seconds % 3600 / 60) + QStringLiteral("分钟") + QString::number(seconds % 60) +
           QStringLiteral("秒");
}

QString LocalIpAddress()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() &&
            !address.isLinkLocal())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace lumora
