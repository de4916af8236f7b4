// The batch edit as the operator meets it from the register: rows Ctrl-clicked in any order are
// written in the list's order, the list shows the new values, the selection is gone afterwards
// whatever way the window closed; the value control follows the field, an empty picker box is
// completed by its lookup, and the stored length of the chosen column holds.
#include "assetscommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "failingtrigger.h"
#include "gridtableview.h"
#include "messages.h"
#include "money.h"
#include "optionaldateedit.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "registertesting.h"
#include "registerview.h"
#include "shellfixture.h"
#include "tfrmmain.h"
#include "tfrmzcgl_batch_editzc.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace lumora;
using namespace lumora::test;

namespace {

// Runs work in the batch edit the command opened, then closes it if it is still open.
bool withOpenedEdit(const std::function<void()> &open,
                    const std::function<void(Tfrmzcgl_batch_editzc &)> &work)
{
    // Set true only if the timer finds a modal batch edit; if none is active when the timer fires,
    // work never runs and false is returned.
    bool opened = false;
    QTimer timer;
    timer.setSingleShot(true);
    // A zero single-shot timer fires only after control returns to an event loop, here the modal
    // loop open() starts, so work runs while the window is modal.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *edit = qobject_cast<Tfrmzcgl_batch_editzc *>(QApplication::activeModalWidget());
        if (!edit)
            return;
        opened = true;
        work(*edit);
        // Closing a window that is still open lets the modal loop, and so open(), return.
        if (edit->isVisible())
            edit->close();
    });
    timer.start(0);
    open();
    return opened;
}

// A register that only notes what the window asks of it.
class NotingRegister : public RegisterView {
public:
    QStringList asked;

    std::optional<RegisterRow> currentRow() const override { return std::nullopt; }
    QList<qint64> selectedIds() const override { return {}; }
    void clearSelection() override { asked << QStringLiteral("clearSelection"); }
    QList<RegisterRow> rows(const QList<qint64> &, const QStringList &) const override { return {}; }
    bool setCurrentId(qint64 id) override
    {
        asked << QStringLiteral("setCurrentId %1").arg(id);
        return true;
    }
    void reload() override { asked << QStringLiteral("reload"); }
    void reloadWith(const SqlCondition &) override {}
    void rebuildTree() override {}
    void reloadAttached() override {}
    QList<qint64> shownIds() const override { return {}; }
};

void chooseField(Tfrmzcgl_batch_editzc &edit, const QString &field)
{
    // If the text is not in the list, findText gives -1 and no field is chosen.
    edit.Cmbfield->setCurrentIndex(edit.Cmbfield->findText(field));
}

} // namespace

class TestBatchEditWindow : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    ShellFixture m_fx;

    void showMain(TfrmMain &main)
    {
        // Shows the register and checks that all four rows inserted by init are listed.
        ShowRegister(main, "Z2");
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 4);
    }

    // Ctrl-clicks the rows in this order.
    void select(TfrmMain &main, const QList<const char *> &order)
    {
        // Starts from an empty selection, then Ctrl-clicks column 1 of each row, so every click
        // adds its row and the click order is the one given.
        GridTableView *grid = main.DBGridEh1->view();
        grid->clearSelection();
        for (const char *zcbh : order) {
            const QModelIndex index = main.FDQy_Zcinfo->index(main.FDQy_Zcinfo->rowOfId(IdOf(zcbh)), 1);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              grid->visualRect(index).center());
        }
    }

    QString shown(TfrmMain &main, const char *zcbh, const char *field)
    {
        const QList<RegisterRow> rows = main.rows({IdOf(zcbh)}, {QString::fromLatin1(field)});
        // Reads the field through the register's own rows and shows the Money in display form; an
        // empty string if the asset is not listed.
        return rows.isEmpty()
                   ? QString()
                   : rows.first().values.value(QString::fromLatin1(field)).value<Money>().toDisplayText();
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        // The shell fixture opens the same database the test created.
        m_fx.databaseName = m_db.name();
        RegisterAssetsCommands(CommandTable::instance());
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        // Z1 is listed first, Z4 last.
        Execute("INSERT INTO zcinfo (zcbh, zcmc, zcsl, dj, yz, ljzj, jz, ccrq, gzrq) VALUES "
                "('Z1', '电脑', 2, 7, 14, 0, 14, '2020-01-01', '2021-01-01'), "
                "('Z2', '打印机', 1, 100, 100, 0, 100, '2020-01-01', '2021-01-01'), "
                "('Z3', '办公桌', 2, 5, 10, 0, 10, '2020-01-01', '2021-01-01'), "
                "('Z4', '椅子', 1, 3, 3, 1, 2, '2020-01-01', '2021-01-01')");
        // Two custodians with initials, which the custodian lookup completes from, and one
        // department whose last_bm holds its path.
        Execute("INSERT INTO bgry (ygxm, pyjm) VALUES ('张三', 'ZS'), ('李四', 'LS')");
        Execute("INSERT INTO bmfl (id, bm_name, pid, haschild, last_bm) VALUES (1, '行政部', 0, 0, "
                "'部门列表/行政部')");
    }

    void cleanup() { m_fx.stop(); }
    void cleanupTestCase() { m_db.drop(); }

    // Clicked Z4, Z1, Z3: written Z1, Z3, Z4; gross and net from the rows as stored, though
    // another workstation changed Z1 after the list was read; the grid shows them at once.
    void editsTheSelectedRowsInTheListsOrder()
    {
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        TfrmMain main;
        showMain(main);
        // Changed after the list was read: with price 12.5, Z1 becomes yz 4 × 12.5 = 50 and jz 50
        // − 10 = 40, proving the stored row is used, not the listed one.
        Execute("UPDATE zcinfo SET zcsl = 4, ljzj = 10 WHERE zcbh = 'Z1'");
        select(main, {"Z4", "Z1", "Z3"});
        // CONCAT_WS skips a NULL, so the first update makes @updated "Z1", and every later one
        // appends to it.
        Execute("SET @updated = NULL");
        // Refuses nothing; notes each asset as it is updated.
        FailingTrigger order("zcinfo", RefusedWrite::Update,
                             "(@updated := CONCAT_WS(',', @updated, NEW.zcbh)) IS NULL");
        QString caption;
        QString count;
        QVERIFY(withOpenedEdit([&] { main.command(QStringLiteral("pop_BatchEditZc"))->trigger(); },
                               [&](Tfrmzcgl_batch_editzc &edit) {
                                   caption = edit.windowTitle();
                                   count = edit.Lblcount->text();
                                   chooseField(edit, QStringLiteral("资产单价"));
                                   edit.EdtNewValue->setText(QStringLiteral("12.5"));
                                   edit.BtnSave->click();
                                   QVERIFY(!edit.isVisible());
                               }));
        QCOMPARE(caption, QStringLiteral("资产批量修改"));
        QCOMPARE(count, QStringLiteral("3"));
        // The register's question, the window's confirmation, then the success message.
        QCOMPARE(messages.texts(),
                 QStringList({"确实要批量修改表格中选中的这些资产吗？  (共计：3条)",
                              "确实要将选中的这 3 条资产的“资产单价”的值批量\r\r修改成：12.5 吗？",
                              "资产批量修改成功！"}));
        QCOMPARE(QueryValue("SELECT @updated").toString(), QStringLiteral("Z1,Z3,Z4"));
        // Gross and net from each row's own quantity and depreciation; Z2 untouched.
        QCOMPARE(shown(main, "Z1", "yz") + '|' + shown(main, "Z1", "jz"), QStringLiteral("50|40"));
        QCOMPARE(shown(main, "Z3", "yz") + '|' + shown(main, "Z3", "jz"), QStringLiteral("25|25"));
        // Z4 has ljzj 1, so 1 × 12.5 gives yz 12.5 and jz 11.5; for Z3, 2 × 12.5 = 25 with nothing
        // depreciated.
        QCOMPARE(shown(main, "Z4", "yz") + '|' + shown(main, "Z4", "jz"), QStringLiteral("12.5|11.5"));
        QCOMPARE(shown(main, "Z2", "dj"), QStringLiteral("100"));
        QVERIFY(main.DBGridEh1->selectedIds().isEmpty());
        // Z4, the last row written, becomes current.
        QCOMPARE(main.currentRow()->text(QStringLiteral("zcbh")), QStringLiteral("Z4"));
    }

    // The last row's statement fails: the error is shown, the window stays open, no row changed.
    void failureOfTheLastRowKeepsEveryRow()
    {
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        TfrmMain main;
        showMain(main);
        select(main, {"Z4", "Z1", "Z3"});
        // Z4 is written last in list order, after Z1 and Z3, so a refusal there leaving no ggxh
        // changed shows the earlier updates were undone too.
        FailingTrigger refuse("zcinfo", RefusedWrite::Update, "NEW.zcbh = 'Z4'");
        QVERIFY(withOpenedEdit([&] { main.command(QStringLiteral("pop_BatchEditZc"))->trigger(); },
                               [&](Tfrmzcgl_batch_editzc &edit) {
                                   chooseField(edit, QStringLiteral("规格型号"));
                                   edit.EdtNewValue->setText(QStringLiteral("新型号"));
                                   edit.BtnSave->click();
                                   QVERIFY(edit.isVisible());
                               }));
        // The register's question, the confirmation, and then the error.
        QCOMPARE(messages.count(), 3);
        QVERIFY2(messages.last().message.text.contains(QStringLiteral("refused by test")),
                 qPrintable(messages.last().message.text));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcinfo WHERE ggxh = '新型号'").toInt(), 0);
    }

    // A few rows are patched in the list; many read the list again once.
    void manyRowsReloadTheList_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("few") << 3 << false;
        // The boundary: kPatchedRowsAtMost rows are still patched, and one more makes the list
        // reload.
        QTest::newRow("as many as are patched") << Tfrmzcgl_batch_editzc::kPatchedRowsAtMost << false;
        QTest::newRow("many") << Tfrmzcgl_batch_editzc::kPatchedRowsAtMost + 1 << true;
    }
    void manyRowsReloadTheList()
    {
        QFETCH(int, rows);
        QFETCH(bool, reloaded);
        // Two hundred N rows from the MariaDB sequence table, so the "many" row needs
        // kPatchedRowsAtMost + 1 to be at most 200.
        Execute("INSERT INTO zcinfo (zcbh) SELECT CONCAT('N', seq) FROM seq_1_to_200");
        QList<qint64> ids;
        SqlQuery query(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh LIKE 'N%' ORDER BY id LIMIT ?"),
                       {rows});
        query.exec();
        while (query.next())
            ids << query.value(0).toLongLong();
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        NotingRegister view;
        QSignalSpy changed(&RegisterEvents::instance(), &RegisterEvents::assetsChanged);
        // The window is opened directly on NotingRegister, without the shell.
        Tfrmzcgl_batch_editzc edit(AssetBatchEditRequest{ids}, &view);
        edit.show();
        chooseField(edit, QStringLiteral("规格型号"));
        edit.EdtNewValue->setText(QStringLiteral("X"));
        edit.BtnSave->click();
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcinfo WHERE ggxh = 'X'").toInt(), rows);
        QCOMPARE(view.asked.contains(QStringLiteral("reload")), reloaded);
        // A reload replaces the announcement; a patch announces exactly once, with the ids in list
        // order.
        QCOMPARE(changed.size(), reloaded ? 0 : 1);
        if (!reloaded)
            QCOMPARE(changed.first().first().value<QList<qint64>>(), ids);
        // In either case the last two requests are making the last id current and then clearing
        // the selection.
        QCOMPARE(view.asked.mid(view.asked.size() - 2),
                 QStringList(
                     {QStringLiteral("setCurrentId %1").arg(ids.last()), QStringLiteral("clearSelection")}));
    }

    // An emptied factory date is asked as an empty value and stored as "".
    void factoryDateEmptied()
    {
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        TfrmMain main;
        showMain(main);
        select(main, {"Z2", "Z3"});
        QVERIFY(withOpenedEdit([&] { main.command(QStringLiteral("pop_BatchEditZc"))->trigger(); },
                               [&](Tfrmzcgl_batch_editzc &edit) {
                                   chooseField(edit, QStringLiteral("出厂日期"));
                                   // A date field shows DTRqValue, and it starts empty.
                                   QCOMPARE(edit.valueControl(), static_cast<QWidget *>(edit.DTRqValue));
                                   QVERIFY(edit.DTRqValue->isEmpty());
                                   edit.BtnSave->click();
                               }));
        // value(1) gives an empty string if fewer than two messages came, so the comparison fails
        // instead of crashing.
        QCOMPARE(messages.texts().value(1),
                 QStringLiteral("确实要将选中的这 2 条资产的“出厂日期”的值批量修改空值吗？"));
        // Only Z2 and Z3 lose their factory date; Z1 and Z4 keep theirs.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(zcbh ORDER BY zcbh) FROM zcinfo WHERE ccrq = ''").toString(),
                 QStringLiteral("Z2,Z3"));
    }

    // A refusal keeps the window open with its input; "No" writes nothing; cancelling clears
    // the register's selection all the same.
    void refusalsAndCancelWriteNothing()
    {
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        select(main, {"Z1", "Z2"});
        messages.answerNext(QMessageBox::Yes); // the register's question
        QVERIFY(withOpenedEdit([&] { main.command(QStringLiteral("pop_BatchEditZc"))->trigger(); },
                               [&](Tfrmzcgl_batch_editzc &edit) {
                                   // No field chosen yet: refused, and the window stays open.
                                   edit.BtnSave->click();
                                   QVERIFY(edit.isVisible());
                                   chooseField(edit, QStringLiteral("资产数量"));
                                   edit.EdtNewValue->setText(QStringLiteral("2.5"));
                                   edit.BtnSave->click();
                                   // 2.5 is refused as not an integer, and the typed text stays
                                   // for correcting.
                                   QCOMPARE(edit.EdtNewValue->text(), QStringLiteral("2.5"));
                                   edit.EdtNewValue->setText(QStringLiteral("2"));
                                   messages.answerNext(QMessageBox::No);
                                   edit.BtnSave->click();
                                   QVERIFY(edit.isVisible());
                                   // Answering No keeps the window and the two selected rows.
                                   QCOMPARE(main.DBGridEh1->selectedIds().size(), 2);
                                   edit.BtnExit->click();
                               }));
        QCOMPARE(messages.texts(),
                 QStringList({"确实要批量修改表格中选中的这些资产吗？  (共计：2条)",
                              "请选择准备要修改的字段！", "批量修改“资产数量”的值不是整数型！",
                              "确实要将选中的这 2 条资产的“资产数量”的值批量\r\r修改成：2 吗？"}));
        QVERIFY(main.DBGridEh1->selectedIds().isEmpty());
        // In zcbh order Z1 to Z4, every quantity is unchanged.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(zcsl ORDER BY zcbh) FROM zcinfo").toString(),
                 QStringLiteral("2,1,2,1"));
    }

    void controlFollowsTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("items");
        QTest::newRow("none") << ""
                              << "EdtNewValue"
                              << "批量修改的值为：" << 0;
        QTest::newRow("text") << "规格型号"
                              << "EdtNewValue"
                              << "批量修改“规格型号”的值为：" << 0;
        QTest::newRow("number") << "资产数量"
                                << "EdtNewValue"
                                << "批量修改“资产数量”的值为：" << 0;
        QTest::newRow("dictionary") << "存放地点"
                                    << "CmbValue"
                                    << "批量修改“存放地点”的值为：" << 2;
        // The two bgry rows from init fill the custodian list.
        QTest::newRow("custodians") << "保管人员"
                                    << "CmbValue"
                                    << "批量修改“保管人员”的值为：" << 2;
        QTest::newRow("department") << "使用部门"
                                    << "EdttiaojianValue"
                                    << "批量修改“使用部门”的值为：" << 0;
        QTest::newRow("category") << "资产分类"
                                  << "EdttiaojianValue"
                                  << "批量修改“资产分类”的值为：" << 0;
        QTest::newRow("date") << "购置日期"
                              << "DTRqValue"
                              << "批量修改“购置日期”的值为：" << 0;
        QTest::newRow("depreciation") << "折旧方法"
                                      << "CmbZjffValue"
                                      << "批量修改“折旧方法”的值为：" << 4;
    }
    void controlFollowsTheField()
    {
        QFETCH(QString, field);
        QFETCH(int, items);
        // These two places make the two items of the 存放地点 list.
        Execute("INSERT INTO cfdd_set (cfdd) VALUES ('二楼机房'), ('仓库')");
        MessagesRecorder messages;
        Tfrmzcgl_batch_editzc edit(AssetBatchEditRequest{{IdOf("Z1"), IdOf("Z2")}}, nullptr);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // Something typed before is gone with the change of field.
        edit.EdtNewValue->setText(QStringLiteral("旧值"));
        // 计量单位 uses CmbValue, so both EdtNewValue and CmbValue hold typed text before the field
        // under test is chosen.
        chooseField(edit, QStringLiteral("计量单位"));
        edit.CmbValue->setEditText(QStringLiteral("旧值"));
        chooseField(edit, field);
        QTEST(edit.valueControl()->objectName(), "control");
        QTEST(edit.Lblhint->text(), "hint");
        // Whatever was typed in either control is cleared by the change of field.
        QCOMPARE(edit.input().value, QString());
        int visible = 0;
        // Exactly one of the five value controls is visible.
        for (QWidget *control : std::initializer_list<QWidget *>{
                 edit.EdtNewValue, edit.CmbValue, edit.EdttiaojianValue, edit.DTRqValue, edit.CmbZjffValue})
            visible += control->isVisible() ? 1 : 0;
        QCOMPARE(visible, 1);
        if (auto *list = qobject_cast<QComboBox *>(edit.valueControl()))
            QCOMPARE(list->count(), items);
        // Only the custodian box carries the tooltip; for every other field it is empty.
        QCOMPARE(edit.CmbValue->toolTip(),
                 field == u"保管人员" ? QStringLiteral("输入姓名的首拼快速定位") : QString());
        QVERIFY(messages.isEmpty());
    }

    // Leaving the department or category box empty looks the empty text up: it takes the first
    // name of the table, and the empty refusal never comes. A custodian typed by initials is completed.
    void lookupsOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // The last_bm path of the only department starts with 部门列表, which is what an empty lookup
        // gives here.
        QTest::newRow("empty department") << "使用部门"
                                          << ""
                                          << "部门列表";
        QTest::newRow("part of a department") << "使用部门"
                                              << "行政"
                                              << "行政部";
        QTest::newRow("empty category") << "资产分类"
                                        << ""
                                        << "资产分类";
        QTest::newRow("custodian initials") << "保管人员"
                                            << "ls"
                                            << "李四";
        QTest::newRow("empty custodian stays") << "保管人员"
                                               << ""
                                               << "";
    }
    void lookupsOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        MessagesRecorder messages;
        Tfrmzcgl_batch_editzc edit(AssetBatchEditRequest{{IdOf("Z1"), IdOf("Z2")}}, nullptr);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // Focus events only reach an active window, so the test waits for activation before moving
        // focus.
        edit.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        chooseField(edit, field);
        QWidget *box = edit.valueControl();
        // The box takes focus before the text goes in, so moving focus away later counts as
        // leaving it.
        box->setFocus(Qt::TabFocusReason);
        if (auto *list = qobject_cast<QComboBox *>(box))
            list->setEditText(typed);
        else
            edit.EdttiaojianValue->setText(typed);
        // Moving focus to Cmbfield is the leaving that starts the lookup.
        edit.Cmbfield->setFocus(Qt::TabFocusReason);
        QTEST(edit.input().value, "after");
        QVERIFY(messages.isEmpty());
    }

    // A quote typed into the department box is refused on leaving it.
    void quotedLookupIsRefused()
    {
        MessagesRecorder messages;
        Tfrmzcgl_batch_editzc edit(AssetBatchEditRequest{{IdOf("Z1"), IdOf("Z2")}}, nullptr);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        chooseField(edit, QStringLiteral("使用部门"));
        edit.EdttiaojianValue->setFocus(Qt::TabFocusReason);
        edit.EdttiaojianValue->setText(QStringLiteral("行'政"));
        edit.Cmbfield->setFocus(Qt::TabFocusReason);
        // QTRY_COMPARE keeps processing events until the refusal shows or the timeout passes.
        QTRY_COMPARE(messages.texts(),
                     QStringList{QStringLiteral("使用部门栏内数值里不能出现引号，否则无法定位！")});
        // After the refusal the quoted text stays as typed.
        QCOMPARE(edit.EdttiaojianValue->text(), QStringLiteral("行'政"));
    }
};

QTEST_MAIN(TestBatchEditWindow)
#include "tst_batcheditwindow.moc"
