// The standard error dialog for a failed database step: a first line saying whether reading or
// saving failed, then the server's own text unchanged, under the caption "错误".
#include "databaseerror.h"
#include "db.h"
#include "messages.h"
#include "testdatabase.h"

#include <QTest>
#include <QWidget>

using namespace lumora;

class TestDatabaseError : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        Execute("CREATE TABLE IF NOT EXISTS probe_code (code VARCHAR(20) NOT NULL PRIMARY KEY) "
                "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    }
    void init() { Execute("DELETE FROM probe_code"); }
    void cleanupTestCase() { m_database.drop(); }

    void failedStepIsHeadedByWhatFailed_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("head");
        QTest::newRow("reading") << QString("SELECT no_such_column FROM probe_code") << false
                                 << QString("读取数据失败：");
        QTest::newRow("saving") << QString("INSERT INTO probe_code (code) VALUES ('A'), ('A')") << true
                                << QString("保存数据失败：");
    }

    void failedStepIsHeadedByWhatFailed()
    {
        QFETCH(QString, sql);
        QFETCH(bool, saving);
        QFETCH(QString, head);
        MessagesRecorder messages;
        QWidget window;
        try {
            Execute(sql);
            QFAIL("no error");
        } catch (const DbError &error) {
            ShowDatabaseError(error, saving ? DatabaseAction::Save : DatabaseAction::Read, &window);
            QCOMPARE(messages.count(), 1);
            const RecordedMessage &shown = messages.last();
            QCOMPARE(shown.message.caption, QString("错误"));
            QCOMPARE(shown.message.icon, MessageIcon::Critical);
            QCOMPARE(shown.message.text, head + u'\n' + error.message());
            QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(shown.parent, &window);
        }
    }
};

QTEST_MAIN(TestDatabaseError)
#include "tst_databaseerror.moc"
