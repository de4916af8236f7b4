/*
 * Returns the first usable IPv4 address in the order the network library lists interface
 * addresses.
 */
#include "localaddress.h"

#include <QNetworkInterface>

namespace lumora {

QString FirstLocalIPv4()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() &&
            !address.isLinkLocal())
            return address.toString();
    }
    return QString();
}

} // namespace lumora
