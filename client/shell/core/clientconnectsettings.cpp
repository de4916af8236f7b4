#include "clientconnectsettings.h"

#include "encipheredsettings.h"

#include <QDir>

namespace lumora {

namespace {
constexpr int kShownCharacters = 32;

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
    if (!ok || settings.port < 0 || settings.port > 65535)
        settings.damage = PortConversionMessage(portText, file.filePath());
    return settings;
}

} // namespace lumora
