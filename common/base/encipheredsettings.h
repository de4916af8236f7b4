// The programs' settings files: one section whose every value is enciphered.
#pragma once

#include "inifile.h"
#include "programfolder.h"

#include <QLatin1String>
#include <QString>

namespace lumora {

inline constexpr QLatin1String kClientSettingsFile("Cli_GdzcIni.ini");
inline constexpr QLatin1String kClientSettingsSection("Cli_GdzcSet");
inline constexpr QLatin1String kServerSettingsFile("Ser_GdzcIni.ini");
inline constexpr QLatin1String kServerSettingsSection("Ser_GdzcSet");

// Keys, in the order the connection dialogs write them (the client has no "DSN").
inline constexpr QLatin1String kSettingDsn("DSN");
inline constexpr QLatin1String kSettingServer("Server");
inline constexpr QLatin1String kSettingPort("dk");
inline constexpr QLatin1String kSettingStage("Stage");

// Reads and writes plain values of one section of a settings file, each value passing
// through StringCipher::EncryptIniValue / DecryptIniValue on its own. Nothing touches the
// disk except load() and save(); save() writes the whole file atomically.
class EncipheredSettings {
public:
    EncipheredSettings(const QString &filePath, const QString &section);
    // The settings file of either program in a folder given with a trailing "/".
    static EncipheredSettings client(const QString &folder = ProgramFolder());
    static EncipheredSettings server(const QString &folder = ProgramFolder());

    const QString &filePath() const { return m_path; }
    const QString &section() const { return m_section; }
    bool exists() const;

    // False when the file is missing or unreadable; the settings are then empty, and
    // save() creates the file.
    bool load();
    bool save() const;

    bool contains(const QString &key) const;
    // The deciphered value; defaultValue only when the key is absent.
    QString value(const QString &key, const QString &defaultValue = {}) const;
    void setValue(const QString &key, const QString &plainValue);
    void remove(const QString &key);

    const IniFile &ini() const { return m_ini; }

private:
    QString m_path;
    QString m_section;
    IniFile m_ini;
};

} // namespace lumora
