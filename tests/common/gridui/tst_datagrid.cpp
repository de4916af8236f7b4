// The list grid: its layout from `fieldshow`, the save of a rearranged layout, frozen columns,
// footers, title-click sorting, the selection order and the freezing dialog.
#include "datagrid.h"
#include "db.h"
#include "gridfooterrow.h"
#include "gridsettings.h"
#include "gridtableview.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "testdatabase.h"
#include "tfrmfrozencols.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace lumora;

namespace {

// The test query. 'x' AS ext is a column with no fieldshow row, so the layout leaves it hidden.
const QString kSelect =
    QStringLiteral("SELECT id, zcbh, zcmc, je, sl, rq, bz, 'x' AS ext FROM grid_probe ORDER BY id");
// The je amounts for the eight rows in insert order. They sum to 1136.25, and a text sort would
// order them differently from a numeric sort (for example "1000" before "12.5").
const char *const kAmounts[] = {"10", "9.5", "100", "0.25", "-3", "12.5", "1000", "7"};

QStringList fieldsOf(const GridRowsModel &model, const QList<int> &columns)
{
    QStringList fields;
    for (int column : columns)
        fields << model.fieldName(column);
    return fields;
}

QStringList stateFields(const QList<GridColumnState> &states)
{
    QStringList fields;
    for (const GridColumnState &state : states)
        fields << state.fieldName;
    return fields;
}

// The columns the frozen view shows, in its order.
QStringList frozenFields(const DataGrid &grid)
{
    const QHeaderView *header = grid.view()->frozenView()->horizontalHeader();
    QList<int> columns;
    // The header is walked in visual order, skipping hidden sections, so the list follows what the
    // frozen view shows from left to right.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns << logical;
    }
    return fieldsOf(*grid.model(), columns);
}

// Menus are compared by the texts of their visible, non-separator actions only.
QStringList visibleActions(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// Answers the next modal dialog from inside its event loop.
template <typename Dialog, typename Action> void whenModal(Action action)
{
    // A zero-delay timer fires only once the dialog's own modal event loop is running, because
    // exec blocks the caller. If the active modal widget is not a Dialog, nothing is done, and
    // freezingThroughThePopupItems relies on that to show no dialog opened.
    QTimer::singleShot(0, [action] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            action(dialog);
    });
}

} // namespace

// init refills grid_probe and the zcdb rows of fieldshow before every case, so each case starts
// from the same eight rows and stored layout.
class TestDataGrid : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // The ids of the eight grid_probe rows in insert order, refilled by init.
    QList<qint64> m_ids;

    // Adds one fieldshow row for key zcdb: field, caption, width, shown flag as 1 or 0, and its
    // position as index_id.
    void insertLayoutRow(const QString &field, const QString &caption, int width, bool shown, int position)
    {
        Execute("INSERT INTO fieldshow (table_name, field_name, f_name, f_width, is_show, index_id) "
                "VALUES ('zcdb', ?, ?, ?, ?, ?)",
                {field, caption, width, shown ? 1 : 0, position});
    }

    // The model is declared before the grid, so the grid, which points at the model, is destroyed
    // first.
    struct Fixture {
        QueryRowsModel model;
        DataGrid grid;
    };

    // The model reads its rows before the grid gets it, and the layout is loaded after setModel.
    // The fixture is heap-held so the model's address stays fixed while the grid points at it.
    std::unique_ptr<Fixture> loadedGrid(const QString &key = QStringLiteral("zcdb"))
    {
        auto fixture = std::make_unique<Fixture>();
        fixture->model.setQuery(kSelect);
        fixture->grid.setModel(&fixture->model);
        fixture->grid.LoadGirdView(key);
        fixture->grid.resize(800, 400);
        return fixture;
    }

    static int column(const DataGrid &grid, const char *field) { return grid.model()->columnOf(field); }

    // The centre of a cell in viewport coordinates, where the mouse clicks land.
    static QPoint rowPoint(QTableView *view, int row, int column)
    {
        return view->visualRect(view->model()->index(row, column)).center();
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // The grid key these cases use, as the transfer records register it.
        GridSettings transfers;
        transfers.key = QStringLiteral("zcdb");
        transfers.leftAligned = {"zcbh", "zcmc", "dcbm", "drbm", "bz"};
        transfers.saveMessage = QStringLiteral("资产调拨情况表格属性保存成功！");
        RegisterGridSettings(transfers);
        Execute("CREATE TABLE IF NOT EXISTS grid_probe (id INT AUTO_INCREMENT PRIMARY KEY, "
                "zcbh VARCHAR(255) NOT NULL DEFAULT '', zcmc VARCHAR(255) NOT NULL DEFAULT '', "
                "je DECIMAL(19,4) NOT NULL DEFAULT 0, sl INT NOT NULL DEFAULT 0, "
                "rq VARCHAR(10) NOT NULL DEFAULT '', bz VARCHAR(255) NOT NULL DEFAULT '') "
                "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Execute("DELETE FROM grid_probe");
        m_ids.clear();
        for (int i = 0; i < 8; ++i) {
            SqlQuery insert("INSERT INTO grid_probe (zcbh, zcmc, je, sl, rq, bz) VALUES (?, ?, ?, ?, ?, '')");
            // Zero-padded to three digits, so i = 0 gives ZC001. sl runs 1..8 and rq runs
            // 2024-01-01..2024-01-08.
            insert.bind(QString("ZC%1").arg(i + 1, 3, 10, QChar('0')))
                .bind(QString("资产%1").arg(i + 1))
                .bind(kAmounts[i])
                .bind(i + 1)
                .bind(QString("2024-01-%1").arg(i + 1, 2, 10, QChar('0')))
                .exec();
            m_ids << insert.lastInsertId().toLongLong();
        }
        // The stored layout puts zcmc before zcbh, hides sl at position 2, and has no row for ext.
        Execute("DELETE FROM fieldshow WHERE table_name = 'zcdb'");
        insertLayoutRow("zcmc", "资产名称", 120, true, 0);
        insertLayoutRow("zcbh", "资产编号", 100, true, 1);
        insertLayoutRow("sl", "数量", 70, false, 2);
        insertLayoutRow("je", "金额", 90, true, 3);
        insertLayoutRow("rq", "日期", 80, true, 4);
        insertLayoutRow("bz", "备注", 150, true, 5);
    }

    void cleanupTestCase() { m_database.drop(); }

    void loadGirdViewAppliesTheStoredLayout()
    {
        auto f = loadedGrid();
        DataGrid &grid = f->grid;
        QHeaderView *header = grid.view()->horizontalHeader();

        // Visible columns follow index_id and leave out the hidden sl.
        QCOMPARE(fieldsOf(f->model, grid.visibleColumns()), (QStringList{"zcmc", "zcbh", "je", "rq", "bz"}));
        // columnStates lists every column, hidden ones in their stored place and the unlisted ext
        // last.
        QCOMPARE(stateFields(grid.columnStates()),
                 (QStringList{"zcmc", "zcbh", "sl", "je", "rq", "bz", "ext"}));
        QCOMPARE(f->model.headerData(column(grid, "zcmc"), Qt::Horizontal).toString(), QString("资产名称"));
        // Widths come from f_width.
        QCOMPARE(header->sectionSize(column(grid, "zcmc")), 120);
        QCOMPARE(header->sectionSize(column(grid, "bz")), 150);
        QVERIFY(header->isSectionHidden(column(grid, "sl")));
        QVERIFY(header->isSectionHidden(column(grid, "ext"))); // no layout row
        // Left-aligned fields of the key, the rest centred.
        QCOMPARE(f->model.columnAlignment(column(grid, "zcbh")), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(f->model.columnAlignment(column(grid, "je")), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(grid.gridKey(), QString("zcdb"));
    }

    // A date stored as text is cut ("2024-01…") when the stored width is narrower than the grid's
    // font shows it: such a column is widened to its widest date, and only such a column. A
    // column the key's settings know to hold dates is wide enough for any date, rows or none.
    void dateColumnsShowTheWholeDate_data()
    {
        // Each row gives the field whose stored width is changed, that width, an optional
        // statement run before the rows are read, whether the key's settings name rq a date
        // column, and whether the column is expected wider than stored.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("storedWidth");
        QTest::addColumn<QString>("change");  // run before the rows are read
        QTest::addColumn<bool>("knownDates"); // the settings name rq a date column
        QTest::addColumn<bool>("widened");

        QTest::newRow("narrow date column") << "rq" << 30 << QString() << false << true;
        QTest::newRow("date column with an empty date")
            << "rq" << 30 << "UPDATE grid_probe SET rq = '' WHERE zcbh = 'ZC002'" << false << true;
        QTest::newRow("wide date column keeps its width") << "rq" << 300 << QString() << false << false;
        // A text shaped like a date but not valid (month 13) stops the widening.
        QTest::newRow("a text that is no date")
            << "rq" << 30 << "UPDATE grid_probe SET rq = '2024-13-01' WHERE zcbh = 'ZC003'" << false << false;
        QTest::newRow("no dates at all") << "rq" << 30 << "UPDATE grid_probe SET rq = ''" << false << false;
        QTest::newRow("narrow text column") << "zcbh" << 30 << QString() << false << false;
        QTest::newRow("known date column, no dates yet")
            << "rq" << 30 << "UPDATE grid_probe SET rq = ''" << true << true;
        QTest::newRow("known date column, no rows") << "rq" << 30 << "DELETE FROM grid_probe" << true << true;
        QTest::newRow("known date column with dates") << "rq" << 30 << QString() << true << true;
        QTest::newRow("known date column, wide")
            << "rq" << 300 << "UPDATE grid_probe SET rq = ''" << true << false;
        // Naming rq a date column must not widen any other column.
        QTest::newRow("narrow text column beside a known date column")
            << "zcbh" << 30 << "UPDATE grid_probe SET rq = ''" << true << false;
    }

    void dateColumnsShowTheWholeDate()
    {
        QFETCH(QString, field);
        QFETCH(int, storedWidth);
        QFETCH(QString, change);
        QFETCH(bool, knownDates);
        QFETCH(bool, widened);
        Execute("UPDATE fieldshow SET f_width = ? WHERE table_name = 'zcdb' AND field_name = ?",
                {storedWidth, field});
        if (!change.isEmpty())
            Execute(change);
        // The settings registry is shared by all cases, so the guard puts the zcdb settings back
        // after each row.
        const GridSettings before = GridSettingsFor("zcdb");
        const auto restore = qScopeGuard([before] { RegisterGridSettings(before); });
        if (knownDates) {
            GridSettings dated = before;
            // Given in capitals while the field is rq; the rows expecting widening show the match
            // must ignore case.
            dated.dateColumns = {"RQ"};
            RegisterGridSettings(dated);
        }

        auto f = loadedGrid();
        GridTableView *view = f->grid.view();
        const int logical = f->model.columnOf(field);
        const int width = view->horizontalHeader()->sectionSize(logical);
        if (!widened) {
            QCOMPARE(width, storedWidth);
            return;
        }
        // What the item delegate draws the text in: the cell less its margins and the grid line.
        const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int textWidth = width - 2 * textMargin - 1;
        const QFontMetrics metrics(view->font());
        QStringList texts;
        for (int row = 0; row < f->model.rowCount(); ++row)
            texts << f->model.text(row, logical);
        // For a known date column the width must fit any date, so the ten dates made of one
        // repeated digit ("0000-00-00" to "9999-99-99") are checked as well, covering whichever
        // digit is widest in the font.
        if (knownDates) {
            for (char digit = '0'; digit <= '9'; ++digit) {
                const QString d(1, QLatin1Char(digit));
                texts << d.repeated(4) + "-" + d.repeated(2) + "-" + d.repeated(2);
            }
        }
        QString widest;
        for (const QString &text : std::as_const(texts)) {
            QCOMPARE(metrics.elidedText(text, Qt::ElideRight, textWidth), text);
            if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
                widest = text;
        }
        // The widest date's width and no more.
        QVERIFY(metrics.elidedText(widest, Qt::ElideRight, textWidth - 1) != widest);
        // A reload keeps it so; the frozen columns follow.
        f->grid.setFrozenColumnCount(5);
        QVERIFY(f->grid.reloadKeepingPosition());
        QCOMPARE(view->horizontalHeader()->sectionSize(logical), width);
        QCOMPARE(view->frozenView()->horizontalHeader()->sectionSize(logical), width);
    }

    void movedColumnIsSavedAndComesBackInItsPlace()
    {
        auto f = loadedGrid();
        QHeaderView *header = f->grid.view()->horizontalHeader();
        // je moves to the first visual place and zcbh becomes 150 wide before the save.
        header->moveSection(header->visualIndex(column(f->grid, "je")), 0);
        header->resizeSection(column(f->grid, "zcbh"), 150);
        const QStringList shown = fieldsOf(f->model, f->grid.visibleColumns());
        QCOMPARE(shown, (QStringList{"je", "zcmc", "zcbh", "rq", "bz"}));

        // Messages are recorded instead of shown, so the save notice can be checked.
        MessagesRecorder messages;
        QVERIFY(f->grid.pop_GridViewSaveClick());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QString("提示"));
        // The notice is the saveMessage registered for the key.
        QCOMPARE(messages.last().message.text, QString("资产调拨情况表格属性保存成功！"));

        // After the move the stored positions are still six distinct values.
        QCOMPARE(
            QueryValue("SELECT COUNT(DISTINCT index_id) FROM fieldshow WHERE table_name = 'zcdb'").toInt(),
            6);
        // The hidden sl keeps its stored width through the save.
        QCOMPARE(QueryValue("SELECT f_width FROM fieldshow WHERE table_name = 'zcdb' AND field_name = 'sl'")
                     .toInt(),
                 70);

        // A second model and grid read the saved layout back from fieldshow.
        auto reopened = loadedGrid();
        QCOMPARE(fieldsOf(reopened->model, reopened->grid.visibleColumns()), shown);
        QCOMPARE(stateFields(reopened->grid.columnStates()), stateFields(f->grid.columnStates()));
        QCOMPARE(reopened->grid.view()->horizontalHeader()->sectionSize(column(reopened->grid, "zcbh")), 150);
    }

    void frozenColumnsStayInPlaceWhileTheRestScrolls()
    {
        auto f = loadedGrid();
        DataGrid &grid = f->grid;
        // The window is small enough that the columns need a horizontal scroll bar.
        grid.resize(300, 240);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GridTableView *view = grid.view();
        QTableView *frozen = view->frozenView();

        grid.setFrozenColumnCount(2);
        QVERIFY(frozen->isVisible());
        QCOMPARE(frozenFields(grid), (QStringList{"zcmc", "zcbh"}));
        // zcmc is 120 wide and zcbh 100, so the frozen part is 220.
        QCOMPARE(view->frozenWidth(), 220);
        const QRect placed = frozen->geometry();

        QScrollBar *bar = view->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // Scrolled fully right, the main view has moved zcmc off to the left, while the frozen
        // copy stays in place.
        QVERIFY(view->columnViewportPosition(column(grid, "zcmc")) < 0); // scrolled away below
        QCOMPARE(frozen->geometry(), placed);
        QCOMPARE(frozen->columnViewportPosition(column(grid, "zcmc")), 0);
        QVERIFY(frozen->isVisible());

        // A hidden column is not counted; a count beyond the columns freezes them all.
        grid.setFrozenColumnCount(3);
        QCOMPARE(frozenFields(grid), (QStringList{"zcmc", "zcbh", "je"}));
        grid.setFrozenColumnCount(99);
        QCOMPARE(frozenFields(grid), fieldsOf(f->model, grid.visibleColumns()));
        // However many columns are frozen, the frozen view never grows past the main viewport.
        QVERIFY(frozen->width() <= view->viewport()->width());

        // A moved column joins the frozen ones when it lands among them.
        grid.setFrozenColumnCount(2);
        QHeaderView *header = view->horizontalHeader();
        // bz moves to the first visual place, so with two frozen columns zcbh drops out.
        header->moveSection(header->visualIndex(column(grid, "bz")), 0);
        QCOMPARE(frozenFields(grid), (QStringList{"bz", "zcmc"}));

        grid.setFrozenColumnCount(0);
        QVERIFY(!frozen->isVisible());
    }

    void freezingThroughThePopupItems()
    {
        auto f = loadedGrid();
        DataGrid &grid = f->grid;
        // Adds the layout items to the grid's popup menu.
        grid.appendLayoutItems();
        QCOMPARE(visibleActions(grid.popupMenu()),
                 (QStringList{"设置表格列显示", "保存表格的属性", "固定显示表格前X列", "取消表格冻结"}));
        MessagesRecorder messages;

        // The dialog is answered with 2 and saved while freezeAction's trigger waits for it.
        whenModal<TfrmfrozenCols>([](TfrmfrozenCols *dialog) {
            dialog->Edtdjls->setText("2");
            dialog->BtnSave->click();
        });
        grid.freezeAction()->trigger();
        QCOMPARE(grid.frozenColumnCount(), 2);

        whenModal<TfrmfrozenCols>([](TfrmfrozenCols *dialog) {
            dialog->Edtdjls->setText("4");
            dialog->BtnExit->click();
        });
        // Called directly this time; leaving with 4 typed keeps the count at 2.
        grid.pop_Grid_frozenColsClick();
        QCOMPARE(grid.frozenColumnCount(), 2);

        grid.unfreezeAction()->trigger();
        QCOMPARE(grid.frozenColumnCount(), 0);
        // Unfreezing a frozen grid raises no message.
        QVERIFY(messages.isEmpty());
        // Unfreezing again, with nothing frozen, gives one reminder.
        grid.Pop_Grid_UnfrozenClick();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QString("提醒"));
        QCOMPARE(messages.last().message.text, QString("表格未设置固定列显示！"));

        // The attached-asset grid does not freeze.
        QVERIFY(grid.LoadGirdView("fszc"));
        QCOMPARE(visibleActions(grid.popupMenu()), (QStringList{"设置表格列显示", "保存表格的属性"}));
        bool opened = false;
        // Any modal dialog would set opened.
        whenModal<QDialog>([&opened](QDialog *dialog) {
            opened = true;
            dialog->reject();
        });
        grid.pop_Grid_frozenColsClick();
        // The wait lets the zero-delay timer run; with no modal widget it does nothing, so opened
        // stays false.
        QTest::qWait(20);
        QVERIFY(!opened);
    }

    // Typed text, the count the dialog should return, and whether the text is refused.
    void frozenColsDialogReturnsTheCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("refused");
        QTest::newRow("count") << "3" << 3 << false;
        QTest::newRow("leading zeros") << "007" << 7 << false;
        QTest::newRow("zero unfreezes") << "0" << 0 << false;
        // Eleven digits exceed the int range: a critical message is shown, the dialog stays open
        // and no count is chosen.
        QTest::newRow("beyond an integer") << "99999999999" << -1 << true;
    }

    void frozenColsDialogReturnsTheCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(bool, refused);
        MessagesRecorder messages;
        TfrmfrozenCols dialog;
        QCOMPARE(dialog.windowTitle(), QString("固定显示表格列"));
        // The field starts at "0".
        QCOMPARE(dialog.Edtdjls->text(), QString("0"));
        // Shown first, so the isVisible checks tell whether the save closed it.
        dialog.show();
        dialog.Edtdjls->setText(text);
        dialog.BtnSaveClick();
        if (refused) {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
            QVERIFY(dialog.isVisible());
            QVERIFY(!dialog.chosenCount());
        } else {
            QVERIFY(messages.isEmpty());
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.chosenCount(), std::optional<int>(count));
        }
    }

    void frozenColsDialogKeys()
    {
        TfrmfrozenCols dialog;
        dialog.show();
        // The window is activated so key events and focus reach the field.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edtdjls->setFocus();
        dialog.Edtdjls->selectAll();
        // selectAll lets the keys replace "0"; the letter and the minus sign are refused, leaving
        // "12".
        QTest::keyClicks(dialog.Edtdjls, "a1-2");
        QCOMPARE(dialog.Edtdjls->text(), QString("12"));
        // Return moves focus to the save button instead of accepting.
        QTest::keyClick(dialog.Edtdjls, Qt::Key_Return);
        QVERIFY(dialog.BtnSave->hasFocus());

        dialog.Edtdjls->setFocus();
        dialog.Edtdjls->clear();
        dialog.BtnSave->setFocus(); // leaving it empty puts "0" back
        QCOMPARE(dialog.Edtdjls->text(), QString("0"));

        dialog.Edtdjls->setFocus();
        // Escape closes the dialog without choosing a count.
        QTest::keyClick(dialog.Edtdjls, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.chosenCount());
    }

    void footersShowLabelCountAndSums()
    {
        auto f = loadedGrid();
        DataGrid &grid = f->grid;
        GridSettings settings;
        settings.key = "zcdb";
        settings.footerLabel = "数据记录：";
        // je is formatted with three decimals (1136.25 shows as "1136.250"); sl has no format and
        // shows its plain total.
        settings.footerSums = {{"je", GridNumberFormat{3, false}}, {"sl", std::nullopt}};
        GridLayout layout("zcdb", {{0, "zcbh", "编号", 80, true, 0},
                                   {0, "zcmc", "名称", 80, true, 1},
                                   {0, "je", "金额", 80, true, 2},
                                   {0, "sl", "数量", 80, true, 3}});
        grid.applyLayout(layout, settings);
        QVERIFY(!grid.footer()->isHidden());
        // The label goes in the first visible column and the row count in the second.
        QCOMPARE(grid.footerText(column(grid, "zcbh")), QString("数据记录："));
        QCOMPARE(grid.footerText(column(grid, "zcmc")), QString("8"));
        QCOMPARE(grid.footerText(column(grid, "je")), QString("1136.250"));
        QCOMPARE(grid.footerText(column(grid, "sl")), QString("36"));

        // The same totals from one aggregate statement over the list's condition.
        f->model.setQuery("SELECT id, zcbh, zcmc, je, sl FROM grid_probe WHERE sl > ? ORDER BY id", {3});
        const QStringList fromRows{grid.footerText(column(grid, "zcmc")), grid.footerText(column(grid, "je")),
                                   grid.footerText(column(grid, "sl"))};
        QCOMPARE(fromRows, (QStringList{"5", "1016.750", "30"}));
        // The provider takes the totals from one aggregate query, and the footer must read the
        // same.
        grid.setFooterTotalsProvider([] {
            return QueryFooterTotals("FROM grid_probe WHERE sl > ?", {3}, {"je", "sl"});
        });
        QCOMPARE((QStringList{grid.footerText(column(grid, "zcmc")), grid.footerText(column(grid, "je")),
                              grid.footerText(column(grid, "sl"))}),
                 fromRows);

        // An empty provider returns the footer to adding up the model's rows.
        grid.setFooterTotalsProvider({});
        // Removing the last row (je 7, sl 8) gives count 4 and je 1016.75 - 7 = 1009.75.
        f->model.removeRowById(m_ids[7]);
        QCOMPARE(grid.footerText(column(grid, "zcmc")), QString("4"));
        QCOMPARE(grid.footerText(column(grid, "je")), QString("1009.750"));

        // A row read again in place, or one cell set, moves the sums by that row's change alone
        // (a stock-take patches one row per count), and they equal a full adding-up.
        const auto sums = [&] {
            return QStringList{grid.footerText(column(grid, "zcmc")), grid.footerText(column(grid, "je")),
                               grid.footerText(column(grid, "sl"))};
        };
        f->model.setRowQuery("SELECT id, zcbh, zcmc, je, sl FROM grid_probe WHERE id = ?");
        // Row 1 now holds sl 5 with je -3; adding 100.5 there moves the total to 1009.75 + 100.5 =
        // 1110.25 once the row is read again.
        Execute("UPDATE grid_probe SET je = je + 100.5 WHERE id = ?", {f->model.rowId(1)});
        QCOMPARE(f->model.refreshRow(f->model.rowId(1)), 1);
        QCOMPARE(grid.footerText(column(grid, "je")), QString("1110.250"));
        // Row 2 (sl 6, je 12.5) is set to 0, so the total must drop from 1110.25.
        f->model.setValue(2, column(grid, "je"), 0);
        const QStringList patched = sums();
        // A full recount must match the patched sums.
        grid.refreshFooter();
        QCOMPARE(sums(), patched);
        QVERIFY(patched[1] != "1110.250");
    }

    // The statistics' footer: label and count in the first cell, the second column's own sum.
    void countBesideLabelStandsInTheFirstCell()
    {
        auto f = loadedGrid();
        DataGrid &grid = f->grid;
        GridSettings settings;
        settings.key = "zcdb";
        settings.footerLabel = "记录数合计：";
        settings.countBesideLabel = true;
        settings.footerSums = {{"je", GridNumberFormat{3, false}}};
        grid.applyLayout(GridLayout("zcdb", {{0, "zcmc", "名称", 80, true, 0},
                                             {0, "je", "金额", 80, true, 1},
                                             {0, "sl", "数量", 80, true, 2}}),
                         settings);
        // Label and count share the first cell; sl has no entry in footerSums, so its cell stays
        // empty.
        QCOMPARE(grid.footerText(column(grid, "zcmc")), QString("记录数合计：8"));
        QCOMPARE(grid.footerText(column(grid, "je")), QString("1136.250"));
        QCOMPARE(grid.footerText(column(grid, "sl")), QString());
        // The count in the first cell follows row removal, 8 down to 7.
        f->model.removeRowById(m_ids[7]);
        QCOMPARE(grid.footerText(column(grid, "zcmc")), QString("记录数合计：7"));
    }

    void aGridLaidOutInCodeWithoutAKeyKeepsItsColumnsAndFooter()
    {
        QueryRowsModel model;
        DataGrid grid;
        grid.setModel(&model);
        GridSettings settings;
        settings.footerLabel = "共：";
        // The layout is applied before the model has any columns.
        grid.applyLayout(
            GridLayout(QString(), {{0, "zcmc", "名称", 130, true, 0}, {0, "zcbh", "编号", 90, true, 1}}),
            settings);
        QVERIFY(grid.gridKey().isEmpty());

        // The columns arrive with the first read.
        model.setQuery(kSelect);
        QCOMPARE(fieldsOf(model, grid.visibleColumns()), (QStringList{"zcmc", "zcbh"}));
        QCOMPARE(model.headerData(column(grid, "zcmc"), Qt::Horizontal).toString(), QString("名称"));
        // The width is taken from the code layout once the columns exist.
        QCOMPARE(grid.view()->columnWidth(column(grid, "zcmc")), 130);
        QVERIFY(!grid.footer()->isHidden());
        QCOMPARE(grid.footerText(column(grid, "zcmc")), QString("共："));
        QCOMPARE(grid.footerText(column(grid, "zcbh")), QString("8"));

        // Emptied and read again, the list keeps the widths the operator gave it.
        grid.view()->setColumnWidth(column(grid, "zcmc"), 160);
        // The footer count follows the emptied model down to 0.
        model.clearRows();
        QCOMPARE(grid.footerText(column(grid, "zcbh")), QString("0"));
        // With sl > 5, rows 6, 7 and 8 remain, so the count is 3.
        model.setQuery(
            "SELECT id, zcbh, zcmc, je, sl, rq, bz, 'x' AS ext FROM grid_probe WHERE sl > ? ORDER BY id",
            {5});
        QCOMPARE(grid.footerText(column(grid, "zcbh")), QString("3"));
        // The operator's 160 survives the reread instead of going back to the layout's 130.
        QCOMPARE(grid.view()->columnWidth(column(grid, "zcmc")), 160);

        // Without a key there is no layout to store.
        QVERIFY(!grid.pop_GridViewSaveClick());
    }

    void aLongListPaintsItsFirstRowsAndSumsOnceAllAreIn()
    {
        auto f = loadedGrid();
        DataGrid &grid = f->grid;
        GridSettings settings;
        settings.key = "zcdb";
        settings.footerLabel = "数据记录：";
        settings.footerSums = {{"je", std::nullopt}, {"sl", std::nullopt}};
        grid.applyLayout(GridLayout("zcdb", {{0, "zcbh", "编号", 80, true, 0},
                                             {0, "zcmc", "名称", 80, true, 1},
                                             {0, "je", "金额", 80, true, 2},
                                             {0, "sl", "数量", 80, true, 3}}),
                         settings);
        // Shown so the viewport really paints.
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QList<bool> loadingAtSum;
        // The provider records whether loading was still under way each time it is asked for
        // totals.
        grid.setFooterTotalsProvider([&] {
            loadingAtSum << f->model.isLoading();
            return QueryFooterTotals("FROM grid_probe", {}, {"je", "sl"});
        });
        // The rows on screen while the rest are still being read.
        struct PaintProbe : QObject {
            QueryRowsModel *model;
            QList<int> rowsPainted;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && model->isLoading())
                    rowsPainted << model->rowCount();
                return false;
            }
        } probe;
        probe.model = &f->model;
        grid.view()->viewport()->installEventFilter(&probe);
        // Drops any provider calls made before the reload.
        loadingAtSum.clear();

        f->model.setFirstRows(3);
        f->model.reload();

        // Exactly one paint is expected during loading, showing the first three rows.
        QCOMPARE(probe.rowsPainted, QList<int>{3});
        QCOMPARE(loadingAtSum, QList<bool>{false}); // once, with the connection free
        QCOMPARE(f->model.rowCount(), 8);
        QCOMPARE(grid.footerText(column(grid, "zcmc")), QString("8"));
        QCOMPARE(grid.footerText(column(grid, "sl")), QString("36"));
        grid.view()->viewport()->removeEventFilter(&probe);
    }

    void titleClickSortsByValue()
    {
        auto f = loadedGrid();
        DataGrid &grid = f->grid;
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView *header = grid.view()->horizontalHeader();
        const int je = column(grid, "je");
        // Clicks 5 pixels inside the section's left edge, halfway down the header.
        auto clickTitle = [](QHeaderView *h, int logical) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(logical) + 5, h->height() / 2));
        };
        auto amounts = [&] {
            QStringList texts;
            for (int row = 0; row < f->model.rowCount(); ++row)
                texts << f->model.text(row, je);
            return texts;
        };

        clickTitle(header, je);
        // Numeric order: a text sort would put "1000" before "12.5" and "-3" first for a different
        // reason, so this order shows the values compare as numbers.
        QCOMPARE(amounts(), (QStringList{"-3", "0.25", "7", "9.5", "10", "12.5", "100", "1000"}));
        clickTitle(header, je);
        QCOMPARE(amounts().first(), QString("1000"));

        grid.setFrozenColumnCount(1);
        // A click on the frozen view's title sorts the shared model, and the main header shows the
        // indicator.
        clickTitle(grid.view()->frozenView()->horizontalHeader(), column(grid, "zcmc"));
        QCOMPARE(f->model.sortColumn(), column(grid, "zcmc"));
        QCOMPARE(header->sortIndicatorSection(), column(grid, "zcmc"));
    }

    // The scratch lists' title sort: the first click on a column sorts it descending, further
    // clicks alternate, another column starts descending again, and a reload drops the sort.
    void gridTitleSortStartsDescendingAndReloadDropsIt()
    {
        auto f = std::make_unique<Fixture>();
        // Title sort is switched on for both model and grid before the first read and before the
        // layout loads.
        f->model.setGridTitleSort(true);
        f->model.setQuery(kSelect);
        f->grid.setGridTitleSort(true);
        f->grid.setModel(&f->model);
        f->grid.LoadGirdView("zcdb");
        f->grid.resize(800, 400);
        DataGrid &grid = f->grid;
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView *header = grid.view()->horizontalHeader();
        const int je = column(grid, "je");
        const int zcmc = column(grid, "zcmc");
        auto clickTitle = [&](int logical) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(logical) + 5, header->height() / 2));
        };
        auto amounts = [&] {
            QStringList texts;
            for (int row = 0; row < f->model.rowCount(); ++row)
                texts << f->model.text(row, je);
            return texts;
        };
        // The statement's own order, which a reload must bring back.
        const QStringList statementOrder = amounts();

        clickTitle(je);
        // The first click on je sorts descending.
        QCOMPARE(amounts(), (QStringList{"1000", "100", "12.5", "10", "9.5", "7", "0.25", "-3"}));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        clickTitle(je);
        QCOMPARE(amounts().first(), QString("-3"));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // Another column starts descending again rather than taking je's current order.
        clickTitle(zcmc);
        QCOMPARE(f->model.sortColumn(), zcmc);
        QCOMPARE(f->model.sortOrder(), Qt::DescendingOrder);

        f->model.reload();
        // The reload drops the sort: no sort column, the statement order, and no indicator on
        // either header.
        QCOMPARE(f->model.sortColumn(), -1);
        QCOMPARE(amounts(), statementOrder);
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(grid.view()->frozenView()->horizontalHeader()->sortIndicatorSection(), -1);
        clickTitle(zcmc); // after the reload the column starts descending again
        QCOMPARE(f->model.sortOrder(), Qt::DescendingOrder);
    }

    // Tab and Shift+Tab leave a list with rows for the controls beside it, wherever its current
    // cell is.
    void tabLeavesTheList()
    {
        auto f = loadedGrid();
        QWidget window;
        auto *before = new QLineEdit(&window);
        f->grid.setParent(&window);
        // The guard is declared after window, so it runs first, taking the grid out of the window
        // before the window deletes its children; the grid belongs to the fixture.
        const auto giveBack = qScopeGuard([&f] { f->grid.setParent(nullptr); }); // not the window's to delete
        auto *after = new QLineEdit(&window);
        QWidget::setTabOrder(before, f->grid.view());
        QWidget::setTabOrder(f->grid.view(), after);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        GridTableView *view = f->grid.view();
        view->setFocus();
        // The current cell is in the middle of the list, so Tab has cells it could move to inside
        // the table.
        view->setCurrentIndex(f->model.index(1, column(f->grid, "zcbh")));
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(before->hasFocus());
    }

    void selectionKeepsThePickingOrder()
    {
        auto f = loadedGrid();
        DataGrid &grid = f->grid;
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GridTableView *view = grid.view();
        const int rq = column(grid, "rq");
        // Clicks a row's cell in the given view with the given modifiers.
        auto click = [&](QTableView *target, int row, Qt::KeyboardModifiers modifiers, int col) {
            QTest::mouseClick(target->viewport(), Qt::LeftButton, modifiers, rowPoint(target, row, col));
        };

        click(view, 3, {}, rq);
        click(view, 1, Qt::ControlModifier, rq);
        click(view, 5, Qt::ControlModifier, rq);
        // Selected rows come back in picking order, not row order.
        QCOMPARE(grid.selectedRows(), (QList<int>{3, 1, 5}));
        QCOMPARE(grid.selectedIds(), (QList<qint64>{m_ids[3], m_ids[1], m_ids[5]}));
        // Ctrl-clicking a picked row removes it from the selection.
        click(view, 1, Qt::ControlModifier, rq);
        QCOMPARE(grid.selectedIds(), (QList<qint64>{m_ids[3], m_ids[5]}));
        click(view, 1, Qt::ControlModifier, rq); // picked again: now the last
        QCOMPARE(grid.selectedIds(), (QList<qint64>{m_ids[3], m_ids[5], m_ids[1]}));
        // The third Ctrl-click removes row 1 again, leaving ids[3] and ids[5].
        click(view, 1, Qt::ControlModifier, rq);

        // Sorting moves the rows, not the picks.
        f->model.sort(column(grid, "sl"), Qt::DescendingOrder);
        QCOMPARE(grid.selectedIds(), (QList<qint64>{m_ids[3], m_ids[5]}));
        QCOMPARE(grid.selectedRows(), (QList<int>{4, 2}));

        // A pick in the frozen columns joins the same selection.
        grid.setFrozenColumnCount(1);
        // Row 0 of the sorted frozen view is ids[7]; it joins last and becomes the current row.
        click(view->frozenView(), 0, Qt::ControlModifier, column(grid, "zcmc"));
        QCOMPARE(grid.selectedIds(), (QList<qint64>{m_ids[3], m_ids[5], m_ids[7]}));
        QCOMPARE(grid.currentId(), m_ids[7]);

        // A plain click starts a new selection at row 6.
        click(view, 6, {}, rq);
        click(view, 4, Qt::ShiftModifier, rq); // the range joins after the row it started from
        QCOMPARE(grid.selectedRows(), (QList<int>{6, 4, 5}));

        // goToId replaces the selection with just that row.
        QVERIFY(grid.goToId(m_ids[0]));
        QCOMPARE(grid.selectedIds(), (QList<qint64>{m_ids[0]}));
        // Every row changes, so the reload must find the current row again by its id.
        Execute("UPDATE grid_probe SET bz = 'changed'");
        QVERIFY(grid.reloadKeepingPosition());
        QCOMPARE(grid.currentId(), m_ids[0]);
    }
};

// The widget tests need a full QApplication.
QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
