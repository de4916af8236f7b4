// The four custom lists on the real database: a rename of list N rewrites the assets' column
// zdylbN and nothing else, a failure of its last statement leaves both tables, a change of letter
// case alone is a rename, and each list refuses duplicates with its own text.
#include "db.h"
#include "dictionarymembers.h"
#include "failingtrigger.h"
#include "singlecolumnlist.h"
#include "testdatabase.h"

#include <QtTest>

using namespace lumora;

namespace {

// The asset columns that hold texts the custom lists could match, the four lists' own and the
// custom text fields beside them.
const QStringList kAssetColumns = {"zdylb1", "zdylb2", "zdylb3", "zdylb4", "zdywb1", "zdywb2", "zdywb3", "zdywb4", "bz"};

QString Column(const QString &table, const QString &column)
{
    return QueryValue(QStringLiteral("SELECT GROUP_CONCAT(%2 ORDER BY id SEPARATOR '|') FROM %1").arg(table, column))
        .toString();
}

// Every asset column above, the disposed assets' custom lists and the four lists.
QMap<QString, QString> Snapshot()
{
    QMap<QString, QString> state;
    for (const QString &column : kAssetColumns)
        state.insert(QStringLiteral("zcinfo.") + column, Column(QStringLiteral("zcinfo"), column));
    for (int n = 1; n <= 4; ++n) {
        const QString list = QStringLiteral("zdy") + QString::number(n);
        state.insert(QStringLiteral("qlzcinfo.zdylb") + QString::number(n),
                     Column(QStringLiteral("qlzcinfo"), QStringLiteral("zdylb") + QString::number(n)));
        state.insert(list, Column(list, list));
    }
    return state;
}

// Assets: one holding text in every column, one holding it in no column, one holding it in
// another letter case (the same value by the database's comparison); a disposed asset holding
// it; each list holding text and another value.
void Fill(const QString &text)
{
    const QString columns = kAssetColumns.join(u',');
    const QString marks = QStringList(kAssetColumns.size(), QStringLiteral("?")).join(u',');
    const QString insert = QStringLiteral("INSERT INTO zcinfo (zcbh, %1) VALUES (?, %2)").arg(columns, marks);
    for (const auto &[number, value] : {std::pair{"1", text}, {"2", QStringLiteral("别的")}, {"3", text.toUpper()}}) {
        SqlQuery row(insert);
        row.bind(number);
        for (qsizetype i = 0; i < kAssetColumns.size(); ++i)
            row.bind(value);
        row.exec();
    }
    Execute(QStringLiteral("INSERT INTO qlzcinfo (zcbh, zdylb1, zdylb2, zdylb3, zdylb4) VALUES ('9', ?, ?, ?, ?)"),
            {text, text, text, text});
    for (int n = 1; n <= 4; ++n)
        for (const QString &value : {text, QStringLiteral("其他")})
            Execute(QStringLiteral("INSERT INTO zdy%1 (zdy%1) VALUES (?)").arg(n), {value});
}

qint64 IdOf(int n, const QString &text)
{
    return QueryValue(QStringLiteral("SELECT id FROM zdy%1 WHERE zdy%1 = ?").arg(n), {text}).toLongLong();
}

void AddListColumn()
{
    QTest::addColumn<int>("n");
    for (int n = 1; n <= 4; ++n)
        QTest::addRow("list %d", n) << n;
}

} // namespace

class TestCustomLists : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        Execute(QStringLiteral("DROP TRIGGER IF EXISTS custom_list_refuses"));
        LUMORA_RESET_TEST_DATABASE(m_database);
    }
    void cleanupTestCase()
    {
        if (Db::isOpen())
            Execute(QStringLiteral("DROP TRIGGER IF EXISTS custom_list_refuses"));
        m_database.drop();
    }

    void aRenameRewritesOnlyItsAssetColumn_data() { AddListColumn(); }
    void aRenameRewritesOnlyItsAssetColumn()
    {
        QFETCH(int, n);
        Fill(QStringLiteral("red"));
        const QString column = QStringLiteral("zdylb") + QString::number(n);
        const QString list = QStringLiteral("zdy") + QString::number(n);
        QMap<QString, QString> expected = Snapshot();
        expected[QStringLiteral("zcinfo.") + column] = QStringLiteral("蓝色|别的|蓝色");
        expected[list] = QStringLiteral("蓝色|其他");

        QVERIFY(SingleColumnList(CustomListMember(n)).rename(IdOf(n, "red"), "red", QStringLiteral("蓝色")));
        QCOMPARE(Snapshot(), expected);
    }

    // The row's update runs last; a trigger refusing it takes back the assets already rewritten.
    void aFailingLastStatementLeavesBothTables_data() { AddListColumn(); }
    void aFailingLastStatementLeavesBothTables()
    {
        QFETCH(int, n);
        Fill(QStringLiteral("red"));
        test::FailingTrigger refuse(QStringLiteral("zdy%1").arg(n), test::RefusedWrite::Update, {},
                                    QStringLiteral("refused"));
        const QMap<QString, QString> before = Snapshot();
        QVERIFY_THROWS_EXCEPTION(DbError, SingleColumnList(CustomListMember(n)).rename(IdOf(n, "red"), "red", "blue"));
        QCOMPARE(Snapshot(), before);
    }

    // The duplicate test leaves the edited row out, so "red" may become "Red".
    void aChangeOfLetterCaseAloneIsSaved_data() { AddListColumn(); }
    void aChangeOfLetterCaseAloneIsSaved()
    {
        QFETCH(int, n);
        Fill(QStringLiteral("red"));
        const QString column = QStringLiteral("zdylb") + QString::number(n);
        QVERIFY(SingleColumnList(CustomListMember(n)).rename(IdOf(n, "red"), "red", "Red"));
        QCOMPARE(Column(QStringLiteral("zdy") + QString::number(n), QStringLiteral("zdy") + QString::number(n)),
                 QStringLiteral("Red|其他"));
        QCOMPARE(Column(QStringLiteral("zcinfo"), column), QStringLiteral("Red|别的|Red"));
    }

    void duplicatesCarryTheListsOwnText_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("onAdd");
        QTest::addColumn<QString>("onEdit");
        QTest::newRow("list 1") << 1 << "自定义列表一字段名称重复，请检查！" << "自定义一字段名称重复，请检查！";
        QTest::newRow("list 2") << 2 << "自定义列表二字段名称重复，请检查！" << "自定义列表二字段名称重复，请检查！";
        QTest::newRow("list 3") << 3 << "自定义三字段名称重复，请检查！" << "自定义列表三字段名称重复，请检查！";
        QTest::newRow("list 4") << 4 << "自定义列表四字段名称重复，请检查！" << "自定义列表四字段名称重复，请检查！";
    }
    void duplicatesCarryTheListsOwnText()
    {
        QFETCH(int, n);
        QFETCH(QString, onAdd);
        QFETCH(QString, onEdit);
        Fill(QStringLiteral("red"));
        const SingleColumnList list(CustomListMember(n));
        const QMap<QString, QString> before = Snapshot();
        for (const QString &text : {QStringLiteral("red"), QStringLiteral(" RED ")}) {
            try {
                list.add(text);
                QFAIL("a duplicate was added");
            } catch (const CheckFailed &refused) {
                QCOMPARE(refused.message().text, onAdd);
                QCOMPARE(refused.message().caption, QStringLiteral("提示"));
                QCOMPARE(refused.message().icon, MessageIcon::Critical);
            }
            try {
                list.rename(IdOf(n, QStringLiteral("其他")), QStringLiteral("其他"), text);
                QFAIL("a rename onto another value was saved");
            } catch (const CheckFailed &refused) {
                QCOMPARE(refused.message().text, onEdit);
                QCOMPARE(refused.message().icon, MessageIcon::Critical);
            }
        }
        QCOMPARE(Snapshot(), before);
        // A value of another list is no duplicate.
        QVERIFY(list.add(QStringLiteral("新值")) > 0);
        QVERIFY(SingleColumnList(CustomListMember(n % 4 + 1)).add(QStringLiteral("新值")) > 0);
    }
};

QTEST_GUILESS_MAIN(TestCustomLists)
#include "tst_customlists.moc"
