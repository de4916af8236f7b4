// The columns of an exported sheet by header rule, from a grid given as plain values: which model
// columns go out and in what order, their captions, boldness and widths, and the totals row.
#include "db.h"
#include "gridsheetcolumns.h"
#include "queryrowsmodel.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

struct Expected {
    QString header;
    bool bold = false;
    std::optional<int> width;
};

} // namespace

class TestGridSheetColumns : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    QueryRowsModel m_model;

    int column(const char *field) const { return m_model.columnOf(field); }

    // zcbh is hidden; bz is shown first, yz second: the grid's own order differs from the list's.
    SheetGridView view() const
    {
        SheetGridView view;
        view.visibleColumns = {column("bz"), column("yz"), column("zcmc"), column("ggxh"), column("zcsl")};
        for (int c = 0; c < m_model.columnCount(); ++c)
            view.widths << 50 + 10 * c;
        view.settings = GridSettingsFor("zcinfo");
        return view;
    }

    void compareColumns(const QList<SheetColumn> &columns, const QList<Expected> &expected)
    {
        QCOMPARE(columns.size(), expected.size());
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(columns[i].header, expected[i].header);
            QCOMPARE(columns[i].bold, expected[i].bold);
            QCOMPARE(columns[i].widthPixels, expected[i].width);
        }
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        m_model.setQuery("SELECT id, zcbh, zcmc, ggxh, yz, zcsl, bz FROM zcinfo ORDER BY id");
        m_model.setCaption(column("zcmc"), "名称");
    }
    void cleanupTestCase() { m_database.drop(); }

    // The stored caption where the key has the field, bold and widened; else the field name,
    // plain, at the sheet's width. The list's order, not the grid's.
    void fieldShowTakesTheStoredCaptions()
    {
        Execute("DELETE FROM fieldshow WHERE table_name = 'zcinfo' AND field_name = 'ggxh'");
        const GridSheetColumns columns(m_model, view(), {ExcelHeaderRule::FieldShow, "zcinfo", 20, {}, {}});
        QCOMPARE(columns.exported(),
                 QList<int>({column("zcmc"), column("ggxh"), column("yz"), column("zcsl"), column("bz")}));
        const SheetLayout layout = columns.layout();
        compareColumns(layout.columns, {{"资产名称", true, 50 + 10 * column("zcmc") + 20},
                                        {"ggxh", false, std::nullopt},
                                        {"原值", true, 50 + 10 * column("yz") + 20},
                                        {"资产数量", true, 50 + 10 * column("zcsl") + 20},
                                        {"备注", true, 50 + 10 * column("bz") + 20}});
        QVERIFY(layout.totals.isEmpty());
        // The grid's number format goes with the column.
        QCOMPARE(layout.columns[2].format, std::optional<GridNumberFormat>(kGridThreeDecimals));
        QCOMPARE(layout.columns[0].format, std::nullopt);
    }

    void gridTitlesDictionaryAndCustomList()
    {
        const GridSheetColumns titles(m_model, view(), {ExcelHeaderRule::GridTitles, {}, 30, {}, {}});
        compareColumns(titles.layout().columns, {{"名称", true, 50 + 10 * column("zcmc") + 30},
                                                 {"ggxh", true, 50 + 10 * column("ggxh") + 30},
                                                 {"yz", true, 50 + 10 * column("yz") + 30},
                                                 {"zcsl", true, 50 + 10 * column("zcsl") + 30},
                                                 {"bz", true, 50 + 10 * column("bz") + 30}});

        // One value column, captioned and as wide as the grid's first shown column.
        const GridSheetColumns dictionary(m_model, view(), {ExcelHeaderRule::Dictionary, {}, 0, "ggxh", {}});
        QCOMPARE(dictionary.exported(), QList<int>({column("ggxh")}));
        QCOMPARE(dictionary.firstTitle(), QString("bz"));
        compareColumns(dictionary.layout().columns, {{"bz", true, 50 + 10 * column("bz")}});
        const GridSheetColumns missing(m_model, view(), {ExcelHeaderRule::Dictionary, {}, 0, "nope", {}});
        QVERIFY(missing.exported().isEmpty());

        // The first cell named after the first title; the others keep their field names.
        const GridSheetColumns custom(m_model, view(), {ExcelHeaderRule::CustomList, {}, 0, {}, {}});
        compareColumns(custom.layout().columns, {{"bz", true, 50 + 10 * column("bz")},
                                                 {"ggxh", false, std::nullopt},
                                                 {"yz", false, std::nullopt},
                                                 {"zcsl", false, std::nullopt},
                                                 {"bz", false, std::nullopt}});
    }

    // Grouping captions count the records, sum captions carry the footer's sums; percentages and
    // other fields have no total.
    void statisticsCaptionsAndTotals()
    {
        QueryRowsModel model;
        model.setQuery("SELECT id, zcmc, zcsl AS sumzcsl, 0 AS zcslbfb, yz AS sumzcyz, bz FROM zcinfo");
        const QStringList fields = {"zcmc", "sumzcsl", "zcslbfb", "sumzcyz", "bz"};
        const QList<int> widths = {100, 60, 40, 80, 70};
        SheetGridView view;
        view.widths = QList<int>(model.columnCount());
        for (int i = 0; i < fields.size(); ++i) {
            view.visibleColumns << model.columnOf(fields[i]);
            view.widths[model.columnOf(fields[i])] = widths[i];
        }
        view.footerTotals.setSum("sumzcsl", Money::fromInt(6));
        view.footerTotals.setSum("sumzcyz", Money::fromUnits(79807500));
        const GridSheetColumns columns(
            model, view,
            {ExcelHeaderRule::Statistics, {}, 20, {}, {{"zcfl", "资产分类"}, {"ZCMC", "资产名称"}}});
        const SheetLayout layout = columns.layout();
        compareColumns(layout.columns, {{"资产名称", true, 120},
                                        {"资产数量", true, 80},
                                        {"占资产总数百分比(%)", true, 60},
                                        {"资产原值", true, 100},
                                        {"bz", true, 90}});
        QCOMPARE(layout.totals.size(), 3);
        // The count of rows beside the label, as the grid's footer shows it.
        QCOMPARE(layout.totals.value(model.columnOf("zcmc")).toString(),
                 QString("记录数合计：%1").arg(model.rowCount()));
        QCOMPARE(layout.totals.value(model.columnOf("sumzcsl")).value<Money>(), Money::fromInt(6));
        QCOMPARE(layout.totals.value(model.columnOf("sumzcyz")).value<Money>(), Money::fromUnits(79807500));
    }

    void noShownColumnExportsNothing()
    {
        SheetGridView hidden = view();
        hidden.visibleColumns.clear();
        for (ExcelHeaderRule rule : {ExcelHeaderRule::FieldShow, ExcelHeaderRule::GridTitles,
                                     ExcelHeaderRule::CustomList, ExcelHeaderRule::Statistics})
            QVERIFY(GridSheetColumns(m_model, hidden, {rule, "zcinfo", 20, {}, {}}).exported().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGridSheetColumns)
#include "tst_gridsheetcolumns.moc"
