/*
 * Binds one in-memory IniFile to a path and a section fixed at construction. Only load() and
 * save() touch the file. Every key goes to that one section, with values enciphered by setValue()
 * and deciphered by value().
 */
#include "encipheredsettings.h"

#include "stringcipher.h"

#include <QFileInfo>

namespace lumora {

EncipheredSettings::EncipheredSettings(const QString &filePath, const QString &section)
    : m_path(filePath), m_section(section)
{
}

EncipheredSettings EncipheredSettings::client(const QString &folder)
{
    // The folder and file name are joined by plain concatenation, so the folder must end with a
    // separator.
    return EncipheredSettings(folder + kClientSettingsFile, kClientSettingsSection);
}

EncipheredSettings EncipheredSettings::server(const QString &folder)
{
    return EncipheredSettings(folder + kServerSettingsFile, kServerSettingsSection);
}

bool EncipheredSettings::exists() const
{
    return QFileInfo(m_path).isFile();
}

bool EncipheredSettings::load()
{
    return m_ini.load(m_path);
}

bool EncipheredSettings::save() const
{
    return m_ini.save(m_path);
}

bool EncipheredSettings::contains(const QString &key) const
{
    return m_ini.contains(m_section, key);
}

QString EncipheredSettings::value(const QString &key, const QString &defaultValue) const
{
    // The default for an absent key is returned as given, without deciphering; a present key's
    // stored text always passes through DecryptIniValue.
    if (!m_ini.contains(m_section, key))
        return defaultValue;
    return StringCipher::DecryptIniValue(m_ini.value(m_section, key));
}

void EncipheredSettings::setValue(const QString &key, const QString &plainValue)
{
    // Only the value is enciphered; the section and the key are written as plain text.
    m_ini.setValue(m_section, key, StringCipher::EncryptIniValue(plainValue));
}

void EncipheredSettings::remove(const QString &key)
{
    m_ini.remove(m_section, key);
}

} // namespace lumora
