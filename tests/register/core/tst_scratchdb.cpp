// The scratch database beside the client: a missing file is an installation fault, an
// existing file gains the tables it lacks.
#include "scratchdb.h"
#include "scratchtables.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

class TestScratchDb : public QObject {
    Q_OBJECT

private slots:
    // Runs after each case, so every case begins with no scratch connection open.
    void cleanup() { DisconnectTempDb(); }

    void missingFileIsReportedNotCreated()
    {
        QTemporaryDir folder;
        QString error;
        // An empty folder has no scratch file, so the connect fails with FileMissing and that
        // error text.
        QCOMPARE(ConnectTempDb(folder.path(), &error), ScratchStatus::FileMissing);
        QCOMPARE(error, QString::fromUtf8("没有找到临时数据库文件“tempgdzc.mdb”，重新安装客户端软件可能会解决问题。"));
        // The failed connect leaves no file behind.
        QVERIFY(!QFile::exists(folder.filePath(kScratchFileName)));
    }

    void missingTablesAreCreated()
    {
        QTemporaryDir folder;
        {
            // The inner scope closes the zero-byte file before the connect opens it.
            QFile empty(folder.filePath(kScratchFileName));
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        QString error;
        QCOMPARE(ConnectTempDb(folder.path(), &error), ScratchStatus::Connected);
        QSqlQuery tables(TempDb());
        QVERIFY(tables.exec("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"));
        QVERIFY(tables.next());
        // Every CREATE TABLE statement has produced a table in the empty file.
        QCOMPARE(tables.value(0).toInt(), int(ScratchTableStatements().filter("CREATE TABLE").size()));
        // A second connect keeps the open connection.
        QCOMPARE(ConnectTempDb(folder.path(), &error), ScratchStatus::Connected);
    }

    void shippedFileHoldsEveryTable()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(kScratchFileName);
        QString error;
        // Builds the shipped file at the expected path, then checks that every scratch table in it
        // can be queried.
        QVERIFY2(CreateScratchFile(path, &error), qPrintable(error));
        QCOMPARE(ConnectTempDb(folder.path(), &error), ScratchStatus::Connected);
        for (const char *table : {"tempzcjc", "tempzcql", "tempzcdb", "tempzcinfo", "tempzcgh", "tempzcpd",
                                  "temprkwp", "tempkcpd"}) {
            QSqlQuery query(TempDb());
            QVERIFY2(query.exec(QString("SELECT COUNT(*) FROM %1").arg(table)), table);
        }
    }
};

QTEST_GUILESS_MAIN(TestScratchDb)
#include "tst_scratchdb.moc"
