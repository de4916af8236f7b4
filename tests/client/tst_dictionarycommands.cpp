// The dictionary menu commands in the composed client: the shell checks the member's right, the
// base-data window opens, and a rename made there shows in the register once committed.
#include "basedatacommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "dictionaryentrydialog.h"
#include "dictionarylistwindow.h"
#include "messages.h"
#include "windowtesting.h"
#include "queryrowsmodel.h"
#include "registertesting.h"
#include "shellfixture.h"
#include "tfrmmain.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// Looks the asset up by the row id that IdOf gives for zcbh rather than by row position, so the
// check does not depend on the register's sort order. Returns an empty string when no row carries
// that id, which makes a missing row fail the comparison instead of crashing.
QString RegisterText(const TfrmMain &main, const char *zcbh, const QString &field)
{
    const qint64 id = IdOf(zcbh);
    for (int row = 0; row < main.FDQy_Zcinfo->rowCount(); ++row)
        if (main.FDQy_Zcinfo->rowId(row) == id)
            return main.FDQy_Zcinfo->text(row, main.FDQy_Zcinfo->columnOf(field));
    return {};
}

} // namespace

class TestDictionaryCommands : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    // Its databaseName is set once in initTestCase. It is started in init and stopped in cleanup,
    // so each test gets a fresh shell.
    ShellFixture m_fx;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        // Registers the base-data commands in the shared command table once for the whole run,
        // before any TfrmMain is built.
        RegisterBasedataCommands(CommandTable::instance());
    }
    void init()
    {
        // The reset wipes earlier edits. The rows below then give two places, with Z1 stored at
        // one and Z2 at the other, so a rename of one entry can be checked against an untouched
        // neighbour.
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        // Emptying cfdd_set first leaves only the two entries inserted next, so the list window's
        // row 0 is one of them.
        Execute("DELETE FROM cfdd_set");
        Execute("INSERT INTO cfdd_set (cfdd) VALUES ('一号库'), ('二号库')");
        Execute("INSERT INTO zcinfo (zcbh, zcmc, cfdd) VALUES ('Z1', '电脑', '一号库'), ('Z2', '打印机', '二号库')");
    }
    void cleanup() { m_fx.stop(); }
    void cleanupTestCase() { m_db.drop(); }

    void theMenuCommandOpensTheListAndTheRegisterFollowsARename()
    {
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "Z1");
        QAction *command = main.command(QStringLiteral("Menu_base_cfdd"));
        QVERIFY(command);

        // With the right off, the trigger must record exactly this one message, because the whole
        // list is compared. The right is then restored and the recorder cleared, so the later
        // comparison sees only the save message.
        Execute("UPDATE operator SET base_cfdd_set = 0");
        command->trigger();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("对不起，您没有这个权限！")});
        Execute("UPDATE operator SET base_cfdd_set = 1");
        messages.clear();

        bool opened = false;
        // The handler is registered before the trigger because the window runs modally. The nested
        // OnModal must likewise be in place before runCommand opens the entry dialog.
        OnModal<DictionaryListWindow>([&](DictionaryListWindow *window) {
            opened = true;
            QCOMPARE(window->windowTitle(), QStringLiteral("存放地点设置"));
            QVERIFY(!window->pickerMode());
            QVERIFY(window->grid()->goToId(window->model()->rowId(0)));
            OnModal<DictionaryEntryDialog>([](DictionaryEntryDialog *dialog) {
                dialog->Edit->setText(QStringLiteral("总库"));
                dialog->BtnSaveClick();
            });
            QVERIFY(window->runCommand(QStringLiteral("TBtnModify")));
        });
        command->trigger();
        // Without this flag, a command that opened no window would pass, since every check inside
        // the handler would simply never run.
        QVERIFY(opened);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("修改成功！")});
        QCOMPARE(RegisterText(main, "Z1", QStringLiteral("cfdd")), QStringLiteral("总库"));
        QCOMPARE(RegisterText(main, "Z2", QStringLiteral("cfdd")), QStringLiteral("二号库"));
    }
};

QTEST_MAIN(TestDictionaryCommands)
#include "tst_dictionarycommands.moc"
