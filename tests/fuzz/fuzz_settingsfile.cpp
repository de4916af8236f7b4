// Any bytes as a settings file (the programs' Cli_GdzcIni.ini and Ser_GdzcIni.ini): its sections
// and keys, and every value deciphered as a setting and as a stored password are.
#include "inifile.h"
#include "lumoraconfig.h"
#include "stringcipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // IniFile reads files: each input is written to one file of this process.
    static const QString path =
        QDir::tempPath() + QStringLiteral("/lumora_fuzz_settings_%1.ini").arg(QCoreApplication::applicationPid());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // The delivered keys, without reading a lumora.conf.
    static const lumora::LumoraConfig config;
    lumora::IniFile ini;
    ini.load(path);
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section)) {
            const QString value = ini.value(section, key);
            lumora::StringCipher::DecryptIniValue(value, config.settingsKey);
            lumora::StringCipher::DecryptPassword(value, config.passwordKey);
        }
    }
    return 0;
}
