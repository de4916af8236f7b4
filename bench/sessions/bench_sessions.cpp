// bench_sessions: many workstations log on to a running lumorahub at once, then log off at
// once, against a bare echo listener served the same way in the same run.
//
//   bench_sessions --port P --db-port D --echo-port E [--clients 1000,2000] [--runs 5]
//                  [--server-pid PID] [--echo-pid PID] [--host 127.0.0.1] [--db-host 127.0.0.1]
//                  [--db-user root] [--database lumora30]
//   bench_sessions --echo-server PORT     the bare echo listener
//
// lumorahub: "connect" lasts until every workstation has its echo and cstate lists every one
// with its port; "close" until cstate holds none after every one has sent "Close". The echo
// listener: "connect" until every echo is back, "close" until every "Close" is echoed. With the
// pids given, the processor time each server spent in the phase is measured as well.
// The database password, when the account has one, is read from LUMORA_BENCH_DB_PASSWORD.
// Against a loopback host each workstation connects from an address of its own (127.77.x.y),
// as workstations of a network do, so the server's per-address limit does not apply.
#include "benchdatabase.h"
#include "db.h"
#include "sessionprotocol.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>

using namespace lumora;

namespace {

QTextStream out(stdout);

struct Workstation {
    std::unique_ptr<QTcpSocket> socket;
    QString sent;
    QString expected; // what ends the current phase
    bool answered = false;
};

bool waitUntil(const std::function<bool()> &done, int msecs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > msecs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Every connection holds a file: thousands of them need more than the usual soft limit.
void raiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Processor time of every thread of the process so far, in milliseconds; 0 without a pid.
double cpuMs(qint64 pid)
{
    if (pid <= 0)
        return 0;
    double ns = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks + u'/' + task + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            ns += schedstat.readAll().split(' ').constFirst().toDouble();
    }
    return ns / 1e6;
}

int benchRows()
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM cstate WHERE Client_User LIKE 'BENCH-%'")).toInt();
}

// Echoes each read at once, as a server with nothing else to do would.
int runEchoServer(quint16 port)
{
    raiseOpenFileLimit();
    QTcpServer server;
    server.setListenBacklogSize(4096);
    server.setMaxPendingConnections(4096);
    if (!server.listen(QHostAddress::LocalHost, port))
        return 2;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->write(socket->readAll()); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return QCoreApplication::exec();
}

struct Phase {
    double ms = 0;
    double cpuMs = 0;
    bool ok = false;
};

struct Round {
    Phase connect;
    Phase close;
};

class Run {
public:
    Run(const QString &host, quint16 port, int count, bool withDatabase, qint64 serverPid)
        : m_host(host), m_port(port), m_withDatabase(withDatabase), m_pid(serverPid), m_stations(count)
    {
    }

    Round measure()
    {
        Round round;
        round.connect = timed([this] { return connectAll(); });
        if (round.connect.ok)
            round.close = timed([this] { return closeAll(); });
        for (Workstation &ws : m_stations)
            ws.socket->abort();
        return round;
    }

private:
    Phase timed(const std::function<bool()> &phase)
    {
        Phase result;
        const double cpuBefore = cpuMs(m_pid);
        QElapsedTimer clock;
        clock.start();
        result.ok = phase();
        result.ms = bench::MsSince(clock);
        result.cpuMs = cpuMs(m_pid) - cpuBefore;
        return result;
    }

    int answered() const
    {
        int n = 0;
        for (const Workstation &ws : m_stations)
            n += ws.answered ? 1 : 0;
        return n;
    }

    bool connectAll()
    {
        const int count = int(m_stations.size());
        for (int i = 0; i < count; ++i) {
            Workstation &ws = m_stations[i];
            const QString name = QStringLiteral("BENCH-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            ws.sent = SessionProtocol::ConnectText(name, m_host, QStringLiteral("0"));
            ws.expected = ws.sent;
            ws.answered = false;
            ws.socket = std::make_unique<QTcpSocket>();
            QTcpSocket *socket = ws.socket.get();
            QObject::connect(socket, &QTcpSocket::connected, socket,
                             [socket, &ws] { socket->write(SessionProtocol::Encode(ws.sent)); });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &ws] {
                if (SessionProtocol::IsEchoOf(SessionProtocol::Decode(socket->readAll()), ws.expected))
                    ws.answered = true;
            });
            if (m_host.startsWith(QStringLiteral("127.")))
                socket->bind(QHostAddress(QStringLiteral("127.77.%1.%2").arg(i / 250).arg(i % 250 + 1)), 0);
            socket->connectToHost(m_host, m_port);
        }
        if (!waitUntil([&] { return answered() == count; }, 60000)) {
            out << "  echoes: " << answered() << "/" << count << Qt::endl;
            return false;
        }
        if (!m_withDatabase)
            return true;
        if (!waitUntil([&] { return benchRows() == count; }, 60000)) {
            out << "  rows: " << benchRows() << "/" << count << Qt::endl;
            return false;
        }
        return true;
    }

    bool closeAll()
    {
        const QByteArray close = SessionProtocol::Encode(SessionProtocol::CloseText());
        for (Workstation &ws : m_stations) {
            ws.expected = SessionProtocol::CloseText();
            ws.answered = false;
            ws.socket->write(close);
        }
        if (m_withDatabase)
            return waitUntil([] { return benchRows() == 0; }, 60000);
        return waitUntil([&] { return answered() == int(m_stations.size()); }, 60000);
    }

    QString m_host;
    quint16 m_port;
    bool m_withDatabase;
    qint64 m_pid;
    std::vector<Workstation> m_stations;
};

QString spread(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(values.constFirst(), 0, 'f', 0)
        .arg(bench::Median(values), 0, 'f', 0)
        .arg(values.constLast(), 0, 'f', 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"clients", "Workstations of each size, comma-separated.", "n,m", "1000,2000"},
                       {"runs", "Runs of each size.", "n", "5"},
                       {"host", "Host of both servers.", "host", "127.0.0.1"},
                       {"port", "lumorahub port.", "port", "21888"},
                       {"server-pid", "lumorahub's process, for its processor time.", "pid"},
                       {"echo-port", "Port of the bare echo listener.", "port"},
                       {"echo-pid", "The echo listener's process.", "pid"},
                       {"db-host", "Database host.", "host", "127.0.0.1"},
                       {"db-port", "Database port.", "port", "3309"},
                       {"db-user", "Database account.", "user", "root"},
                       {"database", "Database name.", "name", "lumora30"},
                       {"echo-server", "Serve bare echoes on the port.", "port"}});
    parser.process(app);
    if (parser.isSet("echo-server"))
        return runEchoServer(quint16(parser.value("echo-server").toInt()));
    raiseOpenFileLimit();

    DbParams params;
    params.host = parser.value("db-host");
    params.port = parser.value("db-port").toInt();
    params.user = parser.value("db-user");
    params.password = qEnvironmentVariable("LUMORA_BENCH_DB_PASSWORD");
    params.database = parser.value("database");
    QString error;
    if (!Db::open(params, &error)) {
        out << "database: " << error << Qt::endl;
        return 2;
    }
    if (benchRows() != 0) {
        out << "cstate already lists BENCH- workstations; restart lumorahub first." << Qt::endl;
        return 2;
    }

    const QString host = parser.value("host");
    const int runs = qMax(1, parser.value("runs").toInt());
    bool ok = true;
    for (const QString &size : parser.value("clients").split(u',', Qt::SkipEmptyParts)) {
        const int count = size.toInt();
        QList<double> hubConnect, hubClose, echoConnect, echoClose;
        QList<double> hubConnectCpu, hubCloseCpu, echoConnectCpu, echoCloseCpu;
        for (int r = 0; r < runs; ++r) {
            // In turn, so that both see the same machine.
            const Round hub = Run(host, quint16(parser.value("port").toInt()), count, true,
                                  parser.value("server-pid").toLongLong())
                                  .measure();
            waitUntil([] { return false; }, 500); // the server lets the connections go
            ok = ok && hub.connect.ok && hub.close.ok;
            hubConnect << hub.connect.ms;
            hubClose << hub.close.ms;
            hubConnectCpu << hub.connect.cpuMs;
            hubCloseCpu << hub.close.cpuMs;
            if (!parser.isSet("echo-port"))
                continue;
            const Round echo = Run(host, quint16(parser.value("echo-port").toInt()), count, false,
                                   parser.value("echo-pid").toLongLong())
                                   .measure();
            waitUntil([] { return false; }, 500);
            ok = ok && echo.connect.ok && echo.close.ok;
            echoConnect << echo.connect.ms;
            echoClose << echo.close.ms;
            echoConnectCpu << echo.connect.cpuMs;
            echoCloseCpu << echo.close.cpuMs;
        }
        out << "== " << count << " workstations, " << runs << " runs (min / median / max, ms)" << Qt::endl;
        out << "lumorahub connect:  " << spread(hubConnect) << "   cpu " << spread(hubConnectCpu) << Qt::endl;
        out << "lumorahub close:    " << spread(hubClose) << "   cpu " << spread(hubCloseCpu) << Qt::endl;
        if (echoConnect.isEmpty())
            continue;
        out << "echo connect:       " << spread(echoConnect) << "   cpu " << spread(echoConnectCpu) << Qt::endl;
        out << "echo close:         " << spread(echoClose) << "   cpu " << spread(echoCloseCpu) << Qt::endl;
        // Each round took lumorahub, then the echo listener.
        out << "lumorahub / echo, connect:      " << bench::RatioRounds(hubConnect, echoConnect) << Qt::endl;
        out << "lumorahub / echo, close:        " << bench::RatioRounds(hubClose, echoClose) << Qt::endl;
        out << "lumorahub / echo, cpu connect:  " << bench::RatioRounds(hubConnectCpu, echoConnectCpu) << Qt::endl;
        out << "lumorahub / echo, cpu close:    " << bench::RatioRounds(hubCloseCpu, echoCloseCpu) << Qt::endl;
    }
    out << (ok ? "PASS" : "FAIL") << Qt::endl;
    return ok ? 0 : 1;
}
