/*
 * Reads the programs' key=value configuration file into a LumoraConfig and keeps one shared copy,
 * loaded on first use and changed only through overrideDatabaseName.
 */
#include "lumoraconfig.h"

#include "programfolder.h"

#include <QFile>
#include <QTextStream>

namespace lumora {

namespace {
LumoraConfig &mutableInstance()
{
    // A function-local static: the file is read once, on the first call, and later edits to it are
    // not seen.
    static LumoraConfig config = LumoraConfig::load(ProgramFolder() + QStringLiteral("lumora.conf"));
    return config;
}
} // namespace

LumoraConfig LumoraConfig::load(const QString &filePath)
{
    LumoraConfig config;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return config;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" or starting with it; keys are lower-cased so case is ignored,
        // and a key repeated later overrides the earlier value.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"settingskey")
            config.settingsKey = value;
        else if (key == u"passwordkey")
            config.passwordKey = value;
        else if (key == u"database")
            config.databaseName = value;
        else if (key == u"databaseport") {
            bool ok = false;
            const int port = value.toInt(&ok);
            // A port that does not parse or lies outside 1 to 65535 leaves the default in place.
            if (ok && port > 0 && port < 65536)
                config.databasePort = port;
        } else if (key == u"localaccount")
            config.localAccount = value;
        else if (key == u"remoteaccount")
            config.remoteAccount = value;
        else if (key == u"remotepassword")
            config.remotePassword = value;
        else if (key == u"innodbbufferpool")
            config.innodbBufferPool = value;
        else if (key == u"calculator")
            config.calculatorProgram = value;
        else if (key == u"notepad")
            config.notepadProgram = value;
        else if (key == u"sessionsperaddress")
            config.sessionsPerAddress = qMax(0, value.toInt());
        else if (key == u"sessionsmax")
            config.sessionsOverall = qMax(0, value.toInt());
    }
    return config;
}

const LumoraConfig &LumoraConfig::instance()
{
    return mutableInstance();
}

void LumoraConfig::overrideDatabaseName(const QString &name)
{
    // Changes the shared copy, so every later instance() caller sees the new name.
    mutableInstance().databaseName = name;
}

} // namespace lumora
