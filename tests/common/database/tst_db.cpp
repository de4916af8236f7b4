// The database layer against the real server: options every connection relies on,
// bound values, LIKE escaping and the server's error numbers.
#include "db.h"
#include "lumoraconfig.h"
#include "testdatabase.h"

#include <QTest>

#include <optional>

using namespace lumora;

// Each slot runs against a test database made for this class; init empties both tables, so rows
// from one slot never reach the next.
class TestDb : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // probe gives a DECIMAL(19,4) money column and a text column; probe_code adds a unique key
        // under a case-insensitive collation, which the duplicate-key rows rely on.
        Execute("CREATE TABLE IF NOT EXISTS probe (id INT AUTO_INCREMENT PRIMARY KEY, "
                "name VARCHAR(255) NOT NULL DEFAULT '', amount DECIMAL(19,4) NOT NULL DEFAULT 0) "
                "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
        Execute("CREATE TABLE IF NOT EXISTS probe_code (id INT AUTO_INCREMENT PRIMARY KEY, "
                "code VARCHAR(20) NOT NULL, UNIQUE KEY uq_probe_code (code)) "
                "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    }
    void init()
    {
        Execute("DELETE FROM probe");
        Execute("DELETE FROM probe_code");
    }
    void cleanupTestCase() { m_database.drop(); }

    void decimalsKeepEveryDigit()
    {
        // The value fills DECIMAL(19,4) exactly, 15 digits before the point and 4 after; it must
        // come back as the same text, so no step may pass through a floating-point number.
        Execute("INSERT INTO probe (name, amount) VALUES (?, ?)",
                {"a", QVariant::fromValue(*Money::parse(u"123456789012345.6789"))});
        const QVariant stored = QueryValue("SELECT amount FROM probe");
        QCOMPARE(StoredMoney(stored).toSqlText(), QString("123456789012345.6789"));
    }

    void databaseRoundsHalfAwayFromZeroAsMoneyDoes()
    {
        // The text has five decimals, one more than the column keeps; the server rounds -2.00005
        // to -2.0001, and Money::parse must round the same way for the two texts to match.
        Execute("INSERT INTO probe (name, amount) VALUES ('r', ?)", {QString("-2.00005")});
        QCOMPARE(StoredMoney(QueryValue("SELECT amount FROM probe")).toSqlText(),
                 Money::parse(u"-2.00005")->toSqlText());
    }

    void unchangedRowCountsAsMatched()
    {
        Execute("INSERT INTO probe (name) VALUES ('same')");
        // The update changes nothing, so the server would report zero changed rows; the count of 1
        // shows that Execute returns rows matched, so an unchanged row is not mistaken for a
        // missing one.
        QCOMPARE(Execute("UPDATE probe SET name = ? WHERE name = ?", {"same", "same"}), 1);
    }

    void editOfMissingRowFails()
    {
        // A negative id matches no row, and ExecuteOneRow throws when no row is touched.
        QVERIFY_THROWS_EXCEPTION(DbError, ExecuteOneRow("UPDATE probe SET name = 'x' WHERE id = ?", {-5}));
    }

    void failedStatementThrowsWithDriverText()
    {
        try {
            Execute("SELECT no_such_column FROM probe");
            QFAIL("no error");
        } catch (const DbError &error) {
            QVERIFY(error.message().contains("no_such_column"));
        }
    }

    void failuresCarryTheServersErrorNumber_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("duplicateKey");
        // probe holds id 7; probe_code holds the code "A-1" under a unique key.
        QTest::newRow("primary key taken")
            << QString("INSERT INTO probe (id, name) VALUES (7, 'again')") << 1062 << true;
        QTest::newRow("unique key taken")
            << QString("INSERT INTO probe_code (code) VALUES ('A-1')") << 1062 << true;
        // 'a-1' differs from the stored 'A-1' only in case; utf8mb4_general_ci compares them as
        // equal, so it still hits the unique key.
        QTest::newRow("unique key, other case")
            << QString("INSERT INTO probe_code (code) VALUES ('a-1')") << 1062 << true;
        QTest::newRow("unknown column") << QString("SELECT no_such_column FROM probe") << 1054 << false;
        // REPEAT gives 21 characters for a VARCHAR(20) column; the server refuses instead of
        // cutting the text, which needs a strict SQL mode on the connection.
        QTest::newRow("text too long")
            << QString("INSERT INTO probe_code (code) VALUES (REPEAT('x', 21))") << 1406 << false;
    }

    void failuresCarryTheServersErrorNumber()
    {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(bool, duplicateKey);
        // Each row starts from empty tables, so these two inserts set up exactly the id and code
        // that the statements above collide with.
        Execute("INSERT INTO probe (id, name) VALUES (7, 'first')");
        Execute("INSERT INTO probe_code (code) VALUES ('A-1')");
        try {
            Execute(sql);
            QFAIL("no error");
        } catch (const DbError &error) {
            QCOMPARE(error.serverCode(), code);
            QCOMPARE(error.isDuplicateKey(), duplicateKey);
            // None of these failures is a lock wait, so isLockTimeout stays false for every number
            // listed.
            QVERIFY(!error.isLockTimeout());
            QVERIFY(!error.message().isEmpty());
        }
    }

    void failuresOfTheProgramItselfHaveNoServerNumber()
    {
        try {
            ExecuteOneRow("UPDATE probe SET name = 'x' WHERE id = ?", {-5});
            QFAIL("no error");
        } catch (const DbError &error) {
            // A failure raised by the program rather than the server carries 0, so neither
            // duplicate-key nor lock-timeout may be reported.
            QCOMPARE(error.serverCode(), 0);
            QVERIFY(!error.isDuplicateKey() && !error.isLockTimeout());
        }
    }

    void rowHeldByAnotherConnectionTimesOut()
    {
        Execute("INSERT INTO probe (id, name) VALUES (1, 'held')");
        DbParams params;
        params.host = test::TestDatabase::host();
        params.port = test::TestDatabase::port();
        params.user = "root";
        params.database = m_database.name();
        QString openError;
        // A second named connection to the same test database, so two sessions can contend for one
        // row.
        QVERIFY2(Db::open(params, &openError, "probe_other"), qPrintable(openError));
        const QSqlDatabase other = Db::database("probe_other");
        // One second is the shortest wait, so the blocked update fails quickly instead of holding
        // up the test.
        Execute("SET SESSION innodb_lock_wait_timeout = 1", {}, other);

        std::optional<DbError> waited;
        // The holder updates row 1 first and keeps its lock until the transaction ends; the other
        // connection's update then waits on that lock and times out inside the same work.
        const TransactionResult holder = RunInTransaction([&] {
            Execute("UPDATE probe SET name = 'mine' WHERE id = 1");
            try {
                Execute("UPDATE probe SET name = 'theirs' WHERE id = 1", {}, other);
            } catch (const DbError &error) {
                // The error is caught inside the work so the holder's transaction still commits;
                // letting it escape would roll back 'mine'.
                waited = error;
            }
        });
        Db::close("probe_other");
        QSqlDatabase::removeDatabase("probe_other");

        QVERIFY(holder.ok());
        QVERIFY(waited.has_value());
        QCOMPARE(waited->serverCode(), 1205);
        QVERIFY(waited->isLockTimeout());
        QVERIFY(!waited->isDuplicateKey());
        QCOMPARE(QueryValue("SELECT name FROM probe WHERE id = 1").toString(), QString("mine"));
    }

    // The server restarted or dropped the connection: a read is sent again once on a new
    // connection; a change is reported as failed and never repeated; a transaction that has
    // not begun yet begins on a new connection.
    void lostConnection()
    {
        DbParams params;
        params.host = test::TestDatabase::host();
        params.port = test::TestDatabase::port();
        params.user = "root";
        params.database = m_database.name();
        QString openError;
        QVERIFY2(Db::open(params, &openError, "probe_killer"), qPrintable(openError));
        const QSqlDatabase killer = Db::database("probe_killer");
        // Reads the program connection's id over that connection, then kills it from the second
        // one, so the next statement on the program connection finds it gone.
        const auto dropProgramConnection = [&] {
            const QVariant id = QueryValue("SELECT CONNECTION_ID()");
            Execute("KILL CONNECTION ?", {id}, killer);
            return id;
        };
        Execute("INSERT INTO probe (id, name) VALUES (1, '在')");

        const QVariant first = dropProgramConnection();
        // The read after the kill returns the row, and a different CONNECTION_ID shows a new
        // connection served it.
        QCOMPARE(QueryValue("SELECT name FROM probe WHERE id = ?", {1}).toString(), QString("在"));
        QVERIFY(QueryValue("SELECT CONNECTION_ID()") != first);
        // The connection is set up as a new one is: text still travels as utf8mb4.
        QCOMPARE(QueryValue("SELECT @@character_set_connection").toString(), QString("utf8mb4"));

        // Lost between preparing and running: the read runs again, the change does not.
        SqlQuery read("SELECT name FROM probe WHERE id = ?");
        // The read is prepared and bound on the old connection before the kill, yet exec must
        // still return the row.
        read.bind(1);
        dropProgramConnection();
        QVERIFY(read.exec().next());
        QCOMPARE(read.text(0), QString("在"));

        SqlQuery insert("INSERT INTO probe (id, name) VALUES (2, '存')");
        dropProgramConnection();
        std::optional<DbError> failed;
        try {
            // The insert is not sent twice: exec throws with one of the client's lost-connection
            // numbers instead.
            insert.exec();
        } catch (const DbError &error) {
            failed = error;
        }
        QVERIFY(failed.has_value());
        QVERIFY2(failed->serverCode() == 2006 || failed->serverCode() == 2013, qPrintable(failed->message()));
        // Counted over the second connection, whose view does not depend on the program connection
        // coming back; id 2 must be absent.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM probe WHERE id = 2", {}, killer).toInt(), 0);
        // What follows runs on a whole connection again; a change prepared on it after the
        // loss never reached the server before, so it simply runs.
        Execute("INSERT INTO probe (id, name) VALUES (3, '后')");
        dropProgramConnection();
        Execute("UPDATE probe SET name = '后来' WHERE id = 3");
        // Checked over the second connection: the new name shows the update ran after the kill.
        QCOMPARE(QueryValue("SELECT name FROM probe WHERE id = 3", {}, killer).toString(), QString("后来"));

        dropProgramConnection();
        // The kill comes before the transaction begins, so RunInTransaction starts on a new
        // connection and commits row 4.
        QVERIFY(RunInTransaction([] { Execute("INSERT INTO probe (id, name) VALUES (4, '事务')"); }).ok());
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM probe WHERE id = 4", {}, killer).toInt(), 1);

        // Lost inside the work: nothing of it is saved, and the work says so.
        const TransactionResult lost = RunInTransaction([&] {
            Execute("INSERT INTO probe (id, name) VALUES (5, '丢')");
            dropProgramConnection();
            Execute("INSERT INTO probe (id, name) VALUES (6, '丢')");
        });
        // The uncommitted row 5 goes with the lost connection, and the result is not ok.
        QVERIFY(!lost.ok());
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM probe WHERE id IN (5, 6)", {}, killer).toInt(), 0);
        // Rows 1, 3 and 4 remain: 2 was never stored, and 5 and 6 went with the lost transaction.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM probe").toInt(), 3);
        Db::close("probe_killer");
        QSqlDatabase::removeDatabase("probe_killer");
    }

    void textTravelsVerbatim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QString("O'Brien \"x\" ''");
        QTest::newRow("backslashes") << QString("C:\\temp\\ \\' \\\\");
        QTest::newRow("four-byte character") << QString::fromUtf8("𠀀𪚥 张三");
        QTest::newRow("statement text") << QString("'; DROP TABLE probe; --");
    }

    void textTravelsVerbatim()
    {
        QFETCH(QString, text);
        // The text is bound as a value, so quotes, backslashes, a four-byte character and
        // statement text must all be stored and found exactly as given.
        Execute("INSERT INTO probe (name) VALUES (?)", {text});
        QCOMPARE(QueryValue("SELECT name FROM probe WHERE name = ?", {text}).toString(), text);
    }

    void likeEscapeMatchesTheTextItself_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("matches");
        // Rows: "100%", "1000", "a_b", "axb", "c\d", "cd"
        QTest::newRow("percent is literal") << QString("0%") << 1;
        // Were the underscore a wildcard, 'axb' would match as well.
        QTest::newRow("underscore is literal") << QString("a_b") << 1;
        QTest::newRow("backslash is literal") << QString("c\\d") << 1;
        // With no special characters, '00' is found inside both '100%' and '1000'.
        QTest::newRow("plain text") << QString("00") << 2;
    }

    void likeEscapeMatchesTheTextItself()
    {
        QFETCH(QString, needle);
        QFETCH(int, matches);
        for (const char *name : {"100%", "1000", "a_b", "axb", "c\\d", "cd"})
            Execute("INSERT INTO probe (name) VALUES (?)", {QString::fromUtf8(name)});
        // LikeContains must yield a pattern that matches any name containing the needle as literal
        // text.
        QCOMPARE(
            QueryValue("SELECT COUNT(*) FROM probe WHERE name LIKE ?", {Db::LikeContains(needle)}).toInt(),
            matches);
    }

    void openFailsWithinSecondsOnAClosedPort()
    {
        DbParams params;
        params.host = "127.0.0.1";
        params.port = 1; // nothing listens there
        params.user = "root";
        QString error;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!Db::open(params, &error, "probe_closed"));
        QVERIFY(!error.isEmpty());
        // The failed open must report within ten seconds instead of waiting on a long connect
        // timeout.
        QVERIFY(timer.elapsed() < 10000);
        QSqlDatabase::removeDatabase("probe_closed");
    }

    void localAndRemoteUseTheConfiguredAccounts()
    {
        const LumoraConfig &config = LumoraConfig::instance();
        const DbParams local = DbParams::Local();
        // The local account reaches the server on the loopback address with no password; the
        // remote one uses the given host and the configured remote password, and both share port
        // and database name.
        QCOMPARE(local.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(local.port, config.databasePort);
        QCOMPARE(local.user, config.localAccount);
        QVERIFY(local.password.isEmpty());
        QCOMPARE(local.database, config.databaseName);

        const DbParams remote = DbParams::Remote(QStringLiteral("db-host"));
        QCOMPARE(remote.host, QStringLiteral("db-host"));
        QCOMPARE(remote.port, config.databasePort);
        QCOMPARE(remote.user, config.remoteAccount);
        QCOMPARE(remote.password, config.remotePassword);
        QCOMPARE(remote.database, config.databaseName);
        // Parameters that differ in host, user and password must not compare equal.
        QVERIFY(!(local == remote));
    }
};

QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
