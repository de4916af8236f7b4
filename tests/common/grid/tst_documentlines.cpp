// The draft lines of a stock document on the real database: found by their key alone, in `id`
// order, so two workstations drafting under one number never see or touch each other's lines;
// edits and deletions write at once; a new number takes the lines along.
#include "db.h"
#include "documentlinesmodel.h"
#include "storedrows.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

Q_DECLARE_METATYPE(lumora::DocumentKind)

namespace {

const QString kNumber = QStringLiteral("RK202612150001");

// A line of the kind under a number and key; returns its id.
qint64 InsertLine(DocumentKind kind, const QString &number, const QString &key, const QString &wpbh,
                  int quantity)
{
    const DocumentLineTable &t = LineTableOf(kind);
    const QString quantityColumn =
        kind == DocumentKind::StockCount ? QStringLiteral("pdsl") : QStringLiteral("sl");
    SqlQuery insert(QStringLiteral("INSERT INTO ") + t.table + QStringLiteral(" (") + t.numberColumn +
                    QStringLiteral(", wpbh, ") + quantityColumn + QStringLiteral(", ") + t.keyColumn +
                    QStringLiteral(") VALUES (?, ?, ?, ?)"));
    insert.bind(number).bind(wpbh).bind(quantity).bind(key).exec();
    return insert.lastInsertId().toLongLong();
}

QStringList Codes(const GridRowsModel &model)
{
    QStringList codes;
    const int column = model.columnOf(QStringLiteral("wpbh"));
    for (int row = 0; row < model.rowCount(); ++row)
        codes << model.text(row, column);
    return codes;
}

// "number/key/code" of every line of the kind's table, in id order.
QStringList Stored(DocumentKind kind)
{
    const DocumentLineTable &t = LineTableOf(kind);
    return test::StoredRows(t.table,
                            t.numberColumn + QStringLiteral(", ") + t.keyColumn + QStringLiteral(", wpbh"));
}

void Kinds()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::newRow("stock-in") << DocumentKind::StockIn;
    QTest::newRow("stock-out") << DocumentKind::StockOut;
    QTest::newRow("stock count") << DocumentKind::StockCount;
}

} // namespace

class TestDocumentLines : public QObject {
    Q_OBJECT
    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void showsOnlyItsOwnKeyInIdOrder_data() { Kinds(); }
    void showsOnlyItsOwnKeyInIdOrder()
    {
        // Two hosts drafting under one number, and the saved lines of that number: each window
        // sees its own drafts alone.
        QFETCH(DocumentKind, kind);
        InsertLine(kind, kNumber, kNumber + "HOSTA", "A1", 1);
        InsertLine(kind, kNumber, kNumber + "HOSTB", "B1", 1);
        InsertLine(kind, kNumber, kNumber, "SAVED", 1);
        InsertLine(kind, kNumber, kNumber + "HOSTA", "A2", 1);
        InsertLine(kind, kNumber, kNumber + "HOSTAB", "AB", 1);
        DocumentLinesModel a(kind);
        a.load(kNumber, kNumber + "HOSTA");
        QCOMPARE(Codes(a), QStringList({"A1", "A2"}));
        DocumentLinesModel b(kind);
        b.load(kNumber, kNumber + "HOSTB");
        QCOMPARE(Codes(b), QStringList({"B1"}));
    }

    void editsWriteTheLineAtOnce()
    {
        const qint64 id = InsertLine(DocumentKind::StockIn, kNumber, kNumber + "HOSTA", "A1", 1);
        DocumentLinesModel lines(DocumentKind::StockIn);
        lines.load(kNumber, kNumber + "HOSTA");
        lines.editLine(0, {{"dj", QVariant::fromValue(*Money::parse(u"2.5"))},
                           {"sl", 3},
                           {"zje", QVariant::fromValue(*Money::parse(u"7.5"))}});
        QCOMPARE(QueryValue("SELECT CONCAT_WS('/', dj, sl, zje) FROM rkinfo WHERE id = ?", {id}).toString(),
                 QString("2.5000/3/7.5000"));
        QCOMPARE(lines.money(0, lines.columnOf("zje")), *Money::parse(u"7.5"));
        QCOMPARE(lines.value(0, lines.columnOf("sl")).toInt(), 3);

        // A column editing may not change is refused before anything is written.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, lines.editLine(0, {{"wpbh", "X"}}));
        // A line deleted meanwhile is a failure, not a silent nothing.
        Execute("DELETE FROM rkinfo WHERE id = ?", {id});
        QVERIFY_THROWS_EXCEPTION(DbError, lines.editLine(0, {{"sl", 4}}));
    }

    void editsTheCountedFigures()
    {
        const qint64 id = InsertLine(DocumentKind::StockCount, kNumber, kNumber + "HOSTA", "A1", 1);
        DocumentLinesModel lines(DocumentKind::StockCount);
        lines.load(kNumber, kNumber + "HOSTA");
        lines.editLine(0, {{"pdsl", 5}, {"yksl", 2}, {"ykje", QVariant::fromValue(*Money::parse(u"24.70"))}});
        QCOMPARE(
            QueryValue("SELECT CONCAT_WS('/', pdsl, yksl, ykje) FROM pdinfo WHERE id = ?", {id}).toString(),
            QString("5/2/24.7000"));
    }

    void deletesTouchOnlyThisKey_data() { Kinds(); }
    void deletesTouchOnlyThisKey()
    {
        QFETCH(DocumentKind, kind);
        InsertLine(kind, kNumber, kNumber + "HOSTA", "A1", 1);
        InsertLine(kind, kNumber, kNumber + "HOSTB", "B1", 1);
        const qint64 saved = InsertLine(kind, kNumber, kNumber, "SAVED", 1);
        InsertLine(kind, kNumber, kNumber + "HOSTA", "A2", 1);
        InsertLine(kind, kNumber, kNumber + "HOSTA", "A3", 1);
        DocumentLinesModel lines(kind);
        lines.load(kNumber, kNumber + "HOSTA");

        lines.deleteLine(1);
        QCOMPARE(Codes(lines), QStringList({"A1", "A3"}));
        QCOMPARE(Stored(kind).size(), 4);

        // The one line under another key: deleting it through this model is refused.
        DocumentLinesModel other(kind);
        other.load(kNumber, kNumber + "HOSTA");
        Execute(QStringLiteral("UPDATE ") + LineTableOf(kind).table + QStringLiteral(" SET ") +
                LineTableOf(kind).keyColumn + QStringLiteral(" = 'ELSEWHERE' WHERE wpbh = 'A1'"));
        QVERIFY_THROWS_EXCEPTION(DbError, other.deleteLine(0));

        lines.deleteAll();
        QCOMPARE(Stored(kind), QStringList({kNumber + "/ELSEWHERE/A1", kNumber + "/" + kNumber + "HOSTB/B1",
                                            kNumber + "/" + kNumber + "/SAVED"}));
        QVERIFY(saved > 0);
    }

    void aNewNumberTakesTheDraftsAlong_data() { Kinds(); }
    void aNewNumberTakesTheDraftsAlong()
    {
        // The date changed: the document proposes another number; its drafts follow it, and
        // nothing of another host or a saved document moves.
        QFETCH(DocumentKind, kind);
        const QString next = QStringLiteral("RK202612160001");
        InsertLine(kind, kNumber, kNumber + "HOSTA", "A1", 1);
        InsertLine(kind, kNumber, kNumber + "HOSTB", "B1", 1);
        InsertLine(kind, kNumber, kNumber, "SAVED", 1);
        InsertLine(kind, kNumber, kNumber + "HOSTA", "A2", 1);
        DocumentLinesModel lines(kind);
        lines.load(kNumber, kNumber + "HOSTA");
        lines.rekey(next, next + "HOSTA");
        QCOMPARE(Codes(lines), QStringList({"A1", "A2"}));
        QCOMPARE(lines.number(), next);
        QCOMPARE(lines.draftKey(), next + "HOSTA");
        QCOMPARE(Stored(kind),
                 QStringList({next + "/" + next + "HOSTA/A1", kNumber + "/" + kNumber + "HOSTB/B1",
                              kNumber + "/" + kNumber + "/SAVED", next + "/" + next + "HOSTA/A2"}));
        // Lines under the new key keep being this document's.
        lines.deleteAll();
        QCOMPARE(Stored(kind).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDocumentLines)
#include "tst_documentlines.moc"
