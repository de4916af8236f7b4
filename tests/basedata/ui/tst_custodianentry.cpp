// The custodian dialog against rows another workstation deleted, and its long texts: a row that
// is gone is named as such and nothing is written; a memo or a typed sex stops at its column.
#include "basedatacommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmbmygzl.h"
#include "tfrmbmygzl_add.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace lumora;

namespace {

// The one text that every case about a gone row expects.
const QString kGone = QStringLiteral("准备修改的这条保管人员记录不存在，可能已经被其它客户端删除！");

qint64 StaffId(const QString &number)
{
    // Looks a row up by its number, so tests can go to a row by its id.
    return QueryValue("SELECT id FROM bgry WHERE ygbh = ?", {number}).toLongLong();
}

QStringList ListedNames(RecordListWindow &window)
{
    QStringList names;
    const int column = window.model()->columnOf("ygxm");
    for (int row = 0; row < window.model()->rowCount(); ++row)
        names << window.model()->text(row, column);
    return names;
}

} // namespace

// Every test starts from three rows and removes one of them behind an open window or dialog.
class TestCustodianEntry : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterBasedataCommands(CommandTable::instance());
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        // Rows 1 甲, 2 乙 and 3 丙, in id order.
        Execute("INSERT INTO bgry (ygbh, ygxm) VALUES ('1', '甲'), ('2', '乙'), ('3', '丙')");
    }
    void cleanupTestCase() { m_database.drop(); }

    void editOfAGoneRowOpensNoDialog()
    {
        Tfrmbmygzl window;
        window.show();
        window.grid()->goToId(StaffId("2"));
        Execute("DELETE FROM bgry WHERE ygbh = '2'");
        MessagesRecorder messages;
        bool dialogShown = false;
        // Runs once the event loop turns. If a modal dialog is up, it is marked and closed so the
        // test cannot hang.
        QTimer::singleShot(0, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                dialogShown = true;
                dialog->close();
            }
        });
        window.runCommand("TBtnModify");
        QApplication::processEvents();
        QVERIFY(!dialogShown);
        // The gone row is reported with the one message, under the caption 提醒, and no dialog
        // opens.
        QCOMPARE(messages.texts(), QStringList({kGone}));
        QCOMPARE(messages.last().message.caption, QString("提醒"));
        // The list is reloaded without 乙.
        QCOMPARE(ListedNames(window), QStringList({"甲", "丙"}));
    }

    // Stepping onto the gone row shows nothing of the row before, and a save writes nothing;
    // the next step goes on as usual.
    void steppingOntoAGoneRow()
    {
        Tfrmbmygzl window;
        window.show();
        window.grid()->goToId(StaffId("1"));
        Tfrmbmygzl_add dialog(Tfrmbmygzl_add::Mode::Edit, window.grid(), &window);
        QVERIFY(dialog.fillFromCurrentRow());
        Execute("DELETE FROM bgry WHERE ygbh = '2'");
        MessagesRecorder messages;
        // Next from row 1 lands on the gone row 2: the message is shown and the fields are
        // emptied.
        dialog.Btnnext->click();
        QCOMPARE(messages.texts(), QStringList({kGone}));
        QVERIFY(dialog.Edtygbh->text().isEmpty());
        QVERIFY(dialog.Edtygxm->text().isEmpty());

        dialog.Edtygbh->setText("9");
        dialog.Edtygxm->setText("丁");
        dialog.BtnSaveClick();
        // The save is refused with the same message and adds no row; neither 9 nor 丁 is written.
        QCOMPARE(messages.texts(), QStringList({kGone, kGone}));
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(CONCAT(ygbh, ygxm) ORDER BY id) FROM bgry").toString(),
                 QString("1甲,3丙"));

        messages.clear();
        // The next step leaves the gone row and loads 丙 with no message.
        dialog.Btnnext->click();
        QVERIFY(messages.isEmpty());
        QCOMPARE(dialog.Edtygxm->text(), QString("丙"));
        dialog.Edtygxm->setText("戊");
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList({"保管人员资料修改成功！"}));
        QCOMPARE(QueryValue("SELECT ygxm FROM bgry WHERE ygbh = '3'").toString(), QString("戊"));
    }

    void saveOfARowDeletedMeanwhile()
    {
        // A zcinfo row names 甲 in its bgry column.
        Execute("INSERT INTO zcinfo (zcbh, bgry) VALUES ('Z', '甲')");
        Tfrmbmygzl window;
        window.show();
        window.grid()->goToId(StaffId("1"));
        Tfrmbmygzl_add dialog(Tfrmbmygzl_add::Mode::Edit, window.grid(), &window);
        QVERIFY(dialog.fillFromCurrentRow());
        Execute("DELETE FROM bgry WHERE ygbh = '1'");
        dialog.Edtygxm->setText("丁");
        MessagesRecorder messages;
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList({kGone}));
        // The refused rename leaves the zcinfo row naming 甲, so no other table was written.
        QCOMPARE(QueryValue("SELECT bgry FROM zcinfo").toString(), QString("甲"));
    }

    // Three hundred characters typed or pasted are cut to the columns' 255 before the save.
    void longSexAndRemarkAreCutToTheirColumns()
    {
        // The dialog runs with no grid and no parent window.
        Tfrmbmygzl_add dialog(Tfrmbmygzl_add::Mode::Add, nullptr);
        dialog.Edtygbh->setText("8");
        dialog.Edtygxm->setText("长");
        // Typed one character at a time, as an input method delivers it.
        for (int i = 0; i < 300; ++i) {
            // A key event with key code 0 and only text, as an input method commits it.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("男"));
            QApplication::sendEvent(dialog.SexCmb->lineEdit(), &press);
        }
        // Characters past 255 are refused, so 300 presses leave 255.
        QCOMPARE(dialog.SexCmb->currentText(), QString(255, QChar(u'男')));
        dialog.Edtbz->setPlainText(QString(100, QChar(u'备')));
        dialog.Edtbz->moveCursor(QTextCursor::Start);
        dialog.Edtbz->insertPlainText(QString(200, QChar(u'注')));
        // 200 characters are inserted before 100 existing ones, and only 155 fit. The inserted
        // text is cut, while the text already there is kept.
        QCOMPARE(dialog.Edtbz->toPlainText(), QString(155, QChar(u'注')) + QString(100, QChar(u'备')));
        MessagesRecorder messages;
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList({"保管人员资料添加成功！"}));
        // Both columns hold exactly 255 characters.
        QCOMPARE(QueryValue("SELECT CONCAT(CHAR_LENGTH(xb), '|', CHAR_LENGTH(bz)) FROM bgry WHERE ygbh = '8'")
                     .toString(),
                 QString("255|255"));
    }
};

QTEST_MAIN(TestCustodianEntry)
#include "tst_custodianentry.moc"
