// A program folder for restore tests: an empty report/ and report/BackReport/ holding a factory
// copy of every restorable template, "factory <name>\n"; the report folder points at it.
#pragma once

#include "filecontent.h"
#include "reportprinting.h"
#include "reporttemplaterestore.h"

#include <QDir>
#include <QTemporaryDir>

namespace lumora::test {

inline QByteArray FactoryContent(const QString &name)
{
    return "factory " + name.toUtf8() + '\n';
}

class FactoryFolders {
public:
    QString report() const { return m_root.filePath("report/"); }
    QString back() const { return m_root.filePath("report/BackReport/"); }
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // Starts afresh; false when a folder or a copy cannot be made.
    bool reset()
    {
        if (!m_root.isValid())
            return false;
        QDir(m_root.path()).removeRecursively();
        if (!QDir().mkpath(back()))
            return false;
        SetReportFolder(report());
        for (const RestorePage &page : RestorePages()) {
            for (const RestorableTemplate &entry : page.templates) {
                if (!WriteFileBytes(back() + entry.name + ".rmf", FactoryContent(entry.name)))
                    return false;
            }
        }
        return true;
    }
    ~FactoryFolders() { SetReportFolder(QString()); }

private:
    QTemporaryDir m_root;
};

} // namespace lumora::test
