// The postal and area code window and its dialog on the real database: the command opens it,
// the dialog adds one entry after another and edits the current one, the list shows the saved
// row, and delete asks about the current row.
#include "basedatacommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "testdatabase.h"
#include "tfrmybqhinfo.h"
#include "tfrmybqhinfo_add.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace lumora;
using test::OnModal;

namespace {

// Reads the city column of every model row in model order, looking the column up by name rather
// than by position.
QStringList Cities(const Tfrmybqhinfo &window)
{
    QStringList cities;
    const int column = window.model()->columnOf(QStringLiteral("city"));
    for (int row = 0; row < window.model()->rowCount(); ++row)
        cities << window.model()->text(row, column);
    return cities;
}

} // namespace

class TestYbqhinfoWindow : public QObject {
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
        // Each slot starts from exactly these two rows. The second has an empty postal code, which
        // the edit test fills.
        Execute(QStringLiteral("DELETE FROM ybqh"));
        Execute(QStringLiteral("INSERT INTO ybqh (province, city, tel_id, post_id) VALUES "
                               "('北京市', '北京市', '010', '100000'), ('河北省', '石家庄市', '0311', '')"));
    }
    void cleanupTestCase() { m_database.drop(); }

    void theCommandOpensTheWindow()
    {
        QString title;
        int rows = -1;
        // rows starts at -1 so that the check below fails if the handler never ran. The handler
        // reads the window while it is still open.
        test::OnModal<Tfrmybqhinfo>([&](Tfrmybqhinfo *window) {
            title = window->windowTitle();
            rows = window->model()->rowCount();
            QCOMPARE(window->CmbTiaoJian->currentText(), QStringLiteral("省份"));
        });
        // open returns a value only when the request was served.
        QVERIFY(CommandTable::instance().open(PostalCodesRequest{}, {}).has_value());
        QCOMPARE(title, QStringLiteral("邮编区号查询"));
        QCOMPARE(rows, 2);
    }

    void searchTakesAQuoteLiterally()
    {
        // The doubled quote is SQL escaping, so the stored city is O'Hare.
        Execute(QStringLiteral("INSERT INTO ybqh (province, city) VALUES ('外地', 'O''Hare')"));
        Tfrmybqhinfo window;
        window.FormShow();
        window.CmbTiaoJian->setCurrentIndex(1);
        // The text O' must reach the query as data. The checks are that no message appears and
        // that exactly one row matches.
        window.TxtSearch->setText(QStringLiteral("O'"));
        MessagesRecorder messages;
        window.SearchBtnClick();
        QVERIFY(messages.isEmpty());
        QCOMPARE(Cities(window), QStringList{QStringLiteral("O'Hare")});
        window.TxtSearch->clear();
        window.SearchBtnClick();
        // An empty search text lists all three rows again.
        QCOMPARE(Cities(window).size(), 3);
    }

    void addStaysOpenForTheNextEntry()
    {
        Tfrmybqhinfo window;
        window.FormShow();
        MessagesRecorder messages;
        test::OnModal<Tfrmybqhinfo_add>([&](Tfrmybqhinfo_add *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("新增邮编区号"));
            // The spaces around the province are trimmed on save, as the final query reading 辽宁省
            // shows.
            dialog->ShengEdt->setText(QStringLiteral(" 辽宁省 "));
            dialog->CityEdt->setText(QStringLiteral("朝阳市"));
            dialog->QuhaoEdt->setText(QStringLiteral("0421"));
            dialog->SaveBtnClick();
            QCOMPARE(messages.last().message.text, QStringLiteral("保存成功！"));
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->ShengEdt->text().isEmpty());
            QVERIFY(dialog->QuhaoEdt->text().isEmpty());
            // The same pair again is refused and the texts stay for correction.
            dialog->ShengEdt->setText(QStringLiteral("辽宁省"));
            dialog->CityEdt->setText(QStringLiteral("朝阳市"));
            dialog->SaveBtnClick();
            // A duplicate is judged by the province and city pair. The refused texts stay in the
            // fields.
            QCOMPARE(messages.last().message.text, QStringLiteral("要保存的省份和城市名与数据库中已有记录重复！"));
            QCOMPARE(dialog->CityEdt->text(), QStringLiteral("朝阳市"));
        });
        // runCommand returns once the dialog has closed. The list then shows the new city after
        // the two seeded ones.
        QVERIFY(window.runCommand(QStringLiteral("AddBtn")));
        QCOMPARE(Cities(window), (QStringList{"北京市", "石家庄市", "朝阳市"}));
        // Confirms that the first save stored the trimmed province.
        QCOMPARE(QueryValue("SELECT province FROM ybqh WHERE city = '朝阳市'").toString(), QStringLiteral("辽宁省"));
    }

    void editSavesTheCurrentRowAndCloses()
    {
        Tfrmybqhinfo window;
        window.FormShow();
        // Edit works on the grid's current row, so that row is selected by its database id first.
        QVERIFY(window.grid()->goToId(QueryValue("SELECT id FROM ybqh WHERE city = '石家庄市'").toLongLong()));
        MessagesRecorder messages;
        test::OnModal<Tfrmybqhinfo_add>([&](Tfrmybqhinfo_add *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("修改邮编区号"));
            // The dialog opens filled with the current row's values.
            QCOMPARE(dialog->QuhaoEdt->text(), QStringLiteral("0311"));
            dialog->YoubianEdt->setText(QStringLiteral("050000"));
            dialog->SaveBtnClick();
            // Unlike add, a successful edit closes the dialog. Its success message is checked
            // after runCommand returns.
            QVERIFY(!dialog->isVisible());
        });
        QVERIFY(window.runCommand(QStringLiteral("EditBtn")));
        QCOMPARE(messages.last().message.text, QStringLiteral("修改成功！"));
        QCOMPARE(QueryValue("SELECT post_id FROM ybqh WHERE city = '石家庄市'").toString(), QStringLiteral("050000"));
    }

    void deleteAsksAboutTheCurrentRow()
    {
        Tfrmybqhinfo window;
        window.FormShow();
        QVERIFY(window.grid()->goToId(QueryValue("SELECT id FROM ybqh WHERE city = '石家庄市'").toLongLong()));
        MessagesRecorder messages;
        // answerNext presets the reply to the next question. No leaves both rows in place.
        messages.answerNext(QMessageBox::No);
        window.runCommand(QStringLiteral("DeleteBtn"));
        // The question names both the province and the city of the current row.
        QCOMPARE(messages.last().message.text, QStringLiteral("确实要删除【河北省】省，城市为〖石家庄市〗的记录吗？？"));
        QCOMPARE(Cities(window).size(), 2);
        messages.answerNext(QMessageBox::Yes);
        window.runCommand(QStringLiteral("DeleteBtn"));
        // With Yes the current row is deleted and only the 北京市 row remains.
        QCOMPARE(Cities(window), QStringList{QStringLiteral("北京市")});
    }

    void anEmptyListRefusesEditAndDelete_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit") << "EditBtn" << "表格内没有要修改的邮编区号数据！";
        QTest::newRow("delete") << "DeleteBtn" << "没有要删除的邮编区号数据！";
    }
    void anEmptyListRefusesEditAndDelete()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        // Empties the table after init so the window loads no row.
        Execute(QStringLiteral("DELETE FROM ybqh"));
        Tfrmybqhinfo window;
        window.FormShow();
        MessagesRecorder messages;
        // runCommand returns false when the command refuses.
        QVERIFY(!window.runCommand(command));
        QCOMPARE(messages.last().message.text, message);
    }
};

QTEST_MAIN(TestYbqhinfoWindow)
#include "tst_ybqhinfowindow.moc"
