// A scriptable TCP peer for protocol tests: it listens (as a server program would) or
// connects (as a workstation would), records every read as one text and sends scripted texts.
// Texts travel in the protocol's encoding (GBK).
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace lumora::test {

class TestPeer : public QObject {
    Q_OBJECT
public:
    explicit TestPeer(QObject *parent = nullptr);
    ~TestPeer() override;

    // Listens on 127.0.0.1 at a free port.
    bool listen();
    quint16 port() const;
    // Stops listening; connections already made stay.
    void stopListening();

    // Connects to a listening program; true when connected within the time.
    bool connectTo(const QString &host, quint16 port, int msecs = 5000);

    // Answer every Connect text with its echo (trimmed), as the server program does.
    void setEchoConnect(bool echo) { m_echoConnect = echo; }
    // A peer that never reads: what is sent to it stays in the kernel's buffers and then with
    // the sender. Set before connecting.
    void setNeverReads(bool neverReads) { m_neverReads = neverReads; }
    // Called for every read; may send answers. Runs after the automatic echo.
    void setOnReceived(std::function<void(TestPeer &, const QString &)> handler)
    {
        m_onReceived = std::move(handler);
    }

    // Sends one text on every connection (one write each); false when there is none.
    bool send(const QString &text);
    bool sendRaw(const QByteArray &bytes);
    // Closes every connection from this side.
    void closeConnections();

    QStringList received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    int connectionCount() const { return int(m_sockets.size()); }
    // Bytes written to the connections that this side has not yet handed to the kernel.
    qint64 unsentBytes() const;

    // A TCP port of 127.0.0.1 that nothing listens on just now.
    static quint16 freePort();
    // Something accepts connections on 127.0.0.1 at the port.
    static bool portAnswers(quint16 port);

    // Runs the event loop until the condition holds or the time is up.
    static bool waitUntil(const std::function<bool()> &condition, int msecs = 5000);
    bool waitForConnection(int msecs = 5000);
    // Until a received text equals (or, with prefix, starts with) the given one.
    bool waitForReceived(const QString &text, int msecs = 5000, bool prefix = false);

private:
    void adopt(QTcpSocket *socket);
    void onRead(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    QList<QTcpSocket *> m_sockets;
    QStringList m_received;
    bool m_echoConnect = true;
    bool m_neverReads = false;
    std::function<void(TestPeer &, const QString &)> m_onReceived;
};

} // namespace lumora::test
