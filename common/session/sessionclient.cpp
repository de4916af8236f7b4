/*
 * Wraps one TCP socket to the server. open drops any earlier connection and forgets the last
 * Connect text. onConnected marks the shared Session connected, takes the server name and stage
 * from the settings file unless typed values were asked for, then sends the Connect text and
 * remembers it. onReadyRead decodes each read, classifies it and turns it into signals, accepting
 * an echo only when it matches the remembered text. m_connecting tells onError whether a failure
 * came while connecting or afterwards.
 */
#include "sessionclient.h"

#include "clock.h"
#include "encipheredsettings.h"
#include "programfolder.h"
#include "session.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QTcpSocket>

namespace lumora {

SessionClient::SessionClient(QObject *parent)
    : QObject(parent), m_socket(new QTcpSocket(this)), m_settingsFolder(ProgramFolder()),
      m_clientName(QSysInfo::machineHostName())
{
    connect(m_socket, &QTcpSocket::connected, this, &SessionClient::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &SessionClient::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &SessionClient::onError);
}

void SessionClient::setSettingsFolder(const QString &folder)
{
    // Keeps exactly one trailing slash so settingsFileExists can append the file name directly:
    // "C:/app" becomes "C:/app/", and "C:/app/" stays as it is.
    m_settingsFolder = folder.endsWith(u'/') ? folder : folder + u'/';
}

bool SessionClient::settingsFileExists() const
{
    return QFileInfo(m_settingsFolder + kClientSettingsFile).isFile();
}

void SessionClient::open(const QString &host, int port)
{
    // Dropping the old connection and clearing the old Connect text first means an echo of an
    // earlier announcement can no longer match.
    m_socket->abort();
    m_connectText.clear();
    m_connecting = true;
    m_socket->connectToHost(host, static_cast<quint16>(port));
}

void SessionClient::close()
{
    m_connecting = false;
    // Only a connected socket has pending bytes worth pushing; abort then drops the connection
    // without waiting.
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->flush();
    m_socket->abort();
}

bool SessionClient::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

qint64 SessionClient::send(const QString &text)
{
    // A socket that is not connected gives -1 without writing; both -1 and 0 count as failure and
    // raise the Send error.
    const qint64 written = isConnected() ? m_socket->write(SessionProtocol::Encode(text)) : -1;
    if (written < 1)
        emit errorOccurred(SessionSocketError::Send, m_socket->errorString());
    return written;
}

void SessionClient::sendClose()
{
    if (isConnected())
        send(SessionProtocol::CloseText());
}

void SessionClient::flush(int msecs)
{
    if (isConnected() && m_socket->bytesToWrite() > 0)
        m_socket->waitForBytesWritten(msecs);
}

void SessionClient::onConnected()
{
    m_connecting = false;
    Session &session = Session::instance();
    session.ServerConnected = true;
    session.ConnectTestPassed = true;
    // Unless typed values were asked for, the settings file's server and stage overwrite the
    // session's before announcing; with no file, the session's current values go out.
    if (!m_announceTyped && settingsFileExists()) {
        EncipheredSettings settings = EncipheredSettings::client(m_settingsFolder);
        settings.load();
        session.ServerHost = settings.value(kSettingServer);
        session.StageValue = settings.value(kSettingStage);
    }
    // Remembered so that onReadyRead accepts only an echo of exactly this text.
    m_connectText = SessionProtocol::ConnectText(m_clientName, session.ServerHost, session.StageValue);
    send(m_connectText);
    emit connected();
}

void SessionClient::onReadyRead()
{
    const QString text = SessionProtocol::Decode(m_socket->readAll());
    switch (SessionProtocol::ClassifyForClient(text)) {
    case ClientMessageKind::Echo: {
        // An echo of any other Connect text is dropped without touching the session.
        if (!SessionProtocol::IsEchoOf(text, m_connectText))
            return;
        Session::instance().ServerReplyText = SessionProtocol::ReplyText(text);
        const EchoResult result = SessionProtocol::ParamsFromReply(Session::instance().ServerReplyText);
        // A reply whose stage is not an integer raises echoInvalid with the conversion message
        // instead of giving parameters.
        if (result.params)
            emit echoAccepted(*result.params);
        else
            emit echoInvalid(result.error);
        return;
    }
    case ClientMessageKind::Disconnect:
        emit disconnectOrdered();
        return;
    case ClientMessageKind::Message:
        emit messageReceived(SessionProtocol::ServerMessageShown(text, Clock::now()));
        return;
    case ClientMessageKind::Ignored:
        return;
    }
}

void SessionClient::onError(QAbstractSocket::SocketError error)
{
    // Read before clearing, so a refused or timed-out attempt is reported as Connect while
    // connecting, but the same failure on an established socket is reported as Receive.
    const bool wasConnecting = m_connecting;
    m_connecting = false;
    SessionSocketError kind = SessionSocketError::General;
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        return; // the server going away ends nothing by itself
    case QAbstractSocket::HostNotFoundError:
        kind = SessionSocketError::Lookup;
        break;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        kind = wasConnecting ? SessionSocketError::Connect : SessionSocketError::Receive;
        break;
    default:
        kind = wasConnecting ? SessionSocketError::General : SessionSocketError::Receive;
        break;
    }
    emit errorOccurred(kind, m_socket->errorString());
}

} // namespace lumora
