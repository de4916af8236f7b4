// Grid layouts in `fieldshow`: the order a load gives, and a save that keeps every column at a
// place of its own, hidden ones included.
#include "db.h"
#include "gridlayout.h"
#include "gridsettings.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// Every fieldshow row this file writes sits under this table_name, and init deletes them before
// each test.
const QString kKey = QStringLiteral("tst_grid");

// a b h c d, with h hidden: the widths say which row is which.
GridLayout storedLayout()
{
    // After a leading number, each entry gives field, caption, width, shown flag and position 0 to
    // 4; captions are the field names in upper case, which the width test checks.
    return GridLayout(kKey, {{1, "a", "A", 10, true, 0},
                             {2, "b", "B", 20, true, 1},
                             {3, "h", "H", 30, false, 2},
                             {4, "c", "C", 40, true, 3},
                             {5, "d", "D", 50, true, 4}});
}

// "b a h- d": fields in the grid's order, "-" marks a hidden one; every width 99.
QList<GridColumnState> gridOf(const QString &text)
{
    QList<GridColumnState> states;
    for (QString field : text.split(u' ', Qt::SkipEmptyParts)) {
        const bool hidden = field.endsWith(u'-');
        if (hidden)
            field.chop(1);
        // A trailing "-" only clears the visible flag, so "h-" still names h. The field keeps its
        // case, so "B" reaches the save as written.
        states.append({field, 99, !hidden});
    }
    return states;
}

QString orderOf(const QList<GridColumn> &columns)
{
    QStringList fields;
    for (const GridColumn &column : columns)
        fields << column.fieldName;
    return fields.join(u' ');
}

void insertRow(const QString &field, const QString &caption, int width, bool shown, int position)
{
    // is_show is stored as 1 or 0, and index_id takes the position as given, so a test can store a
    // tie on purpose.
    Execute("INSERT INTO fieldshow (table_name, field_name, f_name, f_width, is_show, index_id) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {kKey, field, caption, width, shown ? 1 : 0, position});
}

} // namespace

class TestGridLayout : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Execute("DELETE FROM fieldshow WHERE table_name = ?", {kKey});
    }
    void cleanupTestCase() { m_database.drop(); }

    void saveGivesEveryColumnAPlaceOfItsOwn_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("saved");
        // Each row gives the grid's order and the order the save must produce; the saved text has
        // no "-" because only the order is compared.
        QTest::newRow("unchanged") << "a b h- c d"
                                   << "a b h c d";
        QTest::newRow("shown column moved to the front") << "d a b h- c"
                                                         << "d a b h c";
        QTest::newRow("shown column moved past the hidden one") << "b h- c d a"
                                                                << "b h c d a";
        QTest::newRow("hidden column beside a moved one") << "a h- b c d"
                                                          << "a h b c d";
        // c is missing from the grid yet keeps index 3, its stored position, and d follows it at
        // 4.
        QTest::newRow("row the grid lacks keeps its place") << "b a h- d"
                                                            << "b a h c d";
        QTest::newRow("field names without regard to case") << "B A h- C D"
                                                            << "b a h c d";
        // x has no stored row, so it is dropped and the other five fill positions 0 to 4.
        QTest::newRow("grid column without a row is ignored") << "x d c h- b a"
                                                              << "d c h b a";
    }

    void saveGivesEveryColumnAPlaceOfItsOwn()
    {
        QFETCH(QString, grid);
        QFETCH(QString, saved);
        const QList<GridColumn> columns = storedLayout().savedColumns(gridOf(grid));
        QCOMPARE(orderOf(columns), saved);
        // Positions must run 0, 1, 2 … with no repeat or gap, whatever the grid order was.
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(columns[i].position, i);
    }

    void saveTakesShownWidthsAndKeepsHiddenOnes()
    {
        const QList<GridColumn> columns = storedLayout().savedColumns(gridOf("a b h- c"));
        for (const GridColumn &column : columns) {
            // a, b and c take the grid's 99; hidden h keeps its stored 30 rather than the grid's
            // 99; d is absent from the grid and keeps 50.
            const int expected = column.fieldName == "h" ? 30 : column.fieldName == "d" ? 50 : 99;
            QCOMPARE(column.width, expected);
            QCOMPARE(column.caption, column.fieldName.toUpper()); // nothing else changes
        }
    }

    void gridShowingNothingSavesNothing()
    {
        // A grid with every column hidden, or naming only unknown fields, yields an empty list
        // rather than the stored layout.
        QVERIFY(storedLayout().savedColumns(gridOf("a- b- h- c- d-")).isEmpty());
        QVERIFY(storedLayout().savedColumns(gridOf("x y")).isEmpty());
    }

    void loadReadsTheKeysRowsInPositionOrder()
    {
        insertRow("c", "丙", 70, true, 2);
        insertRow("a", "甲", 50, true, 0);
        insertRow("h", "隐", 40, false, 1);
        insertRow("b", "乙", 60, true, 1); // shares a position: delivery order decides
        // A row under another table_name, also named a, must not reach this key's layout.
        Execute("INSERT INTO fieldshow (table_name, field_name, f_name, f_width, is_show, index_id) "
                "VALUES ('tst_other', 'a', 'x', 1, 1, 0)");

        const GridLayout layout = GridLayout::load(kKey);
        QCOMPARE(layout.key(), kKey);
        QCOMPARE(orderOf(layout.columns()), QString("a h b c"));
        // find matches field names without regard to case: "H" finds h.
        const GridColumn *hidden = layout.find("H");
        QVERIFY(hidden);
        QCOMPARE(hidden->caption, QString("隐"));
        QCOMPARE(hidden->width, 40);
        QVERIFY(!hidden->shown);
        QVERIFY(layout.find("b")->shown);
        QVERIFY(!layout.find("x"));
    }

    void savedLayoutLoadsInTheGridsOrder()
    {
        insertRow("a", "甲", 50, true, 0);
        insertRow("b", "乙", 60, true, 1);
        insertRow("h", "隐", 40, false, 1); // a stored tie the save must undo
        insertRow("c", "丙", 70, true, 2);

        QList<GridColumnState> grid = gridOf("c a b h-");
        // Only c gets a width of its own, so the reload shows that shown widths come from the grid
        // while hidden h keeps 40.
        grid[0].width = 123;
        const TransactionResult result = SaveGridLayout(kKey, grid);
        QVERIFY2(result.ok(), qPrintable(result.message.text));

        const GridLayout reloaded = GridLayout::load(kKey);
        QCOMPARE(orderOf(reloaded.columns()), QString("c a b h"));
        // Four distinct positions with a maximum of 3 means the four rows now hold 0, 1, 2 and 3.
        QCOMPARE(
            QueryValue("SELECT COUNT(DISTINCT index_id) FROM fieldshow WHERE table_name = ?", {kKey}).toInt(),
            4);
        QCOMPARE(QueryValue("SELECT MAX(index_id) FROM fieldshow WHERE table_name = ?", {kKey}).toInt(), 3);
        QCOMPARE(reloaded.find("c")->width, 123);
        QCOMPARE(reloaded.find("a")->width, 99);
        QCOMPARE(reloaded.find("h")->width, 40);
        QVERIFY(!reloaded.find("h")->shown); // visibility is not the save's business

        // Saving what was loaded changes nothing.
        QVERIFY(SaveGridLayout(kKey, gridOf("c a b h-")).ok());
        QCOMPARE(orderOf(GridLayout::load(kKey).columns()), QString("c a b h"));
    }

    void saveJoinsAnOpenTransactionAndRollsBackWithIt()
    {
        insertRow("a", "甲", 50, true, 0);
        insertRow("b", "乙", 60, true, 1);
        // The save's own result is ignored; the throw afterwards makes the outer transaction fail.
        const TransactionResult outer = RunInTransaction([] {
            SaveGridLayout(kKey, gridOf("b a"));
            throw CheckFailed("提示", "stop");
        });
        QVERIFY(!outer.ok());
        // The order is still a b, so the save's write was undone with the outer transaction and
        // not committed on its own.
        QCOMPARE(orderOf(GridLayout::load(kKey).columns()), QString("a b"));
    }

    // The settings of each grid name only fields its delivered layout has.
    void settingsNameFieldsOfTheDeliveredLayouts()
    {
        int checked = 0;
        for (const QString &key : GridSettingsKeys()) {
            const GridLayout layout = GridLayout::load(key);
            if (layout.isEmpty())
                continue; // not delivered yet
            ++checked;
            const GridSettings settings = GridSettingsFor(key);
            QVERIFY2(!settings.saveMessage.isEmpty(), qPrintable(key));
            // Fields come from left alignment, footer sums and the first member of each format
            // pair; each missing one is reported as key.field.
            QStringList fields = settings.leftAligned + settings.footerSumFields();
            for (const auto &format : settings.formats)
                fields << format.first;
            for (const QString &field : fields)
                QVERIFY2(layout.find(field), qPrintable(key + "." + field));
        }
        // checked counts the keys with a layout, so a seed without layouts skips the test instead
        // of passing without checking anything.
        if (checked == 0)
            QSKIP("no delivered layouts in the seed");
        const GridLayout main = GridLayout::load("zcinfo");
        if (!main.isEmpty()) {
            QCOMPARE(main.columns().size(), 41);
            QCOMPARE(main.columns().first().fieldName, QString("zcbh"));
            QCOMPARE(main.columns().last().fieldName, QString("zdyrq3"));
        }
    }
};

QTEST_GUILESS_MAIN(TestGridLayout)
#include "tst_gridlayout.moc"
