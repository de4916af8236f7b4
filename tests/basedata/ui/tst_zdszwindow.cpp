// The custom field captions window and its dialog: the command opens it, the texts and
// refusals as the operator sees them, a rename and the restore shown in the list.
#include "basedatacommands.h"
#include "commandtable.h"
#include "db.h"
#include "messages.h"
#include "testdatabase.h"
#include "tfrmzdsz.h"
#include "windowrequests.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace lumora;

// Drives the captions window and its edit dialog against the test database, which is reset before
// each test, so a rename made in one test never shows in the next.
class TestZdszWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Registering the basedata commands lets CommandTable::open below find a handler for
        // CustomFieldsRequest.
        RegisterBasedataCommands(CommandTable::instance());
    }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void theCommandOpensTheWindow()
    {
        QVERIFY(CommandTable::instance().provides<CustomFieldsRequest>());
        QString caption;
        int rows = -1;
        // open() shows the window modally and blocks, so this zero-delay timer fires inside the
        // modal loop, reads the window and rejects it so that open() returns; if no such window is
        // active, caption stays empty and rows stays -1, and both comparisons fail.
        QTimer::singleShot(0, [&] {
            auto *window = qobject_cast<Tfrmzdsz *>(QApplication::activeModalWidget());
            if (!window)
                return;
            caption = window->windowTitle();
            rows = window->DBGridEh1->rowCount();
            window->reject();
        });
        CommandTable::instance().open(CustomFieldsRequest{}, CommandContext{});
        QCOMPARE(caption, QString("自定义字段设置"));
        // Fifteen rows: the id-order test puts the three date fields at rows 12 to 14, the last
        // ones.
        QCOMPARE(rows, 15);
    }

    // Until a title is clicked the rows stand in id order (list items first, dates last).
    void theListStartsInIdOrder()
    {
        Tfrmzdsz window;
        QStringList fields;
        // Each row is selected in turn so that the field name comes through the window's
        // currentRow() lookup rather than from the cell text.
        for (int i = 0; i < window.DBGridEh1->rowCount(); ++i) {
            window.DBGridEh1->selectRow(i);
            fields << window.currentRow()->field;
        }
        QCOMPARE(fields.first(), QString("zdylb1"));
        QCOMPARE(fields.mid(12), (QStringList{"zdyrq1", "zdyrq2", "zdyrq3"}));
        QCOMPARE(window.DBGridEh1->item(14, 0)->text(), QString("日期项三"));
    }

    void editRefusesThenSaves()
    {
        Tfrmzdsz window;
        window.DBGridEh1->sortByColumn(0, Qt::AscendingOrder); // a local sort keeps each row's own data
        int target = -1;
        // Finds the row whose default name in column 0 is the first text field; target stays -1 if
        // no row matches.
        for (int i = 0; i < window.DBGridEh1->rowCount(); ++i)
            if (window.DBGridEh1->item(i, 0)->text() == "文本项一")
                target = i;
        window.DBGridEh1->selectRow(target);
        QCOMPARE(window.currentRow()->field, QString("zdywb1"));

        // The dialog is built from the current row: its label shows the default name, and its edit
        // is prefilled with the caption now stored.
        Tfrmzdsz_edit dialog(*window.currentRow(), &window);
        QCOMPARE(dialog.Lbloldname->text(), QString("文本项一"));
        QCOMPARE(dialog.NewNameEdt->text(), QString("自定义文本一"));
        MessagesRecorder messages;
        // Two refusals, a name of spaces only and a name with a quote; each shows its own message,
        // and the dialog's result stays Rejected.
        for (const auto &[text, message] : {std::pair{"  ", "请输入现字段名称！"}, std::pair{"a'b", "字段名称中不能出现引号！"}}) {
            dialog.NewNameEdt->setText(text);
            dialog.SureBtnClick();
            QCOMPARE(messages.last().message.text, QString(message));
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        dialog.NewNameEdt->setText("资产用途");
        dialog.SureBtnClick();
        QCOMPARE(messages.last().message.text, QString("新字段名称修改成功！"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // loadList re-reads the table, and the same row is still current, so its caption shows the
        // saved name.
        window.loadList();
        QCOMPARE(window.currentRow()->caption, QString("资产用途"));
    }

    void restoreAndEmptyList()
    {
        // Every caption is renamed before the window opens, so the restore has something to undo.
        Execute("UPDATE zdsz SET new_name = '改'");
        Tfrmzdsz window;
        MessagesRecorder messages;
        window.MorenBtnClick();
        QCOMPARE(messages.last().message.text, QString("所有的字段名称已恢复为默认值！"));
        // After the restore, each row's caption in column 1 equals its default name in column 0.
        for (int i = 0; i < window.DBGridEh1->rowCount(); ++i)
            QCOMPARE(window.DBGridEh1->item(i, 1)->text(), window.DBGridEh1->item(i, 0)->text());

        // Emptying the table and reloading leaves a grid with no rows, so Modify refuses with a
        // message instead of opening the dialog.
        Execute("DELETE FROM zdsz");
        window.loadList();
        window.ModifyBtnClick();
        QCOMPARE(messages.last().message.text, QString("表格内没有要修改的数据！"));
    }
};

QTEST_MAIN(TestZdszWindow)
#include "tst_zdszwindow.moc"
