// The stock-in, stock-out and stock count windows on the real database: the save from the
// question to the next document, the checks in their order, the close question, a failing save,
// drafts following a date change and the stock-out's return state.
#include "commandtable.h"
#include "consumablescommands.h"
#include "datagrid.h"
#include "dateedit.h"
#include "db.h"
#include "documentsupplierfield.h"
#include "failingtrigger.h"
#include "fieldchecks.h"
#include "fixedclock.h"
#include "itemlinedialog.h"
#include "messages.h"
#include "partialsettlementdialog.h"
#include "session.h"
#include "stockdocumenttesting.h"
#include "storedrows.h"
#include "testdatabase.h"
#include "tfrmdzyhp_ckdj.h"
#include "tfrmdzyhp_kcpd.h"
#include "tfrmdzyhp_rkdj.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace lumora;
using test::StoredRows;

namespace {

// The fixed clock is set to this moment in each case, so every proposed number carries 20261215.
// For example, a first stock-in is proposed as RK202612150001, and a stock count stores 2026-12-15
// as its date.
const QDateTime kNow(QDate(2026, 12, 15), QTime(9, 30));

// The item's name is "物品" followed by its code, and the cost is given as text. W1 with 10 held at
// 2 and W2 with 4 held at 1.5 are the stock that every expected row is worked from.
void AddItem(const QString &code, int stock, const QString &cost)
{
    Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, cbj) VALUES (?, ?, ?, ?)",
            {code, QStringLiteral("物品") + code, stock, cost});
}

// A draft line of the window's document, as a pick list copies it.
void AddDraft(const StockDocumentWindow &window, const QString &code, int quantity, const QString &price)
{
    // Lines not yet saved are filed under the window's draft key in the key column. A save
    // replaces that key with the document number. A delete or a count only finds lines under this
    // key.
    const QString key = window.lines()->draftKey();
    // A count line stores what is held, what was counted and the difference at cost. For example,
    // W1 held 10 and counted 2 gives -8 and -16 at cost 2. The price given here must parse as an
    // amount.
    if (window.kind() == DocumentKind::StockCount) {
        const int stock = QueryValue("SELECT kcsl FROM dzyhp WHERE wpbh = ?", {code}).toInt();
        const Money cost = *Money::parse(price);
        Execute("INSERT INTO pdinfo (pddh, wpbh, wpmc, cbj, kcsl, pdsl, yksl, ykje, pdid_bak) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {window.number(), code, QStringLiteral("物品") + code, price, stock, quantity,
                 quantity - stock, (cost * (quantity - stock)).toSqlText(), key});
    } else {
        // The prefix fills both %2 places, so a stock-in writes rkdh and rkid_bak. The total is
        // price times quantity, so "5" and 2 store 10.
        const QString table = window.kind() == DocumentKind::StockIn ? "rkinfo" : "ckinfo";
        const QString prefix = window.kind() == DocumentKind::StockIn ? "rk" : "ck";
        Execute(QStringLiteral(
                    "INSERT INTO %1 (%2dh, wpbh, wpmc, dj, sl, zje, %2id_bak) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(table, prefix),
                {window.number(), code, QStringLiteral("物品") + code, price, quantity,
                 (*Money::parse(price) * quantity).toSqlText(), key});
    }
    // The rows were inserted behind the window's back, so the grid and its footer only show them
    // after this reload.
    window.lines()->reload();
}

// The window's person and type fields by their names.
QComboBox *PersonOf(StockDocumentWindow &window)
{
    // The stock-out has one person field for both roles. An issue asks for the receiver in it, and
    // a return asks for the handler.
    const char *name = window.kind() == DocumentKind::StockIn    ? "Cmbjsr"
                       : window.kind() == DocumentKind::StockOut ? "Cmblyr_or_jsr"
                                                                 : "Cmbpdr";
    return window.findChild<QComboBox *>(name);
}

QComboBox *TypeOf(StockDocumentWindow &window)
{
    // A window may lack a type field, so callers check the result for null before typing into it.
    return window.findChild<QComboBox *>(window.kind() == DocumentKind::StockIn ? "Cmbrklx" : "Cmbcklx");
}

// The supplier field left with typed: the text becomes what its exit rule makes of it.
void LeaveSupplier(StockDocumentWindow &window, const QString &typed)
{
    // QVERIFY returns early from this helper when the window has no supplier field, and the
    // caller's steps then go on without it.
    auto *supplier = window.findChild<DocumentSupplierField *>();
    QVERIFY(supplier);
    supplier->Cmbgys->setEditText(typed);
    MessagesRecorder quiet;
    // The exit rule turns the typed text into the supplier's name, or into empty text when no
    // single supplier matches. The quiet recorder takes any message the rule shows, so none waits
    // for an answer.
    supplier->Cmbgys->setEditText(supplier->CmbgysExit(typed).text);
}

void FillHeader(StockDocumentWindow &window, const QString &supplier, const QString &person,
                const QString &type)
{
    // An empty supplier skips the field entirely, which leaves it as the window opened it and
    // keeps a stock-out an issue.
    if (!supplier.isEmpty())
        LeaveSupplier(window, supplier);
    PersonOf(window)->setEditText(person);
    if (QComboBox *types = TypeOf(window))
        types->setEditText(type);
}

QString HeaderTable(DocumentKind kind)
{
    return kind == DocumentKind::StockIn ? "rkd" : kind == DocumentKind::StockOut ? "ckd" : "pdd";
}

QString LineTable(DocumentKind kind)
{
    return kind == DocumentKind::StockIn ? "rkinfo" : kind == DocumentKind::StockOut ? "ckinfo" : "pdinfo";
}

QString KeyColumn(DocumentKind kind)
{
    return kind == DocumentKind::StockIn    ? "rkid_bak"
           : kind == DocumentKind::StockOut ? "ckid_bak"
                                            : "pdid_bak";
}

int Count(const QString &table)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// This is the confirmation 完成 asks before it stores anything. The number in it is the one the
// window proposes at that moment.
QString Question(DocumentKind kind, const QString &number)
{
    const QString word = kind == DocumentKind::StockIn    ? "物品入库单："
                         : kind == DocumentKind::StockOut ? "物品出库单："
                                                          : "库存盘点单：";
    return word + number + "，保存后将不能再修改，是否确认？";
}

// Focus counts as on the field when it rests on the field itself, on a child inside it, or on a
// widget that uses the field as its focus proxy, as an editable combo box's line edit does. If
// either widget is missing, the answer is false.
bool HasFocus(QWidget &window, const QString &field)
{
    QWidget *focused = window.focusWidget();
    QWidget *wanted = window.findChild<QWidget *>(field);
    return focused && wanted &&
           (focused == wanted || wanted->isAncestorOf(focused) || focused->focusProxy() == wanted);
}

} // namespace

class TestStockDocumentWindows : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // The clock is made in init and released in cleanup, so no case sees the real date.
    std::unique_ptr<test::FixedClock> m_clock;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Registering the consumables commands is what lets the command table provide the
        // stock-in, stock-out and stock count requests checked below.
        RegisterConsumablesCommands(CommandTable::instance());
    }
    void init()
    {
        // The database is reset before each case. Then the operator, two suppliers, two people and
        // two items are put back, so each case starts from the same rows.
        LUMORA_RESET_TEST_DATABASE(m_database);
        m_clock = std::make_unique<test::FixedClock>(kNow);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        // Both suppliers can be resolved by their short codes: JGS gives G1 甲公司, and YGS gives G2
        // 乙公司.
        Execute("INSERT INTO gyszl (bh, mc, pyjm) VALUES ('G1', '甲公司', 'JGS'), ('G2', '乙公司', 'YGS')");
        Execute("INSERT INTO bgry (ygxm, pyjm) VALUES ('张三', 'ZS'), ('李四', 'LS')");
        AddItem("W1", 10, "2");
        AddItem("W2", 4, "1.5");
    }
    void cleanup() { m_clock.reset(); }
    void cleanupTestCase() { m_database.drop(); }

    void providesTheShellsRequests()
    {
        QVERIFY(CommandTable::instance().provides<StockInRequest>());
        QVERIFY(CommandTable::instance().provides<StockOutRequest>());
        QVERIFY(CommandTable::instance().provides<StockCountRequest>());
    }

    // 完成, Yes: the header, the lines stamped with the number alone, the stock, the success text
    // while the label shows the number saved, then the next document.
    void completeSavesAndStartsTheNext_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("stock");
        // Nothing is settled in part, so the way stays 现付 and the whole 19 (2×5 + 3×3) counts as
        // paid. Receiving moves cost to the weighted average. For W1 that is (10×2 + 2×5)/12 =
        // 2.5, and for W2 it is (4×1.5 + 3×3)/7 ≈ 2.1429.
        QTest::newRow("stock-in from a supplier, paid in full")
            << int(DocumentKind::StockIn) << "JGS"
            << "rkdh,gysbh,gysmc,fkfs,rklx,jsr,bz,czy,yfje,yf,wfje"
            << "RK202612150001/G1/甲公司/现付/采购/张三/急用/系统管理员/19.0000/19.0000/0.0000"
            << QStringList{"W1/12/2.5000", "W2/7/2.1429"};
        // Without a supplier the stock-out is an issue. The person is stored as the receiver, the
        // department is kept, and no way or money is stored. Stock falls by 2 and 3 while the
        // costs stay as they were.
        QTest::newRow("stock-out issued to a department")
            << int(DocumentKind::StockOut) << ""
            << "ckdh,gysbh,gysmc,cklx,lybm,lyr,jsr,tkfs,ytje,yt,wtje,bz"
            << "CK202612150001///领用/办公室/张三///0.0000/0.0000/0.0000/急用"
            << QStringList{"W1/8/2.0000", "W2/1/1.5000"};
        // Naming a supplier makes the stock-out a return. The person is stored as the handler, the
        // department is left empty, and the 19 is refunded in full under 现付.
        QTest::newRow("stock-out returned to a supplier")
            << int(DocumentKind::StockOut) << "JGS"
            << "ckdh,gysbh,gysmc,cklx,lybm,lyr,jsr,tkfs,ytje,yt,wtje,bz"
            << "CK202612150001/G1/甲公司/领用///张三/现付/19.0000/19.0000/0.0000/急用"
            << QStringList{"W1/8/2.0000", "W2/1/1.5000"};
        // A count sets stock to what was found, 2 and 3, and leaves the costs unchanged.
        QTest::newRow("stock count") << int(DocumentKind::StockCount) << ""
                                     << "pddh,pdr,bz,czy,pdrq"
                                     << "PD202612150001/张三/急用/系统管理员/2026-12-15"
                                     << QStringList{"W1/2/2.0000", "W2/3/1.5000"};
    }
    void completeSavesAndStartsTheNext()
    {
        QFETCH(int, kind);
        QFETCH(QString, supplier);
        QFETCH(QString, columns);
        QFETCH(QString, header);
        QFETCH(QStringList, stock);
        const auto documentKind = DocumentKind(kind);
        const std::unique_ptr<StockDocumentWindow> window = test::OpenStockDocumentWindow(documentKind);
        // The window proposes the number on opening, and it is the first column of the expected
        // header.
        const QString proposed = header.section('/', 0, 0);
        QCOMPARE(window->numberLabel->text(), proposed);
        // Received: 2 at 5 and 3 at 3 (19); issued: the same; counted: 2 and 3 found.
        AddDraft(*window, "W1", 2, documentKind == DocumentKind::StockCount ? "2" : "5");
        AddDraft(*window, "W2", 3, documentKind == DocumentKind::StockCount ? "1.5" : "3");
        // A stock count has no type field, so its type is never filled in.
        FillHeader(*window, supplier, "张三", documentKind == DocumentKind::StockIn ? "采购" : "领用");
        // The department is filled only where it is shown and enabled; a return disables it.
        if (auto *department = window->findChild<QLineEdit *>("Edtlybm");
            department && department->isEnabled())
            department->setText("办公室");
        // The padded note checks that the save trims it, since the header stores plain 急用.
        window->Edtbz->setText(" 急用 ");

        MessagesRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        QString labelWhileSaved;
        // The handler runs when the success text is shown. At that moment the label must still
        // show the saved number, before it moves on to the next document.
        messages.setOnMessage([&](const RecordedMessage &m) {
            if (m.message.text.startsWith("保存成功"))
                labelWhileSaved = window->numberLabel->text();
        });
        window->BtnSureClick();
        // Exactly two messages appear: the confirmation, answered Yes, and the success text.
        QCOMPARE(messages.texts().size(), 2);
        QCOMPARE(messages.texts().first(), Question(documentKind, proposed));
        QVERIFY(messages.texts().last().startsWith("保存成功！"));
        QCOMPARE(labelWhileSaved, proposed);

        QCOMPARE(StoredRows(HeaderTable(documentKind), columns), QStringList{header});
        // Once saved, the lines carry the number in both the number column and the key column, so
        // no draft key remains.
        QCOMPARE(StoredRows(LineTable(documentKind), "wpbh," + KeyColumn(documentKind)),
                 (QStringList{"W1/" + proposed, "W2/" + proposed}));
        QCOMPARE(StoredRows("dzyhp", "wpbh,kcsl,cbj"), stock);
        // The next document: a new number, no lines, empty fields.
        QCOMPARE(window->numberLabel->text(), proposed.left(10) + "0002");
        QCOMPARE(window->lines()->rowCount(), 0);
        QCOMPARE(PersonOf(*window)->currentText(), QString());
        QCOMPARE(window->Edtbz->text(), QString());
        QVERIFY(window->isVisible());
    }

    // The line commands on a document without lines say so in the document's words.
    void commandsOnAnEmptyDocument_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        const int in = int(DocumentKind::StockIn), out = int(DocumentKind::StockOut),
                  count = int(DocumentKind::StockCount);
        // Only the stock-in has a partial payment button among these rows, and each kind words its
        // messages differently.
        QTest::newRow("in: edit") << in << "BtnEdtSP"
                                  << "表格内没有要修改的明细物品！";
        QTest::newRow("in: delete") << in << "BtnDeleteSP"
                                    << "表格内没有要删除的入库明细物品！";
        QTest::newRow("in: partial payment") << in << "Btnzhifubufen"
                                             << "还没有选择好要入库的商品！";
        QTest::newRow("out: edit") << out << "BtnEdtSP"
                                   << "表格内没有要修改的出库明细物品！";
        QTest::newRow("out: delete") << out << "BtnDeleteSP"
                                     << "表格内没有要删除的出库明细物品！";
        QTest::newRow("count: edit") << count << "BtnEdtSP"
                                     << "表格内没有要修改的盘点明细物品！";
        QTest::newRow("count: delete") << count << "BtnDeleteSP"
                                       << "表格内没有要删除的盘点明细物品！";
    }
    void commandsOnAnEmptyDocument()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QString, message);
        const std::unique_ptr<StockDocumentWindow> window = test::OpenStockDocumentWindow(DocumentKind(kind));
        MessagesRecorder messages;
        window->findChild<QPushButton *>(button)->click();
        QCOMPARE(messages.texts(), QStringList{message});
        messages.clear();
        // A delete of all lines on an empty document gives the kind's own nothing-to-delete text.
        window->SubMenu_DeleteAllClick();
        QCOMPARE(messages.texts(), QStringList{StockDocumentTextsOf(DocumentKind(kind)).nothingToDelete});
    }

    // A double click edits the line in place; the footer follows. Deleting the last line frees
    // the settlement way again.
    void editAndDeleteALine()
    {
        auto window = std::make_unique<Tfrmdzyhp_rkdj>();
        window->show();
        AddDraft(*window, "W1", 2, "5");
        // The draft must be the grid's current row, because the double click edits the current
        // line.
        QVERIFY(window->DBGridEh1->goToId(window->lines()->rowId(0)));
        // The handler is registered before the double click and answers the modal dialog that
        // click opens.
        test::OnModal<ItemLineDialog>([](ItemLineDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QString("修改入库物品"));
            dialog->Edtsl->setText("4");
            dialog->BtnOK->click();
        });
        emit window->DBGridEh1->rowDoubleClicked(0);
        // With 4 at 5, the line's total becomes 20. It is stored with four decimals, while the
        // footer shows two.
        QCOMPARE(StoredRows("rkinfo", "sl,zje"), QStringList{"4/20.0000"});
        QCOMPARE(window->DBGridEh1->footerText(window->lines()->columnOf("zje")), QString("20.00"));

        // This sets up the way as a partial payment leaves it, chosen and fixed, to show that
        // deleting the last line frees it.
        window->Cmbfkfs->setCurrentText("挂帐");
        window->Cmbfkfs->setEnabled(false);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        window->BtnDeleteSPClick();
        QCOMPARE(messages.texts(), QStringList{"确实要删除当前入库明细物品？"});
        QCOMPARE(Count("rkinfo"), 0);
        QCOMPARE(window->Cmbfkfs->currentText(), QString("现付"));
        QVERIFY(window->Cmbfkfs->isEnabled());
    }

    // The header's fields are placed after the lines and buttons are made: Tab still goes from the
    // date to the supplier, as they are shown, not to the lines.
    void tabGoesThroughTheHeaderAsShown()
    {
        auto in = std::make_unique<Tfrmdzyhp_rkdj>();
        in->show();
        // Keyboard focus and Tab only work once the window is active, so the test waits for that
        // first.
        QApplication::setActiveWindow(in.get());
        QVERIFY(QTest::qWaitForWindowActive(in.get()));
        QWidget *date = in->findChild<QWidget *>("DTrkrq");
        QVERIFY(date);
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(in->Cmbgys));
    }

    // Alt+B opens the partial payment as a click does (here: still without lines); the refund's
    // button, open only for a return, answers the same letter.
    void altBRunsThePartialSettlement()
    {
        MessagesRecorder messages;
        auto in = std::make_unique<Tfrmdzyhp_rkdj>();
        in->show();
        QApplication::setActiveWindow(in.get());
        QVERIFY(QTest::qWaitForWindowActive(in.get()));
        // Alt+B is sent to the focused widget. The document has no lines yet, so the partial
        // payment refuses with its message.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(messages.texts(), QStringList({"还没有选择好要入库的商品！"})); // a mnemonic clicks after a moment
        auto out = std::make_unique<Tfrmdzyhp_ckdj>();
        // For the stock-out, only the button's text mnemonic is compared; the button is not
        // clicked.
        QCOMPARE(QKeySequence::mnemonic(out->Btnbufentuikuan->text()), QKeySequence(Qt::ALT | Qt::Key_B));
    }

    // Part of a stock-in paid at entry: the way follows and is fixed, the save books the part,
    // and lines taken away below it make 完成 refuse and open the dialog again.
    void partialPaymentAtEntry()
    {
        auto window = std::make_unique<Tfrmdzyhp_rkdj>();
        window->show();
        AddDraft(*window, "W1", 12, "5"); // 60
        AddDraft(*window, "W2", 8, "5");  // 40
        LeaveSupplier(*window, "JGS");
        FillHeader(*window, {}, "张三", "采购");
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        // The dialog shows the total payable, 100, and 70 of it is paid at entry.
        test::OnModal<PartialSettlementDialog>([](PartialSettlementDialog *dialog) {
            QCOMPARE(dialog->Lblyingfu->text(), QString("100.00"));
            dialog->Edtbenci->setText("70");
            dialog->BtnokClick();
        });
        window->Btnzhifubufen->click();
        // A part paid moves the way to 挂帐 and fixes it there, so it cannot be changed while the
        // part stands.
        QCOMPARE(window->partialAmount(), std::optional<Money>(Money::fromInt(70)));
        QCOMPARE(window->Cmbfkfs->currentText(), QString("挂帐"));
        QVERIFY(!window->Cmbfkfs->isEnabled());

        // The 40 line goes: 60 is below the 70 paid.
        QVERIFY(window->DBGridEh1->goToId(window->lines()->rowId(1)));
        // The 40 line is deleted with the default Yes answer, which leaves a total of 60 against
        // the 70 paid.
        window->BtnDeleteSPClick();
        // The messages are cleared so that the first one recorded is 完成's refusal, not the delete
        // question.
        messages.clear();
        bool reopened = false;
        test::OnModal<PartialSettlementDialog>([&](PartialSettlementDialog *dialog) {
            reopened = true;
            dialog->Edtbenci->setText("30");
            dialog->BtnokClick();
        });
        window->BtnSureClick();
        QCOMPARE(messages.texts().first(), QString("部分付款金额不能大于总应付金额！"));
        QVERIFY(reopened);
        // The refusal comes before anything is stored, so no header exists after the reopened
        // dialog.
        QCOMPARE(Count("rkd"), 0);

        messages.clear();
        window->BtnSureClick();
        // The second 完成 stores 60 payable, 30 paid and 30 still owed. It books the 30 under the
        // day's first money number.
        QCOMPARE(StoredRows("rkd", "fkfs,yfje,yf,wfje"), QStringList{"挂帐/60.0000/30.0000/30.0000"});
        QCOMPARE(StoredRows("gysyfkinfo", "fkdh,fkje"), QStringList{"FK202612150001/30.0000"});
        // The next document is paid in full until said otherwise.
        QVERIFY(!window->partialAmount());
        QVERIFY(window->Cmbfkfs->isEnabled());
    }

    // A number another workstation saved meanwhile: the next free one is saved and shown.
    void takenNumberSavesUnderTheNextOne()
    {
        const std::unique_ptr<StockDocumentWindow> window =
            test::OpenStockDocumentWindow(DocumentKind::StockCount);
        AddDraft(*window, "W1", 9, "2");
        PersonOf(*window)->setEditText("张三");
        // This pdd row is another workstation's save of the proposed number, made after the window
        // opened.
        Execute("INSERT INTO pdd (pddh, pdrq) VALUES ('PD202612150001', '2026-12-15')");
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        QString labelWhileSaved;
        // The handler runs for each message, so the label kept is the one at the last message, the
        // success text.
        messages.setOnMessage(
            [&](const RecordedMessage &) { labelWhileSaved = window->numberLabel->text(); });
        window->BtnSureClick();
        QCOMPARE(labelWhileSaved, QString("PD202612150002"));
        QCOMPARE(StoredRows("pdinfo", "pddh,pdid_bak"), QStringList{"PD202612150002/PD202612150002"});
        // The number taken, 0002, counts as used, so the next proposal skips to 0003.
        QCOMPARE(window->numberLabel->text(), QString("PD202612150003"));
    }

    // Each check with its message and the field that gets the focus; nothing is asked or saved.
    void checksInTheirOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const int in = int(DocumentKind::StockIn), out = int(DocumentKind::StockOut),
                  count = int(DocumentKind::StockCount);
        const QString unknown = "没有该供应商的资料，请重新选择或先输入该供应商资料！";
        // 丙公司 is typed and not left, and it matches no supplier. It is refused before the empty
        // person is checked, which shows the supplier check comes first.
        QTest::newRow("in: a supplier typed but never resolved") << in << "丙公司"
                                                                 << ""
                                                                 << "" << 0 << unknown << "Cmbgys";
        QTest::newRow("in: no handler") << in << ""
                                        << ""
                                        << "" << 0 << "请选择经手人！"
                                        << "Cmbjsr";
        QTest::newRow("in: no type") << in << "JGS"
                                     << "张三"
                                     << "" << 0 << "请选择入库类型！"
                                     << "Cmbrklx";
        QTest::newRow("in: no line") << in << ""
                                     << "张三"
                                     << "采购" << 0 << "表格内还没有选择入库明细物品！"
                                     << "BtnAddSP";
        // The supplier is refused even though the person, type and line are all present.
        QTest::newRow("out: a supplier typed but never resolved") << out << "丙公司"
                                                                  << "张三"
                                                                  << "领用" << 1 << unknown << "Cmbgys";
        // An issue and a return both put focus on the same person field, but they ask for
        // different roles.
        QTest::newRow("out: an issue without its receiver") << out << ""
                                                            << ""
                                                            << "" << 0 << "请选择领用人！"
                                                            << "Cmblyr_or_jsr";
        QTest::newRow("out: a return without its handler") << out << "JGS"
                                                           << ""
                                                           << "" << 0 << "请选择经手人！"
                                                           << "Cmblyr_or_jsr";
        QTest::newRow("out: no type") << out << ""
                                      << "张三"
                                      << "" << 1 << "请选择出库类型！"
                                      << "Cmbcklx";
        QTest::newRow("out: no line") << out << "JGS"
                                      << "张三"
                                      << "退货" << 0 << "表格内还没有选择出库明细物品！"
                                      << "BtnAddSP";
        // A count is checked for its counter first, then for its lines.
        QTest::newRow("count: no counter") << count << ""
                                           << ""
                                           << "" << 1 << "请选择盘点人！"
                                           << "Cmbpdr";
        QTest::newRow("count: no line") << count << ""
                                        << "张三"
                                        << "" << 0 << "表格内还没有选择盘点明细物品！"
                                        << "BtnAddSP";
    }
    void checksInTheirOrder()
    {
        QFETCH(int, kind);
        QFETCH(QString, supplier);
        QFETCH(QString, person);
        QFETCH(QString, type);
        QFETCH(int, lines);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const std::unique_ptr<StockDocumentWindow> window = test::OpenStockDocumentWindow(DocumentKind(kind));
        if (supplier == "JGS")
            LeaveSupplier(*window, supplier);
        else if (!supplier.isEmpty())
            window->findChild<QComboBox *>("Cmbgys")->setEditText(supplier); // typed, not left
        PersonOf(*window)->setEditText(person);
        if (QComboBox *types = TypeOf(*window))
            types->setEditText(type);
        for (int i = 0; i < lines; ++i)
            AddDraft(*window, "W1", 1, "2");
        MessagesRecorder messages;
        // No answer is set for the confirmation, because each row expects a refusal before the
        // question.
        window->BtnSureClick();
        QCOMPARE(messages.texts(), QStringList{message});
        // On failure, the message names the widget that has focus instead, or none.
        QVERIFY2(HasFocus(*window, focus),
                 qPrintable(window->focusWidget() ? window->focusWidget()->objectName() : "none"));
        QCOMPARE(Count(HeaderTable(DocumentKind(kind))), 0);
    }

    // The close question: Cancel stays; No drops this workstation's drafts of the number; Yes runs
    // the checks of 完成 and saves; a refusal or a failed save keeps the window and its drafts.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("failingSave");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("drafts");
        QTest::addColumn<int>("saved");
        // Cancel keeps everything. No deletes only this window's drafts and closes. Yes goes
        // through 完成, so its supplier check, its confirmation and its save can each stop the
        // close.
        const QString asked = "当前入库单据还未保存，是否要保存？";
        const QString question = Question(DocumentKind::StockIn, "RK202612150001");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "" << false << QStringList{asked} << true << 2
                                << 0;
        QTest::newRow("No drops the drafts")
            << int(QMessageBox::No) << "" << false << QStringList{asked} << false << 0 << 0;
        QTest::newRow("Yes saves and closes")
            << int(QMessageBox::Yes) << "JGS" << false
            << QStringList{asked, question, "保存成功！如需要查询请通过入库单查询进入。"} << false << 0 << 1;
        QTest::newRow("Yes checks the supplier as 完成 does")
            << int(QMessageBox::Yes) << "丙公司" << false
            << QStringList{asked, "没有该供应商的资料，请重新选择或先输入该供应商资料！"} << true << 2 << 0;
        QTest::newRow("Yes with a failing save stays")
            << int(QMessageBox::Yes) << "JGS" << true << QStringList{asked, question} << true << 2 << 0;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, supplier);
        QFETCH(bool, failingSave);
        QFETCH(QStringList, messages);
        QFETCH(bool, open);
        QFETCH(int, drafts);
        QFETCH(int, saved);
        const std::unique_ptr<StockDocumentWindow> window =
            test::OpenStockDocumentWindow(DocumentKind::StockIn);
        AddDraft(*window, "W1", 2, "5");
        AddDraft(*window, "W2", 1, "3");
        // Another workstation's drafts under the same number are never touched.
        Execute("INSERT INTO rkinfo (rkdh, wpbh, sl, rkid_bak) VALUES ('RK202612150001', 'W1', 1, "
                "'RK202612150001OTHERHOST')");
        if (supplier == "JGS")
            LeaveSupplier(*window, supplier);
        else
            window->findChild<QComboBox *>("Cmbgys")->setEditText(supplier);
        FillHeader(*window, {}, "张三", "采购");
        std::unique_ptr<test::FailingTrigger> refuse;
        // The trigger refuses inserts into rkd, so the save fails only after its confirmation was
        // answered Yes.
        if (failingSave)
            refuse = std::make_unique<test::FailingTrigger>("rkd", test::RefusedWrite::Insert);
        MessagesRecorder recorder;
        // The first answer is for the close question and the second confirms the save.
        recorder.answerNext(QMessageBox::StandardButton(answer));
        recorder.answerNext(QMessageBox::Yes);
        window->BtnClose->click();
        QStringList shown = recorder.texts();
        if (failingSave) {
            QCOMPARE(shown.size(), 3);
            // The database's error is shown as a third message and is taken off before the list is
            // compared.
            QVERIFY(shown.takeLast().contains("refused by test"));
        }
        QCOMPARE(shown, messages);
        QCOMPARE(window->isVisible(), open);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM rkinfo WHERE rkid_bak = ?", {DraftKey("RK202612150001")})
                     .toInt(),
                 drafts);
        QCOMPARE(Count("rkd"), saved);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM rkinfo WHERE rkid_bak = 'RK202612150001OTHERHOST'").toInt(),
                 1);
        // A save adds only this window's lines, W1 2 and W2 1, giving 12 and 5. Without a save the
        // stock stays at 10 and 4.
        QCOMPARE(StoredRows("dzyhp", "kcsl"), (saved ? QStringList{"12", "5"} : QStringList{"10", "4"}));
    }

    // The header insert refused: the error, the window and its fields as they were, the drafts
    // still drafts and the stock unchanged.
    void failingSaveKeepsTheDrafts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("stock-in") << int(DocumentKind::StockIn);
        QTest::newRow("stock-out") << int(DocumentKind::StockOut);
        QTest::newRow("stock count") << int(DocumentKind::StockCount);
    }
    void failingSaveKeepsTheDrafts()
    {
        QFETCH(int, kind);
        const auto documentKind = DocumentKind(kind);
        const std::unique_ptr<StockDocumentWindow> window = test::OpenStockDocumentWindow(documentKind);
        // The number is kept so it can be checked that the failed save proposes no new one.
        const QString proposed = window->number();
        AddDraft(*window, "W1", 3, "2");
        FillHeader(*window, {}, "张三", "领用");
        window->Edtbz->setText("备注");
        // Only the header insert is refused, so the lines, note and stock must show no trace of
        // the attempt.
        test::FailingTrigger refuse(HeaderTable(documentKind), test::RefusedWrite::Insert);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        window->BtnSureClick();
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY(messages.texts().last().contains("refused by test"));
        QVERIFY(window->isVisible());
        QCOMPARE(window->numberLabel->text(), proposed);
        QCOMPARE(window->Edtbz->text(), QString("备注"));
        QCOMPARE(window->lines()->rowCount(), 1);
        QCOMPARE(StoredRows(LineTable(documentKind), KeyColumn(documentKind)),
                 QStringList{DraftKey(proposed)});
        QCOMPARE(StoredRows("dzyhp", "kcsl"), (QStringList{"10", "4"}));
        QCOMPARE(Count(HeaderTable(documentKind)), 0);
    }

    // A new date proposes its number; the drafts move to it, so every command still finds them.
    void dateChangeMovesTheDrafts()
    {
        // A saved 0001 on the 20th makes the new date propose 0002. No money number exists for
        // that day, so the money number starts at 0001.
        Execute("INSERT INTO rkd (rkdh, rkrq) VALUES ('RK202612200001', '2026-12-20')");
        const std::unique_ptr<StockDocumentWindow> window =
            test::OpenStockDocumentWindow(DocumentKind::StockIn);
        AddDraft(*window, "W1", 2, "5");
        AddDraft(*window, "W2", 1, "3");
        window->dateEdit->setDate(QDate(2026, 12, 20));
        QCOMPARE(window->numberLabel->text(), QString("RK202612200002"));
        QCOMPARE(window->lines()->draftKey(), DraftKey("RK202612200002"));
        QCOMPARE(static_cast<Tfrmdzyhp_rkdj *>(window.get())->moneyNumber(), QString("FK202612200001"));
        // Both the number and the key of each draft follow the new number, so commands that look
        // by key still find them.
        QCOMPARE(StoredRows("rkinfo", "rkdh,rkid_bak"),
                 (QStringList{"RK202612200002/" + DraftKey("RK202612200002"),
                              "RK202612200002/" + DraftKey("RK202612200002")}));
        QCOMPARE(window->lines()->rowCount(), 2);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        // The delete of all lines finds the moved drafts, which shows they are still reachable
        // under their key.
        window->SubMenu_DeleteAllClick();
        QCOMPARE(Count("rkinfo"), 0);
    }

    // Naming a supplier makes a return: the handler's caption, the refund way and the partial
    // refund open, the department closed; the save stores the way; emptying it issues again.
    void stockOutReturnState()
    {
        auto window = std::make_unique<Tfrmdzyhp_ckdj>();
        window->show();
        window->Edtlybm->setText("办公室");
        // As an issue, the person field's caption reads 领用人, and the refund way and partial refund
        // are closed.
        QCOMPARE(window->Label7->text(), QString("领 用 人"));
        QVERIFY(!window->Cmbtkfs->isEnabled());
        QVERIFY(!window->Btnbufentuikuan->isEnabled());
        // Leaving JGS resolves to 甲公司 with code G1. The window becomes a return, which closes and
        // empties the department.
        LeaveSupplier(*window, "JGS");
        QCOMPARE(window->Cmbgys->currentText(), QString("甲公司"));
        QCOMPARE(window->Lblgysbh->text(), QString("G1"));
        QVERIFY(window->isReturn());
        QCOMPARE(window->Label7->text(), QString("经 手 人"));
        QVERIFY(window->Cmbtkfs->isEnabled());
        QVERIFY(window->Btnbufentuikuan->isEnabled());
        QVERIFY(!window->Edtlybm->isEnabled());
        QCOMPARE(window->Edtlybm->text(), QString());

        // Leaving empty text clears the supplier, and the window is an issue again with the
        // department open.
        LeaveSupplier(*window, "");
        QVERIFY(!window->isReturn());
        QCOMPARE(window->Label7->text(), QString("领 用 人"));
        QVERIFY(!window->Cmbtkfs->isEnabled());
        QVERIFY(window->Edtlybm->isEnabled());

        LeaveSupplier(*window, "JGS");
        // On account, the 10 (2 at 5) is owed in full. No refund row is booked, and init put no
        // account row for G1, yet the save leaves one holding 10.
        window->Cmbtkfs->setCurrentText("挂帐");
        AddDraft(*window, "W1", 2, "5");
        FillHeader(*window, {}, "李四", "退货");
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        window->BtnSureClick();
        QCOMPARE(StoredRows("ckd", "gysbh,tkfs,jsr,lyr,lybm,ytje,yt,wtje"),
                 QStringList{"G1/挂帐/李四///10.0000/0.0000/10.0000"});
        QCOMPARE(StoredRows("gysyfyt", "gysbh,ytje,yt,wtje"), QStringList{"G1/10.0000/0.0000/10.0000"});
        QCOMPARE(Count("gysytkinfo"), 0);
        // The next document starts as an issue.
        QVERIFY(!window->isReturn());
        QCOMPARE(window->Cmbtkfs->currentText(), QString("现付"));
        QVERIFY(!window->Cmbtkfs->isEnabled());
    }

    // A supplier text matching several suppliers names nobody: a return becomes an issue again.
    void severalSuppliersNameNobody()
    {
        // JGY starts with JG just as JGS does, so the text JG matches two suppliers.
        Execute("INSERT INTO gyszl (bh, mc, pyjm) VALUES ('G3', '甲供应', 'JGY')");
        auto window = std::make_unique<Tfrmdzyhp_ckdj>();
        window->show();
        LeaveSupplier(*window, "YGS");
        QVERIFY(window->isReturn());
        MessagesRecorder messages;
        // Several matches are not a refusal. The rule returns empty text, clears the supplier code
        // and ends the return.
        const ExitCheckOutcome outcome = window->supplier->CmbgysExit("JG");
        QCOMPARE(messages.texts(),
                 QStringList{"存在多个符合该条件的供应商记录，请使用\r\r后面的选择按钮具体选择！"});
        QVERIFY(!outcome.refused());
        QCOMPARE(outcome.text, QString());
        QCOMPARE(window->Lblgysbh->text(), QString());
        QVERIFY(!window->isReturn());
        // A percent sign is a character, not a pattern.
        QCOMPARE(window->supplier->CmbgysExit("%").refusal->text,
                 QString("没有该供应商的资料，请重新选择或先输入该供应商资料！"));
    }
};

QTEST_MAIN(TestStockDocumentWindows)
#include "tst_stockdocumentwindows.moc"
