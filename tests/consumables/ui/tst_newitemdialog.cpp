// "新增低值易耗品明细" on the real database: its checks in order, the item and its draft line
// written together (a taken code or a failing line writes neither), stock 0 until the document's
// save, the line's amount exact.
#include "db.h"
#include "failingtrigger.h"
#include "messages.h"
#include "storedrows.h"
#include "testdatabase.h"
#include "tfrmdzyhp_rkdj_addwp.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace lumora;

namespace {

// The stock-in document number and key that the dialog's draft line is written under.
const QString kNumber = "RK202612010001";
const QString kKey = "RK202612010001PC-1";

// A dialog with every field valid, so each refusal row breaks only its own field. The code is
// padded with spaces to show that it is trimmed to W7.
struct Dialog {
    Tfrmdzyhp_rkdj_addwp dialog{kNumber, kKey};

    Dialog()
    {
        dialog.Edtwpbh->setText("  W7 ");
        dialog.Edtwpmc->setText("订书机");
        dialog.Edtggxh->setText("大号");
        dialog.Edtdw->setEditText("个");
        dialog.Edtcd->setText("上海");
        dialog.Edtysdj->setText("12");
        dialog.Edtkcsx->setText("50");
        dialog.Edtkcxx->setText("5");
        // Four decimals in the price are kept on the line: 12.3456 × 3 = 37.0368.
        dialog.Edtdj->setText("12.3456");
        dialog.Edtsl->setText("3");
    }
    // Finds a field by object name, so data rows can name the field they change.
    QLineEdit *field(const QString &name) { return dialog.findChild<QLineEdit *>(name); }
};

int Count(const char *table)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
}

QString FocusName()
{
    // The object name of the focused widget, or an empty string when nothing has focus.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

class TestNewItemDialog : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // Item and line as typed and trimmed; stock 0 and no cost until the document is saved; the
    // line's amount is price × quantity to the ten-thousandth; a quantity of 0 or none is 1.
    void savesTheItemAndItsDraftLine_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("line");
        QTest::newRow("three") << "3"
                               << "RK202612010001/W7/订书机/大号/个/12.3456/3/37.0368/RK202612010001PC-1";
        QTest::newRow("zero") << "0"
                              << "RK202612010001/W7/订书机/大号/个/12.3456/1/12.3456/RK202612010001PC-1";
        QTest::newRow("emptied") << ""
                                 << "RK202612010001/W7/订书机/大号/个/12.3456/1/12.3456/RK202612010001PC-1";
    }
    void savesTheItemAndItsDraftLine()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, line);
        MessagesRecorder messages;
        Dialog d;
        d.dialog.Edtsl->setText(quantity);
        d.dialog.BtnSaveClick();
        // Any message fails the row, with the texts printed.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
        QVERIFY(d.dialog.newItemId() > 0);
        // pyjm is filled from the name (DSJ here) even though no field sets it. The preset price
        // is stored as 12.0000, and the stock and cost stay 0.
        QCOMPARE(test::StoredRows("dzyhp", "wpbh, wpmc, pyjm, ggxh, dw, cd, ysdj, kcsx, kcxx, kcsl, cbj"),
                 QStringList{"W7/订书机/DSJ/大号/个/上海/12.0000/50/5/0/0.0000"});
        QCOMPARE(test::StoredRows("rkinfo", "rkdh, wpbh, wpmc, ggxh, dw, dj, sl, zje, rkid_bak"),
                 QStringList{line});
    }

    void refusedWritesNothing_data()
    {
        // field and text say what to change, message is the one expected refusal, and focus is
        // where the cursor must end up.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no code") << "Edtwpbh"
                                 << " "
                                 << "物品编号不能为空！"
                                 << "Edtwpbh";
        QTest::newRow("quote in the code") << "Edtwpbh"
                                           << "W'7"
                                           << "物品编号中不能出现引号！"
                                           << "Edtwpbh";
        QTest::newRow("no name") << "Edtwpmc"
                                 << ""
                                 << "物品名称不能为空！"
                                 << "Edtwpmc";
        QTest::newRow("no preset price") << "Edtysdj"
                                         << ""
                                         << "预设单价不能为空！"
                                         << "Edtysdj";
        QTest::newRow("no upper limit") << "Edtkcsx"
                                        << ""
                                        << "库存上限不能为空！"
                                        << "Edtkcsx";
        QTest::newRow("no lower limit") << "Edtkcxx"
                                        << ""
                                        << "库存下限不能为空！"
                                        << "Edtkcxx";
        QTest::newRow("price not an amount") << "Edtdj"
                                             << "1.2.3"
                                             << "输入的不是货币型数据！请检查。"
                                             << "Edtdj";
        // Eleven digits exceed the ten that a quantity may have.
        QTest::newRow("quantity too long") << "Edtsl"
                                           << "99999999999"
                                           << "输入的数据已经超过整型数据长度！整型数据长度只有10位。"
                                           << "Edtsl";
        QTest::newRow("amount beyond a line") << "Edtdj"
                                              << "999999999999999"
                                              << "输入的不是货币型数据！请检查。"
                                              << "Edtdj";
        // 999999999999.9999 × 1000 once wrapped round to a negative amount and was saved.
        QTest::newRow("amount beyond the range")
            << "Edtdj"
            << "999999999999.9999"
            << "单价与数量相乘的金额超出了本系统能处理的范围（最大922337203685477.5807），请检查单价和数量！"
            << "Edtdj";
    }
    // Each check in its order, with the focus on its field; the dialog stays open.
    void refusedWritesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MessagesRecorder messages;
        Dialog d;
        // The two amount rows need a large quantity as well, and the data table has no quantity
        // column, so the quantity is set by row tag.
        if (QString(QTest::currentDataTag()) == "amount beyond a line")
            d.dialog.Edtsl->setText("100000");
        if (QString(QTest::currentDataTag()) == "amount beyond the range")
            d.dialog.Edtsl->setText("1000");
        d.dialog.show();
        // The dialog must be shown and active for the focus check to mean anything.
        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        d.field(field)->setText(text);
        d.dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(FocusName(), focus);
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(Count("dzyhp"), 0);
        QCOMPARE(Count("rkinfo"), 0);
    }

    // A code in use (letter case folded as the catalogue compares) writes neither the item nor
    // the line; the dialog stays open on the code.
    void takenCodeWritesNeither()
    {
        // The stored code is lower case and the typed code trims to W7, so the two match when
        // letter case is ignored.
        Execute("INSERT INTO dzyhp (wpbh, wpmc) VALUES ('w7', '旧物品')");
        MessagesRecorder messages;
        Dialog d;
        d.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        d.dialog.BtnSaveClick();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QString("编号重复"));
        QCOMPARE(messages.last().message.text, QString("该物品编号已存在！请重新输入。"));
        QCOMPARE(FocusName(), QString("Edtwpbh"));
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(test::StoredRows("dzyhp", "wpbh, wpmc"), QStringList{"w7/旧物品"});
        QCOMPARE(Count("rkinfo"), 0);
    }

    // The line refused after the item went in: the item goes too.
    void failingLineTakesTheItemBack()
    {
        // Makes inserts into rkinfo fail with a message containing "refused by test". This only
        // happens after the item row has gone in.
        test::FailingTrigger refuse("rkinfo", test::RefusedWrite::Insert);
        MessagesRecorder messages;
        Dialog d;
        d.dialog.BtnSaveClick();
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().message.text.contains("refused by test"));
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        // The item's row is gone as well, so the item and the line are written together or not at
        // all.
        QCOMPARE(Count("dzyhp"), 0);
        QCOMPARE(Count("rkinfo"), 0);
    }

    // The proposal follows the newest item at the catalogue's code width.
    void proposesTheNextCode()
    {
        // Codes are proposed four characters wide.
        Execute("UPDATE baseset SET wpid_length = 4");
        // 0099 is inserted after 0120, so a proposal of 0100 rather than 0121 shows that the
        // newest item is followed, not the largest code.
        Execute("INSERT INTO dzyhp (wpbh, wpmc) VALUES ('0120', 'a'), ('0099', 'b')");
        Dialog d;
        d.dialog.BtnAutoIDClick();
        QCOMPARE(d.dialog.Edtwpbh->text(), QString("0100"));
    }
};

QTEST_MAIN(TestNewItemDialog)
#include "tst_newitemdialog.moc"
