// bench_sessions: many workstations connect to a running lumorahub at once. Each must get
// its echo and its cstate row; after every one has sent "Close", cstate holds none of them.
//
//   bench_sessions [--clients 200] [--host 127.0.0.1] [--port 21888]
//                  [--db-host 127.0.0.1] [--db-port 3309] [--db-user root] [--database lumora30]
//   bench_sessions --echo-server PORT     a bare echo listener: the baseline
//   bench_sessions --echo-only ...        only the echoes (against the baseline)
// The database password, when the account has one, is read from LUMORA_BENCH_DB_PASSWORD.
// Against a loopback host each workstation connects from an address of its own (127.77.x.y),
// as workstations of a network do, so the server's per-address limit does not apply.
#include "db.h"
#include "sessionprotocol.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace lumora;

namespace {

struct Workstation {
    QString name;
    std::unique_ptr<QTcpSocket> socket;
    QString sent;
    bool echoed = false;
};

bool waitUntil(const std::function<bool()> &done, int msecs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > msecs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

int benchRows()
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM cstate WHERE Client_User LIKE 'BENCH-%'")).toInt();
}

// Echoes each read at once, as a server with nothing else to do would.
int runEchoServer(quint16 port)
{
    QTcpServer server;
    server.setListenBacklogSize(4096);
    server.setMaxPendingConnections(4096);
    if (!server.listen(QHostAddress::LocalHost, port))
        return 2;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->write(socket->readAll()); });
    });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Workstations."),
                                     QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("lumorahub host."),
                                  QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("lumorahub port."),
                                  QStringLiteral("port"), QStringLiteral("21888"));
    const QCommandLineOption dbHost(QStringLiteral("db-host"), QStringLiteral("Database host."),
                                    QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption dbPort(QStringLiteral("db-port"), QStringLiteral("Database port."),
                                    QStringLiteral("port"), QStringLiteral("3309"));
    const QCommandLineOption dbUser(QStringLiteral("db-user"), QStringLiteral("Database account."),
                                    QStringLiteral("user"), QStringLiteral("root"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database name."),
                                      QStringLiteral("name"), QStringLiteral("lumora30"));
    const QCommandLineOption echoServer(QStringLiteral("echo-server"), QStringLiteral("Serve bare echoes."),
                                        QStringLiteral("port"));
    const QCommandLineOption echoOnly(QStringLiteral("echo-only"), QStringLiteral("Measure the echoes only."));
    parser.addOptions({clients, host, port, dbHost, dbPort, dbUser, database, echoServer, echoOnly});
    parser.process(app);
    QTextStream out(stdout);
    if (parser.isSet(echoServer))
        return runEchoServer(quint16(parser.value(echoServer).toInt()));
    const bool withDatabase = !parser.isSet(echoOnly);

    DbParams params;
    params.host = parser.value(dbHost);
    params.port = parser.value(dbPort).toInt();
    params.user = parser.value(dbUser);
    params.password = qEnvironmentVariable("LUMORA_BENCH_DB_PASSWORD");
    params.database = parser.value(database);
    QString error;
    if (withDatabase && !Db::open(params, &error)) {
        out << "database: " << error << Qt::endl;
        return 2;
    }
    if (withDatabase && benchRows() != 0) {
        out << "cstate already lists BENCH- workstations; restart lumorahub first." << Qt::endl;
        return 2;
    }

    const int count = parser.value(clients).toInt();
    std::vector<Workstation> stations(count);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        Workstation &ws = stations[i];
        ws.name = QStringLiteral("BENCH-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        ws.sent = SessionProtocol::ConnectText(ws.name, parser.value(host), QStringLiteral("0"));
        ws.socket = std::make_unique<QTcpSocket>();
        QTcpSocket *socket = ws.socket.get();
        QObject::connect(socket, &QTcpSocket::connected, socket,
                         [socket, &ws] { socket->write(SessionProtocol::Encode(ws.sent)); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &ws] {
            if (SessionProtocol::IsEchoOf(SessionProtocol::Decode(socket->readAll()), ws.sent))
                ws.echoed = true;
        });
        if (parser.value(host).startsWith(QStringLiteral("127.")))
            socket->bind(QHostAddress(QStringLiteral("127.77.%1.%2").arg(i / 250).arg(i % 250 + 1)), 0);
        socket->connectToHost(parser.value(host), quint16(parser.value(port).toInt()));
    }
    const auto echoed = [&] {
        int n = 0;
        for (const Workstation &ws : stations)
            n += ws.echoed ? 1 : 0;
        return n;
    };
    const bool allEchoed = waitUntil([&] { return echoed() == count; }, 60000);
    const qint64 echoMs = clock.elapsed();
    if (!withDatabase) {
        out << "echoes: " << echoed() << "/" << count << " in " << echoMs << " ms" << Qt::endl;
        out << (allEchoed ? "PASS" : "FAIL") << Qt::endl;
        return allEchoed ? 0 : 1;
    }
    const bool allListed = waitUntil([&] { return benchRows() == count; }, 30000);
    const qint64 listedMs = clock.elapsed();
    int portsRight = 0;
    for (const Workstation &ws : stations) {
        const QVariant listedPort =
            QueryValue(QStringLiteral("SELECT Client_Port FROM cstate WHERE Client_User=?"), {ws.name});
        portsRight += listedPort.toString() == QString::number(ws.socket->localPort()) ? 1 : 0;
    }
    out << "echoes: " << echoed() << "/" << count << " in " << echoMs << " ms" << Qt::endl;
    out << "rows:   " << benchRows() << "/" << count << " after " << listedMs
        << " ms; ports right: " << portsRight << Qt::endl;

    clock.restart();
    for (Workstation &ws : stations)
        ws.socket->write(SessionProtocol::Encode(SessionProtocol::CloseText()));
    const bool allClosed = waitUntil([] { return benchRows() == 0; }, 30000);
    out << "close:  " << benchRows() << " rows left after " << clock.elapsed() << " ms" << Qt::endl;
    for (Workstation &ws : stations)
        ws.socket->disconnectFromHost();

    const bool ok = allEchoed && allListed && portsRight == count && allClosed;
    out << (ok ? "PASS" : "FAIL") << Qt::endl;
    return ok ? 0 : 1;
}
