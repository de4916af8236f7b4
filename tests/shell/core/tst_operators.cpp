// Operators and rights against the real database: the permission table against the `operator`
// columns, the rights test, saving rights, adding and deleting operators, changing a password.
#include "db.h"
#include "operatornames.h"
#include "operatorrepository.h"
#include "permissions.h"
#include "stringcipher.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// If the operator cannot be added, qFatal stops the whole test run, so callers can rely on getting
// back the new row's id.
int addOperator(const QString &name, const QString &password = QStringLiteral("pw"))
{
    const AddOperatorResult result = OperatorRepository::addOperator(name, password);
    if (!result.added())
        qFatal("could not add the operator");
    return result.id;
}

// The repository leaves the transaction to its caller, as the rights window runs it.
TransactionResult saveRights(int id, const QSet<QString> &granted)
{
    // The lambda captures id and granted by reference. The returned TransactionResult is what the
    // slots check with ok() or status.
    return RunInTransaction([&] { OperatorRepository::saveRights(id, granted); });
}

// Reads the pass column exactly as stored, for passing to passwordMatches or DecryptPassword.
QString storedPassword(const QString &name)
{
    return QueryValue("select pass from operator where czy=?", {name}).toString();
}

} // namespace

// The database is created once for the class and reset before each slot. After a reset, the
// administrator is the only operator.
class TestOperators : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // The five groups and their leaf counts (5, 21, 64, 16 and 36) add up to 142, the number of
    // rights columns checked in the next slot.
    void treeHasTheFiveGroupsInOrder()
    {
        const QList<PermissionGroup> &groups = PermissionGroups();
        QStringList captions;
        QList<int> sizes;
        for (const PermissionGroup &group : groups) {
            captions.append(group.caption);
            sizes.append(int(group.leaves.size()));
        }
        QCOMPARE(captions, QStringList({"系统管理", "基础数据", "资产管理", "统计报表", "低值易耗品管理"}));
        QCOMPARE(sizes, QList<int>({5, 21, 64, 16, 36}));
        QCOMPARE(PermissionCaption("xtgl_setquanxian"), QString("设置操作员权限"));
        QCOMPARE(PermissionCaption("dzyhp_gysytk_designer"), QString("供应商应退款--报表设计"));
    }

    // Lists the operator columns other than id, czy and pass, in table order. PermissionColumns
    // must match this list exactly: 142 names, no duplicates (the set check), and the same order.
    // Adding a column to the table or to the tree without the other breaks this test.
    void everyRightsColumnOfTheTableIsInTheTreeOnce()
    {
        SqlQuery columns("select column_name from information_schema.columns where table_schema=database() "
                         "and table_name='operator' and column_name not in ('id','czy','pass') "
                         "order by ordinal_position");
        columns.exec();
        QStringList inTable;
        while (columns.next())
            inTable.append(columns.text(0));
        QCOMPARE(inTable.size(), 142);
        QCOMPARE(PermissionColumns().size(), 142);
        QCOMPARE(QSet<QString>(PermissionColumns().begin(), PermissionColumns().end()).size(), 142);
        QCOMPARE(PermissionColumns(), inTable);
    }

    // The one operator after a reset holds all 142 rights and its stored password matches "947".
    void administratorHasEveryRightAndTheInitialPassword()
    {
        const QList<OperatorEntry> operators = OperatorRepository::list();
        QCOMPARE(operators.size(), 1);
        QCOMPARE(operators.first().czy, QString("系统管理员"));
        QCOMPARE(OperatorRepository::loadRights(operators.first().id)->size(), 142);
        QVERIFY(OperatorRepository::passwordMatches(storedPassword("系统管理员"), "947"));
    }

    // Saving a single column gives the operator exactly that right and no other, while the
    // administrator keeps every right.
    void permissionFollowsTheStoredColumn()
    {
        const int id = addOperator("张三");
        QVERIFY(!OperatorHasPermission("张三", "xtgl_xtrz")); // a new operator has no rights
        QVERIFY(saveRights(id, {"xtgl_xtrz"}).ok());
        QVERIFY(OperatorHasPermission("张三", "xtgl_xtrz"));
        QVERIFY(!OperatorHasPermission("张三", "xtgl_xtcs"));
        QVERIFY(OperatorHasPermission("系统管理员", "xtgl_xtcs"));
    }

    // Once the row is deleted, its saved right no longer counts.
    void permissionRefusesAGoneRowAndAForeignColumn()
    {
        const int id = addOperator("李四");
        QVERIFY(saveRights(id, {"xtgl_xtrz"}).ok());
        OperatorRepository::deleteOperator(id);
        QVERIFY(!OperatorHasPermission("李四", "xtgl_xtrz"));
        // Only names of the fixed table reach the statement.
        QVERIFY(!OperatorHasPermission("系统管理员", "pass"));
        // pass is a column of the table but not a right, so it is refused. A name containing
        // backquotes is refused as well rather than being written into the statement.
        QVERIFY(!OperatorHasPermission("系统管理员", "xtgl_xtrz` or 1=1 or `czy"));
    }

    // Adds one row for the first leaf and one for the last leaf of each group, ten rows in all,
    // each named after its column.
    void savingOneLeafSetsExactlyThatColumn_data()
    {
        QTest::addColumn<QString>("column");
        for (const PermissionGroup &group : PermissionGroups()) {
            const QString first = QString::fromLatin1(group.leaves.first().column);
            const QString last = QString::fromLatin1(group.leaves.last().column);
            QTest::newRow(qPrintable(first)) << first;
            QTest::newRow(qPrintable(last)) << last;
        }
    }
    void savingOneLeafSetsExactlyThatColumn()
    {
        QFETCH(QString, column);
        const int id = addOperator("王五");
        const QSet<QString> all(PermissionColumns().begin(), PermissionColumns().end());
        // Granting every right first means the next save has to clear 141 columns, not just set
        // the one it is given.
        QVERIFY(saveRights(id, all).ok()); // every other column must be cleared
        QVERIFY(saveRights(id, {column}).ok());
        QCOMPARE(*OperatorRepository::loadRights(id), QSet<QString>({column}));
        // Reads the column straight from the table to confirm it holds 1, without relying on
        // loadRights.
        QCOMPARE(QueryValue("select `" + column + "` from operator where id=?", {id}).toInt(), 1);
    }

    // Saving the second operator's rights must leave the first operator's row as it was.
    void savingRightsLeavesOtherOperatorsUnchanged()
    {
        const int a = addOperator("甲");
        const int b = addOperator("乙");
        QVERIFY(saveRights(b, {"base_bmyg", "tjbb_bbhf"}).ok());
        QVERIFY(saveRights(a, {"xtgl_modi_pass"}).ok());
        QCOMPARE(*OperatorRepository::loadRights(b), QSet<QString>({"base_bmyg", "tjbb_bbhf"}));
        QCOMPARE(*OperatorRepository::loadRights(a), QSet<QString>({"xtgl_modi_pass"}));
    }

    void administratorsRightsAreNeverSaved()
    {
        const int admin = OperatorRepository::list().first().id;
        // Even an empty set, which would clear every right, is refused with CheckFailed rather
        // than Error, and the administrator keeps all 142 rights.
        const TransactionResult result = saveRights(admin, {});
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, QString("不能给超级用户——系统管理员授权！"));
        QCOMPARE(OperatorRepository::loadRights(admin)->size(), 142);
    }

    void savingRightsOfAGoneRowFails()
    {
        const int id = addOperator("丙");
        OperatorRepository::deleteOperator(id);
        // For an id with no row, saving reports Error and loadRights returns an empty optional.
        QCOMPARE(saveRights(id, {"xtgl_xtrz"}).status, TransactionResult::Status::Error);
        QVERIFY(!OperatorRepository::loadRights(id).has_value());
    }

    // Each row gives the first check that fails and the field to focus. The name is checked for
    // blanks, then for quotes, and this quote check comes before the empty-password check. The
    // password is checked before the duplicate-name check, and the name is trimmed before that
    // duplicate check.
    void addRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        const int name = int(OperatorField::Name);
        const int password = int(OperatorField::Password);
        QTest::newRow("empty name") << ""
                                    << "pw"
                                    << "请填写操作员名！" << name;
        QTest::newRow("blank name") << "   "
                                    << "pw"
                                    << "请填写操作员名！" << name;
        QTest::newRow("quote before password") << "o'neil"
                                               << ""
                                               << "操作员名称中不能出现引号！" << name;
        QTest::newRow("empty password") << "赵六"
                                        << ""
                                        << "请填写该操作员的登陆密码！" << password;
        QTest::newRow("blank password") << "赵六"
                                        << "   "
                                        << "请填写该操作员的登陆密码！" << password;
        // QChar(0xD840) is a high surrogate, and here it is followed by 'x' instead of a low
        // surrogate, so the string is not valid UTF-16.
        QTest::newRow("password that cannot be stored") << " 系统管理员 "
                                                        << QString(QChar(0xD840)) + "x"
                                                        << "登陆密码中有无法保存的字符，请改用其他字符！"
                                                        << password;
        QTest::newRow("duplicate after password") << " 系统管理员 "
                                                  << "x"
                                                  << "操作员名称重复，请检查！" << name;
    }
    void addRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(int, focus);
        const AddOperatorResult result = OperatorRepository::addOperator(name, password);
        QVERIFY(!result.added());
        QCOMPARE(result.refusal->message.text, message);
        QCOMPARE(int(result.refusal->focus), focus);
        // After any refusal only the administrator row remains, so nothing was inserted.
        QCOMPARE(OperatorRepository::list().size(), 1);
    }

    // The name and the password are stored trimmed. The password typed at login is also trimmed,
    // so " secret" matches but "Secret" does not. The new operator comes after the administrator
    // and starts with no rights.
    void addedOperatorComesLastAndLogsInWithoutTheBlanks()
    {
        const AddOperatorResult result = OperatorRepository::addOperator("  赵六 ", " secret ");
        QVERIFY(result.added());
        QCOMPARE(OperatorNames(), QStringList({"系统管理员", "赵六"}));
        QCOMPARE(StringCipher::DecryptPassword(storedPassword("赵六")), QString("secret"));
        QVERIFY(OperatorRepository::passwordMatches(storedPassword("赵六"), " secret"));
        QVERIFY(!OperatorRepository::passwordMatches(storedPassword("赵六"), "Secret"));
        QVERIFY(OperatorRepository::loadRights(result.id)->isEmpty());
    }

    // When the administrator deletes its own row, the own-row refusal is reported. An empty
    // message means no refusal.
    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("czy");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("message");
        QTest::newRow("own row as administrator") << "系统管理员"
                                                  << "系统管理员"
                                                  << "不能删除当前登陆操作员！";
        QTest::newRow("administrator by another") << "系统管理员"
                                                  << "张三"
                                                  << "不能删除超级用户——系统管理员！";
        QTest::newRow("own row") << "张三"
                                 << "张三"
                                 << "不能删除当前登陆操作员！";
        QTest::newRow("allowed") << "张三"
                                 << "系统管理员"
                                 << "";
    }
    void deleteRefusals()
    {
        QFETCH(QString, czy);
        QFETCH(QString, current);
        QFETCH(QString, message);
        const std::optional<MessageText> refusal = OperatorRepository::checkDelete(czy, current);
        QCOMPARE(refusal ? refusal->text : QString(), message);
    }

    void deleteRemovesOnlyThatRowAndAGoneRowFails()
    {
        const int id = addOperator("张三");
        addOperator("李四");
        OperatorRepository::deleteOperator(id);
        QCOMPARE(OperatorNames(), QStringList({"系统管理员", "李四"}));
        // A second delete of the same id affects no row and throws DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, OperatorRepository::deleteOperator(id));
    }

    // The old password is checked first, even when both new fields are empty, and the check is
    // case-sensitive. A new password of only blanks counts as empty. When the two new entries
    // differ, focus goes to NewPassword1.
    void changePasswordRefusals_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("new1");
        QTest::addColumn<QString>("new2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("wrong old before empty new")
            << "948"
            << ""
            << ""
            << "输入的旧密码错误，您无权修改！" << int(OperatorField::OldPassword);
        QTest::newRow("old is case-sensitive")
            << "pW"
            << "a"
            << "a"
            << "输入的旧密码错误，您无权修改！" << int(OperatorField::OldPassword);
        QTest::newRow("empty new") << "pw"
                                   << " "
                                   << "a"
                                   << "请输入要修改的新密码！" << int(OperatorField::NewPassword1);
        QTest::newRow("empty confirmation") << "pw"
                                            << "a"
                                            << ""
                                            << "请输入确认密码！" << int(OperatorField::NewPassword2);
        QTest::newRow("different") << "pw"
                                   << "a"
                                   << "b"
                                   << "两次输入的密码不一致！" << int(OperatorField::NewPassword1);
        // A low surrogate with no high surrogate before it cannot form a valid character.
        const QString unstorable = QString("a") + QChar(0xDC00);
        QTest::newRow("new that cannot be stored")
            << "pw" << unstorable << unstorable << "新密码中有无法保存的字符，请改用其他字符！"
            << int(OperatorField::NewPassword1);
    }
    void changePasswordRefusals()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, new1);
        QFETCH(QString, new2);
        QFETCH(QString, message);
        QFETCH(int, focus);
        addOperator("张三", "pw");
        const QString before = storedPassword("张三");
        const auto refusal = OperatorRepository::changePassword("张三", oldPassword, new1, new2);
        QVERIFY(refusal.has_value());
        QCOMPARE(refusal->message.text, message);
        QCOMPARE(int(refusal->focus), focus);
        // A refusal leaves the stored password unchanged.
        QCOMPARE(storedPassword("张三"), before);
    }

    void changedPasswordIsStoredWithoutBlanks()
    {
        addOperator("张三", "pw");
        // The old password " pw " matches once trimmed, and " new " trims to the same value as the
        // confirmation "new".
        QVERIFY(!OperatorRepository::changePassword("张三", " pw ", " new ", "new").has_value());
        QCOMPARE(StringCipher::DecryptPassword(storedPassword("张三")), QString("new"));
        QVERIFY(OperatorRepository::passwordMatches(storedPassword("张三"), "new "));
    }

    // Each password must match itself and not its lookalike, both after addOperator and after
    // changePassword.
    void passwordsLogInAsTyped_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("lookalike"); // what a lossy store would have let in
        QTest::newRow("outside code page 936") << "𠀀" << "?";
        QTest::newRow("emoji among letters") << "a😀b" << "a?b";
        QTest::newRow("Chinese and digits") << "管理员947" << "管理员94";
        QTest::newRow("euro") << "€5" << "?5";
    }
    void passwordsLogInAsTyped()
    {
        QFETCH(QString, password);
        QFETCH(QString, lookalike);
        QVERIFY(OperatorRepository::addOperator("张三", password).added());
        QVERIFY(OperatorRepository::passwordMatches(storedPassword("张三"), password));
        QVERIFY(!OperatorRepository::passwordMatches(storedPassword("张三"), lookalike));

        addOperator("李四", "pw");
        QVERIFY(!OperatorRepository::changePassword("李四", "pw", password, password).has_value());
        QVERIFY(OperatorRepository::passwordMatches(storedPassword("李四"), password));
        QVERIFY(!OperatorRepository::passwordMatches(storedPassword("李四"), lookalike));
        // Using the password as the old password of a further change confirms it also passes
        // changePassword's first check.
        QVERIFY(!OperatorRepository::changePassword("李四", password, "new", "new").has_value());
    }

    // stored is inserted into pass directly, in the form that rows already in use carry. password
    // is what must still log in against it.
    void passwordsStoredBeforeStillLogIn_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        // Stored on machines whose code page is 936.
        QTest::newRow("Chinese and digits") << "jWXaho41oEuu" << "管理员947";
        QTest::newRow("euro") << "tJU=" << "€5";
        QTest::newRow("full-width yuan") << "l8E0ctI=" << "￥100";
    }
    void passwordsStoredBeforeStillLogIn()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        // The insert bypasses addOperator, so pass holds exactly the given string.
        SqlQuery("insert into operator (czy, pass) values ('张三', ?)", {stored}).exec();
        QVERIFY(OperatorRepository::passwordMatches(storedPassword("张三"), password));
        QVERIFY(!OperatorRepository::changePassword("张三", password, "new", "new").has_value());
    }

    void changingThePasswordOfAGoneRowFails()
    {
        // The gone row reads as an empty password, so an empty old password passes the first test;
        // the update then finds no row, which must not count as success.
        QVERIFY_THROWS_EXCEPTION(DbError, OperatorRepository::changePassword("无此人", "", "a", "a"));
        // A non-empty old password does not match the empty password that the missing row reads
        // as, so the call returns the wrong-old-password refusal instead of throwing.
        QCOMPARE(OperatorRepository::changePassword("无此人", "x", "a", "a")->message.text,
                 QString("输入的旧密码错误，您无权修改！"));
    }
};

QTEST_GUILESS_MAIN(TestOperators)
#include "tst_operators.moc"
