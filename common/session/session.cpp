#include "session.h"

#include "encipheredsettings.h"
#include "workstationid.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

namespace lumora {

Session &Session::instance()
{
    static Session session;
    return session;
}

void Session::reset()
{
    instance() = Session{};
}

QString ComputerName()
{
    return QSysInfo::machineHostName().left(15);
}

namespace {

// The settings key of the installation's identity.
constexpr QLatin1String kSettingWorkstation("Workstation");
constexpr qsizetype kWorkstationIdLength = 24;

bool wellFormedId(const QString &id)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{24}$"));
    return hex.match(id).hasMatch();
}

} // namespace

QString WorkstationIdIn(const QString &folder)
{
    EncipheredSettings settings = EncipheredSettings::client(folder);
    settings.load();
    const QString stored = settings.value(kSettingWorkstation).trimmed();
    if (wellFormedId(stored))
        return stored;
    const QString made = NewWorkstationId(folder, QSysInfo::machineUniqueId());
    settings.setValue(kSettingWorkstation, made);
    // A folder that cannot be written keeps nothing; the identity made from the machine and the
    // folder is then the same at every start.
    settings.save();
    return made;
}

QString NewWorkstationId(const QString &folder, const QByteArray &machineId)
{
    // Without the machine's own identity: random, so that no two installations share it, kept
    // only where the settings file can be written.
    if (machineId.isEmpty())
        return QUuid::createUuid().toString(QUuid::Id128).left(kWorkstationIdLength);
    // The machine's identity is unique to the machine, the folder's path to the installation on it
    // (the computer's name is neither: cut to 15 characters, and names repeat).
    const QFileInfo installation(folder);
    const QString path = installation.canonicalFilePath().isEmpty() ? installation.absoluteFilePath()
                                                                      : installation.canonicalFilePath();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(machineId);
    hash.addData(QByteArrayView("\n"));
    hash.addData(path.toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(kWorkstationIdLength));
}

QString WorkstationId()
{
    static const QString id = WorkstationIdIn(ProgramFolder());
    return id;
}

QString DraftKey(const QString &documentNumber)
{
    return documentNumber + WorkstationId();
}

} // namespace lumora
