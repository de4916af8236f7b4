#include "workstationid.h"

#include "encipheredsettings.h"
#include "programfolder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

namespace lumora {

namespace {

// The settings keys of the installation's identity and of where it was made.
constexpr QLatin1String kSettingWorkstation("Workstation");
constexpr QLatin1String kSettingFingerprint("WorkstationFingerprint");
constexpr qsizetype kWorkstationIdLength = 24;
constexpr qsizetype kFingerprintLength = 32;

bool wellFormedId(const QString &id)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{24}$"));
    return hex.match(id).hasMatch();
}

QString canonicalFolder(const QString &folder)
{
    const QFileInfo installation(folder);
    const QString canonical = installation.canonicalFilePath();
    return canonical.isEmpty() ? installation.absoluteFilePath() : canonical;
}

// The place hashed under a label of its own, so that a fingerprint never doubles as an identity.
QString placeHash(QByteArrayView label, const WorkstationPlace &place, qsizetype length)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(label);
    hash.addData(QByteArrayView("\n"));
    hash.addData(place.machineId);
    hash.addData(QByteArrayView("\n"));
    hash.addData(place.hostName.toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(canonicalFolder(place.folder).toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(length));
}

QString randomWorkstationId()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(kWorkstationIdLength);
}

} // namespace

WorkstationPlace WorkstationPlace::here(const QString &folder)
{
    return {QSysInfo::machineUniqueId(), QSysInfo::machineHostName(), folder};
}

QString WorkstationFingerprint(const WorkstationPlace &place)
{
    return placeHash("fingerprint", place, kFingerprintLength);
}

QString PlaceBoundWorkstationId(const WorkstationPlace &place)
{
    // The name joins the machine's identity, which clones share; without one, name and folder.
    return placeHash("workstation", place, kWorkstationIdLength);
}

QString WorkstationIdIn(const WorkstationPlace &place)
{
    EncipheredSettings settings = EncipheredSettings::client(place.folder);
    settings.load();
    const QString fingerprint = WorkstationFingerprint(place);
    const QString stored = settings.value(kSettingWorkstation).trimmed();
    if (wellFormedId(stored)) {
        if (settings.value(kSettingFingerprint).trimmed() == fingerprint)
            return stored;
        if (!settings.contains(kSettingFingerprint)) {
            // Stored before fingerprints were kept: taken as this installation's own, and
            // fingerprinted by the first start that can write.
            settings.setValue(kSettingFingerprint, fingerprint);
            settings.save();
            return stored;
        }
        // Made elsewhere: the file came with a disk image or a copied folder, or the computer was
        // renamed. Its draft lines belong to the other installation.
    }
    const QString made = randomWorkstationId();
    settings.setValue(kSettingWorkstation, made);
    settings.setValue(kSettingFingerprint, fingerprint);
    if (settings.save())
        return made;
    // A folder that cannot be written keeps nothing: every start makes the same one again.
    return PlaceBoundWorkstationId(place);
}

QString WorkstationIdIn(const QString &folder)
{
    return WorkstationIdIn(WorkstationPlace::here(folder));
}

QString WorkstationId()
{
    static const QString id = WorkstationIdIn(ProgramFolder());
    return id;
}

} // namespace lumora
