// The .xlsx writer and the sheet of a grid's rows, read back from the package's XML.
#include "gridsheetexport.h"
#include "xlsxbookwriter.h"
#include "failingwrites.h"
#include "fulldisk.h"
#include "xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// A list of three fields (code text, quantity, value) held in memory.
class AssetRowsModel : public GridRowsModel {
public:
    // Tests XlsxWriter directly and GridSheetExport on top of it. Each finished package is read
    // back with ReadXlsxSheet and checked for cell type, value, number format, bold, centring,
    // borders and column pixel widths. AssetRowsModel holds three fixed columns in memory (a text
    // code, an integer quantity and a Money value) and numbers row ids from one. The failure tests
    // require a write that cannot finish to report an error, keep an existing file's old bytes and
    // leave no other file behind. The export is also driven step by step, to show that a list
    // changed between steps ends the export without writing the file.
    struct Row {
        QString code;
        QVariant quantity;
        QVariant value;
    };
    // Takes the rows by value and moves them into the model.
    explicit AssetRowsModel(QList<Row> rows) : m_rows(std::move(rows)) {}
    void append(const Row &row)
    {
        // Announces one row inserted at the current end before appending it, so anything watching
        // the model sees the count change.
        beginInsertRows({}, rowCount(), rowCount());
        m_rows.append(row);
        endInsertRows();
    }

    // QStringList::value returns an empty string for a column outside 0 to 2.
    QString fieldName(int column) const override { return QStringList{"zcbh", "zcsl", "yz"}.value(column); }
    ColumnKind columnKind(int column) const override
    {
        // Column 0 is text, column 1 is integer, and every other column is money.
        return column == 0 ? ColumnKind::Text : column == 1 ? ColumnKind::Integer : ColumnKind::Money;
    }
    // Ids count from 1, so row 0 has id 1, and rowOfId undoes the shift.
    qint64 rowId(int row) const override { return row + 1; }
    int rowOfId(qint64 id) const override { return int(id) - 1; }
    int rowKey(int row) const override { return row; }
    // Keys equal rows; a key at or past the end maps to -1.
    int rowOfKey(int key) const override { return key < m_rows.size() ? key : -1; }
    Money money(int row, int column) const override
    {
        // Only column 2 holds money. A row whose value is an empty QVariant gives a default Money.
        return column == 2 ? m_rows[row].value.value<Money>() : Money();
    }
    void setCaption(int, const QString &) override {}
    void setNumberFormat(int, std::optional<GridNumberFormat>) override {}
    void setAlignment(int, Qt::Alignment) override {}
    void clearDisplaySettings() override {}
    Qt::Alignment columnAlignment(int) const override { return Qt::AlignLeft; }
    void reload() override {}
    int rowCount(const QModelIndex & = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // ValueRole and DisplayRole return the same stored QVariant, so an empty quantity stays an
        // empty QVariant.
        if (role != ValueRole && role != Qt::DisplayRole)
            return {};
        const Row &row = m_rows[index.row()];
        return index.column() == 0 ? QVariant(row.code) : index.column() == 1 ? row.quantity : row.value;
    }

private:
    QList<Row> m_rows;
};

QVariant MoneyValue(const char *text)
{
    // The parse result is dereferenced without a check, so only texts that parse may be passed.
    return QVariant::fromValue(*Money::parse(QString::fromLatin1(text)));
}

bool WriteFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files of a folder besides the ones named.
QStringList Leftovers(const QString &folder, const QStringList &expected)
{
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot still
    // counts.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : expected)
        names.removeAll(name);
    return names;
}

} // namespace

class TestXlsxBookWriter : public QObject {
    Q_OBJECT

private slots:
    void cellsKeepTheirTypesAndStyles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("styles.xlsx");
        XlsxWriter writer;
        QVERIFY(writer.open(path));
        // Column 0 gets 140 pixels. Column 1 is never sized and must be absent from the read-back
        // widths.
        QVERIFY(writer.setColumnWidth(0, 140));
        QVERIFY(writer.writeText(0, 0, "资产编号", XlsxWriter::Style::BoldHeader));
        QVERIFY(writer.writeText(0, 1, "zcsl", XlsxWriter::Style::Header));
        QVERIFY(writer.writeText(1, 0, "0012"));
        QVERIFY(writer.writeNumber(1, 1, 3, XlsxWriter::Style::Integer));
        // Two decimals with the flag false give the format 0.00. With the flag true (row 2) the
        // format becomes 0.00 followed by a literal %, and the stored value stays 12.5.
        QVERIFY(writer.writeNumber(1, 2, 2680.5, 2, false));
        QVERIFY(writer.writeNumber(1, 3, 2680.5));
        QVERIFY(writer.writeBlank(1, 4));
        QVERIFY(writer.writeText(2, 0, "合计", XlsxWriter::Style::Centred));
        QVERIFY(writer.writeNumber(2, 1, 12.5, 2, true));
        QVERIFY2(writer.close(), qPrintable(writer.error()));
        // Only the finished file may remain in the folder.
        QVERIFY(Leftovers(dir.path(), {"styles.xlsx"}).isEmpty());
        QVERIFY(QFile::permissions(path).testFlag(QFileDevice::ReadOther));

        const XlsxSheetContent sheet = ReadXlsxSheet(path);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.columnPixels.value(0), 140);
        QVERIFY(!sheet.columnPixels.contains(1));
        struct Expected {
            int row, column;
            const char *type, *value;
            bool bold, centred;
            const char *format;
        };
        // Every written cell, the blank one included, must carry thin borders. Text written
        // without a style gets the @ format, while header and centred text keep General.
        const Expected cases[] = {
            {0, 0, "s", "资产编号", true, false, "General"},
            {0, 1, "s", "zcsl", false, false, "General"},
            {1, 0, "s", "0012", false, false, "@"},
            {1, 1, "n", "3", false, false, "0"},
            {1, 2, "n", "2680.5", false, false, "0.00"},
            {1, 3, "n", "2680.5", false, false, "General"},
            {1, 4, "", "", false, false, "@"},
            {2, 0, "s", "合计", false, true, "General"},
            {2, 1, "n", "12.5", false, false, "0.00\"%\""},
        };
        for (const Expected &e : cases) {
            const XlsxCell cell = sheet.cell(e.row, e.column);
            const QByteArray where = QByteArray::number(e.row) + ',' + QByteArray::number(e.column);
            QVERIFY2(sheet.cells.contains({e.row, e.column}), where);
            QCOMPARE(cell.type, QString::fromUtf8(e.type));
            QCOMPARE(cell.value, QString::fromUtf8(e.value));
            QVERIFY2(cell.style.thinBorders, where);
            QCOMPARE(cell.style.bold, e.bold);
            QCOMPARE(cell.style.centred, e.centred);
            QCOMPARE(cell.style.numberFormat, QString::fromUtf8(e.format));
        }
    }

    void aFailedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.xlsx");
        QVERIFY(WriteFile(path, "the old export"));
        XlsxWriter writer;
        bool written = false;
        {
            // failing is scoped to this block, so whatever it changes ends before the file is
            // checked. If open itself fails, written stays false and the checks still apply.
            FailingWrites failing(dir.path());
            if (writer.open(path)) {
                for (int row = 0; row < 2000; ++row)
                    QVERIFY(writer.writeText(row, 0, QStringLiteral("行%1的一段较长的文字，使文件超过限制").arg(row)));
                written = writer.close();
            }
        }
        // The export must fail with a message, the old bytes must be untouched, and nothing but
        // old.xlsx may remain.
        QVERIFY(!written);
        QVERIFY(!writer.error().isEmpty());
        QCOMPARE(ReadFile(path), QByteArray("the old export"));
        QCOMPARE(Leftovers(dir.path(), {"old.xlsx"}), QStringList());
    }

    // The library's own words were once all a full disk got ("Zip generic error ZIP_ERRNO ...").
    void aFullDiskIsToldAndTheOldFileStays()
    {
        // A 12 KiB disk that already holds old.xlsx with known bytes.
        FullDisk disk(12 * 1024, {{QStringLiteral("old.xlsx"), "the old export"}});
        XlsxWriter writer;
        QVERIFY(writer.open(disk.filePath(QStringLiteral("old.xlsx"))));
        for (int row = 0; row < 4000; ++row)
            writer.writeText(row, 0, QStringLiteral("行%1的一段较长的文字，使文件超过剩下的空间").arg(row));
        QVERIFY(!writer.close());
        // The message must start with the file's path and contain the disk's reason, not only the
        // library's own words.
        QVERIFY2(writer.error().startsWith(QStringLiteral("无法保存Excel文件“") + disk.filePath(QStringLiteral("old.xlsx"))),
                 qPrintable(writer.error()));
        QVERIFY2(writer.error().contains(disk.expectedReason()), qPrintable(writer.error()));
        QCOMPARE(ReadFile(disk.filePath(QStringLiteral("old.xlsx"))), QByteArray("the old export"));
        QCOMPARE(disk.files(), QStringList{QStringLiteral("old.xlsx")});
    }

    void callsWithoutAWorkbookFail()
    {
        // A writer that was never opened refuses both writes and close, and says why.
        XlsxWriter writer;
        QVERIFY(!writer.writeText(0, 0, "x"));
        QVERIFY(!writer.close());
        QVERIFY(!writer.error().isEmpty());
        // A path in a folder that does not exist fails to open, and the error names that folder.
        QVERIFY(!writer.open("/no/such/folder/x.xlsx"));
        QVERIFY(writer.error().contains("/no/such/folder"));
    }

    void gridRowsBecomeTypedCells()
    {
        // The second row has an empty code and no quantity; the third has quotes in its code and
        // no value. Each must read back as written, or as empty.
        AssetRowsModel model({{"0012", qlonglong(2), MoneyValue("2680.5")},
                              {"", QVariant(), MoneyValue("0.25")},
                              {"A'\"3", qlonglong(1), QVariant()}});
        // Only columns 0 and 2 give a width, and only column 2 gives a number format, with two
        // decimals.
        QList<SheetColumn> columns = {{0, "资产编号", true, 120, std::nullopt},
                                      {1, "zcsl", false, std::nullopt, std::nullopt},
                                      {2, "原值", true, 90, GridNumberFormat{2, false}}};
        QTemporaryDir dir;
        const QString path = dir.filePath("rows.xlsx");
        GridSheetExport sheet(model, columns);
        // Totals add a fifth row: a text in column 0, a money sum in column 2 and nothing in
        // column 1.
        sheet.setTotals({{0, QStringLiteral("记录数合计：")}, {2, MoneyValue("2680.75")}});
        QVERIFY2(sheet.write(path), qPrintable(sheet.error()));

        const XlsxSheetContent content = ReadXlsxSheet(path);
        QVERIFY2(content.error.isEmpty(), qPrintable(content.error));
        // The header, three rows and the totals row make five.
        QCOMPARE(content.rowCount, 5);
        QCOMPARE(content.row(0), QStringList({"资产编号", "zcsl", "原值"}));
        QCOMPARE(content.row(1), QStringList({"0012", "2", "2680.5"}));
        QCOMPARE(content.row(2), QStringList({"", "", "0.25"}));
        QCOMPARE(content.row(3), QStringList({"A'\"3", "1", ""}));
        QCOMPARE(content.row(4), QStringList({"记录数合计：", "", "2680.75"}));
        QCOMPARE(content.cell(1, 0).type, QString("s"));
        // The integer column gets the format 0, and the money column gets 0.00 from its
        // GridNumberFormat.
        QCOMPARE(content.cell(1, 1).style.numberFormat, QString("0"));
        QCOMPARE(content.cell(1, 2).style.numberFormat, QString("0.00"));
        QCOMPARE(content.cell(4, 2).style.centred, true);
        QCOMPARE(content.columnPixels, (QHash<int, int>{{0, 120}, {2, 90}}));
        // All 15 cells exist with thin borders, the empty ones included.
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c)
                QVERIFY2(content.cells.contains({r, c}) && content.cell(r, c).style.thinBorders,
                         qPrintable(QString("%1,%2").arg(r).arg(c)));
        }
    }

    void aListReadAgainMidwayStopsTheExport()
    {
        AssetRowsModel model({{"1", qlonglong(1), QVariant()}, {"2", qlonglong(1), QVariant()}});
        QTemporaryDir dir;
        const QString path = dir.filePath("x.xlsx");
        GridSheetExport sheet(model, {{0, "zcbh", false, std::nullopt, std::nullopt}});
        // begin opens the export, and each step(1) handles one row and reports how many rows are
        // done out of the total.
        QVERIFY(sheet.begin(path));
        const LongTask::Chunk first = sheet.step(1);
        QVERIFY(first.more);
        QCOMPARE(first.done, 1);
        QCOMPARE(first.total, 2);
        // The list grows between steps, so the next step must fail rather than go on exporting a
        // changed list.
        model.append({"3", qlonglong(1), QVariant()});
        const LongTask::Chunk second = sheet.step(1);
        QVERIFY(!second.error.isEmpty());
        // The failed export leaves neither the target file nor any temporary file.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(Leftovers(dir.path(), {}), QStringList());
    }
};

// QTEST_MAIN creates an application object for the test run.
QTEST_MAIN(TestXlsxBookWriter)
#include "tst_xlsxbookwriter.moc"
