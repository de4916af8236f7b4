// Two texts are one value only when they differ in nothing but letter case: the duplicate tests
// and rename cascades of the dictionaries, custom lists, custodians, categories and asset
// numbers tell apart rare characters outside the basic plane, emoji and a trailing blank, on a
// database brought up to date from the previous schema version.
#include "assetcardsave.h"
#include "assetcategories.h"
#include "db.h"
#include "dictionarymembers.h"
#include "singlecolumnlist.h"
#include "staff.h"

#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// The rename target for every kind: a text that neither `held` nor `other` can equal, so a copy
// that reads back as this was rewritten by the cascade.
const QString kNew = QStringLiteral("新值");
// The upgrade script run by `initTestCase` and again by the refusal test; it has to bring the
// version from 5 to 6.
const QString kUpgrade = QStringLiteral("0006_text_identity.sql");

// The tables and text columns as the previous schema version had them.
void BackToThePreviousVersion()
{
    // Lists only the base tables of the current database, so views are never converted.
    SqlQuery tables("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()"
                    " AND table_type = 'BASE TABLE'");
    // All names are read to the end before any ALTER runs, so no conversion runs while the listing
    // is still being read.
    tables.exec();
    QStringList names;
    while (tables.next())
        names << tables.text(0);
    // CONVERT TO rewrites every text column of the table, not only the table's default, so each
    // column gets the previous collation back.
    for (const QString &name : names)
        Execute(QStringLiteral("ALTER TABLE `%1` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                    .arg(name));
    // The database default is set too; the upgrade test checks this default afterwards.
    Execute("ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
    // Setting the version back to 5 makes the upgrade script due again; `initTestCase` then
    // expects 6.
    Execute("UPDATE schema_version SET version = 5");
}

// Returns the first column of the first row as an int; callers with no parameters pass `{}`.
int Count(const QString &sql, std::initializer_list<QVariant> values)
{
    return QueryValue(sql, values).toInt();
}

// Adds `text` to the kind's list, or the asset with that number; false when refused as taken.
bool Accepted(const std::function<void()> &add)
{
    // A refusal can arrive either as a failed result or as a thrown `CheckFailed`; both count as
    // "not accepted", so the caller compares a single bool.
    try {
        const TransactionResult result = RunInTransaction(add);
        return result.ok();
    } catch (const CheckFailed &) {
        return false;
    }
}

// An asset whose copy column holds text.
qint64 AddAsset(const QString &zcbh, const QString &column, const QString &text)
{
    // The column name is spliced in with `arg`, while the number and the copied text are bound;
    // the asset name is fixed.
    SqlQuery insert(QStringLiteral("INSERT INTO zcinfo (zcbh, zcmc, %1) VALUES (?, '资产', ?)").arg(column));
    insert.bind(zcbh).bind(text);
    insert.exec();
    // The new row's id lets the test read the copy column back after the rename.
    return insert.lastInsertId().toLongLong();
}

} // namespace

class TestTextIdentity : public QObject {
    Q_OBJECT

private slots:
    // Runs once: the fresh database is taken back to version 5, then upgraded through
    // `applyUpgradeTwice`, whose error text is printed if it fails.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        BackToThePreviousVersion();
        QString error;
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_database.name(), kUpgrade, &error),
                 qPrintable(error));
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 6);
    }
    // Each data row starts from reset content, so one row's `held` never meets another row's
    // `other`.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // Five kinds times five pairs make 25 rows, each named "kind, pair".
    void onlyLetterCaseMakesOneValue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        // Only the letter-case pair is one value; the others differ outside the basic plane, in
        // the emoji, or by the trailing blank alone.
        const QList<std::tuple<const char *, const char *, const char *, bool>> pairs = {
            {"rare characters", "王𠮷", "王𠀀", false},
            {"emoji", "库房😀", "库房😁", false},
            {"emoji and rare character", "库房😀", "库房𠀀", false},
            {"trailing blank", "库房😀", "库房😀 ", false},
            {"letter case", "ABC", "abc", true},
        };
        // Every kind is crossed with every pair, so each kind meets the same five cases.
        for (const char *kind : {"dictionary", "custom list", "custodian", "category", "asset number"})
            for (const auto &[name, held, other, same] : pairs)
                QTest::addRow("%s, %s", kind, name) << QString::fromLatin1(kind) << QString::fromUtf8(held)
                                                    << QString::fromUtf8(other) << same;
    }
    // The kind's duplicate test refuses `other` after `held` only when they are one value (after
    // the trimming the kind's entry does), and renaming `held` rewrites a copy of `other` only then.
    void onlyLetterCaseMakesOneValue()
    {
        QFETCH(QString, kind);
        QFETCH(QString, held);
        QFETCH(QString, other);
        QFETCH(bool, same);
        // The asset number is compared as typed, while the other kinds trim. In the "trailing
        // blank" row, for example, `other` trims to `held`, so a dictionary refuses it even though
        // `same` is false, but an asset number accepts it.
        const bool refused = same || (kind != u"asset number" && other.trimmed() == held);

        // Dictionaries and custom lists both go through `SingleColumnList`; they differ only in
        // the member and in the copy column.
        if (kind == u"dictionary" || kind == u"custom list") {
            const SingleColumnListMember member =
                kind == u"dictionary" ? FindDictionaryMember("cfdd_set")->list : CustomListMember(1);
            // The column of `zcinfo` that holds a copy of this list's values.
            const QString copy = kind == u"dictionary" ? "cfdd" : "zdylb1";
            const SingleColumnList list(member);
            const qint64 id = list.add(held);
            QCOMPARE(Accepted([&] { list.add(other); }), !refused);
            // The asset holds `other`, not `held`, so renaming `held` rewrites it only when the
            // database takes the two as one value.
            const qint64 holder = AddAsset("Z1", copy, other);
            list.rename(id, held, kNew);
            QCOMPARE(QueryValue(QStringLiteral("SELECT %1 FROM zcinfo WHERE id = ?").arg(copy), {holder})
                         .toString(),
                     same ? kNew : other);
        } else if (kind == u"custodian") {
            // The number and the name are both `held`, so the duplicate test on the number and the
            // rename on the name meet the same text.
            StaffRecord record;
            record.ygbh = held;
            record.ygxm = held;
            record.id = Staff::add(record);
            StaffRecord second;
            second.ygbh = other;
            // The second person gets a different name, so a refusal can come only from the number
            // `other`.
            second.ygxm = "另一人";
            QCOMPARE(Accepted([&] { Staff::add(second); }), !refused);
            const qint64 holder = AddAsset("Z1", "bgry", other);
            StaffRecord renamed = record;
            renamed.ygxm = kNew;
            Staff::edit(record, renamed);
            QCOMPARE(QueryValue("SELECT bgry FROM zcinfo WHERE id = ?", {holder}).toString(),
                     same ? kNew : other);
        } else if (kind == u"category") {
            // A default node stands for the top of the tree, so both categories are added at the
            // first level.
            const CategoryNode root;
            int id = 0;
            // The first add must succeed; the id it returns is captured inside the transaction for
            // the later edit.
            const TransactionResult added = RunInTransaction([&] {
                id = AssetCategories::add(root, {held, "甲", ""});
            });
            QVERIFY2(added.ok(), qPrintable(added.message.text));
            // The second category's second argument differs from the first's, so a refusal rests
            // on the first argument alone.
            QCOMPARE(Accepted([&] { AssetCategories::add(root, {other, "乙", ""}); }), !refused);
            // The asset's copy is the node text `other` would have with the held category's second
            // part, so it can match the held node only through the first part.
            const QString otherText = AssetCategories::NodeText(other, "甲");
            const qint64 holder = AddAsset("Z1", "zcfl", otherText);
            // The edit is given the stored category as id, level 1 and its current node text; only
            // the first part changes, to `kNew`.
            CategoryNode node;
            node.id = id;
            node.level = 1;
            node.text = AssetCategories::NodeText(held, "甲");
            const TransactionResult edited = RunInTransaction([&] {
                AssetCategories::edit(node, {kNew, "甲", ""});
            });
            QVERIFY2(edited.ok(), qPrintable(edited.message.text));
            QCOMPARE(QueryValue("SELECT zcfl FROM zcinfo WHERE id = ?", {holder}).toString(),
                     same ? AssetCategories::NodeText(kNew, "甲") : otherText);
        } else {
            AssetRecord record;
            record.zcbh = held;
            record.zcmc = "资产";
            AssetCardSave save;
            QVERIFY(RunInTransaction([&] { record.id = save.add(record); }).ok());
            // Clearing the id makes `add` insert a second asset with the same fields but number
            // `other`.
            AssetRecord second = record;
            second.id = 0;
            second.zcbh = other;
            QCOMPARE(Accepted([&] { AssetCardSave().add(second); }), !refused);
            // A row in another table copies the number `other`; the number change below cascades
            // to it only when the two numbers are one value.
            Execute("INSERT INTO zc_jc (zcbh, jcrq, jc_id) VALUES (?, '2024-01-01', 'JC1')", {other});
            record.zcbh = kNew;
            QVERIFY(RunInTransaction([&] { save.edit(record); }).ok());
            // Exactly one row must carry the expected number, whichever way the cascade went.
            QCOMPARE(Count("SELECT COUNT(*) FROM zc_jc WHERE zcbh = ?", {same ? kNew : other}), 1);
        }
    }

    // Texts the former collation kept apart but the new one takes as one stop the upgrade before
    // anything changes, naming the list and the texts; renamed, the upgrade goes through.
    void upgradeRefusesTextsThatWouldMerge()
    {
        // `initTestCase` already upgraded this database, so it is taken back to version 5 first.
        BackToThePreviousVersion();
        // A half-width and a full-width spelling of the same text, plus a third value that clashes
        // with neither.
        Execute("INSERT INTO cfdd_set (cfdd) VALUES ('A1'), ('Ａ1'), ('库房')");
        QString error;
        // The upgrade must fail and report the pair in its error text.
        QVERIFY(!test::TestDatabase::applyUpgradeTwice(m_database.name(), kUpgrade, &error));
        QVERIFY2(error.contains(
                     QString::fromUtf8("存放地点中的“A1”与“Ａ1”将被视为同一个值，请先修改其中之一再升级。")),
                 qPrintable(error));
        // Nothing may have changed: the version is still 5 and the list table keeps the previous
        // collation.
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 5);
        QCOMPARE(QueryValue("SELECT table_collation FROM information_schema.tables"
                            " WHERE table_schema = DATABASE() AND table_name = 'cfdd_set'")
                     .toString(),
                 QString("utf8mb4_general_ci"));

        // The binary collation makes the match exact, so only the full-width row is renamed,
        // whatever the column's own collation takes as equal.
        Execute("UPDATE cfdd_set SET cfdd = 'A2' WHERE cfdd = 'Ａ1' COLLATE utf8mb4_bin");
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_database.name(), kUpgrade, &error),
                 qPrintable(error));
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 6);
        // The new default is case-insensitive, accent-sensitive and no-pad, which is why the
        // trailing blank and the rare characters stay apart in the rows above.
        QCOMPARE(QueryValue("SELECT default_collation_name FROM information_schema.schemata WHERE "
                            "schema_name = DATABASE()")
                     .toString(),
                 QString("utf8mb4_uca1400_nopad_as_ci"));
        // Columns without a collation give NULL for `<>` and are not counted, so only text columns
        // left on another collation would fail this.
        QCOMPARE(Count("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE()"
                       " AND collation_name <> 'utf8mb4_uca1400_nopad_as_ci'",
                       {}),
                 0);
    }

private:
    test::TestDatabase m_database;
};

// The tests open no widgets, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestTextIdentity)
#include "tst_textidentity.moc"
