#include "session.h"

#include "encipheredsettings.h"
#include "workstationid.h"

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
    // Random, so that no two installations share it whatever their computers are called.
    const QString made = QUuid::createUuid().toString(QUuid::Id128).left(kWorkstationIdLength);
    settings.setValue(kSettingWorkstation, made);
    // A folder that cannot be written keeps the identity for this run only.
    settings.save();
    return made;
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
