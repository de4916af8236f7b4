// Putting factory copies back: the fixed list, the folder checks, the copy order, and that a
// failed copy is reported and never leaves a template missing or half written.
#include "factoryfolders.h"
#include "failingwrites.h"
#include "filecontent.h"
#include "reportprinting.h"
#include "reporttemplaterestore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

class TestReportTemplateRestore : public QObject {
    Q_OBJECT

    test::FactoryFolders m_folders;
    QString report() const { return m_folders.report(); }
    QString back() const { return m_folders.back(); }

private slots:
    void init() { QVERIFY(m_folders.reset()); }

    // The window's list is the installed list of factory copies, in the same order.
    void listMatchesInstalledCopies()
    {
        QFile cmake(QString::fromLocal8Bit(qgetenv("LUMORA_SOURCE_DIR")) + "/cmake/FactoryReports.cmake");
        QVERIFY(cmake.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(cmake.readAll());
        const int start = text.indexOf("set(LUMORA_FACTORY_REPORTS");
        const int end = text.indexOf(')', start);
        QStringList installed = text.mid(start, end - start).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        installed.removeFirst(); // "set(LUMORA_FACTORY_REPORTS"
        QStringList listed;
        QStringList boxes;
        for (const RestorePage &page : RestorePages()) {
            for (const RestorableTemplate &entry : page.templates) {
                listed << entry.name;
                boxes << entry.box;
            }
        }
        QCOMPARE(RestorePages().size(), 4);
        QCOMPARE(listed.size(), 56);
        QCOMPARE(listed, installed);
        QCOMPARE(QSet<QString>(boxes.begin(), boxes.end()).size(), 56);
    }

    void missingFolder_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("text");
        QTest::newRow("report") << "report" << "找不到“report”这个报表文件目录！";
        QTest::newRow("BackReport") << "report/BackReport" << "找不到“BackReport”这个备份报表文件目录！";
    }
    void missingFolder()
    {
        QFETCH(QString, removed);
        QFETCH(QString, text);
        QVERIFY(QDir(m_folders.path(removed)).removeRecursively());
        const std::optional<MessageText> message = CheckRestoreFolders();
        QVERIFY(message);
        QCOMPARE(message->caption, QString("恢复失败"));
        QCOMPARE(message->text, text);
        QCOMPARE(message->icon, MessageIcon::Warning);
    }

    // A deleted template comes back, a changed one is the factory copy again, byte for byte.
    void restoresDeletedAndChanged()
    {
        QVERIFY(test::WriteFileBytes(report() + "zcdak1.rmf", "changed by the operator"));
        QVERIFY(!RestoreTemplates({"zcdak1", "zcdak2"}));
        QCOMPARE(test::ReadFileBytes(report() + "zcdak1.rmf"), test::FactoryContent("zcdak1"));
        QCOMPARE(test::ReadFileBytes(report() + "zcdak2.rmf"), test::FactoryContent("zcdak2"));
        QVERIFY(CheckRestoreFolders() == std::nullopt);
    }

    // The copies before a missing factory copy stay, the ones after it are not made.
    void missingFactoryCopyStops()
    {
        QVERIFY(QFile::remove(back() + "zcdak3.rmf"));
        QVERIFY(test::WriteFileBytes(report() + "zcdak1.rmf", "changed"));
        QVERIFY(test::WriteFileBytes(report() + "zcdak3.rmf", "changed 3"));
        const std::optional<MessageText> message = RestoreTemplates({"zcdak1", "zcdak3", "zcdak4"});
        QVERIFY(message);
        QCOMPARE(message->caption, QString("报表文件丢失"));
        QCOMPARE(message->text, QString("找不到报表文件“zcdak3.rmf”，重新安装软件可能会解决问题。"));
        QCOMPARE(test::ReadFileBytes(report() + "zcdak1.rmf"), test::FactoryContent("zcdak1"));
        QCOMPARE(test::ReadFileBytes(report() + "zcdak3.rmf"), QByteArray("changed 3"));
        QVERIFY(!QFile::exists(report() + "zcdak4.rmf"));
    }

    // A write-protected template is kept and the failure named; nothing after it is copied.
    void readOnlyTemplateIsReported()
    {
        QVERIFY(test::WriteFileBytes(report() + "zcdak2.rmf", "protected"));
        QVERIFY(QFile::setPermissions(report() + "zcdak2.rmf", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const std::optional<MessageText> message = RestoreTemplates({"zcdak1", "zcdak2", "zcdak3"});
        QFile::setPermissions(report() + "zcdak2.rmf", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(message);
        QCOMPARE(message->caption, QString("恢复失败"));
        QCOMPARE(message->icon, MessageIcon::Warning);
        QVERIFY2(message->text.startsWith("报表文件“zcdak2.rmf”恢复失败："), qPrintable(message->text));
        QVERIFY(message->text.size() > QString("报表文件“zcdak2.rmf”恢复失败：").size());
        QCOMPARE(test::ReadFileBytes(report() + "zcdak2.rmf"), QByteArray("protected"));
        QCOMPARE(test::ReadFileBytes(report() + "zcdak1.rmf"), test::FactoryContent("zcdak1"));
        QVERIFY(!QFile::exists(report() + "zcdak3.rmf"));
    }

    // A write that fails half way leaves the old template whole and no stray file behind, also
    // when the copy is small enough to wait in a write buffer until the end.
    void failedWriteKeepsOldTemplate_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("larger than a write buffer") << 64 * 1024;
        QTest::newRow("within a write buffer") << 8 * 1024;
    }
    void failedWriteKeepsOldTemplate()
    {
        QFETCH(int, size);
        const QByteArray large(size, 'x');
        QVERIFY(test::WriteFileBytes(back() + "baseinfo.rmf", large));
        QVERIFY(test::WriteFileBytes(report() + "baseinfo.rmf", "old"));
        std::optional<MessageText> message;
        {
            test::FailingWrites failing(report());
            message = RestoreTemplates({"baseinfo"});
        }
        QVERIFY(message);
        QVERIFY2(message->text.startsWith("报表文件“baseinfo.rmf”恢复失败："), qPrintable(message->text));
        QCOMPARE(test::ReadFileBytes(report() + "baseinfo.rmf"), QByteArray("old"));
        const QStringList left = QDir(report()).entryList(QDir::Files);
        QCOMPARE(left, QStringList{"baseinfo.rmf"});
    }
};

QTEST_GUILESS_MAIN(TestReportTemplateRestore)
#include "tst_reporttemplaterestore.moc"
