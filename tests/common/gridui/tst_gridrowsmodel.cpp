// The list grid over rows that come from no query: the lines of a document held in memory get
// the same layout, footers, frozen columns, sorting and selection order as a query's rows.
#include "datagrid.h"
#include "gridfooterrow.h"
#include "gridrowsmodel.h"
#include "gridtableview.h"
#include "messages.h"

#include <QHeaderView>
#include <QTest>

#include <algorithm>

using namespace lumora;

namespace {

// Document lines as an editing window would hold them: amount, code, quantity.
class LinesModel : public GridRowsModel {
public:
    // The key is a per-append counter kept apart from id. Sorting uses it to find each line again.
    struct Line {
        qint64 id = 0;
        QString code;
        qint64 quantity = 0;
        Money amount;
        int key = 0;
    };

    void append(qint64 id, const QString &code, qint64 quantity, const char *amount)
    {
        const int row = int(m_lines.size());
        beginInsertRows({}, row, row);
        m_lines.append({id, code, quantity, *Money::parse(QString::fromLatin1(amount)), m_nextKey++});
        endInsertRows();
    }
    void setAmount(int row, const char *amount)
    {
        m_lines[row].amount = *Money::parse(QString::fromLatin1(amount));
        // Only the amount column is signalled as changed, yet that is enough for the grid to
        // recompute both footer totals.
        emit dataChanged(index(row, 0), index(row, 0));
    }

    // Out-of-range columns give an empty name, because QList::value falls back to a default.
    QString fieldName(int column) const override { return kFields.value(column); }
    ColumnKind columnKind(int column) const override
    {
        return column == 0 ? ColumnKind::Money : column == 1 ? ColumnKind::Text : ColumnKind::Integer;
    }
    // Rows out of range answer 0 here and -1 in rowKey, so neither collides with a real id or key
    // in this model.
    qint64 rowId(int row) const override { return row >= 0 && row < m_lines.size() ? m_lines[row].id : 0; }
    int rowOfId(qint64 id) const override
    {
        for (int row = 0; row < m_lines.size(); ++row) {
            if (m_lines[row].id == id)
                return row;
        }
        return -1;
    }
    int rowKey(int row) const override { return row >= 0 && row < m_lines.size() ? m_lines[row].key : -1; }
    int rowOfKey(int key) const override
    {
        for (int row = 0; row < m_lines.size(); ++row) {
            if (m_lines[row].key == key)
                return row;
        }
        return -1;
    }
    Money money(int row, int column) const override
    {
        const Line &line = m_lines[row];
        // Quantity is read as Money so it can be summed and formatted like the amount; the text
        // column has no number and gets a default Money.
        return column == 0 ? line.amount : column == 2 ? Money::fromInt(line.quantity) : Money();
    }

    void setCaption(int column, const QString &caption) override
    {
        m_captions[column] = caption;
        // Emitting headerDataChanged makes the header view repaint the new caption.
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    void setNumberFormat(int column, std::optional<GridNumberFormat> format) override { m_formats[column] = format; }
    void setAlignment(int column, Qt::Alignment alignment) override { m_alignments[column] = alignment; }
    void clearDisplaySettings() override
    {
        for (int column = 0; column < 3; ++column) {
            m_captions[column].clear();
            m_formats[column].reset();
            m_alignments[column] = {};
        }
    }
    Qt::Alignment columnAlignment(int column) const override
    {
        // An alignment set through the layout wins; otherwise text aligns left and numbers align
        // right.
        if (m_alignments[column])
            return m_alignments[column];
        return column == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
    }
    // The lines live in memory, so there is nothing to read again.
    void reload() override {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Line &line = m_lines[index.row()];
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
            if (column == 1)
                return line.code;
            return m_formats[column] ? m_formats[column]->format(money(index.row(), column))
                                     : money(index.row(), column).toDisplayText();
        case Qt::TextAlignmentRole:
            return int(columnAlignment(column));
        case IdRole:
            return line.id;
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_captions[section].isEmpty() ? fieldName(section) : m_captions[section];
        return GridRowsModel::headerData(section, orientation, role);
    }
    void sort(int column, Qt::SortOrder order) override
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Each persistent index, which includes the selection, is turned into its line's key
        // before sorting. After the sort each index is rebuilt at the row that now holds that key,
        // so selections follow their lines. Any column other than quantity sorts by amount, and
        // stable_sort keeps equal values in insertion order.
        const QModelIndexList before = persistentIndexList();
        QList<int> keys;
        for (const QModelIndex &index : before)
            keys << rowKey(index.row());
        std::stable_sort(m_lines.begin(), m_lines.end(), [&](const Line &a, const Line &b) {
            const auto value = [&](const Line &line) {
                return column == 2 ? Money::fromInt(line.quantity) : line.amount;
            };
            return order == Qt::AscendingOrder ? value(a) < value(b) : value(b) < value(a);
        });
        QModelIndexList after;
        for (int i = 0; i < before.size(); ++i)
            after << index(rowOfKey(keys[i]), before[i].column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    static inline const QStringList kFields{QStringLiteral("zje"), QStringLiteral("wpbh"), QStringLiteral("sl")};
    QList<Line> m_lines;
    // Keys are only ever incremented and are never reused, so a key names one line for the model's
    // whole life.
    int m_nextKey = 0;
    QString m_captions[3];
    std::optional<GridNumberFormat> m_formats[3];
    Qt::Alignment m_alignments[3];
};

// The field names come out in the same order as the column list, so visibleColumns order can be
// compared directly.
QStringList fieldsOf(const GridRowsModel &model, const QList<int> &columns)
{
    QStringList fields;
    for (int column : columns)
        fields << model.fieldName(column);
    return fields;
}

struct Fixture {
    LinesModel lines;
    DataGrid grid;

    Fixture()
    {
        // Totals for these three lines: a count of 3, and amounts 10.5 + 3 + 100.25 = 113.75.
        lines.append(11, QStringLiteral("A-1"), 2, "10.5");
        lines.append(12, QStringLiteral("A-2"), 5, "3");
        lines.append(13, QStringLiteral("A-3"), 1, "100.25");
        grid.setModel(&lines);
        GridSettings settings;
        settings.key = QStringLiteral("lines");
        settings.leftAligned = {QStringLiteral("wpbh")};
        settings.formats = {{QStringLiteral("zje"), kGridTwoDecimals}};
        settings.footerLabel = QStringLiteral("合计：");
        settings.footerSums = {{QStringLiteral("zje"), kGridTwoDecimals}};
        // The amount moves last.
        grid.applyLayout(GridLayout(QStringLiteral("lines"), {{0, "wpbh", "物品编号", 100, true, 0},
                                                              {0, "sl", "数量", 70, true, 1},
                                                              {0, "zje", "总金额", 86, true, 2}}),
                         settings);
    }
    // Gives the model's column index for a field, which stays the same however the layout reorders
    // the view.
    int column(const char *field) const { return lines.columnOf(QString::fromLatin1(field)); }
};

} // namespace

class TestGridRowsModel : public QObject {
    Q_OBJECT

private slots:
    void layoutAndFootersOverDocumentLines()
    {
        MessagesRecorder messages;
        Fixture f;
        DataGrid &grid = f.grid;
        // The layout puts zje last, so the visible order differs from the model's order zje, wpbh,
        // sl.
        QCOMPARE(fieldsOf(f.lines, grid.visibleColumns()), (QStringList{"wpbh", "sl", "zje"}));
        QCOMPARE(f.lines.headerData(f.column("zje"), Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("总金额"));
        QCOMPARE(grid.view()->columnWidth(f.column("wpbh")), 100);
        QCOMPARE(f.lines.index(0, f.column("zje")).data().toString(), QStringLiteral("10.50"));
        QCOMPARE(f.lines.columnAlignment(f.column("wpbh")), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(f.lines.columnAlignment(f.column("zje")), Qt::Alignment(Qt::AlignCenter));

        // Label and count under the first two columns shown, the sum under its column.
        QVERIFY(!grid.footer()->isHidden());
        QCOMPARE(grid.footerText(f.column("wpbh")), QStringLiteral("合计："));
        QCOMPARE(grid.footerText(f.column("sl")), QStringLiteral("3"));
        QCOMPARE(grid.footerText(f.column("zje")), QStringLiteral("113.75"));

        // An added line and an edited amount move the totals at once.
        f.lines.append(14, QStringLiteral("A-4"), 4, "1");
        f.lines.setAmount(0, "20");
        // After the change the lines are 20 + 3 + 100.25 + 1 = 124.25, over 4 lines.
        QCOMPARE(grid.footerText(f.column("sl")), QStringLiteral("4"));
        QCOMPARE(grid.footerText(f.column("zje")), QStringLiteral("124.25"));

        // A totals provider is asked when the rows change, not when it is set.
        int asked = 0;
        grid.setFooterTotalsProvider([&] {
            ++asked;
            return FooterTotals{7, {}};
        });
        QCOMPARE(asked, 0);
        f.lines.setAmount(1, "4");
        QCOMPARE(asked, 1);
        // The provider's count of 7 replaces the counted 4 under the second column.
        QCOMPARE(grid.footerText(f.column("sl")), QStringLiteral("7"));
        QVERIFY(messages.isEmpty());
    }

    void selectionSortingAndFreezingByRowKeys()
    {
        Fixture f;
        DataGrid &grid = f.grid;
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QItemSelectionModel *selection = grid.view()->selectionModel();
        // Rows 2 and then 0 are picked; selectedIds reports them in pick order (13, 11), not in
        // row order.
        for (int row : {2, 0})
            selection->select(f.lines.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(grid.selectedIds(), (QList<qint64>{13, 11}));

        // A title click sorts the lines; the picks keep their order and follow their rows.
        grid.view()->sortByColumn(f.column("zje"), Qt::DescendingOrder);
        // Sorted descending by amount, the rows are 100.25 (id 13), 10.5 (id 11) and 3 (id 12).
        // The picks are now rows 0 and 1, and id 12 sits on row 2.
        QCOMPARE(f.lines.rowId(0), qint64(13));
        QCOMPARE(grid.selectedIds(), (QList<qint64>{13, 11}));
        QCOMPARE(grid.selectedRows(), (QList<int>{0, 1}));
        QVERIFY(grid.goToId(12));
        QCOMPARE(grid.currentId(), qint64(12));

        // The first column shown stays put while the others scroll.
        grid.setFrozenColumnCount(1);
        const QHeaderView *frozen = grid.view()->frozenView()->horizontalHeader();
        QStringList frozenFields;
        // The frozen view's header is walked in visual order, skipping hidden sections, so only
        // the one column it keeps shown is collected.
        for (int visual = 0; visual < frozen->count(); ++visual) {
            const int logical = frozen->logicalIndex(visual);
            if (!frozen->isSectionHidden(logical))
                frozenFields << f.lines.fieldName(logical);
        }
        QCOMPARE(frozenFields, QStringList{"wpbh"});
    }
};

QTEST_MAIN(TestGridRowsModel)
#include "tst_gridrowsmodel.moc"
