// Backups and restores against the real database: success, failures and what each leaves.
#include "adminpassword.h"
#include "dailybackuptrigger.h"
#include "databasebackup.h"
#include "databaserestore.h"
#include "fulldisk.h"
#include "db.h"
#include "mariadbtools.h"
#include "restoreleftovers.h"
#include "stringcipher.h"
#include "testdatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace lumora;

namespace {

// Each backup and restore here connects as root to the test server's host and port. Only the
// database name varies, so a side database or one that does not exist can be targeted the same
// way.
DbParams testTarget(const QString &database)
{
    DbParams target;
    target.host = test::TestDatabase::host();
    target.port = test::TestDatabase::port();
    target.user = QStringLiteral("root");
    target.database = database;
    return target;
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty file
// compare alike. Callers that must tell them apart check existence separately.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY in a void helper returns only from this helper. A failed open records the failure, but
// the calling test carries on past the call.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// CHECKSUM TABLE of every table, by name.
QMap<QString, QString> checksums()
{
    // All table names are collected before any CHECKSUM TABLE runs, so the SHOW TABLES result is
    // fully read and never open alongside a second query.
    QMap<QString, QString> sums;
    SqlQuery tables(QStringLiteral("SHOW TABLES"));
    tables.exec();
    QStringList names;
    while (tables.next())
        names << tables.text(0);
    for (const QString &table : names) {
        SqlQuery checksum(QStringLiteral("CHECKSUM TABLE `%1`").arg(table));
        checksum.exec();
        checksum.next();
        // Column 0 of a CHECKSUM TABLE row is the table name and column 1 the checksum. Two maps
        // are therefore equal only if the same tables exist with the same contents.
        sums.insert(table, checksum.text(1));
    }
    return sums;
}

// The checksums of every table but baseset, which a restore stamps.
QMap<QString, QString> fingerprint()
{
    // Successful restores are compared with this. Failed ones use checksums() in full, because a
    // restore that did nothing must not have touched baseset either.
    QMap<QString, QString> sums = checksums();
    sums.remove(QStringLiteral("baseset"));
    return sums;
}

// Only group and other read/write bits are tested; owner bits and execute bits are ignored. For
// example, mode 0600 passes and 0640 fails. A file that does not exist is never private.
bool privateFile(const QString &path)
{
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    return QFileInfo::exists(path) && (QFile::permissions(path) & others) == QFile::Permissions();
}

// Schema and upgrade scripts come from the source tree; restores load them from this folder.
QString sqlFolder()
{
    return test::TestDatabase::sourceDir() + QStringLiteral("/db/");
}

} // namespace

// initTestCase creates the database once and cleanupTestCase drops it. init resets the database
// and empties the one temporary folder before every test, so backups, safety dumps and journal
// files never carry over from one test to the next.
class TestDatabaseBackup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_db); }
    void init()
    {
        // removeRecursively deletes the temporary folder itself, so mkpath recreates it.
        // QTemporaryDir still removes it when the test object is destroyed.
        LUMORA_RESET_TEST_DATABASE(m_db);
        QVERIFY(m_folder.isValid());
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
    }
    void cleanupTestCase() { m_db.drop(); }

    void backupThenRestoreBringsTheDataBack()
    {
        // The rows cover a character outside the Basic Multilingual Plane (four UTF-8 bytes), a
        // slash, a doubled apostrophe and an empty string, so the dump and load must keep full
        // UTF-8 and SQL quoting intact.
        Execute(QStringLiteral("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('001', '张三', '财务部'), "
                               "('002', '李𠀀', '总务/后勤'), ('003', 'O''Neil', '')"));
        Execute(QStringLiteral(
            "INSERT INTO cstate (Client_IP, Client_User, Client_Port) VALUES ('10.0.0.2', 'a', '1')"));
        // Taken after the inserts, this is the state the backup captures and the restore must
        // reproduce.
        const QMap<QString, QString> before = fingerprint();

        const DatabaseBackup backup(testTarget(m_db.name()), folder());
        // A fixed date makes the file name predictable: the backup prefix followed by year, month
        // and day as digits, in the backup folder.
        const BackupOutcome outcome = backup.BackupDatabase(QDate(2026, 5, 3));
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(outcome.file, folder() + QStringLiteral("Lumoradesk20260503.bak"));
        QVERIFY(MariaDbTools::DumpComplete(outcome.file));
        // A completed backup leaves no file under the partial name beside the real one.
        QVERIFY(!QFile::exists(MariaDbTools::PartialName(outcome.file)));
        QVERIFY(!BackupSettings::read().lastBackDate.isEmpty());

        Execute(QStringLiteral("DELETE FROM bgry WHERE ygbh='002'"));
        Execute(QStringLiteral("UPDATE bgry SET ygxm='王五' WHERE ygbh='001'"));
        Execute(QStringLiteral("INSERT INTO zc_jc (jcrq) VALUES ('2026-05-04')"));
        QVERIFY(fingerprint() != before);

        DatabaseRestore restore(testTarget(m_db.name()), folder(), sqlFolder());
        const RestoreOutcome restored =
            restore.Restore(outcome.file, QStringLiteral("45"), QDate(2026, 5, 4));
        QVERIFY2(restored.status == RestoreOutcome::Status::Restored, qPrintable(restored.error));
        QCOMPARE(restored.message().text, QStringLiteral("数据恢复成功，请重新登陆软件！"));
        // baseset is left out because the restore stamps it. Every other table must match the
        // state at backup time exactly.
        QCOMPARE(fingerprint(), before);
        QCOMPARE(QueryValue(QStringLiteral("SELECT ygxm FROM bgry WHERE ygbh='002'")).toString(),
                 QStringLiteral("李𠀀"));
        // The safety dump holds the data as it was before the restore.
        QCOMPARE(restored.safetyFile, folder() + QStringLiteral("Lumoradesk0504_bak.bak"));
        QVERIFY(MariaDbTools::DumpComplete(restored.safetyFile));
        // The safety dump is taken before the load, so it still holds the row inserted after the
        // backup.
        QVERIFY(readFile(restored.safetyFile).contains("2026-05-04"));
        QCOMPARE(BackupSettings::read().back2, QStringLiteral("45"));
        // Dumps hold every row of the organisation: this user's alone.
        QVERIFY(privateFile(outcome.file));
        QVERIFY(privateFile(restored.safetyFile));
        // The scratch copies are gone.
        QCOMPARE(
            QueryValue(QStringLiteral(
                           "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN (?, ?)"),
                       {DatabaseRestore::ScratchName(m_db.name()), DatabaseRestore::RetiredName(m_db.name())})
                .toInt(),
            0);
    }

    void restoringTodaysSafetyFileRestoresItsContent()
    {
        Execute(QStringLiteral("INSERT INTO bgry (ygbh, ygxm) VALUES ('001', '安全副本里的人')"));
        const QDate today(2026, 5, 4);
        // The safety dump is deliberately written under the first name a safety dump for that day
        // would take. The restore must then read from a file that shares its own naming scheme.
        const QString first = SafetyDumpFileName(folder(), today);
        QVERIFY(MariaDbTools::Dump(testTarget(m_db.name()), first).ok);
        const QByteArray firstBytes = readFile(first);
        Execute(QStringLiteral("UPDATE bgry SET ygxm='恢复前改过的名字'"));

        DatabaseRestore restore(testTarget(m_db.name()), folder(), sqlFolder());
        // Because the first name is taken, the next free safety name gets the suffix 2.
        QCOMPARE(restore.safetyFile(today), folder() + QStringLiteral("Lumoradesk0504_bak2.bak"));
        const RestoreOutcome outcome = restore.Restore(first, QStringLiteral("30"), today);
        QVERIFY2(outcome.status == RestoreOutcome::Status::Restored, qPrintable(outcome.error));
        QCOMPARE(QueryValue(QStringLiteral("SELECT ygxm FROM bgry WHERE ygbh='001'")).toString(),
                 QStringLiteral("安全副本里的人"));
        // The file restored from is untouched; the new safety dump has a name of its own.
        QCOMPARE(readFile(first), firstBytes);
        // The new safety dump went to the suffix-2 name, so the file being restored was never
        // overwritten mid-restore.
        QCOMPARE(outcome.safetyFile, folder() + QStringLiteral("Lumoradesk0504_bak2.bak"));
        QVERIFY(readFile(outcome.safetyFile).contains("恢复前改过的名字"));
        // With suffixes 1 and 2 now on disk, the next name counts up to 3.
        QCOMPARE(restore.safetyFile(today), folder() + QStringLiteral("Lumoradesk0504_bak3.bak"));
    }

    void damagedDumpLeavesEverythingAsBefore()
    {
        Execute(QStringLiteral("INSERT INTO bgry (ygbh, ygxm) VALUES ('001', '备份时的人')"));
        const QString good = folder() + QStringLiteral("Lumoradesk_good.bak");
        QVERIFY(MariaDbTools::Dump(testTarget(m_db.name()), good).ok);
        Execute(QStringLiteral("UPDATE bgry SET ygxm='当前的人'"));
        Execute(QStringLiteral("INSERT INTO zc_jc (jcrq) VALUES ('2026-05-04')"));
        // Full checksums include baseset, because a failed restore must not stamp it.
        const QMap<QString, QString> before = checksums();

        // The first tables of a real dump load; then the file turns to garbage.
        const QByteArray whole = readFile(good);
        // The cut falls just before the zc_jc table's definition. Statements for earlier tables
        // load, and then the garbage fails. QVERIFY(cut > 0) makes sure the dump really holds that
        // table and does not begin with it.
        const qsizetype cut = whole.indexOf("CREATE TABLE `zc_jc`");
        QVERIFY(cut > 0);
        const QString damaged = folder() + QStringLiteral("Lumoradesk_damaged.bak");
        writeFile(damaged, whole.left(cut) + "INSERT INTO `zc_jc` VALUES (\x01\x02 garbage\n");

        DatabaseRestore restore(testTarget(m_db.name()), folder(), sqlFolder());
        // No date is passed here. The safety dump's name is not checked, only that the message
        // names it.
        const RestoreOutcome outcome = restore.Restore(damaged, QStringLiteral("30"));
        QVERIFY(outcome.status == RestoreOutcome::Status::LoadFailed);
        QCOMPARE(checksums(), before);
        QCOMPARE(QueryValue(QStringLiteral("SELECT ygxm FROM bgry")).toString(), QStringLiteral("当前的人"));
        const MessageText message = outcome.message();
        QVERIFY(message.text.startsWith(QStringLiteral("数据恢复失败！")));
        // The failure message must name the safety dump and carry the server's own error text, so
        // the operator has both the cause and the copy of the data before the attempt.
        QVERIFY(message.text.contains(outcome.safetyFile));
        QVERIFY2(message.text.contains(QStringLiteral("ERROR")), qPrintable(message.text));
        QVERIFY(readFile(outcome.safetyFile).contains("当前的人"));

        // A file without a single table replaces nothing either.
        const QString empty = folder() + QStringLiteral("Lumoradesk_empty.bak");
        // Restore is called a second time on the same object. A file that creates no table at all
        // must also fail the load rather than replace the data with nothing.
        writeFile(empty, "-- nothing here\n");
        QVERIFY(restore.Restore(empty, QStringLiteral("30")).status == RestoreOutcome::Status::LoadFailed);
        QCOMPARE(checksums(), before);
    }

    void cancelledLoadLeavesEverythingAsBefore()
    {
        Execute(QStringLiteral("INSERT INTO bgry (ygbh, ygxm) VALUES ('001', '备份时的人')"));
        const QString file = folder() + QStringLiteral("Lumoradesk_cancel.bak");
        QVERIFY(MariaDbTools::Dump(testTarget(m_db.name()), file).ok);
        Execute(QStringLiteral("UPDATE bgry SET ygxm='当前的人'"));
        const QMap<QString, QString> before = checksums();

        DatabaseRestore restore(testTarget(m_db.name()), folder(), sqlFolder());
        bool cancelledDuringLoad = false;
        // The lambda runs during Restore, because the signal and the receiver share this thread.
        // The flag makes it cancel at most once, even if later progress values also fall inside
        // the window.
        connect(&restore, &DatabaseRestore::progress, &restore, [&](int percent) {
            // Past the safety dump, inside the load.
            if (percent > 31 && percent <= 85 && restore.canCancel() && !cancelledDuringLoad) {
                cancelledDuringLoad = true;
                restore.cancel();
            }
        });
        const RestoreOutcome outcome = restore.Restore(file, QStringLiteral("30"));
        // Checked first, so the test cannot pass without a cancel ever having been requested
        // during the load.
        QVERIFY(cancelledDuringLoad);
        QVERIFY(outcome.status == RestoreOutcome::Status::Cancelled);
        QCOMPARE(checksums(), before);
        QVERIFY(outcome.message().text.contains(outcome.safetyFile));
        // Once Restore has returned, there is nothing left to cancel.
        QVERIFY(!restore.canCancel());
        QCOMPARE(
            QueryValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME=?"),
                       {DatabaseRestore::ScratchName(m_db.name())})
                .toInt(),
            0);
    }

    void olderDumpIsUpgradedAndMissingTablesStartEmpty()
    {
        // A dump made before schema_version existed, holding one table only.
        const QString old = m_db.name() + QStringLiteral("_old");
        QString error;
        // An empty database name runs the text without a default database. The side database
        // copies bgry's structure with LIKE and gets a single row.
        QVERIFY2(test::TestDatabase::runSqlText(
                     QString(),
                     QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`; "
                                    "CREATE TABLE `%1`.bgry LIKE `%2`.bgry; "
                                    "INSERT INTO `%1`.bgry (ygbh, ygxm) VALUES ('009', '旧库里的人');")
                         .arg(old, m_db.name())
                         .toUtf8(),
                     &error),
                 qPrintable(error));
        const QString dump = folder() + QStringLiteral("Lumoradesk_old.bak");
        QVERIFY(MariaDbTools::Dump(testTarget(old), dump).ok);
        // The result of dropping the side database is not checked; the dump is already on disk.
        test::TestDatabase::runSqlText(QString(), QStringLiteral("DROP DATABASE `%1`").arg(old).toUtf8(),
                                       &error);
        // This confirms the dump truly lacks a schema_version table, which the rest of the test
        // relies on.
        QVERIFY(!readFile(dump).contains("schema_version"));

        // This installation's schema is one upgrade further than db/schema.sql.
        const QString sql = folder() + QStringLiteral("db/");
        QVERIFY(QDir().mkpath(sql + QStringLiteral("upgrades")));
        // The schema and every upgrade script are copied into a private folder, so an extra
        // upgrade can be added without touching the source tree.
        QVERIFY(QFile::copy(sqlFolder() + QStringLiteral("schema.sql"), sql + QStringLiteral("schema.sql")));
        const QDir upgrades(sqlFolder() + QStringLiteral("upgrades"));
        for (const QString &file : upgrades.entryList({QStringLiteral("*.sql")}, QDir::Files))
            QVERIFY(QFile::copy(upgrades.filePath(file), sql + QStringLiteral("upgrades/") + file));
        // The probe upgrade takes the next number above the newest real one. Its file name pads
        // that number to four digits: a newest version of 12 gives probe 13 and the file
        // 0013_probe.sql.
        const int probe = test::TestDatabase::newestSchemaVersion() + 1;
        writeFile(sql + QStringLiteral("upgrades/%1_probe.sql").arg(probe, 4, 10, QLatin1Char('0')),
                  QStringLiteral("CREATE TABLE IF NOT EXISTS restore_probe (a INT);\n"
                                 "UPDATE schema_version SET version = %1 WHERE version < %1;\n")
                      .arg(probe)
                      .toUtf8());
        // zc_jc is absent from the dump. Its row here must not survive the restore.
        Execute(QStringLiteral("INSERT INTO zc_jc (jcrq) VALUES ('2026-05-04')"));

        // The restore uses the private folder, so the probe upgrade runs as part of bringing the
        // loaded data up to date.
        DatabaseRestore restore(testTarget(m_db.name()), folder(), sql);
        const RestoreOutcome outcome = restore.Restore(dump, QStringLiteral("30"));
        QVERIFY2(outcome.status == RestoreOutcome::Status::Restored, qPrintable(outcome.error));
        // Ending at the probe's number shows that the upgrade chain ran all the way to the newest
        // script in the folder.
        QCOMPARE(QueryValue(QStringLiteral("SELECT version FROM schema_version")).toInt(), probe);
        // The table the probe created exists and is empty.
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM restore_probe")).toInt(), 0);
        QCOMPARE(QueryValue(QStringLiteral("SELECT ygxm FROM bgry")).toString(),
                 QStringLiteral("旧库里的人"));
        // Tables the dump lacks are there, empty, not left with the rows of before.
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_jc")).toInt(), 0);
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM operator")).toInt(), 0);
        // A file without a version counts as the first: every upgrade runs, not only those above
        // the version db/schema.sql stamps on the tables it adds.
        QVERIFY(QueryValue(QStringLiteral("SELECT COUNT(*) FROM ybqh")).toInt() > 0);
        // The probe's table is not in the shared schema and is dropped here.
        Execute(QStringLiteral("DROP TABLE restore_probe"));
    }

    void largePhotoRoundTrip()
    {
        // Our own server allows 64 MB packets; the test server is told the same for this case.
        const qint64 previous = QueryValue(QStringLiteral("SELECT @@global.max_allowed_packet")).toLongLong();
        // A global max_allowed_packet applies only to connections opened afterwards. That is why
        // the photo goes through a new connection opened on the next lines.
        Execute(QStringLiteral("SET GLOBAL max_allowed_packet=64*1024*1024"));
        const QString photoConnection = QStringLiteral("photo");
        QString error;
        QVERIFY2(Db::open(testTarget(m_db.name()), &error, photoConnection), qPrintable(error));
        // 30 MB is filled with 32-bit words. The size is divisible by 4, so fillRange covers every
        // byte, and the fixed seed makes the content the same on every run.
        QByteArray photo(30 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(20260504);
        generator.fillRange(reinterpret_cast<quint32 *>(photo.data()), photo.size() / 4);
        Execute(QStringLiteral("INSERT INTO zctp (zcbh, photo, photo_type) VALUES ('A-1', ?, 'jpg')"),
                {photo}, Db::database(photoConnection));
        Db::close(photoConnection);
        Execute(QStringLiteral("INSERT INTO bgry (ygbh, ygxm) VALUES ('001', '张三')"));
        // Settings are read before the backup stamps them, so baseset can be set back before the
        // final full comparison.
        const BackupSettings settings = BackupSettings::read();
        const QMap<QString, QString> before = checksums();

        const DatabaseBackup backup(testTarget(m_db.name()), folder());
        const BackupOutcome outcome = backup.BackupDatabase(QDate(2026, 5, 3));
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        Execute(QStringLiteral("DELETE FROM zctp"));
        DatabaseRestore restore(testTarget(m_db.name()), folder(), sqlFolder());
        const RestoreOutcome restored = restore.Restore(outcome.file, QStringLiteral("30"));
        // The packet size is restored before the status check, because a failing QVERIFY2 returns
        // at once and would leave the server's global setting changed.
        Execute(QStringLiteral("SET GLOBAL max_allowed_packet=?"), {previous});
        QVERIFY2(restored.status == RestoreOutcome::Status::Restored, qPrintable(restored.error));
        // The restore stamps its date; everything else is as it was.
        Execute(QStringLiteral("UPDATE baseset SET LastBackDate=?, back2=?"),
                {settings.lastBackDate, settings.back2});
        // With baseset set back to its earlier values, every table must match the state before the
        // backup byte for byte.
        QCOMPARE(checksums(), before);
    }

    // A backup file is outside input: client commands in it run nothing, and its statements reach
    // neither another database nor the accounts.
    void restoredFileReachesOnlyItsCopy_data()
    {
        // Each row is a whole file body. %MARKER% becomes a file path, %OTHER% a second database
        // and %DUMP% a real dump. A line is placed before, after or inside the dump, so both the
        // first statements and trailing ones are covered.
        QTest::addColumn<QByteArray>("line");
        // A backslash followed by an exclamation mark is the command-line client's shell escape.
        QTest::newRow("shell escape") << QByteArray("\\! touch %MARKER%\n");
        // system is the client's other command for running a program.
        QTest::newRow("system") << QByteArray("system touch %MARKER%\n");
        QTest::newRow("shell escape inside the dump") << QByteArray("%DUMP%\\! touch %MARKER%\n");
        QTest::newRow("other database") << QByteArray("INSERT INTO `%OTHER%`.probe VALUES (2);\n%DUMP%");
        QTest::newRow("other database after the dump") << QByteArray("%DUMP%DROP TABLE `%OTHER%`.probe;\n");
        QTest::newRow("account") << QByteArray("CREATE USER 'lumora_intruder'@'%';\n%DUMP%");
        QTest::newRow("rights") << QByteArray("%DUMP%GRANT ALL PRIVILEGES ON *.* TO CURRENT_USER;\n"
                                               "CREATE USER 'lumora_intruder'@'%';\n");
        // INTO OUTFILE asks the server to write a file on its own host.
        QTest::newRow("file") << QByteArray("%DUMP%SELECT 1 INTO OUTFILE '%MARKER%';\n");
    }
    void restoredFileReachesOnlyItsCopy()
    {
        QFETCH(QByteArray, line);
        const QString other = m_db.name() + QStringLiteral("_other");
        Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(other));
        Execute(QStringLiteral("CREATE DATABASE `%1`").arg(other));
        Execute(QStringLiteral("CREATE TABLE `%1`.probe (a INT)").arg(other));
        Execute(QStringLiteral("INSERT INTO `%1`.probe VALUES (1)").arg(other));
        // The account is dropped beforehand, so a leftover from an earlier run cannot be mistaken
        // for one this restore created.
        Execute(QStringLiteral("DROP USER IF EXISTS 'lumora_intruder'@'%'"));
        Execute(QStringLiteral("INSERT INTO bgry (ygbh, ygxm) VALUES ('001', '张三')"));
        const BackupOutcome saved = DatabaseBackup(testTarget(m_db.name()), folder()).BackupDatabase();
        QVERIFY2(saved.ok, qPrintable(saved.error));
        // The data is changed after the backup, so the restore would alter it if any of the file
        // loaded.
        Execute(QStringLiteral("UPDATE bgry SET ygxm='李四'"));
        const QMap<QString, QString> before = fingerprint();

        // The database server writes an outfile as itself: a folder anyone may write to.
        const QString marker = QStringLiteral("/tmp/lumora_restore_marker_%1").arg(QCoreApplication::applicationPid());
        QFile::remove(marker);
        line.replace("%MARKER%", QFile::encodeName(marker));
        line.replace("%OTHER%", other.toUtf8());
        // %DUMP% is replaced last. Any placeholder text that happens to appear inside the dump
        // then stays as it is.
        line.replace("%DUMP%", readFile(saved.file));
        const QString attack = folder() + QStringLiteral("Lumoradesk_attack.bak");
        writeFile(attack, line);

        DatabaseRestore restore(testTarget(m_db.name()), folder(), sqlFolder());
        const RestoreOutcome outcome = restore.Restore(attack, QStringLiteral("30"));
        // The marker is looked at and removed before any assertion, so a failed check does not
        // leave the file behind.
        const bool ranCommand = QFile::exists(marker);
        QFile::remove(marker);
        QVERIFY(!ranCommand);
        // Every row must make the load fail, not only those whose extra statement comes first.
        QVERIFY(outcome.status == RestoreOutcome::Status::LoadFailed);
        QCOMPARE(fingerprint(), before);
        // GROUP_CONCAT gives exactly "1" only while the single original row remains. An inserted 2
        // would give "1,2", and a dropped table would give no value.
        QCOMPARE(QueryValue(QStringLiteral("SELECT GROUP_CONCAT(a) FROM `%1`.probe").arg(other)).toString(),
                 QStringLiteral("1"));
        // The account the load ran as is gone too.
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User='lumora_intruder' OR User LIKE ?"),
                            {QStringLiteral("lumora\\_load\\_%1\\_%").arg(QCoreApplication::applicationPid())})
                     .toInt(),
                 0);
        // The scratch-copy count is checked after the side database is dropped, so the side
        // database cannot skew it.
        Execute(QStringLiteral("DROP DATABASE `%1`").arg(other));
        QCOMPARE(scratchCopies(), 0);
    }

    void strayOptionFilesAreIgnored()
    {
        // A user's own client settings (here: dump no rows) never reach our tools.
        QTemporaryDir home;
        // The option file asks both client program groups to dump no rows. A dump that still holds
        // the row proves the file was not read.
        writeFile(home.filePath(QStringLiteral(".my.cnf")),
                  "[mariadb-dump]\nno-data\n[mysqldump]\nno-data\n");
        const QByteArray oldHome = qgetenv("HOME");
        // HOME is swapped only around the backup and set back before the check, so a failure does
        // not leave it changed for later tests.
        qputenv("HOME", QFile::encodeName(home.path()));
        Execute(QStringLiteral("INSERT INTO bgry (ygbh, ygxm) VALUES ('001', '张三')"));
        const BackupOutcome outcome = DatabaseBackup(testTarget(m_db.name()), folder()).BackupDatabase();
        qputenv("HOME", oldHome);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QVERIFY(readFile(outcome.file).contains("张三"));
    }

    void failingDumpKeepsTheEarlierFiles()
    {
        const QString today = BackupFileName(folder(), QDate(2026, 5, 3));
        const QString yesterday = BackupFileName(folder(), QDate(2026, 5, 2));
        writeFile(today, "earlier backup of the day");
        writeFile(yesterday, "previous day");
        Execute(QStringLiteral("UPDATE baseset SET LastBackDate='2026-05-02 01:00:00'"));

        // The dump fails because the target database does not exist.
        const DatabaseBackup backup(testTarget(QStringLiteral("no_such_database")), folder());
        const BackupOutcome outcome = backup.BackupDatabase(QDate(2026, 5, 3));
        QVERIFY(!outcome.ok);
        QVERIFY(!outcome.error.isEmpty());
        QCOMPARE(readFile(today), QByteArray("earlier backup of the day"));
        QCOMPARE(readFile(yesterday), QByteArray("previous day"));
        // The failed dump leaves no file under the partial name.
        QVERIFY(!QFile::exists(MariaDbTools::PartialName(today)));
        QCOMPARE(BackupSettings::read().lastBackDate, QStringLiteral("2026-05-02 01:00:00"));

        const BackupOutcome manual = backup.ManualBackup(folder(), QStringLiteral("20"), QDate(2026, 5, 3));
        QVERIFY(!manual.ok);
        QCOMPARE(readFile(today), QByteArray("earlier backup of the day"));
        // back1 keeps the value the reset database holds rather than the "20" passed to the failed
        // manual backup.
        QCOMPARE(BackupSettings::read().back1, QStringLiteral("6"));
    }

    void fullDiskIsToldAndTheEarlierBackupStays()
    {
        // The 200 KiB photo makes the dump larger than the 64 KiB disk.
        Execute(QStringLiteral("INSERT INTO zctp (zcbh, photo, photo_type) VALUES ('A-1', ?, 'jpg')"),
                {QByteArray(200 * 1024, 'p')});
        const QString name = QFileInfo(BackupFileName(folder(), QDate(2026, 5, 3))).fileName();
        // The disk starts with an earlier backup under today's name, which the failed write must
        // leave intact.
        test::FullDisk disk(64 * 1024, {{name, "earlier backup of the day"}});
        // Backup folders are passed with a trailing slash, as folder() also gives them.
        const QString backupFolder = QFileInfo(disk.filePath(name)).absolutePath() + QStringLiteral("/");
        const BackupOutcome outcome = DatabaseBackup(testTarget(m_db.name()), backupFolder).ManualBackup(
            backupFolder, QStringLiteral("20"), QDate(2026, 5, 3));
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.error.startsWith(QStringLiteral("无法写入备份文件“")) &&
                     outcome.error.contains(disk.expectedReason()),
                 qPrintable(outcome.error));
        QCOMPARE(readFile(disk.filePath(name)), QByteArray("earlier backup of the day"));
        // Only the earlier file is on the disk afterwards; no partial file is left.
        QCOMPARE(disk.files(), QStringList{name});
    }

    void sameDayBackupIsReplacedAfterSuccess()
    {
        // ManualBackup is called without a date, so the expected name uses the current date.
        const QString today = BackupFileName(folder(), QDate::currentDate());
        writeFile(today, "earlier backup of the day");
        const DatabaseBackup backup(testTarget(m_db.name()), folder());
        const BackupOutcome outcome = backup.ManualBackup(folder(), QStringLiteral("20"));
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(outcome.file, today);
        QVERIFY(MariaDbTools::DumpComplete(today));
        const BackupSettings settings = BackupSettings::read();
        // A successful manual backup stores its folder, its time value and a last-backup stamp
        // that starts with today's date.
        QCOMPARE(settings.backPath, folder());
        QCOMPARE(settings.back1, QStringLiteral("20"));
        QVERIFY(
            settings.lastBackDate.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        // The manual backup's folder becomes the automatic backups' folder.
        QCOMPARE(backup.automaticFolder(), folder());
    }

    void failingSafetyDumpLoadsNothing()
    {
        const DatabaseBackup backup(testTarget(m_db.name()), folder());
        const BackupOutcome saved = backup.BackupDatabase(QDate(2026, 5, 3));
        QVERIFY(saved.ok);
        Execute(QStringLiteral("INSERT INTO zc_jc (jcrq) VALUES ('2026-05-04')"));
        const QMap<QString, QString> before = fingerprint();

        // A safety folder below a plain file can never be created.
        const QString blocker = folder() + QStringLiteral("blocker");
        writeFile(blocker, "x");
        // The safety folder lies below a plain file, so it can never be created.
        DatabaseRestore restore(testTarget(m_db.name()), blocker + QStringLiteral("/safety"), sqlFolder());
        const RestoreOutcome outcome = restore.Restore(saved.file, QStringLiteral("30"));
        QVERIFY(outcome.status == RestoreOutcome::Status::SafetyDumpFailed);
        // A failed safety dump stops the restore before any loading.
        QCOMPARE(fingerprint(), before);
        QCOMPARE(outcome.message().icon, MessageIcon::Critical);
    }

    void pathsWithBlanksAndShellSignsAreArguments()
    {
        const QString odd = folder() + QStringLiteral("my backups; rm -rf x & $(echo)/");
        QVERIFY(QDir().mkpath(odd));
        const DatabaseBackup backup(testTarget(m_db.name()), folder());
        // backpath is changed after the object is built. The file landing in the odd folder shows
        // that BackupDatabase reads the folder from baseset when it is called.
        Execute(QStringLiteral("UPDATE baseset SET backpath=?"), {odd});
        const BackupOutcome outcome = backup.BackupDatabase(QDate(2026, 1, 2));
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        // Blanks, semicolon, ampersand and $( ) pass through as part of the path rather than being
        // interpreted.
        QCOMPARE(outcome.file, odd + QStringLiteral("Lumoradesk20260102.bak"));
        QVERIFY(MariaDbTools::DumpComplete(outcome.file));
    }

    void automaticFolder_data()
    {
        QTest::addColumn<QString>("backpath");
        QTest::addColumn<QString>("expected");
        // Both "123" and blank text fall back to the default. A chosen path gains a trailing slash
        // when it lacks one ("/srv/bak" gives "/srv/bak/"), and "/" stays "/".
        QTest::newRow("none chosen") << "123"
                                     << "/default/";
        QTest::newRow("empty") << "  "
                               << "/default/";
        QTest::newRow("chosen") << "/srv/bak"
                                << "/srv/bak/";
        QTest::newRow("chosen with slash") << "/srv/bak/"
                                           << "/srv/bak/";
        QTest::newRow("root") << "/"
                              << "/";
    }
    void automaticFolder()
    {
        QFETCH(QString, backpath);
        QFETCH(QString, expected);
        QCOMPARE(AutomaticBackupFolder(backpath, QStringLiteral("/default/")), expected);
    }

    void manualChecksInOrder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("text");
        // Each row passes the checks before it and trips the next. That shows the order: a blank
        // folder, then a too-short path, then a blank time, then a folder that does not exist.
        // "/tmp" with a time passes them all and gives no message.
        QTest::newRow("empty") << " "
                               << ""
                               << "请选择数据备份路径！";
        QTest::newRow("short") << "/a"
                               << ""
                               << "备份路径不合法，请重新选择！";
        QTest::newRow("no time") << "/nonexistent"
                                 << " "
                                 << "请填写备份所需时间！";
        QTest::newRow("missing") << "/nonexistent"
                                 << "6"
                                 << "存放备份文件的目标文件夹不存在，请重新选择！";
        QTest::newRow("fine") << "/tmp"
                              << "6"
                              << "";
    }
    void manualChecksInOrder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, time);
        QFETCH(QString, text);
        QCOMPARE(CheckManualBackup(folder, time).message.text, text);
    }

    void dailyTrigger_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("setTime");
        // Rows trace the cases. "missed second" jumps from 08:00:01 to 08:00:05 over the set time
        // of 08:00:03 and still fires at index 1. "started after" and "started on it" never fire,
        // because the set time is not ahead of the start. "over midnight" crosses from 23:59:59 to
        // 00:00:01 and fires. Unreadable text never fires.
        QTest::addColumn<int>("fired"); // index of the tick that fires, -1 for none
        QTest::newRow("exact second") << "08:00:00" << QStringList{"08:00:01", "08:00:02"} << "08:00:02" << 1;
        QTest::newRow("missed second")
            << "08:00:00" << QStringList{"08:00:01", "08:00:05"} << "08:00:03" << 1;
        QTest::newRow("started after")
            << "09:00:00" << QStringList{"09:00:01", "09:00:02"} << "08:00:00" << -1;
        QTest::newRow("started on it") << "08:00:00" << QStringList{"08:00:01"} << "08:00:00" << -1;
        QTest::newRow("only once") << "07:59:59" << QStringList{"08:00:00", "08:00:01", "08:00:02"}
                                   << "08:00:00" << 0;
        QTest::newRow("over midnight") << "23:59:59" << QStringList{"00:00:01"} << "00:00:00" << 0;
        QTest::newRow("bad text") << "07:00:00" << QStringList{"08:00:00"} << "8 Uhr" << -1;
    }
    void dailyTrigger()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, ticks);
        QFETCH(QString, setTime);
        QFETCH(int, fired);
        DailyBackupTrigger trigger(QTime::fromString(start, QStringLiteral("HH:mm:ss")));
        int firedAt = -1;
        for (int i = 0; i < ticks.size(); ++i) {
            if (trigger.tick(QTime::fromString(ticks.at(i), QStringLiteral("HH:mm:ss")), true, setTime)) {
                // Asserting no earlier firing ensures the trigger fires at most once over all the
                // ticks.
                QCOMPARE(firedAt, -1);
                firedAt = i;
            }
        }
        QCOMPARE(firedAt, fired);
        DailyBackupTrigger off(QTime(7, 0));
        // With the middle argument false, a tick past the set time does not fire.
        QVERIFY(!off.tick(QTime(9, 0), false, QStringLiteral("08:00:00")));
    }

    void adminPassword()
    {
        Execute(QStringLiteral("DELETE FROM operator WHERE czy=?"), {kAdministrator});
        // With no administrator row, any password is refused.
        QCOMPARE(CheckAdminPassword(QStringLiteral("947")), AdminPasswordResult::Refused);
        Execute(QStringLiteral("INSERT INTO operator (czy, pass) VALUES (?, ?)"),
                {kAdministrator, StringCipher::EncryptPassword(QStringLiteral("Ab9"))});
        QCOMPARE(CheckAdminPassword(QStringLiteral("   ")), AdminPasswordResult::Empty);
        QCOMPARE(CheckAdminPassword(QStringLiteral(" Ab9 ")), AdminPasswordResult::Passed);
        QCOMPARE(CheckAdminPassword(QStringLiteral("ab9")), AdminPasswordResult::Refused);
    }

    void restoreFileNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("backup") << "/x/Lumoradesk20190501.bak" << true;
        // The test expects the product name in any letter case, even in a folder name, to make a
        // path acceptable; a path without it is not.
        QTest::newRow("any case in folder") << "/x/lumoraDESK/backup.bak" << true;
        QTest::newRow("other") << "/x/backup.bak" << false;
    }
    void restoreFileNames()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(RestoreFileAcceptable(path), accepted);
    }

    // What the program's end at each moment of a restore leaves, and what the next start says.
    void interruptedRestoreIsClearedAtStart_data()
    {
        // A table count of -1 means the database is not created at all. The journal, when present,
        // holds the safety dump's path.
        QTest::addColumn<bool>("journal");
        QTest::addColumn<int>("scratchTables");
        QTest::addColumn<int>("retiredTables");
        QTest::addColumn<bool>("tookEffect");
        QTest::newRow("ended during the load") << false << 2 << -1 << false;
        // Only the journal and the different table counts separate these rows. With the journal, a
        // full scratch copy and an empty retired copy, the swap had not happened. An empty scratch
        // copy beside a full retired copy means it had.
        QTest::newRow("ended before the swap") << true << 2 << 0 << false;
        QTest::newRow("ended after the swap") << true << 0 << 2 << true;
        QTest::newRow("ended after the retired copy went") << true << 0 << -1 << true;
        QTest::newRow("nothing left") << false << -1 << -1 << false;
    }
    void interruptedRestoreIsClearedAtStart()
    {
        QFETCH(bool, journal);
        QFETCH(int, scratchTables);
        QFETCH(int, retiredTables);
        QFETCH(bool, tookEffect);
        // Whatever is left over, the live database must come out unchanged.
        const QMap<QString, QString> live = fingerprint();
        const auto make = [](const QString &database, int tables) {
            if (tables < 0)
                return;
            Execute(QStringLiteral("CREATE DATABASE `%1`").arg(database));
            for (int i = 0; i < tables; ++i)
                Execute(QStringLiteral("CREATE TABLE `%1`.t%2 (a INT)").arg(database).arg(i));
        };
        make(DatabaseRestore::ScratchName(m_db.name()), scratchTables);
        make(DatabaseRestore::RetiredName(m_db.name()), retiredTables);
        const QString safety = folder() + QStringLiteral("Lumoradesk0504_bak.bak");
        if (journal)
            writeFile(RestoreJournalFile(folder()), safety.toUtf8());

        const RestoreLeftovers leftovers = ClearInterruptedRestore(testTarget(m_db.name()), folder());
        QCOMPARE(leftovers.tookEffect, tookEffect);
        if (tookEffect) {
            QCOMPARE(leftovers.safetyFile, safety);
            QVERIFY(leftovers.message().text.endsWith(safety));
        }
        QCOMPARE(fingerprint(), live);
        QCOMPARE(scratchCopies(), 0);
        // The journal is removed in every case, so the next start has nothing to report.
        QVERIFY(!QFile::exists(RestoreJournalFile(folder())));
        // Said once.
        QVERIFY(!ClearInterruptedRestore(testTarget(m_db.name()), folder()).tookEffect);
    }

    // A whole restore whose program ends before its message: the next start tells; once the
    // operator has been told, it does not.
    void restoreEndedBeforeItsMessage()
    {
        Execute(QStringLiteral("INSERT INTO bgry (ygbh, ygxm) VALUES ('001', '恢复的人')"));
        const QString file = folder() + QStringLiteral("Lumoradesk20260503.bak");
        QVERIFY(MariaDbTools::Dump(testTarget(m_db.name()), file).ok);
        // The first pass leaves the journal, so the next start reports the finished restore. Its
        // ClearInterruptedRestore also removes the journal, so the second pass starts clean, and
        // there acknowledge leaves nothing to report.
        for (const bool told : {false, true}) {
            DatabaseRestore restore(testTarget(m_db.name()), folder(), sqlFolder());
            const RestoreOutcome outcome = restore.Restore(file, QStringLiteral("30"));
            QVERIFY2(outcome.status == RestoreOutcome::Status::Restored, qPrintable(outcome.error));
            if (told)
                restore.acknowledge();
            const RestoreLeftovers leftovers = ClearInterruptedRestore(testTarget(m_db.name()), folder());
            QCOMPARE(leftovers.tookEffect, !told);
            if (!told)
                QCOMPARE(leftovers.safetyFile, outcome.safetyFile);
        }
        // A restore that fails leaves nothing to say either.
        DatabaseRestore failing(testTarget(m_db.name()), folder(), sqlFolder());
        // An empty file fails to load, and a failed restore must not leave a journal.
        writeFile(folder() + QStringLiteral("Lumoradesk_empty.bak"), QByteArray());
        QVERIFY(failing.Restore(folder() + QStringLiteral("Lumoradesk_empty.bak"), QStringLiteral("30")).status ==
                RestoreOutcome::Status::LoadFailed);
        QVERIFY(!QFile::exists(RestoreJournalFile(folder())));
    }

    // The option file of a killed program (its password inside) does not outlive it.
    void staleOptionFilesAreRemoved()
    {
        QProcess ended;
        // The short sleep yields the id of a process that has already ended.
        ended.start(QStringLiteral("sleep"), {QStringLiteral("0.2")});
        QVERIFY(ended.waitForStarted(10000));
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished(10000));
        // kill with signal 0 only tests for the process. A nonzero result confirms the id is not
        // in use again, so the directory really is stale.
        QVERIFY(deadPid > 0 && ::kill(pid_t(deadPid), 0) != 0);
        // Directories are named after the owning process id followed by a suffix. One belongs to
        // the ended process and one to this test run.
        const QString stale = QDir::tempPath() + QStringLiteral("/lumorahub-%1-Ab12Cd").arg(deadPid);
        const QString alive =
            QDir::tempPath() + QStringLiteral("/lumorahub-%1-Ef34Gh").arg(QCoreApplication::applicationPid());
        for (const QString &dir : {stale, alive}) {
            QVERIFY(QDir().mkpath(dir));
            writeFile(dir + QStringLiteral("/client.cnf"), "[client]\npassword=\"x\"\n");
        }
        {
            // One in use by this program right now stays too.
            const PrivateOptionFile inUse(testTarget(m_db.name()));
            QVERIFY(inUse.isValid());
            MariaDbTools::RemoveStaleOptionFiles();
            QVERIFY(QFile::exists(inUse.path()));
        }
        // The whole directory of the ended process is removed; the one of the running process is
        // kept and is cleaned up by hand.
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(alive + QStringLiteral("/client.cnf")));
        QDir(alive).removeRecursively();
    }

private:
    // The code joins file names directly onto folders, so every folder passed to it ends with a
    // slash.
    QString folder() const { return m_folder.path() + QStringLiteral("/"); }
    // Counts both the scratch and the retired database for this test database; zero means a
    // restore left neither behind.
    int scratchCopies() const
    {
        return QueryValue(
                   QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN (?, ?)"),
                   {DatabaseRestore::ScratchName(m_db.name()), DatabaseRestore::RetiredName(m_db.name())})
            .toInt();
    }

    test::TestDatabase m_db;
    // One temporary folder serves the whole test case and is emptied before each test.
    QTemporaryDir m_folder;
};

// The tests need an event loop and signals but no windows, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
