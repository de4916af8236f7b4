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

// Writes "Server", "dk" and "Stage" (as given, "1" or "0") into the client settings file in folder,
// every other key of the file kept (this installation's identity among them); a file that is not
// a text settings file (binary, not UTF-8) is replaced whole. False when it cannot be written.
bool SaveClientConnectSettings(const QString &folder, const QString &server, const QString &port,
                               const QString &stage);

// "“<text>”不是有效的整数值。" and the file it came from; characters that cannot be shown
// become "□" and a long text is cut, since a damaged file deciphers to anything.
QString PortConversionMessage(const QString &portText, const QString &filePath);

} // namespace lumora
