// The column dialog: opened by a grid's "设置表格列显示" with its key's texts, moving columns
// between the lists, saving every column's flag by field name and the grid applying the result.
#include "datagrid.h"
#include "db.h"
#include "gridsettings.h"
#include "gridtableview.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "testdatabase.h"
#include "tfrmfieldviewset.h"
#include "windowtesting.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace lumora;

namespace {

// Joins the field names of the key's hidden rows in id order, so a test can compare the whole
// hidden set, in order, with one fixed string such as "sj,lxdz,bz".
QString HiddenFields(const QString &key)
{
    return QueryValue("SELECT GROUP_CONCAT(field_name ORDER BY id) FROM fieldshow WHERE table_name = ? AND "
                      "is_show = 0",
                      {key})
        .toString();
}

} // namespace

class TestFieldViewSet : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // Each test starts from a reset database, so the fieldshow rows that one test hides or renames
    // never reach the next one.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // The grid's item opens the dialog of its key with the texts its settings name; a key
    // nobody registered gets the general wording.
    void theGridsItemOpensTheDialogOfItsKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::newRow("register") << "zcinfo"
                                  << "固定资产管理表格显示字段设置";
        QTest::newRow("attached assets") << "fszc"
                                         << "附属资产表格显示字段设置";
        // A key with no registered texts is still opened; the dialog falls back to the general
        // caption.
        QTest::newRow("unregistered") << "fieldviewset_probe"
                                      << "表格显示字段设置";
    }
    void theGridsItemOpensTheDialogOfItsKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        DataGrid grid;
        grid.LoadGirdView(key);
        QString shown;
        int fields = -1;
        // The handler is installed before the item is triggered and runs while the modal dialog is
        // open, so the title and the list sizes are read from the live dialog.
        test::OnModal<TfrmFieldViewSet>([&](TfrmFieldViewSet *dialog) {
            shown = dialog->windowTitle();
            fields = dialog->CheckList->count() + dialog->ListBox1->count();
        });
        MessagesRecorder messages;
        grid.fieldViewSetAction()->trigger();
        QCOMPARE(shown, caption);
        QCOMPARE(fields, QueryValue("SELECT COUNT(*) FROM fieldshow WHERE table_name = ?", {key}).toInt());
        QVERIFY(messages.isEmpty());
    }

    // Saving from the grid's item says the key's message and hides the column in the grid at once.
    void aSaveFromTheGridAppliesTheLayout()
    {
        QueryRowsModel model;
        model.setQuery("SELECT id, zcbh, zcmc, ggxh FROM zcinfo ORDER BY id");
        DataGrid grid;
        grid.setModel(&model);
        grid.LoadGirdView("zcinfo");
        const int zcmc = model.columnOf("zcmc");
        QVERIFY(!grid.view()->horizontalHeader()->isSectionHidden(zcmc));
        MessagesRecorder messages;
        test::OnModal<TfrmFieldViewSet>([](TfrmFieldViewSet *dialog) {
            // ListBox1 holds the shown columns by caption; the exact match must find one item, the
            // one that BitBtn2Click then moves to the hidden side.
            const QList<QListWidgetItem *> found = dialog->ListBox1->findItems("资产名称", Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            found.first()->setSelected(true);
            dialog->BitBtn2Click();
            dialog->Btnok->click();
        });
        grid.fieldViewSetAction()->trigger();
        QCOMPARE(messages.texts(), QStringList({"固定资产管理表格显示字段显示设置成功！"}));
        QCOMPARE(HiddenFields("zcinfo").split(',').contains("zcmc"), true);
        // The same grid hides the column right after the dialog closes, with no further
        // LoadGirdView call.
        QVERIFY(grid.view()->horizontalHeader()->isSectionHidden(zcmc));
    }

    void columnDialogMovesAndSaves()
    {
        // These three hidden bgry fields are the only rows in CheckList, which is why it starts
        // with a count of 3.
        Execute("UPDATE fieldshow SET is_show = 0 WHERE table_name = 'bgry' AND field_name IN ('sj', 'lxdz', "
                "'bz')");
        int reloads = 0;
        {
            TfrmFieldViewSet dialog("bgry", "保管人员资料显示字段设置", "保管人员资料表格字段显示设置成功！",
                                    [&] { ++reloads; });
            QCOMPARE(dialog.CheckList->count(), 3);
            dialog.CheckList->item(0)->setCheckState(Qt::Checked); // 手机
            dialog.CheckList->item(2)->setCheckState(Qt::Checked); // 备注
            dialog.BitBtn1Click();
            // Worked trace: items 0 (手机) and 2 (备注) are both checked, and after the move the list
            // ends in 备注 and then 手机.
            QCOMPARE(dialog.ListBox1->item(dialog.ListBox1->count() - 2)->text(), QString("备注"));
            QCOMPARE(dialog.ListBox1->item(dialog.ListBox1->count() - 1)->text(), QString("手机"));
            dialog.ListBox1->item(0)->setSelected(true); // 编号
            dialog.BitBtn2Click();
            // Cancelled: nothing written.
            dialog.reject();
        }
        QCOMPARE(HiddenFields("bgry"), QString("sj,lxdz,bz"));
        {
            TfrmFieldViewSet dialog("bgry", "c", "保管人员资料表格字段显示设置成功！", [&] { ++reloads; });
            dialog.CheckList->item(0)->setCheckState(Qt::Checked);
            dialog.BitBtn1Click();
            dialog.ListBox1->item(0)->setSelected(true);
            dialog.BitBtn2Click();
            MessagesRecorder messages;
            dialog.BtnokClick();
            QCOMPARE(messages.texts(), QStringList({"保管人员资料表格字段显示设置成功！"}));
        }
        QCOMPARE(reloads, 1);
        // 手机 is shown again and 编号 is hidden, while lxdz and bz stay hidden; the string is in id
        // order, not in the order the fields were changed.
        QCOMPARE(HiddenFields("bgry"), QString("ygbh,lxdz,bz"));
    }

    void columnDialogKeepsSharedCaptionsApart()
    {
        Execute("UPDATE fieldshow SET f_name = '说明' WHERE table_name = 'bgry' AND field_name IN ('lxdz', "
                "'bz')");
        // Giving an empty callback means that saving here runs no grid reload.
        TfrmFieldViewSet dialog("bgry", "c", "ok", {});
        const QList<QListWidgetItem *> found = dialog.ListBox1->findItems("说明", Qt::MatchExactly);
        QCOMPARE(found.size(), 2);
        // The two items share a caption, yet only bz ends up hidden, so the dialog ties each item
        // to its own field and not to its text.
        found.last()->setSelected(true);
        dialog.BitBtn2Click();
        MessagesRecorder messages;
        dialog.BtnokClick();
        QCOMPARE(
            QueryValue(
                "SELECT GROUP_CONCAT(field_name) FROM fieldshow WHERE table_name = 'bgry' AND is_show = 0")
                .toString(),
            QString("bz"));
    }

    void columnDialogEmptyListsSaySo()
    {
        TfrmFieldViewSet dialog("bgry", "c", "ok", {});
        MessagesRecorder messages;
        // The three expected messages are raised in this order: this move with no hidden fields
        // after the reset, selectAll on the still-empty CheckList, and the final BitBtn2Click once
        // ListBox1 has been emptied. The moves inside the loop raise no message.
        dialog.BitBtn1Click();
        dialog.selectAll(true);
        while (dialog.ListBox1->count() > 0) {
            dialog.ListBox1->item(0)->setSelected(true);
            dialog.BitBtn2Click();
        }
        dialog.BitBtn2Click();
        QCOMPARE(messages.texts(),
                 QStringList({"没有待选的不显示字段！", "没有待选的不显示字段！", "没有选择已显示的字段！"}));
    }
};

QTEST_MAIN(TestFieldViewSet)
#include "tst_fieldviewset.moc"
