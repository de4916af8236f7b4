/*
 * Keeps an INI file as an ordered list of sections, each an ordered list of key and value entries,
 * so saving writes them back in the order they were first seen. load() parses lines into that list
 * and save() renders it and hands the text to ReplaceFileWith. The accessors find sections and
 * keys through findSection, sectionFor and indexOfKey, which compare names without regard to case.
 */
#include "inifile.h"

#include "filereplacement.h"

#include <QFile>

namespace lumora {

namespace {
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

bool IniFile::load(const QString &path)
{
    // Cleared first, so a failed load leaves the object empty rather than holding the previous
    // file.
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile)
        return false;
    // Reading at most kLargestFile also bounds a file that grew after the size check.
    QByteArray content = file.read(kLargestFile);
    if (file.error() != QFileDevice::NoError)
        return false;
    // A UTF-8 byte-order mark would otherwise become part of the first key or header.
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);

    QString current;
    const QStringList lines = QString::fromUtf8(content).split(u'\n');
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed(); // also drops the CR of a CRLF
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header without "]" takes the rest of the line, so "[Main" names section "Main"; "[
            // ]" trims to "" and so continues the nameless section.
            current = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            // Created here so that an empty section is still listed and saved, and a repeated
            // header lands on the earlier section.
            sectionFor(current);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        // Before any header current is empty, which puts these keys in the nameless section.
        Section &section = sectionFor(current);
        // Only the first value of a repeated key is kept; mid(eq + 1) keeps later "=" signs, so
        // "Key=abc==" stores "abc==".
        if (indexOfKey(section, key) < 0)
            section.entries.append({key, line.mid(eq + 1).trimmed()});
    }
    return true;
}

bool IniFile::save(const QString &path) const
{
    QString text;
    // Keys outside any section must come before the first header to be read back there.
    if (const Section *loose = findSection(QString())) {
        for (const Entry &entry : loose->entries)
            text += entry.key + u'=' + entry.value + u'\n';
    }
    for (const Section &section : m_sections) {
        if (section.name.isEmpty())
            continue;
        // Sections are separated by a blank line, with none before the first line of the file.
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + section.name + QStringLiteral("]\n");
        for (const Entry &entry : section.entries)
            text += entry.key + u'=' + entry.value + u'\n';
    }

    // Replaced whole or not at all: the settings hold the connection and the installation's identity.
    return ReplaceFileWith(path, text.toUtf8());
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Section *found = findSection(section);
    const qsizetype at = found ? indexOfKey(*found, key) : -1;
    // A missing section and a missing key both yield defaultValue; contains() tells them apart
    // from a stored value.
    return at < 0 ? defaultValue : found->entries.at(at).value;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const Section *found = findSection(section);
    return found && indexOfKey(*found, key) >= 0;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // A line break would split the line and a value is read back trimmed: store it as read.
    QString stored = value;
    stored.replace(u'\r', u' ').replace(u'\n', u' ');
    stored = stored.trimmed();
    // The name is trimmed here because sectionFor compares it as given.
    Section &target = sectionFor(section.trimmed());
    const qsizetype at = indexOfKey(target, key);
    if (at >= 0)
        target.entries[at].value = stored;
    else
        target.entries.append({key.trimmed(), stored});
}

void IniFile::remove(const QString &section, const QString &key)
{
    for (Section &s : m_sections) {
        if (!sameName(s.name, section.trimmed()))
            continue;
        // sectionFor never adds a second section of the same name, so the first match is the only
        // one.
        s.entries.removeIf([&](const Entry &e) { return sameName(e.key, key.trimmed()); });
        return;
    }
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names.append(s.name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *found = findSection(section)) {
        for (const Entry &e : found->entries)
            names.append(e.key);
    }
    return names;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    const QString wanted = name.trimmed();
    for (const Section &s : m_sections) {
        if (sameName(s.name, wanted))
            return &s;
    }
    return nullptr;
}

// Unlike findSection it does not trim name; load and setValue pass trimmed names, so stored names
// stay trimmed.
IniFile::Section &IniFile::sectionFor(const QString &name)
{
    for (Section &s : m_sections) {
        if (sameName(s.name, name))
            return s;
    }
    m_sections.append({name, {}});
    return m_sections.last();
}

qsizetype IniFile::indexOfKey(const Section &section, const QString &key)
{
    const QString wanted = key.trimmed();
    for (qsizetype i = 0; i < section.entries.size(); ++i) {
        if (sameName(section.entries.at(i).key, wanted))
            return i;
    }
    return -1;
}

} // namespace lumora
