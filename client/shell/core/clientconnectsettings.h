// Where the settings file says the server program runs, or why it cannot be read.
#pragma once

#include <QString>

namespace lumora {

struct ClientConnectSettings {
    QString server;
    int port = 0;
    // Empty when the settings are usable; otherwise the conversion message naming the file.
    QString damage;

    bool usable() const { return damage.isEmpty(); }
};

// Reads "Server" and "dk" of the client settings file in folder (with a trailing "/"). A port
// that does not decipher to a number from 0 to 65535 makes the file damaged: an empty, binary
// or foreign file ends up here too.
ClientConnectSettings ReadClientConnectSettings(const QString &folder);

// "“<text>”不是有效的整数值。" and the file it came from; characters that cannot be shown
// become "□" and a long text is cut, since a damaged file deciphers to anything.
QString PortConversionMessage(const QString &portText, const QString &filePath);

} // namespace lumora
