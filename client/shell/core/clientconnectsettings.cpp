/*
 * Reads and writes the client's connection settings through EncipheredSettings, and words the
 * message shown when the stored port cannot be used. Reading records a damage message instead of
 * failing; saving merges into the existing file only when it is readable text.
 */
#include "clientconnectsettings.h"

#include "encipheredsettings.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace lumora {

namespace {
constexpr int kShownCharacters = 32;

// Keeps at most 32 characters, then adds an ellipsis. Each non-printable character becomes a white
// square, while surrogate halves pass so that paired characters survive.
QString shownText(const QString &text)
{
    QString shown;
    for (const QChar c : text) {
        if (shown.size() >= kShownCharacters) {
            shown += u'…';
            break;
        }
        shown += (c.isPrint() || c.isSurrogate()) ? c : QChar(0x25A1);
    }
    return shown;
}
// A settings file a program wrote: UTF-8 text without control characters but line ends and tabs,
// of a settings file's size.
bool isTextSettingsFile(const QString &path)
{
    QFile file(path);
    // A file larger than a settings file can be is refused without being read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > IniFile::kLargestFile)
        return false;
    const QByteArray bytes = file.read(IniFile::kLargestFile);
    if (file.error() != QFileDevice::NoError)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return false;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t')
            return false;
    }
    return true;
}
} // namespace

QString PortConversionMessage(const QString &portText, const QString &filePath)
{
    return QStringLiteral("“%1”不是有效的整数值。\n\n设置文件“%2”中的通信端口无法读取，请重新设置连接参数。")
        .arg(shownText(portText), QDir::toNativeSeparators(filePath));
}

ClientConnectSettings ReadClientConnectSettings(const QString &folder)
{
    EncipheredSettings file = EncipheredSettings::client(folder);
    file.load();
    ClientConnectSettings settings;
    settings.server = file.value(kSettingServer);
    const QString portText = file.value(kSettingPort);
    bool ok = false;
    settings.port = portText.toInt(&ok);
    // "8080" gives port 8080 and no damage; "70000" converts but is out of range, and an empty
    // text does not convert, so both set the damage message.
    if (!ok || settings.port < 0 || settings.port > 65535)
        settings.damage = PortConversionMessage(portText, file.filePath());
    return settings;
}

bool SaveClientConnectSettings(const QString &folder, const QString &server, const QString &port,
                               const QString &stage)
{
    EncipheredSettings file = EncipheredSettings::client(folder);
    // Loading is skipped for a non-text file, so the save writes only the three keys given here.
    if (isTextSettingsFile(file.filePath()))
        file.load();
    file.setValue(kSettingServer, server);
    file.setValue(kSettingPort, port);
    file.setValue(kSettingStage, stage);
    return file.save();
}

} // namespace lumora
