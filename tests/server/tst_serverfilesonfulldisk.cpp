// The server's own files on a disk that has filled up: each save fails and says so, and the file
// written before stays whole (the option file of the database server, the saved messages, the
// start-with-the-session entry).
#include "autostartentry.h"
#include "databaseserver.h"
#include "fulldisk.h"
#include "messagelog.h"

#include <QFile>
#include <QtTest>

#include <functional>

using namespace lumora;

using Save = std::function<bool(const QString &path, QString *error)>;
Q_DECLARE_METATYPE(Save)

class TestServerFilesOnFullDisk : public QObject {
    Q_OBJECT

private slots:
    void aSaveThatCannotBeWrittenLeavesTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Save>("save");
        QTest::newRow("database server options") << "my.cnf" << Save([](const QString &path, QString *error) {
            return DatabaseServer(QFileInfo(path).absolutePath() + u'/', 3399).writeOptionFile(error);
        });
        QTest::newRow("saved messages") << "messages.log" << Save([](const QString &path, QString *error) {
            return SaveMessageLog(path, QStringList(200, QStringLiteral("工作站消息")), error);
        });
        QTest::newRow("start with the session") << "lumorahub.desktop" << Save([](const QString &path, QString *error) {
            return AutostartEntry(path).set(QStringLiteral("lumorahub"), QStringLiteral("/opt/lumora/lumorahub"),
                                            error);
        });
    }
    void aSaveThatCannotBeWrittenLeavesTheFile()
    {
        QFETCH(QString, name);
        QFETCH(Save, save);
        const QByteArray before = "written before the disk filled up\n";
        // The folders the option file's writer makes are there already: only the file is new.
        const test::FullDisk disk(0, {{name, before}});
        for (const char *folder : {"log", "tmp", "files"})
            QDir().mkpath(disk.filePath(QString::fromLatin1(folder)));
        QString error;
        QVERIFY(!save(disk.filePath(name), &error));
        QVERIFY2(!error.isEmpty(), "the failure is told");
        QFile file(disk.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_GUILESS_MAIN(TestServerFilesOnFullDisk)
#include "tst_serverfilesonfulldisk.moc"
