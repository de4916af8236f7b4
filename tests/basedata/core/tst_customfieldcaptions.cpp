// Custom field captions on the real database: a rename and the restore each write zdsz and the
// register grid's fieldshow titles together, and a failure leaves both as they were.
#include "customfieldcaptions.h"
#include "db.h"
#include "failingtrigger.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

CustomFieldCaption Row(const QString &field)
{
    // All captions are loaded and the first one for the field is returned. An unknown field gives
    // a default-constructed caption.
    for (const CustomFieldCaption &row : CustomFieldCaptions::load())
        if (row.field == field)
            return row;
    return {};
}

// Every caption in use and every fieldshow title, of any grid, as one text to compare.
QString Snapshot()
{
    // The zdsz captions are listed first, then every grid's titles, each in id order, so a change
    // to either table alters the text.
    QStringList lines;
    SqlQuery captions(QStringLiteral("SELECT zd, new_name FROM zdsz ORDER BY id"));
    captions.exec();
    while (captions.next())
        lines << captions.text(0) + "=" + captions.text(1);
    SqlQuery titles(QStringLiteral("SELECT table_name, field_name, f_name FROM fieldshow ORDER BY id"));
    titles.exec();
    while (titles.next())
        lines << titles.text(0) + "." + titles.text(1) + "=" + titles.text(2);
    return lines.join('\n');
}

QString Title(const QString &table, const QString &field)
{
    // The restore test treats an empty result as a column the register grid does not show.
    return QueryValue("SELECT f_name FROM fieldshow WHERE table_name = ? AND field_name = ?", {table, field}).toString();
}

} // namespace

class TestCustomFieldCaptions : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase()
    {
        // A trigger of this name is dropped in case a test stopped before removing it.
        Execute("DROP TRIGGER IF EXISTS zdsz_fails");
        m_database.drop();
    }

    void fifteenRowsByIdWithTheirDefaults()
    {
        const QList<CustomFieldCaption> rows = CustomFieldCaptions::load();
        // The captions come in id order, zdylb1 first and zdyrq3 last.
        QCOMPARE(rows.size(), 15);
        QCOMPARE(rows.first().field, QString("zdylb1"));
        QCOMPARE(rows.first().defaultCaption, QString("列表项一"));
        QCOMPARE(rows.last().field, QString("zdyrq3"));
        QCOMPARE(rows.last().defaultCaption, QString("日期项三"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("refusal");
        // An empty refusal means the caption is accepted and the rename must succeed.
        QTest::newRow("empty") << "" << "请输入现字段名称！";
        QTest::newRow("blanks") << "   " << "请输入现字段名称！";
        QTest::newRow("quote") << "资产'用途" << "字段名称中不能出现引号！";
        // Ten characters are accepted, so refusal sets no length limit.
        QTest::newRow("longer than five characters") << "非常长的资产用途说明" << "";
        QTest::newRow("backslash") << "用途\\" << "";
    }
    void refusals()
    {
        QFETCH(QString, caption);
        QFETCH(QString, refusal);
        QCOMPARE(CustomFieldCaptions::refusal(caption), refusal);
        const QString before = Snapshot();
        // A refused rename comes back as the transaction result's message rather than as a thrown
        // error.
        const TransactionResult result = RunInTransaction([&] { CustomFieldCaptions::rename(Row("zdywb1"), caption); });
        QCOMPARE(result.ok(), refusal.isEmpty());
        if (!refusal.isEmpty()) {
            QCOMPARE(result.message.text, refusal);
            QCOMPARE(Snapshot(), before);
        } else {
            // The stored caption is the input trimmed.
            QCOMPARE(Row("zdywb1").caption, caption.trimmed());
        }
    }

    void renameWritesTheCaptionAndTheRegisterTitleOnly()
    {
        // Another grid showing the same column keeps its own title.
        Execute("INSERT INTO fieldshow (table_name, field_name, f_name) VALUES ('zcql', 'zdywb1', '旧标题')");
        QString expected = Snapshot();
        // Only two lines of the snapshot may change: the zdsz caption and the zcinfo title.
        expected.replace("zdywb1=自定义文本一", "zdywb1=资产用途");
        expected.replace("zcinfo.zdywb1=" + Title("zcinfo", "zdywb1"), "zcinfo.zdywb1=资产用途");
        // The blanks around the new caption are trimmed before it is stored.
        QVERIFY(RunInTransaction([] { CustomFieldCaptions::rename(Row("zdywb1"), " 资产用途 "); }).ok());
        QCOMPARE(Snapshot(), expected);
        QCOMPARE(Title("zcinfo", "zdywb1"), QString("资产用途"));
        QCOMPARE(Title("zcql", "zdywb1"), QString("旧标题"));
    }

    void twoColumnsMayShareACaption()
    {
        QVERIFY(RunInTransaction([] { CustomFieldCaptions::rename(Row("zdywb1"), "备注"); }).ok());
        // No uniqueness is enforced, so two columns can take the same caption.
        QVERIFY(RunInTransaction([] { CustomFieldCaptions::rename(Row("zdywb2"), "备注"); }).ok());
        QCOMPARE(Row("zdywb2").caption, QString("备注"));
    }

    void restoreBringsBackAllFifteen()
    {
        Execute("UPDATE zdsz SET new_name = CONCAT('改', id)");
        // The titles of custom columns are changed in every grid, not only on zcinfo.
        Execute("UPDATE fieldshow SET f_name = CONCAT('改', id) WHERE field_name LIKE 'zdy%'");
        QVERIFY(RunInTransaction([] { CustomFieldCaptions::restoreDefaults(); }).ok());
        for (const CustomFieldCaption &row : CustomFieldCaptions::load()) {
            QCOMPARE(row.caption, row.defaultCaption);
            // Only columns that zcinfo shows have a register title to check.
            if (!Title("zcinfo", row.field).isEmpty())
                QCOMPARE(Title("zcinfo", row.field), row.defaultCaption);
        }
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM fieldshow WHERE table_name = 'zcinfo' AND f_name LIKE '改%'").toInt(), 0);
        // Other grids' titles are not the register's: they stay.
        QVERIFY(QueryValue("SELECT COUNT(*) FROM fieldshow WHERE table_name <> 'zcinfo' AND f_name LIKE '改%'").toInt()
                == QueryValue("SELECT COUNT(*) FROM fieldshow WHERE table_name <> 'zcinfo' AND field_name LIKE 'zdy%'").toInt());
    }

    void aFailureLeavesBothTables_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("rename") << false;
        QTest::newRow("restore defaults") << true;
    }
    void aFailureLeavesBothTables()
    {
        QFETCH(bool, restore);
        // The captions are first made different from their defaults, so the restore also has rows
        // to update.
        Execute("UPDATE zdsz SET new_name = CONCAT('改', id)");
        // The fieldshow statement runs first; the zdsz one then fails.
        test::FailingTrigger refuse("zdsz", test::RefusedWrite::Update, {}, "refused");
        const QString before = Snapshot();
        const TransactionResult result = RunInTransaction([&] {
            if (restore)
                CustomFieldCaptions::restoreDefaults();
            else
                CustomFieldCaptions::rename(Row("zdywb1"), "资产用途");
        });
        refuse.remove();
        // The status must be Error, not merely a result that is not ok.
        QCOMPARE(result.status, TransactionResult::Status::Error);
        QCOMPARE(Snapshot(), before);
    }

    void aRowGoneIsAFailure()
    {
        const CustomFieldCaption row = Row("zdywb1");
        // Once the row is deleted, the rename's update finds no row.
        Execute("DELETE FROM zdsz WHERE id = ?", {row.id});
        const QString before = Snapshot();
        QVERIFY(!RunInTransaction([&] { CustomFieldCaptions::rename(row, "资产用途"); }).ok());
        // The fieldshow titles are unchanged too, even though the rename failed only on zdsz.
        QCOMPARE(Snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(TestCustomFieldCaptions)
#include "tst_customfieldcaptions.moc"
