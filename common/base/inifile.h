// A small INI reader and writer for the programs' settings files.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

// Section and key names are matched without regard to case; a name keeps the spelling it
// was first seen with. A value is everything after the first "=" of its line, blanks around
// it trimmed, so Base64 padding survives. On reading, lines starting with ";" or "#" are
// comments, a UTF-8 byte-order mark is skipped and CRLF line ends are accepted; of a key
// repeated within a section the first occurrence counts, and a section header seen again
// continues the earlier section. Lines before the first header belong to a nameless section
// (section ""). Saving writes "[Section]" and "Key=Value" lines in insertion order; comments
// and lines without "=" are not kept.
class IniFile {
public:
    // A settings file holds a few short lines: a file larger than this is no settings file.
    static constexpr qint64 kLargestFile = 1024 * 1024;

    // Replaces the contents with the file's; false (and empty) when it is missing, unreadable or
    // larger than kLargestFile.
    bool load(const QString &path);
    // Writes all sections atomically; false when the file cannot be written.
    bool save(const QString &path) const;

    QString value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    bool contains(const QString &section, const QString &key) const;
    // Line breaks in the value become blanks and the value is trimmed, as it would be read back.
    void setValue(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);

    QStringList sections() const;
    QStringList keys(const QString &section) const;
    void clear() { m_sections.clear(); }

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    const Section *findSection(const QString &name) const;
    Section &sectionFor(const QString &name);
    static qsizetype indexOfKey(const Section &section, const QString &key);

    QList<Section> m_sections;
};

} // namespace lumora
