// The pick list window and its line dialog on the real database and a scratch file: the close
// decision with the question's three answers, picking one item twice, the stock-out's
// availability and refusals, the count's figures, and a document line edited in place.
#include "datagrid.h"
#include "gridtableview.h"
#include "db.h"
#include "documentlinesmodel.h"
#include "itemlinedialog.h"
#include "itempicklist.h"
#include "itempicks.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "scratchdb.h"
#include "storedrows.h"
#include "testdatabase.h"
#include "tfrmdzyhp_rkdj_select_rkinfo.h"
#include "windowtesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumora;

namespace {

// The document number and its key, which is the number with a suffix added. The rkinfo count
// further down filters on both, so it counts only this document's lines and only from this key.
const QString kNumber = QStringLiteral("RK202612150001");
const QString kKey = kNumber + QStringLiteral("HOSTA");

// Adds a catalogue row named "物品" plus the code, with the given stock, cost (cbj) and preset price
// (ysdj). It returns the largest id in dzyhp, taken as the new row's id. Cost and price go in as
// text and default to "0".
qint64 AddItem(const QString &code, int stock, const QString &cost = "0", const QString &price = "0")
{
    Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, cbj, ysdj) VALUES (?, ?, ?, ?, ?)",
            {code, QStringLiteral("物品") + code, stock, cost, price});
    return QueryValue("SELECT MAX(id) FROM dzyhp").toLongLong();
}

// A quantity pick for code with a price of 2 and quantity sl, leaving three fields empty. The
// price of 2 is the 2.0000 that the stock-out test reads back from temprkwp.
QuantityPick Pick(const QString &code, int sl)
{
    return {code, QStringLiteral("物品") + code, {}, {}, {}, Money::fromInt(2), sl};
}

// Picks the catalogue row of id through the line dialog, whose fields work may change first.
void ChooseThroughDialog(ItemPickList &picker, qint64 id, std::function<void(ItemLineDialog *)> work = {})
{
    // If the row is not found, QVERIFY marks the test failed and returns from this helper only, so
    // no dialog is set up.
    QVERIFY(picker.DBGridEh1->goToId(id));
    // The handler is registered before chooseItem runs, because the line dialog opens modally
    // inside that call. work fills the fields before OK is pressed.
    test::OnModal<ItemLineDialog>([work](ItemLineDialog *dialog) {
        if (work)
            work(dialog);
        dialog->BtnOK->click();
    });
    picker.chooseItem();
}

} // namespace

// Each test gets a fresh database and a fresh connection to the scratch file. The scratch file
// holds the picks the window works on.
class TestItemPickList : public QObject {
    Q_OBJECT
    test::TestDatabase m_database;
    // Holds the scratch file. The file is created once per run and reconnected before every test.
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QString error;
        // A scratch file that cannot be created stops the whole run, with the error text printed.
        QVERIFY2(CreateScratchFile(m_folder.filePath(kScratchFileName), &error), qPrintable(error));
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // The picks tables live in the scratch file, so each test must connect before it adds or
        // reads picks.
        QCOMPARE(ConnectTempDb(m_folder.path()), ScratchStatus::Connected);
        // Picks survive between tests in the scratch file, so they are cleared here. The stock-out
        // tests read their picks from the same temprkwp table that quantity picks go to.
        ItemPicks::Clear(DocumentKind::StockIn);
        ItemPicks::Clear(DocumentKind::StockCount);
    }
    // Disconnecting after each test lets init reconnect cleanly to the same file.
    void cleanup() { DisconnectTempDb(); }
    void cleanupTestCase() { m_database.drop(); }

    void closingAsksOnlyForUnconfirmedPicks_data()
    {
        // picks: picks made before the window opens. ok: OK is pressed rather than Cancel. answer:
        // the reply to the save question, 0 when none is queued. open: the window is still shown
        // afterwards. lines: rkinfo lines copied. picksLeft: picks still stored.
        QTest::addColumn<int>("picks");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("picksLeft");
        const QStringList asked{"表格内所选入库物品是否要保存？"};
        // Cancel with nothing picked closes the window at once and asks nothing.
        QTest::newRow("cancel, nothing picked") << 0 << false << 0 << QStringList() << false << 0 << 0;
        QTest::newRow("cancel, Yes copies")
            << 2 << false << int(QMessageBox::Yes) << asked << false << 2 << 0;
        QTest::newRow("cancel, No drops the picks")
            << 2 << false << int(QMessageBox::No) << asked << false << 0 << 0;
        // Cancel to the question keeps the window open with both picks still stored and nothing
        // copied.
        QTest::newRow("cancel, Cancel stays")
            << 2 << false << int(QMessageBox::Cancel) << asked << true << 0 << 2;
        QTest::newRow("OK copies without asking") << 2 << true << 0 << QStringList() << false << 2 << 0;
        // OK with nothing picked stays open and tells the user to double-click an item in the
        // first grid.
        QTest::newRow("OK on nothing refuses")
            << 0 << true << 0 << QStringList{"还没有选择入库明细物品，请在第一个表格内双击选取！"} << true
            << 0 << 0;
    }
    void closingAsksOnlyForUnconfirmedPicks()
    {
        QFETCH(int, picks);
        QFETCH(bool, ok);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, open);
        QFETCH(int, lines);
        QFETCH(int, picksLeft);
        for (int i = 0; i < picks; ++i)
            ItemPicks::Add(Pick("W1", 1));
        ItemPickList picker(DocumentKind::StockIn, kNumber, kKey);
        picker.show();
        QCOMPARE(picker.picks()->rowCount(), picks);
        MessagesRecorder recorder;
        // 0 is QMessageBox::NoButton, so a reply is queued only for the rows that expect the
        // question.
        if (answer)
            recorder.answerNext(QMessageBox::StandardButton(answer));
        if (ok)
            picker.BtnOKClick();
        else
            picker.BtnCancelClick();
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(picker.isVisible(), open);
        // copied() reports whether any line reached the document, so it is true exactly in the
        // rows that expect lines.
        QCOMPARE(picker.copied(), lines > 0);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM rkinfo WHERE rkid_bak = ? AND rkdh = ?", {kKey, kNumber})
                     .toInt(),
                 lines);
        // The scratch file is connected again before the remaining picks are counted, so the count
        // is read from what the window left stored there.
        QCOMPARE(ConnectTempDb(m_folder.path()), ScratchStatus::Connected);
        QCOMPARE(ItemPicks::RowCount(DocumentKind::StockIn), picksLeft);
    }

    void oneItemPickedTwiceMakesTwoDraftLines()
    {
        // The last argument is the preset price. It is what the line dialog offers as the unit
        // price: 2.5 for W1 and 1 for W2.
        const qint64 paper = AddItem("W1", 5, "0", "2.5");
        const qint64 pens = AddItem("W2", 5, "0", "1");
        // An empty stock-in document for kNumber and kKey. After the picker closes, it must show
        // the copied lines.
        DocumentLinesModel document(DocumentKind::StockIn);
        document.load(kNumber, kKey);
        bool copied = false;
        // OpenItemPickList runs the picker modally and blocks. This zero-delay timer fires once
        // that modal loop is running and drives the window from inside it.
        QTimer::singleShot(0, [&] {
            auto *picker = qobject_cast<ItemPickList *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QVERIFY(picker->picks()->gridTitleSort());
            ChooseThroughDialog(*picker, paper);
            // Picking W1 again makes a second pick rather than merging with the first. The dialog
            // again offers 2.5, and the quantity becomes 3.
            ChooseThroughDialog(*picker, paper, [](ItemLineDialog *d) {
                QCOMPARE(d->Edtdj->text(), QString("2.5"));
                d->Edtsl->setText("3");
            });
            ChooseThroughDialog(*picker, pens);
            QCOMPARE(picker->picks()->rowCount(), 3);
            picker->BtnOKClick();
        });
        copied = OpenItemPickList(document, nullptr);
        QVERIFY(copied);
        // Each pick becomes one line with amount = price × quantity: 2.5 × 1 = 2.5, 2.5 × 3 = 7.5
        // and 1 × 1 = 1. Every line carries the document's key.
        QCOMPARE(
            test::StoredRows("rkinfo", "rkdh, wpbh, dj, sl, zje, rkid_bak"),
            QStringList({kNumber + "/W1/2.5000/1/2.5000/" + kKey, kNumber + "/W1/2.5000/3/7.5000/" + kKey,
                         kNumber + "/W2/1.0000/1/1.0000/" + kKey}));
        // The document model shows all three lines once the picker returns.
        QCOMPARE(document.rowCount(), 3);
    }

    // Enter on a catalogue row takes it, as a double click does; Enter in a condition field searches.
    void enterOnARowTakesIt()
    {
        // W0 gives the catalogue a second row, so a single row after the search proves the search
        // ran.
        AddItem("W0", 0);
        const qint64 paper = AddItem("W1", 10);
        ItemPickList picker(DocumentKind::StockIn, kNumber, kKey);
        picker.show();
        // Key clicks reach the fields through focus, so the window is made active before typing.
        QApplication::setActiveWindow(&picker);
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        MessagesRecorder recorder;
        picker.Edtwpbh->setFocus();
        QTest::keyClicks(picker.Edtwpbh, "W1");
        QTest::keyClick(picker.Edtwpbh, Qt::Key_Return);
        QCOMPARE(picker.DBGridEh1->model()->rowCount(), 1);
        QVERIFY(picker.DBGridEh1->goToId(paper));
        picker.DBGridEh1->view()->setFocus();
        bool asked = false;
        test::OnModal<ItemLineDialog>([&](ItemLineDialog *dialog) {
            asked = true;
            QCOMPARE(dialog->Edtwpbh->text(), QString("W1"));
            dialog->BtnOK->click();
        });
        QTest::keyClick(picker.DBGridEh1->view(), Qt::Key_Return);
        QVERIFY(asked);
        QCOMPARE(picker.picks()->rowCount(), 1);
        // Neither the search nor the pick raised a message.
        QVERIFY(recorder.isEmpty());
    }

    void stockOutOffersWhatIsLeft()
    {
        // W0 has no stock, so it should be refused outright. W1 has 10.
        const qint64 none = AddItem("W0", 0);
        const qint64 paper = AddItem("W1", 10);
        ItemPicks::Add(Pick("W1", 3));
        // Two draft stock-out lines of W1 under this number: 4 under this key and 50 under another
        // host's key. Only this key's 4 counts against the stock.
        Execute("INSERT INTO ckinfo (ckdh, wpbh, sl, ckid_bak) VALUES (?, 'W1', 4, ?), (?, 'W1', 50, ?)",
                {kNumber, kKey, kNumber, kNumber + "HOSTB"});
        ItemPickList picker(DocumentKind::StockOut, kNumber, kKey);
        picker.show();
        MessagesRecorder recorder;
        QVERIFY(picker.DBGridEh1->goToId(none));
        picker.chooseItem();
        // The refusal names the item, opens no line dialog and uses the 提醒 caption.
        QCOMPARE(recorder.texts(), QStringList({"“物品W0”没有库存了，不能再出库！"}));
        QCOMPARE(recorder.last().message.caption, QString("提醒"));
        recorder.clear();

        QVERIFY(picker.DBGridEh1->goToId(paper));
        test::OnModal<ItemLineDialog>([&](ItemLineDialog *dialog) {
            // Available stock is 10 − 3 (the stored pick) − 4 (this document's draft line) = 3.
            // The other key's 50 is ignored.
            QCOMPARE(dialog->Edtdqkc->text(), QString("3"));
            // 4 exceeds the 3 available, so OK is refused and the dialog stays open until 3 is
            // entered.
            dialog->Edtsl->setText("4");
            dialog->BtnOK->click();
            QVERIFY(dialog->isVisible());
            dialog->Edtsl->setText("3");
            dialog->BtnOK->click();
        });
        picker.chooseItem();
        QCOMPARE(recorder.texts(), QStringList({"出库数量不能大于库存数量！"}));
        // The stored pick plus the one just accepted.
        QCOMPARE(picker.picks()->rowCount(), 2);

        // Editing the pick of 3 counts its own quantity again: 10 + 3 - 6 - 4.
        QVERIFY(picker.DBGridEh2->goToId(picker.picks()->rowId(1)));
        test::OnModal<ItemLineDialog>([](ItemLineDialog *dialog) {
            QCOMPARE(dialog->Edtdqkc->text(), QString("3"));
            dialog->Edtdj->setText("1.5");
            dialog->BtnOK->click();
        });
        picker.editPick();
        QCOMPARE(test::StoredRows("temprkwp", "wpbh, dj, sl, zje", TempDb()),
                 QStringList({"W1/2.0000/3/6.0000", "W1/1.5000/3/4.5000"}));
        // After the edit, the picks grid stays on the pick that was edited.
        QCOMPARE(picker.DBGridEh2->currentRow(), 1);
        // No to the save question closes the window without copying, so the stock-out picks do not
        // reach the next test.
        recorder.answerNext(QMessageBox::No);
        picker.BtnCancelClick();
    }

    void countKeepsTwoDecimals()
    {
        // Cost 12.3456 is shown and stored at two decimals as 12.35.
        const qint64 paper = AddItem("W1", 10, "12.3456");
        ItemPickList picker(DocumentKind::StockCount, "PD202612150001", "PD202612150001HOSTA");
        picker.show();
        ChooseThroughDialog(picker, paper, [](ItemLineDialog *dialog) {
            QCOMPARE(dialog->Edtcbj->text(), QString("12.35"));
            QCOMPARE(dialog->Edtdqkc->text(), QString("10"));
            dialog->Edtpdsl->setText("13");
        });
        QCOMPARE(picker.picks()->rowCount(), 1);
        picker.BtnOKClick();
        // The difference is 13 − 10 = 3, and its value is 3 × 12.35 = 37.05. The line keeps the
        // count's own number and key.
        QCOMPARE(test::StoredRows("pdinfo", "pddh, wpbh, cbj, kcsl, pdsl, yksl, ykje, pdid_bak"),
                 QStringList({"PD202612150001/W1/12.3500/10/13/3/37.0500/PD202612150001HOSTA"}));
    }

    void documentEditWritesTheLine()
    {
        AddItem("W1", 10);
        // Two lines of W1 in the same stock-out document: 4 at price 2 and 5 at price 2.
        Execute("INSERT INTO ckinfo (ckdh, wpbh, dj, sl, zje, ckid_bak) VALUES (?, 'W1', 2, 4, 8, ?), "
                "(?, 'W1', 2, 5, 10, ?)",
                {kNumber, kKey, kNumber, kKey});
        DocumentLinesModel document(DocumentKind::StockOut);
        document.load(kNumber, kKey);
        ItemLineDialog dialog(DocumentKind::StockOut, LineDialogMode::DocumentEdit);
        dialog.prepareDocumentEdit(&document, 0);
        QCOMPARE(dialog.windowTitle(), QString("修改出库物品"));
        // The stock less the document's other line of the item: 10 - 9 + 4.
        QCOMPARE(dialog.Edtdqkc->text(), QString("5"));
        dialog.Edtdj->setText("2.5");
        dialog.Edtsl->setText("5");
        dialog.BtnOKClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Only the edited line changes, with amount 2.5 × 5 = 12.5.
        QCOMPARE(test::StoredRows("ckinfo", "dj, sl, zje"),
                 QStringList({"2.5000/5/12.5000", "2.0000/5/10.0000"}));
        // Money counts ten-thousandths, so 125000 units are 12.5. The model shows the new amount
        // without a reload.
        QCOMPARE(document.money(0, document.columnOf("zje")), Money::fromUnits(125000));
    }

    void theCloseBoxAfterAnEarlierOkAsks()
    {
        // OK on an empty list is refused; picks made afterwards and the close box ask first.
        const qint64 paper = AddItem("W1", 5);
        ItemPickList picker(DocumentKind::StockIn, kNumber, kKey);
        picker.show();
        MessagesRecorder recorder;
        picker.BtnOKClick();
        ChooseThroughDialog(picker, paper);
        // Drops the refusal of the empty OK, leaving only the close question to check.
        recorder.clear();
        recorder.answerNext(QMessageBox::No);
        picker.close();
        QCOMPARE(recorder.texts(), QStringList({"表格内所选入库物品是否要保存？"}));
        QVERIFY(!picker.isVisible());
        // Answering No means nothing is copied into any document.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM rkinfo").toInt(), 0);
    }

    void deletingPicksAsksFirst()
    {
        for (const char *code : {"W1", "W2", "W3"})
            ItemPicks::Add(Pick(code, 1));
        ItemPickList picker(DocumentKind::StockOut, kNumber, kKey);
        picker.show();
        MessagesRecorder recorder;
        // rowId(1) is W2, the middle pick.
        QVERIFY(picker.DBGridEh2->goToId(picker.picks()->rowId(1)));
        recorder.answerNext(QMessageBox::No);
        picker.deletePick();
        QCOMPARE(picker.picks()->rowCount(), 3);
        // With no reply queued, this second question goes through and W2 is removed. W1 and W3
        // keep their order.
        picker.deletePick();
        QCOMPARE(test::StoredRows("temprkwp", "wpbh", TempDb()), QStringList({"W1", "W3"}));
        recorder.answerNext(QMessageBox::No);
        picker.deleteAllPicks();
        QCOMPARE(picker.picks()->rowCount(), 2);
        picker.deleteAllPicks();
        QCOMPARE(picker.picks()->rowCount(), 0);
        // With no picks left, delete shows only the "no data" message and asks nothing.
        picker.deletePick();
        QCOMPARE(recorder.texts(), QStringList({"确实要删除当前明细物品？", "确实要删除当前明细物品？",
                                                "确实要删除所有明细物品？", "确实要删除所有明细物品？",
                                                "没有要删除的明细数据！"}));
    }

    void searchTakesTypedTextAsItIs()
    {
        // The code containing a quote and the code containing % check that typed text is matched
        // literally. A%1 has no stock, for the check box below.
        AddItem("O'K", 1);
        AddItem("A%1", 0);
        AddItem("AB1", 2);
        ItemPickList picker(DocumentKind::StockCount, "PD202612150001", "PD202612150001HOSTA");
        picker.show();
        QCOMPARE(picker.catalogue()->rowCount(), 3);
        picker.Edtwpbh->setText("O'");
        picker.BtnSearchClick();
        // "O'" finds O'K without breaking the query.
        QCOMPARE(picker.catalogue()->rowCount(), 1);
        picker.Edtwpbh->setText("%");
        picker.BtnSearchClick();
        // % matches the character itself, so only A%1 is found and AB1 is not.
        QCOMPARE(picker.catalogue()->text(0, picker.catalogue()->columnOf("wpbh")), QString("A%1"));
        QCOMPARE(picker.catalogue()->rowCount(), 1);
        picker.CheckBox1->setChecked(true);
        picker.CheckBox1Click();
        // Checking the box gives the two items in stock, O'K and AB1. So the click does not keep
        // the "%" condition; it narrows the whole catalogue instead.
        QCOMPARE(picker.catalogue()->rowCount(), 2);
        picker.CheckBox1->setChecked(false);
        picker.CheckBox1Click();
        QCOMPARE(picker.catalogue()->rowCount(), 3);
        // Unchecking shows all three items and leaves the code field empty.
        QVERIFY(picker.Edtwpbh->text().isEmpty());
    }

    void stockInHistory()
    {
        MessagesRecorder recorder;
        // With no stock-in lines for W1, only a message is shown and no window opens.
        ShowStockInHistory("W1", "纸", nullptr);
        QCOMPARE(recorder.texts(), QStringList({"没有该物品的入库记录！"}));
        Execute("INSERT INTO gyszl (bh, mc) VALUES ('G1', '甲公司'), ('G2', '乙公司')");
        Execute("INSERT INTO rkd (rkdh, gysmc, rkrq) VALUES ('RK1', '甲公司', '2026-12-01'), "
                "('RK2', '乙公司', '2026-12-02')");
        Execute("INSERT INTO rkinfo (rkdh, wpbh, sl, zje, rkid_bak) VALUES ('RK1', 'W1', 2, 5, 'RK1'), "
                "('RK2', 'W1', 3, 7, 'RK2')");
        test::OnModal<Tfrmdzyhp_rkdj_select_rkinfo>([](Tfrmdzyhp_rkdj_select_rkinfo *dialog) {
            // The title joins the code and the name with two spaces.
            QCOMPARE(dialog->windowTitle(), QString("物品“W1  纸”的入库历史记录"));
            QCOMPARE(dialog->Cmbgys->count(), 2);
            QCOMPARE(dialog->model()->rowCount(), 2);
            dialog->Cmbgys->setEditText("乙");
            // Editing the supplier text to 乙 narrows the grid to RK2's line.
            QCOMPARE(dialog->model()->rowCount(), 1);
            // The footer totals zje for the shown rows: RK2's 7 at two decimals.
            QCOMPARE(dialog->DBGridEh1->footerText(dialog->model()->columnOf("zje")), QString("7.00"));
            dialog->BtnRefreshClick();
            QVERIFY(dialog->Cmbgys->currentText().isEmpty());
            QCOMPARE(dialog->model()->rowCount(), 2);
        });
        // The padded code raises no second message, so the lookup still finds W1's records.
        ShowStockInHistory(" W1 ", "纸", nullptr);
        QCOMPARE(recorder.count(), 1);
    }

    void countPickEditTakesTheNewCount()
    {
        // A count pick: cost 12.35 (123500 units), stock 10, counted 13, difference 3, value 37.05
        // (370500 units).
        ItemPicks::Add(CountPick{"W1", "纸", "690", "A4", "包", "办公", Money::fromUnits(123500), 10, 13, 3,
                                 Money::fromUnits(370500)});
        ItemPickList picker(DocumentKind::StockCount, "PD202612150001", "PD202612150001HOSTA");
        picker.show();
        QVERIFY(picker.DBGridEh2->goToId(picker.picks()->rowId(0)));
        test::OnModal<ItemLineDialog>([](ItemLineDialog *dialog) {
            QCOMPARE(dialog->Edtcbj->text(), QString("12.35"));
            QCOMPARE(dialog->Edtykje->text(), QString("37.05"));
            QCOMPARE(dialog->Edtpdsl->text(), QString("13"));
            dialog->Edtpdsl->setText("8");
            dialog->BtnOK->click();
        });
        picker.editPick();
        // A new count of 8 gives a difference of 8 − 10 = −2 and a value of −2 × 12.35 = −24.70.
        QCOMPARE(test::StoredRows("tempkcpd", "wpbh, cbj, kcsl, pdsl, yksl, ykje", TempDb()),
                 QStringList({"W1/12.3500/10/8/-2/-24.7000"}));
        MessagesRecorder recorder;
        recorder.answerNext(QMessageBox::No);
        picker.close();
        // The close question names count items (盘点) rather than stock-in items.
        QCOMPARE(recorder.texts(), QStringList({"表格内所选盘点物品是否要保存？"}));
    }
};

QTEST_MAIN(TestItemPickList)
#include "tst_itempicklist.moc"
