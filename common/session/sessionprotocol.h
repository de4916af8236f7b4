// The text protocol between the client and the server program: message texts and their parsing.
#pragma once

#include "db.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

// The text of source between the first begin marker and the first end marker, both searched
// from the start. A missing marker, or an end marker before the begin marker's end, gives "".
QString GetStr(const QString &source, const QString &begin, const QString &end);

// What a client learns from the server's echo; error holds the conversion error otherwise.
struct EchoResult {
    std::optional<DbParams> params;
    QString error;
};

// What the client does with one read.
enum class ClientMessageKind { Echo, Disconnect, Message, Ignored };
// What the server does with one read.
enum class ServerMessageKind { Connect, Close, Message, Ignored };

class SessionProtocol {
public:
    static constexpr int kDefaultPort = 21888;

    static QString CloseText() { return QStringLiteral("Close"); }
    static QString DisconnectText() { return QStringLiteral("Disconnect"); }

    // The wire carries the Chinese ANSI code page.
    static QByteArray Encode(const QString &text);
    static QString Decode(const QByteArray &bytes);

    // "ConnectClient_Name=<client>;Server_Name=<server>;Stage=<stage>".
    static QString ConnectText(const QString &clientName, const QString &serverName, const QString &stage);
    // The client name of a Connect text as the server reads it.
    static QString ClientNameOf(const QString &connectText);
    // The echo the server sends back for a received Connect text.
    static QString EchoOf(const QString &received);

    // Only the text this client sent counts as its echo: an unchecked peer must not choose the
    // database host or the local administrator login.
    static bool IsEchoOf(const QString &received, const QString &sentConnectText);
    // The echo without "Connect", trimmed.
    static QString ReplyText(const QString &echo);
    // The database parameters of an echo's reply text: stage 1 is this very machine, as the
    // local account; any other stage the named server host, as the remote account.
    static EchoResult ParamsFromReply(const QString &replyText);

    // Client side, on the text of one read as received (not trimmed).
    static ClientMessageKind ClassifyForClient(const QString &received);
    // Server side, on the trimmed text of one read.
    static ServerMessageKind ClassifyForServer(const QString &received);

    // "MSG来自：<host>\r\n内容：\r\n<text>".
    static QString MessageToServer(const QString &clientName, const QString &text);
    // "MSG" + "\r\n" + line, for each line.
    static QString MessageToClient(const QStringList &lines);
    // The text a message carries after "MSG".
    static QString MessageBody(const QString &received);
    // What the client shows for a server message received at the given time.
    static QString ServerMessageShown(const QString &received, const QDateTime &at);
};

} // namespace lumora
