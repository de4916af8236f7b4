// The main window as a host: a subsystem that registers a command and a window is reached from
// every place the main window offers the command, its right checked first, and a change it
// announces patches the one row of the register grid it concerns.
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "gridtableview.h"
#include "messages.h"
#include "operatorlogin.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "registerview.h"
#include "shellfixture.h"
#include "tfrmfieldviewset.h"
#include "tfrmmain.h"
#include "windowtesting.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// A stand-in for a subsystem: its command opens "its window", which reads the register.
struct FakeSubsystem {
    // Each entry is added per run. It is an empty string when the register view reports no current
    // row, so a run without a row still counts. Tests compare the whole list, so its order follows
    // the order of the triggers.
    QStringList opened; // the zcbh of the current row each time the window opened
    // One id list per run of the hireout command, in the order selectedIds returned it. The modify
    // command adds nothing here, so this list can be shorter than opened.
    QList<QList<qint64>> selections;

    // Both entries are added to the given table. cleanup removes them by name, and init registers
    // them again, so each test starts with exactly this pair.
    void registerCommands(CommandTable &table)
    {
        // The second argument is the right column. theRightIsCheckedFirst grants it by setting
        // operator.zcgl_zcjc to 1, and only then does the window open.
        table.add(QStringLiteral("Menu_zcgl_hireout"), QStringLiteral("zcgl_zcjc"),
                  [this](const CommandContext &context) {
                      // QVERIFY inside a lambda returns only from the lambda. A failed check is
                      // still recorded by QtTest, but this run then adds nothing to opened or
                      // selections.
                      QVERIFY(context.parent);
                      QVERIFY(context.registerView);
                      // currentRow returns an optional. The ternary keeps an empty entry instead
                      // of skipping the run.
                      const std::optional<RegisterRow> row = context.registerView->currentRow();
                      opened << (row ? row->text(QStringLiteral("zcbh")) : QString());
                      selections << context.registerView->selectedIds();
                  });
        // This entry is registered with an empty right name.
        table.add(QStringLiteral("Menu_zcgl_modify"), QString(), [this](const CommandContext &context) {
            opened << context.registerView->currentRow()->text(QStringLiteral("zcbh"));
        });
    }
};

// Ids depend on the order of insertion in init, so tests look them up instead of hard-coding them.
// A deleted row can no longer be found, which is why changeEventsPatchTheGrid saves Z1's id in
// gone before its DELETE.
qint64 idOf(const char *zcbh)
{
    return QueryValue(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ?"), {QString::fromUtf8(zcbh)})
        .toLongLong();
}

} // namespace

// Every test builds its own TfrmMain after init has reset the database, seeded Z1 to Z3 and
// registered the fake's two commands.
class TestCommandHost : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    ShellFixture m_fx;
    FakeSubsystem m_fake;

    // The operator defaults to the administrator name, so right checks pass unless a test passes
    // another name. The session is filled before show. If the exposure check fails, only this
    // helper returns and the caller carries on, though QtTest has already marked the failure.
    void showMain(TfrmMain &main, const QString &operatorName = OperatorLogin::AdministratorName())
    {
        Session::instance().CurrentOperator = operatorName;
        Session::instance().LoggedIn = true;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

private slots:
    void initTestCase()
    {
        // The database is created once per run and its name is handed on. init then resets only
        // its contents before each test.
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        // The zcsl values 1, 2 and 3 add up to 6. Z1 and Z3 share the sybm 财务部, which
        // aPatchedRowKeepsTheListCondition filters on.
        const char *sql = "INSERT INTO zcinfo (zcbh, zcmc, sybm, zcsl, yz) VALUES (?,?,?,?,?)";
        Execute(sql, {"Z1", "电脑", "财务部", 1, "5000"});
        Execute(sql, {"Z2", "打印机", "后勤部", 2, "1200.5"});
        Execute(sql, {"Z3", "办公桌", "财务部", 3, "800"});
        // This clears opened and selections left by the previous test before registering again.
        m_fake = {};
        m_fake.registerCommands(CommandTable::instance());
    }

    void cleanup()
    {
        // Removing by name also covers tests that replaced the hireout entry or already removed
        // it.
        CommandTable::instance().remove(QStringLiteral("Menu_zcgl_hireout"));
        CommandTable::instance().remove(QStringLiteral("Menu_zcgl_modify"));
        m_fx.stop();
    }

    void cleanupTestCase() { m_db.drop(); }

    // Menu item, tool button, pop-up item and double-click all run the registered command.
    void everyPlaceReachesTheRegisteredCommand()
    {
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        // The test expects all three rows to be loaded once showMain returns, with no waiting.
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 3);
        // Making Z2 current means every path below must report Z2.
        main.DBGridEh1->goToId(idOf("Z2"));

        // Only Menu_zcgl_hireout is registered, yet the tool button and pop-up names are expected
        // to reach the same callback through the main window.
        for (const char *name : {"Menu_zcgl_hireout", "TBtn_zcjc", "pop_Zc_JC"})
            main.command(QString::fromLatin1(name))->trigger();
        // The double-click is simulated by emitting the grid's signal directly, not by mouse
        // events.
        emit main.DBGridEh1->rowDoubleClicked(main.DBGridEh1->currentRow());
        QCOMPARE(m_fake.opened, QStringList({"Z2", "Z2", "Z2", "Z2"}));
        // Nothing is selected explicitly, so the first run's selection must be the current row
        // alone.
        QCOMPARE(m_fake.selections.first(), QList<qint64>{idOf("Z2")});
        QVERIFY(messages.isEmpty());
    }

    // The right is read before the window opens; without it the window never opens.
    void theRightIsCheckedFirst()
    {
        // The new operator has an empty password and no right columns set.
        Execute("INSERT INTO operator (czy, pass) VALUES ('无权限', '')");
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main, QStringLiteral("无权限"));
        for (const char *name : {"Menu_zcgl_hireout", "TBtn_zcjc", "pop_Zc_JC"})
            main.command(QString::fromLatin1(name))->trigger();
        QVERIFY(m_fake.opened.isEmpty());
        // Three triggers give three identical refusals and no window opens.
        QCOMPARE(messages.texts(), QStringList(3, QStringLiteral("对不起，您没有这个权限！")));

        // The grant takes effect without rebuilding the window, so the test expects the right to
        // be read at each trigger.
        Execute("UPDATE operator SET zcgl_zcjc = 1 WHERE czy = '无权限'");
        main.command(QStringLiteral("TBtn_zcjc"))->trigger();
        QCOMPARE(m_fake.opened.size(), 1);
    }

    void aDatabaseErrorOfAWindowGoesToTheErrorDialog()
    {
        // This replaces the fake's hireout entry with one that throws DbError. cleanup removes it
        // by the same name.
        CommandTable::instance().add(QStringLiteral("Menu_zcgl_hireout"), QString(),
                                     [](const CommandContext &) { throw DbError(QStringLiteral("连接已断开")); });
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        main.command(QStringLiteral("pop_Zc_JC"))->trigger();
        // The shown text is the fixed prefix, a newline, then the DbError's own text.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("读取数据失败：\n连接已断开")});
        QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
    }

    void anUnregisteredNameSaysNotProvided()
    {
        // The main window's action still exists after removal. Triggering it must give the
        // not-provided message without calling the fake.
        CommandTable::instance().remove(QStringLiteral("Menu_zcgl_hireout"));
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        main.command(QStringLiteral("TBtn_zcjc"))->trigger();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("该功能尚未提供。")});
        QVERIFY(m_fake.opened.isEmpty());
    }

    // What a window changed reaches the grid as a patch of its rows, without a reload.
    void changeEventsPatchTheGrid()
    {
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        // The tester checks the model's invariants during every patch below and reports breaches
        // through QtTest.
        QAbstractItemModelTester tester(main.FDQy_Zcinfo,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No reset may happen, so every patch must go through row inserts, removals or
        // dataChanged.
        QSignalSpy resets(main.FDQy_Zcinfo, &QAbstractItemModel::modelReset);
        QSignalSpy changed(main.FDQy_Zcinfo, &QAbstractItemModel::dataChanged);
        // The row index is taken before the patch. It stays valid because a data change does not
        // move Z2's row.
        const int row = main.FDQy_Zcinfo->rowOfId(idOf("Z2"));
        const int name = main.FDQy_Zcinfo->columnOf(QStringLiteral("zcmc"));

        // This changes only the database. The grid sees nothing until the notify call.
        Execute("UPDATE zcinfo SET zcmc = '激光打印机', zcsl = 5 WHERE zcbh = 'Z2'");
        RegisterEvents::instance().notifyAssetsChanged({idOf("Z2")});
        QCOMPARE(main.FDQy_Zcinfo->text(row, name), QStringLiteral("激光打印机"));
        // A notify for one id must produce exactly one dataChanged.
        QCOMPARE(changed.count(), 1);
        // The footer is recomputed from the patched row: 1 + 5 + 3 = 9 for Z1, Z2 and Z3.
        QCOMPARE(main.DBGridEh1->footerTotals().sum(QStringLiteral("zcsl")), Money::fromInt(9));

        // A new asset joins the list, a removed one leaves it.
        Execute("INSERT INTO zcinfo (zcbh, zcmc, zcsl) VALUES ('Z4', '椅子', 1)");
        // An id the model does not hold is inserted as a new row, taking the count from 3 to 4.
        RegisterEvents::instance().notifyAssetsChanged({idOf("Z4")});
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 4);
        const qint64 gone = idOf("Z1");
        Execute("DELETE FROM zcinfo WHERE zcbh = 'Z1'");
        // Removal is announced by id, since the row can no longer be queried.
        RegisterEvents::instance().notifyAssetsRemoved({gone});
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 3);
        // rowOfId returns -1 for an id the model no longer holds.
        QCOMPARE(main.FDQy_Zcinfo->rowOfId(gone), -1);
        QCOMPARE(resets.count(), 0);
        QVERIFY(messages.isEmpty());
    }

    // Assets added to an empty register show their dates whole, with no reload: the date columns
    // were wide enough from the start.
    void datesOfRowsAddedToAnEmptyRegisterShowWhole()
    {
        Execute("DELETE FROM zcinfo");
        // The four date columns get a stored width of 30. The test expects the grid to widen them
        // anyway when it opens on no rows.
        Execute("UPDATE fieldshow SET f_width = 30 WHERE table_name = 'zcinfo' AND field_name IN "
                "('ccrq', 'gzrq', 'djrq', 'zdyrq1')");
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 0);
        Execute("INSERT INTO zcinfo (zcbh, zcmc, zcsl, ccrq, gzrq, djrq, zdyrq1) "
                "VALUES ('Z9', '椅子', 1, '2026-12-15', '2026-12-15', '2026-12-15', '2026-12-15')");
        // The row arrives by patch, not reload, so the widths chosen while the register was empty
        // must already fit the dates.
        RegisterEvents::instance().notifyAssetsChanged({idOf("Z9")});
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 1);
        GridTableView *view = main.DBGridEh1->view();
        // This margin is the padding on each side of the cell text: the focus frame's horizontal
        // margin plus 1.
        const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QFontMetrics metrics(view->font());
        for (const char *field : {"ccrq", "gzrq", "djrq", "zdyrq1"}) {
            const int column = main.FDQy_Zcinfo->columnOf(QString::fromLatin1(field));
            const QString date = main.FDQy_Zcinfo->text(0, column);
            QCOMPARE(date, QStringLiteral("2026-12-15"));
            // Worked example: a 100-pixel section with a margin of 3 leaves 100 - 6 - 1 = 93
            // pixels for text.
            const int textWidth = view->horizontalHeader()->sectionSize(column) - 2 * textMargin - 1;
            // elidedText returns the string unchanged only if it fits in textWidth. The field name
            // labels the failure.
            QVERIFY2(metrics.elidedText(date, Qt::ElideRight, textWidth) == date, field);
        }
        QVERIFY(messages.isEmpty());
    }

    // A custom field renamed elsewhere retitles its register column at once, without a restart.
    void aRenamedCustomFieldRetitlesItsColumn()
    {
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        const int column = main.FDQy_Zcinfo->columnOf(QStringLiteral("zdywb1"));
        // The title comes from fieldshow.f_name, and the column index stays the same after the
        // rename.
        QCOMPARE(main.FDQy_Zcinfo->headerData(column, Qt::Horizontal).toString(), QStringLiteral("自定义文本一"));
        Execute("UPDATE fieldshow SET f_name = '资产用途' WHERE table_name = 'zcinfo' AND field_name = 'zdywb1'");
        // The notify with "zdsz" makes the grid read its titles again without reopening the
        // window.
        RegisterEvents::instance().notifyBaseDataChanged(QStringLiteral("zdsz"));
        QCOMPARE(main.FDQy_Zcinfo->headerData(column, Qt::Horizontal).toString(), QStringLiteral("资产用途"));
        QVERIFY(messages.isEmpty());
    }

    // Under a tree node, an asset changed so that it no longer belongs there leaves the list.
    void aPatchedRowKeepsTheListCondition()
    {
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        // The condition is an SQL fragment with a bound value. It lists Z1 and Z3, which share
        // that sybm.
        main.reloadWith({QStringLiteral("sybm = ?"), {QStringLiteral("财务部")}});
        QCOMPARE(main.shownIds(), (QList<qint64>{idOf("Z1"), idOf("Z3")}));
        Execute("UPDATE zcinfo SET sybm = '后勤部' WHERE zcbh = 'Z3'");
        // A change notify for a row that no longer matches the list condition removes the row
        // instead of updating it.
        RegisterEvents::instance().notifyAssetsChanged({idOf("Z3")});
        QCOMPARE(main.shownIds(), QList<qint64>{idOf("Z1")});
        QVERIFY(messages.isEmpty());
    }

    // The register a window gets: rows, selection in row order, reload in place.
    void theRegisterViewAnswersWindows()
    {
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        // TfrmMain is used through RegisterView, the interface a command gets in its context.
        RegisterView &view = main;
        main.DBGridEh1->goToId(idOf("Z3"));
        QCOMPARE(view.currentRow()->text(QStringLiteral("zcmc")), QStringLiteral("办公桌"));
        // The row carries one value per register column. The count is fixed here so that a change
        // to the column list shows up.
        QCOMPARE(view.currentRow()->values.size(), 41);

        GridTableView *grid = main.DBGridEh1->view();
        const QModelIndex z3 = main.FDQy_Zcinfo->index(main.FDQy_Zcinfo->rowOfId(idOf("Z3")), 0);
        const QModelIndex z1 = main.FDQy_Zcinfo->index(main.FDQy_Zcinfo->rowOfId(idOf("Z1")), 0);
        grid->selectionModel()->select(z3, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid->selectionModel()->select(z1, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Z3 was selected before Z1, yet the ids come back in the list's row order, not in
        // selection order.
        QCOMPARE(view.selectedIds(), (QList<qint64>{idOf("Z1"), idOf("Z3")})); // the list's row order
        view.clearSelection();
        // With nothing selected, selectedIds falls back to the current row.
        QCOMPARE(view.selectedIds(), QList<qint64>{idOf("Z3")}); // the current row alone

        Execute("UPDATE zcinfo SET zcmc = '会议桌' WHERE zcbh = 'Z3'");
        // The reload queries again and keeps Z3 current, so the new name is read from the same
        // row.
        view.reload();
        QCOMPARE(view.currentRow()->text(QStringLiteral("zcmc")), QStringLiteral("会议桌"));
        QVERIFY(messages.isEmpty());
    }

    // A typed request reaches its provider; without one the caller learns it is missing.
    void typedRequestsReachTheirProvider()
    {
        // The Result alias sets open's return type, which comes back as std::optional<bool>.
        struct ProbeRequest {
            using Result = bool;
            QString key;
        };
        // A local table, not the singleton, so the provider never reaches the other tests.
        CommandTable table;
        // With no provider registered, open returns an empty optional.
        QVERIFY(!table.open(ProbeRequest{QStringLiteral("zcinfo")}, {}));
        QString asked;
        table.provide<ProbeRequest>([&asked](const ProbeRequest &request, const CommandContext &) {
            asked = request.key;
            return true;
        });
        QCOMPARE(table.open(ProbeRequest{QStringLiteral("zcinfo")}, {}), std::optional<bool>(true));
        QCOMPARE(asked, QStringLiteral("zcinfo"));
        // After withdraw, provides reports false for that request type.
        table.withdraw<ProbeRequest>();
        QVERIFY(!table.provides<ProbeRequest>());
    }

    // The register grid's "设置表格列显示" opens the column dialog of its key itself, and a save
    // hides the column in the grid at once.
    void theRegisterGridOpensItsColumnDialog()
    {
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        const int sybm = main.FDQy_Zcinfo->columnOf(QStringLiteral("sybm"));
        QVERIFY(!main.DBGridEh1->view()->horizontalHeader()->isSectionHidden(sybm));
        QString caption;
        // The handler is set before the trigger because the dialog runs modally and blocks until
        // it closes.
        OnModal<TfrmFieldViewSet>([&caption](TfrmFieldViewSet *dialog) {
            caption = dialog->windowTitle();
            // The list is searched by the field's shown caption and exactly one item must match.
            const QList<QListWidgetItem *> found = dialog->ListBox1->findItems(QStringLiteral("使用部门"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            found.first()->setSelected(true);
            dialog->BitBtn2Click();
            dialog->Btnok->click();
        });
        main.DBGridEh1->fieldViewSetAction()->trigger();
        // The dialog title names the register's own key.
        QCOMPARE(caption, QStringLiteral("固定资产管理表格显示字段设置"));
        QCOMPARE(messages.texts(), QStringList({QStringLiteral("固定资产管理表格显示字段显示设置成功！")}));
        // The column is hidden in the open window with no reload.
        QVERIFY(main.DBGridEh1->view()->horizontalHeader()->isSectionHidden(sybm));
    }
};

QTEST_MAIN(TestCommandHost)
#include "tst_commandhost.moc"
