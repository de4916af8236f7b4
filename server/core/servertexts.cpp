/*
 * Builds the uptime text from seconds and the displayed address, using loopback when none is
 * found.
 */
#include "servertexts.h"

#include "localaddress.h"

namespace lumora {

QString UptimeText(qint64 seconds)
{
    // For example, 3725 seconds give 1 hour, 2 minutes and 5 seconds.
    return QStringLiteral("已经运行了") + QString::number(seconds / 3600) + QStringLiteral("小时") +
           QString::number(seconds % 3600 / 60) + QStringLiteral("分钟") + QString::number(seconds % 60) +
           QStringLiteral("秒");
}

QString LocalIpAddress()
{
    const QString address = FirstLocalIPv4();
    return address.isEmpty() ? QStringLiteral("127.0.0.1") : address;
}

} // namespace lumora
