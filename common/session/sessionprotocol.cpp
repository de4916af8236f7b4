/*
 * Builds and parses the plain-text messages: Connect announcements of the form
 * ConnectClient_Name=…;Server_Name=…;Stage=…, their echoes, the Close and Disconnect commands, and
 * MSG messages joined with CR LF. Received texts are trimmed of blanks and control characters
 * before they are compared, except in the client's classification, which looks at the raw text.
 * GetStr cuts out a field between two markers, and ParamsFromReply turns an echo's stage and
 * server name into database parameters.
 */
#include "sessionprotocol.h"

#include "legacytext.h"

namespace lumora {

namespace {

const QString kConnect = QStringLiteral("Connect");
const QString kMsg = QStringLiteral("MSG");
const QString kCrLf = QStringLiteral("\r\n");

// Blanks and control characters, as both programs trim a received text.
QString trimControl(const QString &text)
{
    // Every code unit at or below 0x20 (space, tab, CR, LF and the rest) is stripped from both
    // ends; an all-blank text gives "".
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

} // namespace

QString GetStr(const QString &source, const QString &begin, const QString &end)
{
    // Both markers are searched from the start of source. For example, with
    // "ConnectClient_Name=PC1;Server_Name=S", "Client_Name=" and ";Server_Name", this gives b=7,
    // start=19 and e=22, so the result is "PC1".
    const qsizetype b = source.indexOf(begin);
    const qsizetype e = source.indexOf(end);
    if (b < 0 || e < 0)
        return QString();
    const qsizetype start = b + begin.size();
    // An end marker before or inside the begin marker, or directly after it (an empty field),
    // gives "".
    if (e <= start)
        return QString();
    return source.mid(start, e - start);
}

// The code page 936 bytes peers expect, and also the characters it lacks (rare characters of
// names), so peers reading code page 936 see no difference.
QByteArray SessionProtocol::Encode(const QString &text)
{
    return EncodeLegacyText(text);
}

QString SessionProtocol::Decode(const QByteArray &bytes)
{
    return DecodeLegacyText(bytes);
}

QString SessionProtocol::ConnectText(const QString &clientName, const QString &serverName,
                                     const QString &stage)
{
    return kConnect + QStringLiteral("Client_Name=") + clientName + QStringLiteral(";Server_Name=") +
           serverName + QStringLiteral(";Stage=") + stage;
}

QString SessionProtocol::ClientNameOf(const QString &connectText)
{
    return GetStr(connectText, QStringLiteral("Client_Name="), QStringLiteral(";Server_Name"));
}

QString SessionProtocol::EchoOf(const QString &received)
{
    return trimControl(received);
}

bool SessionProtocol::IsEchoOf(const QString &received, const QString &sentConnectText)
{
    const QString sent = trimControl(sentConnectText);
    // An empty sent text never matches, so a blank read cannot pass as an echo before any Connect
    // text has gone out.
    return !sent.isEmpty() && trimControl(received) == sent;
}

QString SessionProtocol::ReplyText(const QString &echo)
{
    // Drops the first seven characters without checking them; in onReadyRead it runs only on texts
    // already classified as echoes.
    return trimControl(echo.mid(kConnect.size()));
}

EchoResult SessionProtocol::ParamsFromReply(const QString &replyText)
{
    const QString marker = QStringLiteral("Stage=");
    const qsizetype at = replyText.indexOf(marker);
    // The stage is everything after the first "Stage=", trimmed: "Stage=1" gives 1, while a
    // missing marker or "Stage=x" fails toInt and returns the error with no parameters.
    const QString stageText = at < 0 ? QString() : trimControl(replyText.mid(at + marker.size()));
    bool ok = false;
    const int stage = stageText.toInt(&ok, 10);
    if (!ok)
        return {std::nullopt, QStringLiteral("“%1”不是有效的整数值。").arg(stageText)};

    // The server machine reaches its own database as a workstation does, over loopback: the
    // local account has no password and is let in through the server's private socket only.
    if (stage == 1)
        return {DbParams::Remote(QStringLiteral("127.0.0.1")), QString()};
    // Any other stage uses the host between "Server_Name=" and ";Stage": the reply text
    // "Client_Name=PC1;Server_Name=db01;Stage=2" gives db01.
    return {DbParams::Remote(GetStr(replyText, QStringLiteral("Server_Name="), QStringLiteral(";Stage"))),
            QString()};
}

ClientMessageKind SessionProtocol::ClassifyForClient(const QString &received)
{
    // Only Disconnect needs the whole untrimmed text to match, so "Disconnect" followed by CR LF
    // falls through to Ignored.
    if (received.startsWith(kConnect))
        return ClientMessageKind::Echo;
    if (received == DisconnectText())
        return ClientMessageKind::Disconnect;
    if (received.startsWith(kMsg))
        return ClientMessageKind::Message;
    return ClientMessageKind::Ignored;
}

ServerMessageKind SessionProtocol::ClassifyForServer(const QString &received)
{
    const QString text = trimControl(received);
    if (text.startsWith(kConnect))
        return ServerMessageKind::Connect;
    // Close is matched by prefix, so any trimmed text beginning with "Close" counts as Close.
    if (text.startsWith(CloseText()))
        return ServerMessageKind::Close;
    if (text.startsWith(kMsg))
        return ServerMessageKind::Message;
    return ServerMessageKind::Ignored;
}

QString SessionProtocol::MessageToServer(const QString &clientName, const QString &text)
{
    return kMsg + QStringLiteral("来自：") + clientName + kCrLf + QStringLiteral("内容：") + kCrLf + text;
}

QString SessionProtocol::MessageToClient(const QStringList &lines)
{
    QString text = kMsg;
    for (const QString &line : lines)
        text += kCrLf + line;
    return text;
}

QString SessionProtocol::MessageBody(const QString &received)
{
    // Cuts only the three characters of "MSG"; the rest is kept, including the leading CR LF that
    // MessageToClient puts there.
    return received.mid(kMsg.size());
}

QString SessionProtocol::ServerMessageShown(const QString &received, const QDateTime &at)
{
    return QStringLiteral("服务器消息 [") + at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
           QStringLiteral("]:") + kCrLf + MessageBody(received);
}

} // namespace lumora
