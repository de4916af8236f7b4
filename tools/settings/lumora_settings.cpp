// lumora_settings: writes the local defaults (this machine is the database machine, port
// 21888) into the settings files of the server's and the client's program folders, leaving
// every file that already exists alone (with --set-port it takes the port and keeps the rest).
// With --get-port it writes nothing and prints the port the server's settings file gives, the
// default where the file is missing or its port unreadable, so that a port chosen once stays.
//
//   lumora_settings [--server <folder>] [--client <folder>] [--port <port>] [--set-port] [--force]
//   lumora_settings --server <folder> --get-port
#include "encipheredsettings.h"
#include "lumoraconfig.h"
#include "sessionprotocol.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace lumora;

namespace {

bool write(EncipheredSettings settings, bool withDsn, const QString &port, bool force, bool setPort,
           QTextStream &out)
{
    if (settings.exists() && !force) {
        if (setPort) {
            if (!settings.load()) {
                out << "cannot read " << settings.filePath() << Qt::endl;
                return false;
            }
            if (settings.value(kSettingPort) != port) {
                settings.setValue(kSettingPort, port);
                if (!settings.save()) {
                    out << "cannot write " << settings.filePath() << Qt::endl;
                    return false;
                }
                out << "set port " << port << " in " << settings.filePath() << Qt::endl;
                return true;
            }
        }
        out << "kept " << settings.filePath() << Qt::endl;
        return true;
    }
    QDir().mkpath(QFileInfo(settings.filePath()).absolutePath());
    if (withDsn)
        settings.setValue(kSettingDsn, QStringLiteral("User_Name=") + LumoraConfig::instance().localAccount +
                                           QStringLiteral(";Server=127.0.0.1"));
    settings.setValue(kSettingServer, QStringLiteral("127.0.0.1"));
    settings.setValue(kSettingPort, port);
    settings.setValue(kSettingStage, QStringLiteral("1"));
    if (!settings.save()) {
        out << "cannot write " << settings.filePath() << Qt::endl;
        return false;
    }
    out << "wrote " << settings.filePath() << Qt::endl;
    return true;
}

QString folderOf(const QString &path)
{
    QString folder = QDir(path).absolutePath();
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The listening port kept in the server's settings file; the default where there is none.
QString keptPort(EncipheredSettings settings)
{
    if (settings.load()) {
        bool ok = false;
        const int port = settings.value(kSettingPort).trimmed().toInt(&ok);
        if (ok && port >= 1 && port <= 65535)
            return QString::number(port);
    }
    return QString::number(SessionProtocol::kDefaultPort);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes one-machine default settings files where missing."));
    parser.addHelpOption();
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("The lumorahub program folder."),
                                    QStringLiteral("folder"));
    const QCommandLineOption client(
        QStringLiteral("client"), QStringLiteral("The lumoradesk program folder."), QStringLiteral("folder"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The server's listening port."),
                                  QStringLiteral("port"), QString::number(SessionProtocol::kDefaultPort));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace existing files."));
    const QCommandLineOption setPort(QStringLiteral("set-port"),
                                     QStringLiteral("Existing files take the port and keep everything else."));
    const QCommandLineOption getPort(QStringLiteral("get-port"),
                                     QStringLiteral("Print the server's kept port (the default if none); write nothing."));
    parser.addOptions({server, client, port, setPort, force, getPort});
    parser.process(app);
    if (!parser.isSet(server) && !parser.isSet(client))
        parser.showHelp(2);

    QTextStream out(stdout);
    if (parser.isSet(getPort)) {
        if (!parser.isSet(server))
            parser.showHelp(2);
        out << keptPort(EncipheredSettings::server(folderOf(parser.value(server)))) << Qt::endl;
        return 0;
    }
    bool ok = true;
    if (parser.isSet(server))
        ok &= write(EncipheredSettings::server(folderOf(parser.value(server))), true, parser.value(port),
                    parser.isSet(force), parser.isSet(setPort), out);
    if (parser.isSet(client))
        ok &= write(EncipheredSettings::client(folderOf(parser.value(client))), false, parser.value(port),
                    parser.isSet(force), parser.isSet(setPort), out);
    return ok ? 0 : 1;
}
