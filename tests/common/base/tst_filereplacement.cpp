// A file the system writes replaces the old one whole or not at all, and a full disk is told in
// the system's words.
#include "filereplacement.h"
#include "filecontent.h"
#include "fulldisk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;

class TestFileReplacement : public QObject {
    Q_OBJECT

private slots:
    void replacesWholeKeepingTheRights()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.pdf"));
        QVERIFY(test::WriteFileBytes(path, "old"));
        // Setting an unusual set of rights lets the test see a replacement that came back with
        // default rights.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const QFileDevice::Permissions rights = QFile::permissions(path);
        FileReplacement file(path);
        QVERIFY(file.open());
        QCOMPARE(test::ReadFileBytes(path), QByteArray("old")); // untouched until the commit
        QCOMPARE(file.write(QByteArray(100000, 'x')), qint64(100000));
        QVERIFY(file.commit());
        QCOMPARE(test::ReadFileBytes(path), QByteArray(100000, 'x'));
        QCOMPARE(QFile::permissions(path), rights);
        // Hidden is included so that a leftover hidden temporary file beside the target would also
        // be counted.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.pdf")});
    }

    void fullDiskLeavesTheOldFile()
    {
        // The disk holds 12 KiB and one existing file, so the 32 KiB written next cannot fit.
        test::FullDisk disk(12 * 1024, {{QStringLiteral("voucher.pdf"), "the old voucher"}});
        FileReplacement file(disk.filePath(QStringLiteral("voucher.pdf")));
        QVERIFY(file.open());
        // The write's result is not checked; only commit is asserted to fail, wherever the
        // shortage first shows.
        file.write(QByteArray(32 * 1024, 'x'));
        QVERIFY(!file.commit());
        // The failure must begin with the file name and the reason the disk fixture expects.
        // QVERIFY2 prints the actual text if it does not.
        QVERIFY2(file.failure().startsWith(QStringLiteral("无法写入文件“voucher.pdf”：") + disk.expectedReason()),
                 qPrintable(file.failure()));
        QCOMPARE(test::ReadFileBytes(disk.filePath(QStringLiteral("voucher.pdf"))), QByteArray("the old voucher"));
        // No partial or temporary file may remain beside the old one.
        QCOMPARE(disk.files(), QStringList{QStringLiteral("voucher.pdf")});
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << QStringLiteral("readonly.xlsx") << QStringLiteral("文件是只读的");
        QTest::newRow("missing folder") << QStringLiteral("missing/x.xlsx") << QStringLiteral("文件夹不存在");
    }
    // Every row creates the read-only file, so even the missing-folder row checks that the
    // existing file is kept. Open must fail with the given reason, and a commit after a failed
    // open must fail too.
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(test::WriteFileBytes(dir.filePath(QStringLiteral("readonly.xlsx")), "kept"));
        QFile::setPermissions(dir.filePath(QStringLiteral("readonly.xlsx")), QFileDevice::ReadOwner);
        FileReplacement file(dir.filePath(name));
        QVERIFY(!file.open());
        QCOMPARE(file.reason(), reason);
        QVERIFY(!file.commit());
        QCOMPARE(test::ReadFileBytes(dir.filePath(QStringLiteral("readonly.xlsx"))), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(TestFileReplacement)
#include "tst_filereplacement.moc"
