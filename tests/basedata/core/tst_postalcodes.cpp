// The postal and area code directory's rules on the real database: the entry checks in their
// order, the search taken literally, and the duplicate test of add and edit.
#include "db.h"
#include "postalcodes.h"

#include "testdatabase.h"
#include "workstations.h"

#include <QtTest>

#include <functional>

using namespace lumora;

namespace {

qint64 Add(const QString &province, const QString &city, const QString &tel = {}, const QString &post = {})
{
    // Id 0 marks a new record; the id add returns is passed back.
    return PostalCodes::add({0, province, city, tel, post});
}

QStringList Found(const SqlCondition &condition)
{
    // The condition's values are bound in order, and the list is ordered by id; column 1 of the
    // list is the city.
    QString sql = PostalCodes::ListSelect();
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    SqlQuery query(sql + QStringLiteral(" ORDER BY id"));
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QStringList found;
    while (query.next())
        found << query.text(1);
    return found;
}

PostalCodeRecord Load(qint64 id)
{
    // A row that is gone yields a default record.
    SqlQuery query(QStringLiteral("SELECT province, city, tel_id, post_id FROM ybqh WHERE id = ?"), {QVariant(id)});
    query.exec();
    if (!query.next())
        return {};
    return {id, query.text(0), query.text(1), query.text(2), query.text(3)};
}

} // namespace

class TestPostalCodes : public QObject {
    Q_OBJECT

    test::TestDatabase m_db;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_db); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        // Empties ybqh as well, so each case starts from an empty directory whatever the reset
        // leaves in it.
        Execute(QStringLiteral("DELETE FROM ybqh"));
    }
    void cleanupTestCase() { m_db.drop(); }

    void checks_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<bool>("cityFocus");
        QTest::addColumn<bool>("warning");
        // Province is checked before city. Only the length refusal carries a warning icon, and
        // only city refusals put the focus on the city.
        QTest::newRow("province blank") << "  " << "" << "请填写省份名称！" << false << false;
        QTest::newRow("province quote") << "河'北" << "" << "省份名称中不能出现引号！" << false << false;
        // Eleven characters are one too many, whether hanzi or latin letters.
        QTest::newRow("province eleven") << "一二三四五六七八九十一" << "城" << "省份名称最多只能保存10个汉字！" << false
                                         << true;
        // Blanks are trimmed before the length is counted, so ten characters pass.
        QTest::newRow("province ten, trimmed") << " 一二三四五六七八九十 " << "城" << "" << false << false;
        QTest::newRow("province eleven latin") << "abcdefghijk" << "城" << "省份名称最多只能保存10个汉字！" << false
                                               << true;
        QTest::newRow("city blank") << "河北省" << " " << "请填写城市名称！" << true << false;
        QTest::newRow("city quote") << "河北省" << "石'家庄" << "城市名称中不能出现引号！" << true << false;
        QTest::newRow("accepted") << "河北省" << "石家庄市" << "" << false << false;
    }
    void checks()
    {
        QFETCH(QString, province);
        QFETCH(QString, city);
        QFETCH(QString, message);
        QFETCH(bool, cityFocus);
        QFETCH(bool, warning);
        // Only province and city are filled; the codes stay empty.
        const auto refusal = PostalCodes::Check({0, province, city, {}, {}});
        QCOMPARE(refusal ? refusal->message.text : QString(), message);
        if (refusal) {
            QCOMPARE(refusal->message.caption, QStringLiteral("提示"));
            QCOMPARE(refusal->focus == PostalCodeField::City, cityFocus);
            QCOMPARE(refusal->message.icon == MessageIcon::Warning, warning);
        }
    }

    // The longest accepted province fits its column.
    void tenCharacterProvinceIsStored()
    {
        const qint64 id = Add(QStringLiteral("一二三四五六七八九十"), QStringLiteral("城"));
        QCOMPARE(Load(id).province, QStringLiteral("一二三四五六七八九十"));
    }

    void search_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cities");
        // Criterion 0 searches the province, 1 the city, 2 the area code and 3 the postal code, as
        // the rows below show; blank text gives every row.
        const QStringList all{"北京市", "石家庄市", "O'Hare", "百分%城", "下_划", "朝阳市", "朝阳区"};
        QTest::newRow("blank, any criterion") << 3 << "  " << all;
        // 010 and 0105 contain "10", while 0421 and the others do not.
        QTest::newRow("area code contains 10") << 2 << "10" << QStringList{"北京市", "朝阳区"};
        QTest::newRow("province") << 0 << "河北" << QStringList{"石家庄市"};
        QTest::newRow("city with a quote") << 1 << "O'H" << QStringList{"O'Hare"};
        // % and _ must match only themselves, not act as LIKE wildcards.
        QTest::newRow("percent literal") << 1 << "%" << QStringList{"百分%城"};
        QTest::newRow("underscore literal") << 1 << "_" << QStringList{"下_划"};
        // Only 050000 contains 0000.
        QTest::newRow("postal code") << 3 << "0000" << QStringList{"石家庄市"};
        QTest::newRow("same city, two provinces") << 1 << "朝阳" << QStringList{"朝阳市", "朝阳区"};
    }
    void search()
    {
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QStringList, cities);
        Add("北京市", "北京市", "010");
        Add("河北省", "石家庄市", "0311", "050000");
        Add("外地", "O'Hare", "773");
        Add("外地", "百分%城", "1");
        Add("外地", "下_划", "2");
        Add("辽宁省", "朝阳市", "0421");
        Add("北京市", "朝阳区", "0105");
        QCOMPARE(Found(PostalCodes::SearchCondition(criterion, text)), cities);
    }

    void addRefusesTheSamePairOnly()
    {
        Add("北京市", "朝阳区");
        // The same city under another province is a different pair and is accepted.
        Add("辽宁省", "朝阳区"); // the same city under another province
        try {
            // Trimmed, this is the first pair again, so it is refused and the count stays 2.
            Add(" 北京市 ", "朝阳区 ");
            QFAIL("the same pair was added twice");
        } catch (const CheckFailed &refused) {
            QCOMPARE(refused.message().text, PostalCodes::duplicateOnAdd().text);
            QCOMPARE(refused.message().caption, QStringLiteral("记录重复"));
        }
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM ybqh").toInt(), 2);
    }

    void edits_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<bool>("refused");
        // The row may keep its own pair, even spelled in another letter case, and may move to a
        // free pair.
        QTest::newRow("codes only") << "北京市" << "Chaoyang" << "0109" << false;
        QTest::newRow("letter case only") << "北京市" << "CHAOYANG" << "010" << false;
        QTest::newRow("moved to a free pair") << "辽宁省" << "Chaoyang" << "0421" << false;
        // Refused both as written and with blanks, since the pair is trimmed before the test.
        QTest::newRow("onto another row's pair") << "北京市" << "海淀区" << "010" << true;
        QTest::newRow("onto it, with blanks") << " 北京市" << "海淀区 " << "010" << true;
    }
    void edits()
    {
        QFETCH(QString, province);
        QFETCH(QString, city);
        QFETCH(QString, tel);
        QFETCH(bool, refused);
        const PostalCodeRecord old = Load(Add("北京市", "Chaoyang", "010"));
        Add("北京市", "海淀区", "010");
        const PostalCodeRecord edited{old.id, province, city, tel, QStringLiteral("100020")};
        try {
            PostalCodes::edit(old, edited);
            QVERIFY(!refused);
            // edit stores the trimmed values.
            QCOMPARE(Load(old.id), PostalCodes::Trimmed(edited));
        } catch (const CheckFailed &refusal) {
            QVERIFY(refused);
            QCOMPARE(refusal.message().text, PostalCodes::duplicateOnEdit().text);
            // A refused edit leaves the row as it was.
            QCOMPARE(Load(old.id), old);
        }
    }

    // Two workstations saving one province and city at the same moment: one waits for the
    // other's commit and is refused; the pair is stored once.
    void twoWorkstationsAtOnce()
    {
        const PostalCodeRecord pair{0, QStringLiteral("北京市"), QStringLiteral("朝阳区"), QStringLiteral("010"), {}};
        // Even rounds race two adds of the pair; odd rounds race an add against an edit that moves
        // the Liaoning row onto the same pair.
        for (int round = 0; round < 5; ++round) {
            Execute("DELETE FROM ybqh");
            const PostalCodeRecord other = Load(Add("辽宁省", "朝阳市"));
            const std::function<QString(QSqlDatabase)> add = [&](QSqlDatabase db) {
                return test::CommitOrRefusal(db, [&] { PostalCodes::add(pair, db); return QStringLiteral("stored"); });
            };
            const std::function<QString(QSqlDatabase)> edit = [&](QSqlDatabase db) {
                return test::CommitOrRefusal(db, [&] {
                    PostalCodes::edit(other, PostalCodeRecord{other.id, pair.province, pair.city, {}, {}}, db);
                    return QStringLiteral("stored");
                });
            };
            // Each function runs on its own connection to the test database; an outcome is
            // "stored" or the refusal text.
            QStringList outcomes = test::RunAsWorkstations(m_db.name(), {add, round % 2 ? edit : add});
            QVERIFY2(outcomes.contains(QStringLiteral("stored")), qPrintable(outcomes.join(u'|')));
            QVERIFY2(outcomes.contains(PostalCodes::duplicateOnAdd().text)
                         || outcomes.contains(PostalCodes::duplicateOnEdit().text),
                     qPrintable(outcomes.join(u'|')));
            // Whichever order the two took, the pair is stored once.
            QCOMPARE(QueryValue("SELECT COUNT(*) FROM ybqh WHERE province = '北京市' AND city = '朝阳区'").toInt(), 1);
        }
    }

    void editOrDeleteOfAGoneRowFails()
    {
        const PostalCodeRecord old = Load(Add("北京市", "北京市"));
        // Once the row is removed, editing or removing it throws DbError rather than passing
        // silently.
        PostalCodes::remove(old.id);
        QVERIFY_THROWS_EXCEPTION(DbError, PostalCodes::edit(old, old));
        QVERIFY_THROWS_EXCEPTION(DbError, PostalCodes::remove(old.id));
    }
};

QTEST_GUILESS_MAIN(TestPostalCodes)
#include "tst_postalcodes.moc"
