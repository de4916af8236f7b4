// Starting the server program with the desktop session: an XDG autostart entry.
#pragma once

#include <QString>

namespace lumora {

class AutostartEntry {
public:
    // $XDG_CONFIG_HOME/autostart/lumorahub.desktop unless a path is given.
    explicit AutostartEntry(const QString &path = QString());

    QString path() const { return m_path; }
    bool exists() const;
    // Writes the entry that starts program under the given name; replaces an earlier one.
    bool set(const QString &name, const QString &program, QString *error) const;
    // Removes the entry when there is one.
    void remove() const;

    // A program path as an Exec value: quoted, with the reserved characters escaped.
    static QString ExecValue(const QString &program);

private:
    QString m_path;
};

} // namespace lumora
