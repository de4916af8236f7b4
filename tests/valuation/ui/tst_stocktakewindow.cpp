// The stock-take window and the records window: the scanner's keys into the number and quantity
// fields with their messages in order, a count patching its row (a reload only while a search or
// sort is in force), a count and the save run again after a conflict as after one clean run, the
// save's question and message, and a record's delete with its reversal.
#include "conflictinjection.h"
#include "conflictsweep.h"
#include "datagrid.h"
#include "dateedit.h"
#include "db.h"
#include "dialogs.h"
#include "failingtrigger.h"
#include "gridtableview.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "scanburst.h"
#include "scratchdb.h"
#include "session.h"
#include "sofficeconvert.h"
#include "stocktakesearchdialog.h"
#include "testdatabase.h"
#include "testimport.h"
#include "tfrmzcpd.h"
#include "tfrmzcpd_info.h"
#include "tfrmzcpd_select_indata.h"
#include "urlrecorder.h"
#include "valuationgridsettings.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumora;

namespace {

QString CopyRow(const QString &number)
{
    // Reads the working-copy row on the scratch connection and returns "none" when the number has
    // no row, "-" when its count date is null (the row is not counted yet), or "pdsl yksl pdrq
    // pdr". For example, A1 with a register quantity of 2 and a count of 3 gives "3 1 2024-05-06
    // 张三".
    SqlQuery query("SELECT pdsl, yksl, pdrq, pdr FROM tempzcpd WHERE zcbh = ?", {number}, TempDb());
    if (!query.exec().next())
        return QStringLiteral("none");
    if (query.value(2).isNull())
        return QStringLiteral("-");
    return QStringLiteral("%1 %2 %3 %4").arg(query.text(0), query.text(1), query.text(2), query.text(3));
}

// The working copy's rows as stored, in copy order.
QString CopyRows()
{
    // Gives the header line, then one line per row with the six columns joined by '/'. The
    // conflict sweeps compare it as stored state, so saved marks and row order both count.
    QString copy = QStringLiteral("tempzcpd:\n");
    SqlQuery rows("SELECT zcbh, pdsl, yksl, pdrq, pdr, saved FROM tempzcpd ORDER BY id", TempDb());
    rows.exec();
    while (rows.next()) {
        QStringList row;
        for (int column = 0; column < 6; ++column)
            row << rows.text(column);
        copy += row.join('/') + '\n';
    }
    return copy;
}

// What the wedge scanner sends: the characters, then Enter (the keypad's, as many scanners do).
void Scan(QLineEdit *field, const QString &text)
{
    // The focus is set first so that focus moves the window makes after Enter start from this
    // field, as they would for a real scanner.
    field->setFocus();
    QTest::keyClicks(field, text);
    // The keypad Enter marks a scanner; the tests below use Key_Return when a person presses
    // Enter.
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
}

} // namespace

// Each test runs against a database that init() resets, and against a scratch file that holds the
// stock-take working copy. The scratch file is created once for the whole case.
class TestStocktakeWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // Holds the scratch file for the whole case; the folder is removed when the test object is
    // destroyed.
    QTemporaryDir m_folder;

    // Clicking Opt2 picks scan mode. The counter and the date set here are the "2024-05-06 张三"
    // that every counted CopyRow ends with.
    std::unique_ptr<Tfrmzcpd> openInScanMode()
    {
        auto window = std::make_unique<Tfrmzcpd>(nullptr);
        window->show();
        window->Opt2->click();
        window->Cmbpdr->setEditText("张三");
        window->DTpdrq->setDate(QDate(2024, 5, 6));
        return window;
    }
    // A1's register quantity is 2, so this leaves A1 counted 3 with a difference of 1 in the copy.
    std::unique_ptr<Tfrmzcpd> openWithA1CountedAs3()
    {
        auto window = openInScanMode();
        Scan(window->Edtid, "A1");
        Scan(window->Edtpdsl, "3");
        return window;
    }

    // The scratch file fills up part way through the new copy: the drop, the create and the rows
    // already written roll back, the counts of the copy before stay, the list stays empty. The
    // file has room again afterwards: only a rebuild that succeeds lets counting go on.
    std::unique_ptr<Tfrmzcpd> openWithAFailedRebuild()
    {
        // Starts from a counted copy, so the test can check that A1's count survives the failed
        // rebuild.
        auto window = openWithA1CountedAs3();
        // Adds 60 × 60 = 3600 assets with 100-character names. The rebuild must then write far
        // more than the present copy holds, and a later test expects 3 + 3600 rows.
        Execute("INSERT INTO zcinfo (zcbh, zcmc) WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                "FROM n WHERE i < 60) SELECT CONCAT('X', a.i, '-', b.i), REPEAT('名', 100) FROM n a, n b");
        // No room beyond the file's present pages, none of them free, for the rebuild only.
        Execute("VACUUM", {}, TempDb());
        // After the VACUUM, page_count is exactly the file's present size.
        const int pages = QueryValue("PRAGMA page_count", {}, TempDb()).toInt();
        // Pinning the limit to that size makes any growth of the file fail while the rebuild runs.
        QueryValue(QStringLiteral("PRAGMA max_page_count = %1").arg(pages), {}, TempDb());
        // The guard restores a large limit when this function returns, after the click. The next
        // rebuild therefore has room.
        const auto unlimited = qScopeGuard(
            [] { QueryValue("PRAGMA max_page_count = 1073741823", {}, TempDb()); });
        // BtnCsh asks before clearing the counts; the caller's default answer Yes lets the rebuild
        // start.
        window->BtnCsh->click();
        return window;
    }

private slots:
    void initTestCase()
    {
        // The database and the scratch connection are made once; init() only resets the database's
        // contents.
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QVERIFY(CreateScratchFile(m_folder.filePath(kScratchFileName)));
        // Any status other than Connected stops the whole case here, because every test reads
        // TempDb().
        QCOMPARE(ConnectTempDb(m_folder.path()), ScratchStatus::Connected);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        // Registers the grid settings before any window is built.
        RegisterValuationGridSettings(); // as the program does when it starts
        // The print tests need the report templates from the source tree, so their folder comes
        // from the environment.
        SetReportFolder(qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/report/"));
    }
    void cleanupTestCase()
    {
        // Undoes initTestCase's global settings in reverse order.
        SetReportFolder(QString());
        DisconnectTempDb();
    }
    void init()
    {
        // Every test starts from the same data. B1 holds 7, so a count of 4 gives -3; C1 holds 1,
        // so a count of 6 gives 5.
        LUMORA_RESET_TEST_DATABASE(m_database);
        // LS is 李四's initials, the code the custodian lookup test types.
        Execute("INSERT INTO bgry (ygxm, pyjm) VALUES ('张三', 'ZS'), ('李四', 'LS')");
        Execute("INSERT INTO zcinfo (zcbh, zcmc, zcsl, dj, yz, ljzj, jz) VALUES "
                "('A1', '电脑', 2, 12.5, 25, 10, 15), ('B1', '桌子', 7, 1, 7, 0, 7), ('C1', '椅子', 1, 1, 1, "
                "0, 1)");
    }

    // Both search dialogs: leaving the department or the custodian completes it with the first
    // one found; a quote is refused in the field's own words and the focus goes back.
    void searchLookupOnLeaving_data()
    {
        // records picks the records dialog over the working copy's dialog. An empty message means
        // the field must be completed silently.
        QTest::addColumn<bool>("records");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // Each case is built once per dialog, and the row name says which dialog it is for.
        for (const bool records : {false, true}) {
            const char *over = records ? "records" : "copy";
            QTest::addRow("%s department", over) << records << "Edtsybm" << "财" << "财务部" << "";
            QTest::addRow("%s custodian by initials", over) << records << "Cmbbgry" << "LS" << "李四" << "";
            QTest::addRow("%s department quote", over)
                << records << "Edtsybm" << "财'" << "财'" << "使用部门栏内数值里不能出现引号，否则无法定位！";
            QTest::addRow("%s custodian quote", over)
                << records << "Cmbbgry" << "李'" << "李'" << "保管人员栏内数值里不能出现引号，否则无法定位！";
        }
    }
    void searchLookupOnLeaving()
    {
        QFETCH(bool, records);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // The only department, so typing "财" must complete to 财务部.
        Execute("INSERT INTO bmfl (id, bm_name, pid) VALUES (101, '财务部', 0)");
        MessagesRecorder messages;
        std::unique_ptr<StocktakeSearchDialog> dialog;
        // Both dialogs are held through their common base so the same steps drive either one.
        if (records)
            dialog = std::make_unique<Tfrmzcpd_info_search>();
        else
            dialog = std::make_unique<Tfrmzcpd_search>();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto *list = dialog->control<QComboBox>(field);
        // When no combo box has the field's name, the line edit of that name is used.
        QWidget *input = list ? static_cast<QWidget *>(list) : dialog->control<QLineEdit>(field);
        QVERIFY(input);
        input->setFocus();
        // Focus may arrive after the event loop runs, so the test waits for it.
        QTRY_VERIFY(input->hasFocus());
        if (list)
            list->setEditText(typed);
        else
            dialog->control<QLineEdit>(field)->setText(typed);
        // Moving the focus to another field makes the tested field lose it, which is what triggers
        // the lookup.
        dialog->control<QLineEdit>("Edtggxh")->setFocus();
        if (message.isEmpty()) {
            const auto text = [&] { return list ? list->currentText() : dialog->control<QLineEdit>(field)->text(); };
            // The completion may come after a turn of the event loop, so the text is awaited.
            QTRY_COMPARE(text(), shown);
            QVERIFY(messages.isEmpty());
            return;
        }
        // A quote gives exactly one message, captioned 失败. The focus returns to the field and the
        // typed text stays as it was.
        QTRY_COMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.last().message.caption, QString("失败"));
        QTRY_VERIFY(input->hasFocus());
        QCOMPARE(list ? list->currentText() : dialog->control<QLineEdit>(field)->text(), shown);
    }

    // After a count import the red checking hint is gone before the success is said.
    void countImportLeavesNoCheckingHint()
    {
        Tfrmzcpd window(nullptr);
        window.show();
        QTemporaryDir folder;
        const QString path =
            test::TestWorkbookIn(folder.path(), "counts.xlsx", test::TestSheetRows{{"资产编号", "盘点数量"}, {"A1", 2}});
        QStringList said;
        QStringList hints;
        // The handler runs when the import dialog opens modally from BtnDrsj, and fills it in from
        // inside that loop.
        test::OnModal<Tfrmzcpd_select_indata>([&](Tfrmzcpd_select_indata *dialog) {
            dialog->Rdo_Excel_1->setChecked(true);
            dialog->EdtFilePath->setText(path);
            MessagesRecorder messages;
            // Records the hint at the moment the message appears, then once more after the click
            // returns. Both must read only "进度：".
            messages.setOnMessage([&](const RecordedMessage &message) {
                said << message.message.text;
                hints << dialog->Lblhint->text();
            });
            dialog->Btnok->click();
            hints << dialog->Lblhint->text();
            // Closing the dialog ends its modal loop, so BtnDrsj's click returns to the test.
            dialog->reject();
        });
        window.BtnDrsj->click();
        QCOMPARE(said.size(), 1);
        QCOMPARE(hints, (QStringList{"进度：", "进度："}));
        // Section 0 of CopyRow is pdsl, the imported count.
        QCOMPARE(CopyRow("A1").section(' ', 0, 0), QString("2"));
    }

    void opensInImportModeWithTheCopy()
    {
        MessagesRecorder messages;
        Tfrmzcpd window(nullptr);
        window.show();
        QCOMPARE(window.windowTitle(), QString("资产盘点"));
        QVERIFY(window.Opt1->isChecked());
        QVERIFY(window.Panel2->isHidden());
        QVERIFY(window.BtnDrsj->isEnabled());
        // Three rows, one per asset from init(); Cmbpdr lists the two custodians.
        QCOMPARE(window.model()->rowCount(), 3);
        QCOMPARE(window.Cmbpdr->count(), 2);
        QCOMPARE(window.Edtpdsl->text(), QString("1"));
        QStringList menu;
        // Separators are skipped, so only the named menu commands are compared.
        for (const QAction *action : window.DBGridEh1->popupMenu()->actions())
            if (!action->isSeparator())
                menu << action->text();
        QCOMPARE(menu, (QStringList{"设置表格列显示", "保存表格的属性", "固定显示表格前X列", "取消表格固定"}));
        window.Opt2->click();
        QVERIFY(!window.Panel2->isHidden());
        // Scan mode disables the import, and it turns off the input method on the number field so
        // a scanner's characters arrive unchanged.
        QVERIFY(!window.BtnDrsj->isEnabled());
        QVERIFY(!window.Edtid->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(messages.isEmpty());
    }

    void scans_data()
    {
        // "edit:<text>" also occurs: it sets the number without Enter. a1 and b1 are in CopyRow's
        // format.
        QTest::addColumn<QStringList>("keys"); // "id:<text>" or "qty:<text>", each ended by Enter
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("a1");
        QTest::addColumn<QString>("b1");
        QTest::newRow("unknown number")
            << QStringList{"id:ZZ"} << QStringList{"没有该编号的资产，请检查！"} << "-"
            << "-";
        // The second count replaces the first: 5 - 2 = 3.
        QTest::newRow("3 then 5") << QStringList{"id:A1", "qty:3", "id:A1", "qty:5"} << QStringList{}
                                  << "5 3 2024-05-06 张三"
                                  << "-";
        // The empty quantity is refused and nothing is written; then 1 - 2 = -1.
        QTest::newRow("empty quantity then 1") << QStringList{"id:A1", "qty:", "qty:1"}
                                               << QStringList{"请输入盘点数量！"} << "1 -1 2024-05-06 张三"
                                               << "-";
        QTest::newRow("2.5") << QStringList{"id:A1", "qty:2.5"} << QStringList{"请输入数字型数据！"} << "-"
                             << "-";
        QTest::newRow("-1") << QStringList{"id:A1", "qty:-1"} << QStringList{"盘点数量不能小于0！"} << "-"
                            << "-";
        // A count of 0 is accepted: 0 - 2 = -2.
        QTest::newRow("0") << QStringList{"id:A1", "qty:0"} << QStringList{} << "0 -2 2024-05-06 张三"
                           << "-";
        // "b1" is found as B1: 9 - 7 = 2.
        QTest::newRow("lower case") << QStringList{"id:b1", "qty:9"} << QStringList{} << "-"
                                    << "9 2 2024-05-06 张三";
        // After A1 is scanned, the number is changed to B1 without Enter. The quantity then counts
        // B1, not A1.
        QTest::newRow("edited number counts against its own")
            << QStringList{"id:A1", "edit:B1", "qty:9"} << QStringList{} << "-"
            << "9 2 2024-05-06 张三";
        QTest::newRow("empty number")
            << QStringList{"id:"} << QStringList{"请扫描资产的编号，或输入资产编号后按回车键！"} << "-"
            << "-";
        QTest::newRow("quantity without number")
            << QStringList{"qty:3"} << QStringList{"请先输入要盘点的资产编号，按回车键！"} << "-"
            << "-";
    }
    void scans()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, texts);
        QFETCH(QString, a1);
        QFETCH(QString, b1);
        MessagesRecorder messages;
        auto window = openInScanMode();
        // Each id or quantity entry clears its field first, so the scan replaces what was there
        // instead of adding to it.
        for (const QString &key : keys) {
            const QString text = key.section(':', 1);
            if (key.startsWith("id:")) {
                window->Edtid->clear();
                Scan(window->Edtid, text);
            } else if (key.startsWith("edit:")) {
                window->Edtid->setText(text);
            } else {
                window->Edtpdsl->clear();
                Scan(window->Edtpdsl, text);
            }
        }
        QCOMPARE(messages.texts(), texts);
        QCOMPARE(CopyRow("A1"), a1);
        QCOMPARE(CopyRow("B1"), b1);
    }

    // Choosing the scan mode puts the focus in 盘点人: Enter there moves on to 扫描编号, and a
    // scan arriving before the operator moved on counts as a scan, not as a name.
    void enterInCountedByMovesToTheNumber()
    {
        MessagesRecorder messages;
        auto window = openInScanMode();
        // Focus only takes effect in the active window, so the test waits until the window is
        // active.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->Cmbpdr->setFocus();
        // A Return from a person moves on without touching the chosen name.
        QTest::keyClick(window->Cmbpdr, Qt::Key_Return);
        QVERIFY(window->Edtid->hasFocus());
        QCOMPARE(window->Cmbpdr->currentText(), QString("张三"));
        QVERIFY(messages.isEmpty());
    }
    void aScanInCountedByIsTakenAsAScan()
    {
        MessagesRecorder messages;
        auto window = openInScanMode();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->Cmbpdr->setFocus();
        // Typed in one quick burst and ended by the keypad Enter, as a scanner sends it.
        QTest::keyClicks(window->Cmbpdr, "a1");
        QTest::keyClick(window->Cmbpdr, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(messages.isEmpty());
        QCOMPARE(window->Cmbpdr->currentText(), QString("张三"));
        // The burst goes to the number field upper-cased, the name keeps 张三, and the focus waits
        // in the quantity field.
        QCOMPARE(window->Edtid->text(), QString("A1"));
        QVERIFY(window->Edtpdsl->hasFocus());
        QTest::keyClicks(window->Edtpdsl, "3");
        QTest::keyClick(window->Edtpdsl, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(CopyRow("A1"), QString("3 1 2024-05-06 张三"));
        // After a count, the focus is back in the number field for the next scan.
        QVERIFY(window->Edtid->hasFocus());
        // Typed by a person, one key at a time: a name, and Enter only moves on.
        window->Cmbpdr->setFocus();
        window->Cmbpdr->setEditText(QString());
        for (const char *key : {"L", "I", "S"}) {
            QTest::keyClicks(window->Cmbpdr, key);
            // Each key follows the last after more than the scanner burst's largest gap, so the
            // three keys count as typing.
            QTest::qWait(ScanBurst::kMaxGapMs + 30);
        }
        QTest::keyClick(window->Cmbpdr, Qt::Key_Return);
        // The typed name is kept, and Enter only moves the focus; no number is filled in.
        QCOMPARE(window->Cmbpdr->currentText(), QString("LIS"));
        QVERIFY(window->Edtid->hasFocus());
        QCOMPARE(window->Edtid->text(), QString());
    }

    void numberTurnsUpperCaseAsTyped()
    {
        auto window = openInScanMode();
        window->Edtid->setFocus();
        QTest::keyClicks(window->Edtid, "ab-1c");
        QCOMPARE(window->Edtid->text(), QString("AB-1C"));
    }

    // A click into the number or the count takes the whole text, so what is typed next replaces it
    // (also when the field already has the focus, as the count has after a refused Enter).
    void clickSelectsTheWholeText()
    {
        auto window = openInScanMode();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (QLineEdit *field : {window->Edtid, window->Edtpdsl}) {
            field->setText("A12");
            field->setFocus();
            field->deselect();
            // Before the click the text is deselected, so the selection must come from the click
            // itself. The click lands near the right end, where a plain click would only place the
            // cursor.
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
            // The selection is awaited because it may be applied after the click has been handled.
            QTRY_COMPARE(field->selectedText(), QString("A12"));
        }
    }

    // A count leaves the number field empty and fresh: Ctrl+Z brings no number back, and the
    // field's undo history does not grow with every scan.
    void countLeavesTheNumberFieldFresh()
    {
        MessagesRecorder messages;
        auto window = openWithA1CountedAs3();
        QCOMPARE(CopyRow("A1"), QString("3 1 2024-05-06 张三"));
        QCOMPARE(window->Edtid->text(), QString());
        // No undo step is left, so the cleared number cannot come back.
        QVERIFY(!window->Edtid->isUndoAvailable());
        QTest::keyClick(window->Edtid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->Edtid->text(), QString());
        QVERIFY(messages.isEmpty());
    }

    // A count patches its row; under a sort the whole list comes back in copy order.
    void countPatchesItsRowOrReloads()
    {
        MessagesRecorder messages;
        auto window = openInScanMode();
        QueryRowsModel *model = window->model();
        // Looked up by name, so the test does not depend on the column order.
        const int pdsl = model->columnOf("pdsl");
        Scan(window->Edtid, "B1");
        Scan(window->Edtpdsl, "4");
        // B1 is row 1 in copy order, and its row shows the new count in place.
        QCOMPARE(model->text(1, pdsl), QString("4"));
        model->sort(model->columnOf("zcsl"), Qt::DescendingOrder);
        // Sorting by register quantity, descending, puts B1 (7) first.
        QCOMPARE(model->text(0, model->columnOf("zcbh")), QString("B1"));
        Scan(window->Edtid, "C1");
        Scan(window->Edtpdsl, "6");
        // The count under a sort reloads the list. The sort is dropped and the rows return to copy
        // order, with A1 first and C1, now showing 6, in row 2.
        QCOMPARE(model->sortColumn(), -1);
        QCOMPARE(model->text(0, model->columnOf("zcbh")), QString("A1"));
        QCOMPARE(model->text(2, pdsl), QString("6"));
        QVERIFY(messages.isEmpty());
    }

    // A count the file refuses shows the error and leaves the row, in the copy and in the list,
    // as it was.
    void refusedCountChangesNothing()
    {
        MessagesRecorder messages;
        auto window = openWithA1CountedAs3();
        QueryRowsModel *model = window->model();
        {
            // The trigger refuses updates of A1 with "满了" and is removed when the block ends.
            test::FailingTrigger refuse("tempzcpd", test::RefusedWrite::Update, "NEW.zcbh = 'A1'", "满了",
                                        TempDb());
            Scan(window->Edtid, "A1");
            Scan(window->Edtpdsl, "5");
        }
        QCOMPARE(messages.count(), 1);
        // The one message carries the file's own error text.
        QVERIFY(messages.texts().first().contains("满了"));
        QCOMPARE(CopyRow("A1"), QString("3 1 2024-05-06 张三"));
        QCOMPARE(model->text(0, model->columnOf("pdsl")), QString("3"));
        // The number and the quantity stay for another Enter.
        QCOMPARE(window->Edtid->text(), QString("A1"));
        QCOMPARE(window->Edtpdsl->text(), QString("5"));
        window->Edtpdsl->setFocus();
        // With the trigger gone, a bare Return in the quantity field counts again: 5 - 2 = 3.
        QTest::keyClick(window->Edtpdsl, Qt::Key_Return);
        QCOMPARE(CopyRow("A1"), QString("5 3 2024-05-06 张三"));
        QCOMPARE(model->text(0, model->columnOf("pdsl")), QString("5"));
    }

    // The list shows a count once it is committed: read through another connection to the file
    // at the moment the row changes in the list, the copy holds what the list shows.
    void countShowsOnceCommitted()
    {
        MessagesRecorder messages;
        auto window = openWithA1CountedAs3();
        QueryRowsModel *model = window->model();
        const int pdsl = model->columnOf("pdsl");
        QString stored;
        {
            // A second SQLite connection to the same scratch file sees only what the window has
            // committed.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other_reader");
            other.setDatabaseName(TempDb().databaseName());
            QVERIFY(other.open());
            // The read happens inside dataChanged, at the moment the list changes. A failed read
            // stores its error text, so the comparison below shows the error.
            const auto connection = connect(model, &QAbstractItemModel::dataChanged, this, [&] {
                QSqlQuery read(other);
                stored = read.exec("SELECT pdsl FROM tempzcpd WHERE zcbh = 'A1'") && read.next()
                             ? read.value(0).toString()
                             : read.lastError().text();
            });
            Scan(window->Edtid, "A1");
            Scan(window->Edtpdsl, "5");
            disconnect(connection);
            other.close();
        }
        // Removed only after the block has destroyed its QSqlDatabase object and the connection is
        // closed.
        QSqlDatabase::removeDatabase("other_reader");
        QCOMPARE(model->text(0, pdsl), QString("5"));
        QCOMPARE(stored, QString("5"));
        QVERIFY(messages.isEmpty());
    }

    void failedRebuildKeepsTheCopyBefore()
    {
        MessagesRecorder messages;
        // Yes answers the rebuild question, so the failing rebuild runs.
        messages.setDefaultAnswer(QMessageBox::Yes);
        auto window = openWithAFailedRebuild();
        // Two messages: the question, then the critical error from the refused rebuild.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.texts().first(), QString("初始化后，将清除刚才已盘点的数据，是否确认？"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        QCOMPARE(window->model()->rowCount(), 0);
        // The rolled-back copy still holds its three rows and A1's count, while the list shows
        // none.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM tempzcpd", {}, TempDb()).toInt(), 3);
        QCOMPARE(CopyRow("A1"), QString("3 1 2024-05-06 张三"));

        // A rebuild that succeeds opens the list and counting again.
        messages.clear();
        window->BtnCsh->click();
        QCOMPARE(messages.texts().last(), QString("资产盘点数据初始货成功！"));
        // With room again, the rebuild takes in all 3603 assets.
        QCOMPARE(window->model()->rowCount(), 3 + 3600);
        Scan(window->Edtid, "B1");
        Scan(window->Edtpdsl, "4");
        // B1 counts 4 - 7 = -3, and A1's earlier count is gone with the old copy.
        QCOMPARE(CopyRow("B1"), QString("4 -3 2024-05-06 张三"));
        QCOMPARE(CopyRow("A1"), QString("-"));
    }

    // Until then the old copy, rolled back, takes no count and is neither listed nor saved.
    void failedRebuildRefusesCounting_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        // Refresh, search and both count steps share one message; import and save each give their
        // own.
        const QString again = "资产盘点数据初始化没有成功，请重新初始化！";
        QTest::newRow("number scanned") << "number" << again;
        QTest::newRow("quantity entered") << "quantity" << again;
        QTest::newRow("refresh") << "refresh" << again;
        QTest::newRow("search") << "search" << again;
        QTest::newRow("import") << "import" << "没有初始资产记录，不能导入盘点数据！";
        QTest::newRow("save") << "save" << "没有可保存的资产盘点数据！";
    }
    void failedRebuildRefusesCounting()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        auto window = openWithAFailedRebuild();
        messages.clear();
        // Were the search dialog to open, it is closed at once.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        if (command == "number") {
            Scan(window->Edtid, "A1");
        } else if (command == "quantity") {
            window->Edtid->setText("A1");
            Scan(window->Edtpdsl, "5");
        } else if (command == "refresh") {
            window->BtnRefresh->click();
        } else if (command == "search") {
            window->BtnSearch->click();
        } else if (command == "import") {
            // The import is only enabled in import mode, so that mode is chosen first.
            window->Opt1->click();
            window->BtnDrsj->click();
        } else {
            window->BtnSave->click();
        }
        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(window->model()->rowCount(), 0);
        QCOMPARE(CopyRow("A1"), QString("3 1 2024-05-06 张三"));
        // Nothing may reach the records or the register: no record row, and A1 still 2.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_pd_info").toInt(), 0);
        QCOMPARE(QueryValue("SELECT zcsl FROM zcinfo WHERE zcbh = 'A1'").toInt(), 2);
    }

    // The count date is empty in a fresh copy: its column is still wide enough for a whole date.
    void countDateColumnFitsAWholeDate()
    {
        auto window = openInScanMode();
        QTableView *view = window->DBGridEh1->view();
        const int logical = window->model()->columnOf("pdrq");
        QVERIFY(!view->horizontalHeader()->isSectionHidden(logical));
        // The fresh copy has no count dates, so the column's width cannot come from its contents.
        QCOMPARE(window->model()->text(0, logical), QString());
        // This is the text margin on each side of the cell, plus one more pixel below.
        const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int textWidth = view->horizontalHeader()->sectionSize(logical) - 2 * textMargin - 1;
        const QString date = "2026-12-28";
        // An elided text equal to the date means the whole date fits, with no ellipsis.
        QCOMPARE(view->fontMetrics().elidedText(date, Qt::ElideRight, textWidth), date);
    }

    void saveAsksAndReports()
    {
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        auto window = openWithA1CountedAs3();
        window->BtnSave->click();
        QCOMPARE(messages.texts(), (QStringList{"确实要保存盘点数据到资产数据吗？",
                                                "盘点资产数据保存成功！\n\n共保存了 1 条符合条件的数据。"}));
        // A1 is written as 3 units: 3 × 12.5 = 37.5 in value, and 37.5 - 10 depreciation = 27.5
        // net.
        QCOMPARE(QueryValue("SELECT CONCAT(zcsl, ' ', yz, ' ', jz) FROM zcinfo WHERE zcbh = 'A1'").toString(),
                 QString("3 37.5000 27.5000"));
        messages.clear();
        window->BtnSave->click(); // nothing counted since: nothing written again
        QCOMPARE(messages.texts().last(), QString("盘点资产数据保存成功！\n\n共保存了 0 条符合条件的数据。"));
        // The second save writes no second record.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_pd_info").toInt(), 1);
    }

    // A save another workstation's transaction stops is run again: the register, the records and
    // the copy's saved marks end as after one clean save, and the message is the same.
    void saveUnderConflicts()
    {
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        std::unique_ptr<Tfrmzcpd> window;
        // The sweep is given three steps: prepare resets the data and counts A1 3 and C1 4, save
        // clicks and returns the messages, and stored dumps the database and the copy for
        // comparison.
        const test::SaveUnderConflicts save{
            [&] {
                // init() is called directly so that every run starts from the same data.
                init();
                window = openWithA1CountedAs3();
                Scan(window->Edtid, "C1");
                Scan(window->Edtpdsl, "4");
                messages.clear();
            },
            [&] {
                window->BtnSave->click();
                return messages.texts().join('\n');
            },
            [] { return test::StoredDatabase() + CopyRows(); }};
        QElapsedTimer clock;
        clock.start();
        // The macro runs the sweep over the three steps; the elapsed time is logged.
        LUMORA_SWEEP_CONFLICTS(save);
        qInfo("stock-take save swept in %lld ms", clock.elapsed());
    }

    // A scan's count stopped on the scratch file by a conflict is run again: the copy, the list
    // row shown (or the whole list under a sort) and the fields end as after one clean count.
    void scanUnderConflicts_data()
    {
        // "sorted" means the list is sorted by register quantity before the count.
        QTest::addColumn<QString>("before"); // "": a fresh copy; "counted": A1 counted 3; "sorted"
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("copy");
        // B1: 4 - 7 = -3; A1 recounted: 5 - 2 = 3; C1: 6 - 1 = 5.
        QTest::newRow("a first count") << "" << "B1" << "4" << "4 -3 2024-05-06 张三";
        QTest::newRow("a count again") << "counted" << "A1" << "5" << "5 3 2024-05-06 张三";
        QTest::newRow("under a sort") << "sorted" << "C1" << "6" << "6 5 2024-05-06 张三";
    }
    void scanUnderConflicts()
    {
        QFETCH(QString, before);
        QFETCH(QString, number);
        QFETCH(QString, quantity);
        QFETCH(QString, copy);
        // The conflicts are injected on the scratch connection. The guard clears any that are
        // left, also when a check fails.
        const QString scratch = TempDb().connectionName();
        const auto clear = qScopeGuard([&] { Db::ClearInjectedConflict(scratch); });
        std::unique_ptr<Tfrmzcpd> window;
        test::SaveUnderConflicts scan;
        scan.prepare = [&] {
            MessagesRecorder quiet; // a message while preparing fails the run, not waits for a click
            // The old window is destroyed before a new one opens, so only one window reacts to the
            // scan.
            window.reset();
            window = before == "counted" ? openWithA1CountedAs3() : openInScanMode();
            if (before == "sorted")
                window->model()->sort(window->model()->columnOf("zcsl"), Qt::DescendingOrder);
        };
        scan.save = [&] {
            MessagesRecorder messages;
            Scan(window->Edtid, number);
            Scan(window->Edtpdsl, quantity);
            // The result joins the messages, every list row in shown order, and the three fields,
            // so a run differs from the clean run in any of them.
            QString told = messages.texts().join('\n') + "\nlisted:\n";
            const QueryRowsModel *model = window->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                QStringList shown;
                for (const char *column : {"zcbh", "pdsl", "yksl", "pdrq", "pdr"})
                    shown << model->text(row, model->columnOf(column));
                told += shown.join('/') + '\n';
            }
            return told + "fields: " + window->Edtid->text() + "/" + window->Edtpdsl->text() + "/" +
                   window->lblzcsl->text();
        };
        scan.stored = [] { return CopyRows(); };
        QElapsedTimer clock;
        clock.start();
        // The sweep is given the three steps, a limit of 200 and the scratch connection's name.
        const test::ConflictSweep sweep = test::SweepConflicts(scan, 200, scratch);
        qInfo("stock-take scan swept in %lld ms", clock.elapsed());
        QVERIFY2(sweep.failure.isEmpty(), qPrintable(sweep.failure));
        // At least one point proves the save step did work the sweep could interrupt.
        QVERIFY2(sweep.points > 0, "the scan ran no work");
        // After all runs the copy must hold the clean result from the table row.
        QCOMPARE(CopyRow(number), copy);
    }

    void recordDeleteReversesTheCount()
    {
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        // A record of B1 counted 7 against a quantity of 5 before the count.
        Execute("INSERT INTO zc_pd_info (zcbh, zcsl, pdsl, yksl, pdrq, pdr) VALUES ('B1', 5, 7, 2, "
                "'2024-05-06', '')");
        Tfrmzcpd_info window(nullptr);
        window.show();
        QCOMPARE(window.windowTitle(), QString("资产盘点情况查询"));
        QCOMPARE(window.model()->rowCount(), 1);
        // The command runs the delete with its question answered Yes.
        QVERIFY(window.runCommand("TBtnDelete"));
        QCOMPARE(messages.texts(),
                 (QStringList{"确实要删除选中的这条盘点记录吗？", "所选资产盘点记录删除成功！"}));
        // The delete puts back the quantity the record held before the count: B1 goes from 7 to 5.
        QCOMPARE(QueryValue("SELECT zcsl FROM zcinfo WHERE zcbh = 'B1'").toInt(), 5);
        QCOMPARE(window.model()->rowCount(), 0);
    }

    // The records' print after a search: only the rows listed, their number in Meo_hj.
    void recordsPrintCountsTheListedRows()
    {
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        Execute("INSERT INTO zc_pd_info (zcbh, zcsl, pdsl, yksl, pdrq, pdr) VALUES "
                "('A1', 1, 2, 1, '2024-05-06', '张三'), ('B1', 7, 5, -2, '2024-05-06', '李四'), "
                "('C1', 1, 4, 3, '2024-05-07', '张三')");
        Tfrmzcpd_info window(nullptr);
        window.show();
        // Lists only the records with a surplus: A1 (1) and C1 (3), but not B1 (-2, 李四).
        QVERIFY(window.loadList({"zc_pd_info.yksl > ?", {0}}));
        QVERIFY(window.runCommand("TBtnPrint"));
        QVERIFY(messages.isEmpty());
        QCOMPARE(previews.shown().size(), 1);
        const ReportDocument &document = previews.shown().first().document;
        const std::optional<QString> pdf = test::ReportPdfText(document);
        // The PDF text is read with an outside program, so without it the test is skipped.
        if (!pdf)
            QSKIP("pdftotext (poppler-utils) is not installed");
        // NFKC makes full-width and half-width forms compare alike, as the text extracted from the
        // PDF may use either.
        const QString text = pdf->normalized(QString::NormalizationForm_KC);
        QVERIFY2(text.contains(QString("记录总数：2").normalized(QString::NormalizationForm_KC)), qPrintable(text));
        QVERIFY(!text.contains("李四"));
    }

    // Both exports as another program reads them: the columns fieldshow leaves shown, in list order.
    void exportsReadBackBySoffice_data()
    {
        QTest::addColumn<bool>("records");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("working copy") << false << "确实要导出资产盘点数据到EXCEL文件吗？"
                                      << QStringList{"资产编号,盘点数量,盈亏数量,盘点人", "A1,3,1,张三", "B1,0,0,",
                                                     "C1,0,0,"};
        QTest::newRow("records") << true << "确实要导出资产盘点情况数据到EXCEL文件吗？"
                                 << QStringList{"资产编号,盘点数量,盈亏数量,盘点人", "A1,2,1,张三", "B1,5,-2,李四"};
    }
    void exportsReadBackBySoffice()
    {
        QFETCH(bool, records);
        QFETCH(QString, question);
        QFETCH(QStringList, lines);
        // Hides every column of both tables except number, count, difference and counter, so the
        // export must leave them out.
        Execute("UPDATE fieldshow SET is_show = 0 WHERE table_name IN ('zcpd', 'zcpdinfo') AND field_name NOT IN "
                "('zcbh', 'pdsl', 'yksl', 'pdr')");
        Execute("INSERT INTO zc_pd_info (zcbh, zcsl, pdsl, yksl, pdrq, pdr) VALUES "
                "('A1', 1, 2, 1, '2024-05-06', '张三'), ('B1', 7, 5, -2, '2024-05-06', '李四')");
        QTemporaryDir dir;
        const QString file = dir.filePath("stocktake.xlsx");
        MessagesRecorder messages;
        // Yes exports; No declines opening the file after the export.
        messages.answerNext(QMessageBox::Yes);
        messages.answerNext(QMessageBox::No);
        DialogsRecorder dialogs;
        // The save dialog is answered with the file in the temporary folder.
        dialogs.answerNext(file);
        // Any attempt to open the exported file is recorded, not carried out.
        test::UrlRecorder urls;
        if (records) {
            Tfrmzcpd_info window(nullptr);
            window.show();
            QVERIFY(window.runCommand("TBtnExport"));
        } else {
            auto window = openInScanMode();
            Scan(window->Edtid, "A1");
            Scan(window->Edtpdsl, "3");
            window->BtnExport->click();
        }
        QCOMPARE(messages.texts(), (QStringList{question, "数据导出成功！现在要打开查看吗？"}));
        // The dialog is offered a default file name ending in 资产盘点情况.xlsx.
        QVERIFY(dialogs.last().dir.endsWith("资产盘点情况.xlsx"));

        // LibreOffice converts the file to CSV lines; without it the test is skipped.
        const std::optional<QStringList> read = test::SofficeCsvLines(file, dir.path());
        if (!read)
            QSKIP("soffice (LibreOffice) is not installed");
        QCOMPARE(*read, lines);
    }

    // The register's barcode labels, printed and read back by a scanner, count their assets when
    // typed into the number field as a wedge scanner types them.
    void printedLabelsCountTheirAssets_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("①") << "zcbq_barcode1.rmf";
        QTest::newRow("②") << "zcbq_barcode2.rmf";
        QTest::newRow("③") << "zcbq_barcode3.rmf";
    }
    void printedLabelsCountTheirAssets()
    {
        QFETCH(QString, label);
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbarimg.isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        // Numbers with prefix, dashes and suffix, such as GDZC-A1-07, test the whole path from
        // printing to scanning.
        Execute("UPDATE zcinfo SET zcbh = CONCAT('GDZC-', zcbh, '-07')");
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        ReportPrint print;
        print.templateFile = label;
        // The template's data set gets every asset in id order, so the labels come out A1, B1, C1.
        print.bindData = [](ReportData &data) {
            data.bind(QStringLiteral("RMDBDataSet1"),
                      ReportRowsFromQuery(QStringLiteral("SELECT * FROM zcinfo ORDER BY id")));
        };
        QVERIFY(PrintReportTemplate(print, nullptr));
        QCOMPARE(previews.shown().size(), 1);
        const QStringList scanned = test::ScanBandBarcodes(zbarimg, previews.shown().first().document, 0, 300);
        // The barcodes read back from the preview must match the register, in the same order.
        QCOMPARE(scanned, (QStringList{"GDZC-A1-07", "GDZC-B1-07", "GDZC-C1-07"}));

        auto window = openInScanMode();
        Scan(window->Edtid, scanned.at(0));
        Scan(window->Edtpdsl, "4");
        Scan(window->Edtid, scanned.at(2));
        Scan(window->Edtpdsl, "0");
        QVERIFY(messages.isEmpty());
        // A1: 4 - 2 = 2; C1: 0 - 1 = -1; B1 is left uncounted.
        QCOMPARE(CopyRow("GDZC-A1-07"), QString("4 2 2024-05-06 张三"));
        QCOMPARE(CopyRow("GDZC-B1-07"), QString("-"));
        QCOMPARE(CopyRow("GDZC-C1-07"), QString("0 -1 2024-05-06 张三"));
    }

    void blankSheetNeedsAssets()
    {
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        Tfrmzcpd window(nullptr);
        window.show();
        // With assets present, the blank sheet is previewed once.
        window.BtnPrintClick();
        QCOMPARE(previews.shown().size(), 1);
        Execute("DELETE FROM zcinfo");
        window.BtnPrintClick();
        // Without assets, the print stops with a message and no second preview.
        QCOMPARE(messages.texts(), QStringList{"还没有录入资产数据！无法打印。"});
        QCOMPARE(previews.shown().size(), 1);
    }
};

// Builds the test application's main function around this class.
QTEST_MAIN(TestStocktakeWindow)
#include "tst_stocktakewindow.moc"
