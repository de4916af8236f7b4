// The delivered administrator's password: the row holds the initial password "947" in the
// operators' password cipher, so the login and the server's administrator check accept it.
#include "db.h"
#include "stringcipher.h"

#include "testdatabase.h"

#include <QTest>

using namespace lumora;

class TestAdminPassword : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_db); }
    void cleanupTestCase() { m_db.drop(); }

    void initialPasswordDeciphers()
    {
        const QString stored =
            QueryValue("SELECT pass FROM operator WHERE czy = ?", {QString::fromUtf8("系统管理员")}).toString();
        QVERIFY(!stored.isEmpty());
        QCOMPARE(StringCipher::DecryptPassword(stored), QString("947"));
        // The cipher restarts for every value, so enciphering gives the stored text back.
        QCOMPARE(StringCipher::EncryptPassword(QString("947")), stored);
    }

    void initialPasswordSurvivesReset()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        Execute("UPDATE operator SET pass = ''");
        LUMORA_RESET_TEST_DATABASE(m_db);
        const QString stored = QueryValue("SELECT pass FROM operator").toString();
        QCOMPARE(StringCipher::DecryptPassword(stored), QString("947"));
    }

private:
    test::TestDatabase m_db;
};

QTEST_GUILESS_MAIN(TestAdminPassword)
#include "tst_adminpassword.moc"
