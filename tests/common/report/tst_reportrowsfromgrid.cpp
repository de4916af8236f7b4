// A list's rows handed to a report: read where the list holds them, in the grid's order and with
// the kinds the grid knows, and unchanged when the list is read again or sorted after the bind.
#include "db.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// Checks that ReportRowsFromGrid copies a QueryRowsModel's rows into ReportRows in the model's
// current order and with typed values, and that rows bound into ReportData keep that copy. The
// listed table is created once in initTestCase, refilled with the same three rows before each test
// by init, and dropped at the end. The id column is selected but is not among the fields handed
// over.
const QString kSelect = QStringLiteral("SELECT id, code, name, amount, qty FROM listed");

// Gives one field of every row as text, in row order.
QStringList Texts(const ReportRows &rows, const QString &field)
{
    QStringList values;
    const int column = rows.fieldIndex(field);
    for (int row = 0; row < rows.count(); ++row)
        values << ReportValueText(rows.value(row, column));
    return values;
}

} // namespace

class TestReportRowsFromGrid : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        Execute("CREATE TABLE IF NOT EXISTS listed (id INT AUTO_INCREMENT PRIMARY KEY, "
                "code VARCHAR(20) NOT NULL DEFAULT '', name VARCHAR(20) NOT NULL DEFAULT '', "
                "amount DECIMAL(19,4) NOT NULL DEFAULT 0, qty INT NOT NULL DEFAULT 0) "
                "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    }
    void init()
    {
        Execute("DELETE FROM listed");
        Execute("INSERT INTO listed (code, name, amount, qty) VALUES "
                "('A', '电脑', 10.5, 3), ('B', '桌子', 100.2525, 1), ('C', '椅子', 0, 2)");
    }
    void cleanupTestCase() { m_database.drop(); }

    void rowsFollowTheGridWithTheirKinds()
    {
        QueryRowsModel model;
        model.setRowQuery(kSelect + " WHERE id = ?");
        model.setQuery(kSelect + " ORDER BY id");
        // Sorting by qty descending orders A (3), C (2), B (1).
        model.sort(model.columnOf("qty"), Qt::DescendingOrder);
        // A cell read again after the list was read: the print shows the new text.
        Execute("UPDATE listed SET name = '新电脑' WHERE code = 'A'");
        // Re-reads row A through the row query's WHERE id = ?, so the copy shows the updated name.
        model.refreshRow(model.rowId(0));

        const ReportRows rows = ReportRowsFromGrid(model);
        QCOMPARE(rows.fields, (QStringList{"code", "name", "amount", "qty"}));
        QCOMPARE(rows.count(), 3);
        QCOMPARE(Texts(rows, "code"), (QStringList{"A", "C", "B"}));
        QCOMPARE(Texts(rows, "name"), (QStringList{"新电脑", "椅子", "桌子"}));
        // Row 2 is B: DECIMAL 100.2525 arrives as Money of 1002525 units, and qty arrives as
        // qint64.
        QCOMPARE(std::get<Money>(rows.value(2, rows.fieldIndex("amount"))), Money::fromUnits(1002525));
        QCOMPARE(std::get<qint64>(rows.value(0, rows.fieldIndex("qty"))), qint64(3));
    }

    void boundRowsStayWhenTheListChanges()
    {
        QueryRowsModel model;
        model.setQuery(kSelect + " ORDER BY id");
        ReportData data;
        data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(model));

        // Sorting, deleting B, adding D and reloading change only the model; the bound copy still
        // holds A, B and C in the order they were read.
        model.sort(model.columnOf("code"), Qt::DescendingOrder);
        Execute("DELETE FROM listed WHERE code = 'B'");
        Execute("INSERT INTO listed (code, name) VALUES ('D', '柜子')");
        model.reload();
        QCOMPARE(model.rowCount(), 3);

        const ReportRows &rows = data.rows(QStringLiteral("RMDBDataSet1"));
        QCOMPARE(Texts(rows, "code"), (QStringList{"A", "B", "C"}));
        QCOMPARE(Texts(rows, "name"), (QStringList{"电脑", "桌子", "椅子"}));
    }
};

QTEST_GUILESS_MAIN(TestReportRowsFromGrid)
#include "tst_reportrowsfromgrid.moc"
