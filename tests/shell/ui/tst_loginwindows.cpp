// The login window, the change of operator, the lock screen and the main window's close,
// against the test database and a scripted server peer.
#include "db.h"
#include "failingtrigger.h"
#include "fixedclock.h"
#include "messages.h"
#include "operatorlogin.h"
#include "shellfixture.h"
#include "stringcipher.h"
#include "tfrmlikai.h"
#include "tfrmlogin.h"
#include "tfrmmain.h"
#include "tfrmrelogin.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

// Each test drives one window directly: it calls its slots (Timer1Timer, SureBtnClick) or sends
// keys. It then checks the Session singleton, the recorded messages, the fixture's endings list
// and what the scripted peer received.
class TestLoginWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void loginWaitsForServer();
    void loginListsOperators();
    void loginHintOnlyWithInitialPassword_data();
    void loginHintOnlyWithInitialPassword();
    void loginPassword_data();
    void loginPassword();
    void threeWrongPasswordsEnd();
    void loginByKeyboard();
    void loginCancelledEnds_data();
    void loginCancelledEnds();
    void passwordFieldsMasked();

    void changeOfOperatorWritesTwoRows();
    void changeOfOperatorThreeWrongEnd();
    void lockScreen();
    void lockScreenHintForCurrentOperator();
    void lockScreenQuit();
    void mainCloseAsksAndLogsOut();
    void mainCloseLogsOutWithoutServer();
    void endWithoutQuestionLogsOutAndTellsServer();
    void endWithoutQuestionShowsNoBoxWhenTheLogoutFails();

private:
    void addOperator(const QString &name, const QString &password);
    void logIn(const QString &name);
    QString sentTexts() const { return m_fx.peer->received().join(QString()); }
    TestDatabase m_db;
    ShellFixture m_fx;
};

void TestLoginWindows::initTestCase()
{
    LUMORA_CREATE_TEST_DATABASE(m_db);
    m_fx.databaseName = m_db.name();
}

void TestLoginWindows::init()
{
    LUMORA_RESET_TEST_DATABASE(m_db);
    m_fx.start();
}

void TestLoginWindows::cleanup()
{
    m_fx.stop();
    SetEndProgramHook({});
}

void TestLoginWindows::cleanupTestCase()
{
    m_db.drop();
}

void TestLoginWindows::addOperator(const QString &name, const QString &password)
{
    // The password is stored through EncryptPassword, so the windows can compare it as they would
    // a real operator's.
    Execute(QStringLiteral("insert into operator (czy, pass) values (?, ?)"),
            {name, StringCipher::EncryptPassword(password)});
}

// The session as a successful login leaves it.
void TestLoginWindows::logIn(const QString &name)
{
    // Only the two session fields are set; no window is involved.
    Session::instance().CurrentOperator = name;
    Session::instance().LoggedIn = true;
}

void TestLoginWindows::loginWaitsForServer()
{
    MessagesRecorder messages;
    Tfrmlogin login;
    login.show();
    // Each direct call stands for one timer tick, which keeps the window's state steps
    // deterministic.
    login.Timer1Timer();
    QCOMPARE(login.windowTitle(), Tfrmlogin::WaitingCaption());
    // The window is wide enough for its caption whole, beside the title bar's icon and buttons.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    // 120 pixels of margin for the icon and buttons beside the caption measured in the title-bar
    // font. On failure, the actual width is printed.
    QVERIFY2(login.width() >= title.horizontalAdvance(Tfrmlogin::WaitingCaption()) + 120,
             qPrintable(QString::number(login.width())));
    QVERIFY(!login.UserCmb->isEnabled());
    QVERIFY(!login.SureBtn->isEnabled());
    QCOMPARE(login.UserCmb->count(), 0);
}

void TestLoginWindows::loginListsOperators()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    addOperator(QStringLiteral("张三"), QStringLiteral("123"));
    Tfrmlogin login;
    login.show();
    // The Excel folder already exists after show, before the first tick.
    QVERIFY(QDir(m_fx.folder.filePath(QStringLiteral("Excel"))).exists());
    login.Timer1Timer();
    QCOMPARE(login.windowTitle(), Tfrmlogin::ConnectedCaption());
    // Two entries: the administrator and the operator added above. The administrator is
    // preselected.
    QCOMPARE(login.UserCmb->count(), 2);
    QCOMPARE(login.UserCmb->currentText(), OperatorLogin::AdministratorName());
    // Usable from the tick after the list was filled; the list is not filled twice.
    QVERIFY(!login.SureBtn->isEnabled());
    // The second tick enables the controls; the count stays at 2.
    login.Timer1Timer();
    QVERIFY(login.UserCmb->isEnabled());
    QVERIFY(login.SureBtn->isEnabled());
    QCOMPARE(login.UserCmb->count(), 2);
    QVERIFY(messages.isEmpty());
}

void TestLoginWindows::loginHintOnlyWithInitialPassword_data()
{
    QTest::addColumn<QString>("adminPassword");
    QTest::addColumn<bool>("shown");
    // "947" is the initial administrator password. Only the visibility differs between the rows;
    // the hint's text is set in both.
    QTest::newRow("initial") << "947" << true;
    QTest::newRow("changed") << "s3cret" << false;
}

void TestLoginWindows::loginHintOnlyWithInitialPassword()
{
    QFETCH(QString, adminPassword);
    QFETCH(bool, shown);
    MessagesRecorder messages;
    m_fx.connectToPeer();
    Execute(QStringLiteral("update operator set pass=? where czy=?"),
            {StringCipher::EncryptPassword(adminPassword), OperatorLogin::AdministratorName()});
    Tfrmlogin login;
    login.show();
    login.Timer1Timer();
    QCOMPARE(login.Lblhint->isVisible(), shown);
    QCOMPARE(login.Lblhint->text(), QStringLiteral("管理员初始密码为：947，请及时修改。"));
}

void TestLoginWindows::loginPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "947" << true;
    // Surrounding blanks are ignored, so "  947 " is accepted, while an empty password is refused.
    QTest::newRow("right with blanks") << "  947 " << true;
    QTest::newRow("wrong") << "948" << false;
    QTest::newRow("empty") << "" << false;
}

void TestLoginWindows::loginPassword()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    MessagesRecorder messages;
    m_fx.connectToPeer();
    Tfrmlogin login;
    login.show();
    login.Timer1Timer();
    login.PasswordEdt->setText(typed);
    login.SureBtnClick();
    QCOMPARE(Session::instance().LoggedIn, accepted);
    // A single wrong password never ends the program.
    QVERIFY(m_fx.endings.isEmpty());
    if (accepted) {
        QVERIFY(messages.isEmpty());
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(Session::instance().CurrentOperator, OperatorLogin::AdministratorName());
    } else {
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("密码错误，请重新输入！")});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        // After a refusal the window stays open for another try.
        QVERIFY(login.isVisible());
    }
}

void TestLoginWindows::threeWrongPasswordsEnd()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    Tfrmlogin login;
    login.show();
    login.Timer1Timer();
    login.PasswordEdt->setText(QStringLiteral("1"));
    login.SureBtnClick();
    login.SureBtnClick();
    QVERIFY(m_fx.endings.isEmpty());
    // The third wrong password ends the program with code 1 and sends "Close" to the peer; the
    // first two only warn.
    login.SureBtnClick();
    QCOMPARE(messages.texts(),
             (QStringList{QStringLiteral("密码错误，请重新输入！"), QStringLiteral("密码错误，请重新输入！"),
                          QStringLiteral("对不起，错误密码连续输入超过了3次！")}));
    QCOMPARE(m_fx.endings, QList<int>{1});
    QVERIFY(m_fx.peer->waitForReceived(QStringLiteral("Close")));
    QVERIFY(!Session::instance().LoggedIn);
}

void TestLoginWindows::loginByKeyboard()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    Tfrmlogin login;
    login.show();
    // The window must be active before the key clicks below reach the focused widget.
    QVERIFY(QTest::qWaitForWindowActive(&login));
    login.Timer1Timer();
    // Two ticks: the first fills the list, the second enables the controls.
    login.Timer1Timer();
    login.UserCmb->setFocus();
    // Return in the operator list moves the focus to the password field.
    QTest::keyClick(login.UserCmb, Qt::Key_Return);
    QVERIFY(login.PasswordEdt->hasFocus());
    QTest::keyClicks(login.PasswordEdt, QStringLiteral("947"));
    // Return in the password field submits, like the confirm button.
    QTest::keyClick(login.PasswordEdt, Qt::Key_Return);
    QVERIFY(Session::instance().LoggedIn);
    QVERIFY(messages.isEmpty());
}

void TestLoginWindows::loginCancelledEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("取消") << "cancel";
    QTest::newRow("Esc in the password") << "esc password";
    QTest::newRow("Esc in the operator list") << "esc list";
}

void TestLoginWindows::loginCancelledEnds()
{
    QFETCH(QString, how);
    MessagesRecorder messages;
    m_fx.connectToPeer();
    Tfrmlogin login;
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    login.Timer1Timer();
    login.Timer1Timer();
    if (how == QStringLiteral("cancel")) {
        login.BitBtn1Click();
    } else {
        // The cast gives both branches of the conditional the common type QWidget *.
        QWidget *field = how == QStringLiteral("esc list") ? static_cast<QWidget *>(login.UserCmb)
                                                          : login.PasswordEdt;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
    }
    QVERIFY(!login.isVisible());
    // All three ways of cancelling end with code 0, against 1 after three wrong passwords.
    QCOMPARE(m_fx.endings, QList<int>{0});
    QVERIFY(!Session::instance().LoggedIn);
    QVERIFY(m_fx.peer->waitForReceived(QStringLiteral("Close")));
    QVERIFY(messages.isEmpty());
}

void TestLoginWindows::passwordFieldsMasked()
{
    Tfrmlogin login;
    Tfrmrelogin relogin;
    Tfrmlikai lock;
    QCOMPARE(login.PasswordEdt->echoMode(), QLineEdit::Password);
    QCOMPARE(relogin.PasswordEdt->echoMode(), QLineEdit::Password);
    QCOMPARE(lock.EdtPass->echoMode(), QLineEdit::Password);
}

void TestLoginWindows::changeOfOperatorWritesTwoRows()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    addOperator(QStringLiteral("张三"), QStringLiteral("123"));
    test::FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    TfrmMain main;
    logIn(OperatorLogin::AdministratorName());
    main.show();
    const QString firstMark = Session::instance().SessionMark;
    // Session marks are made per second, so the clock must move before the change of operator.
    clock.advanceSeconds(1); // a new session mark is a new second

    Tfrmrelogin relogin(&main);
    relogin.show();
    QVERIFY(relogin.Lblhint->isVisible()); // the outgoing administrator still has "947"
    relogin.UserCmb->setCurrentText(QStringLiteral("张三"));
    relogin.PasswordEdt->setText(QStringLiteral("123"));
    relogin.SureBtnClick();
    QVERIFY(messages.isEmpty());
    QCOMPARE(Session::instance().CurrentOperator, QStringLiteral("张三"));
    QCOMPARE(main.OperatorPanelText(), QStringLiteral("当前操作员：张三"));
    QVERIFY(Session::instance().SessionMark != firstMark);

    // Exactly two log rows in id order. The outgoing administrator's row gets an out_time and
    // keeps the first mark; the new operator's row is open and carries the new mark.
    SqlQuery rows(QStringLiteral("select login_name, out_time, bz from rizhi order by id"));
    rows.exec();
    QVERIFY(rows.next());
    QCOMPARE(rows.text(0), OperatorLogin::AdministratorName());
    QVERIFY(!rows.text(1).isEmpty());
    QCOMPARE(rows.text(2), firstMark);
    QVERIFY(rows.next());
    QCOMPARE(rows.text(0), QStringLiteral("张三"));
    QVERIFY(rows.text(1).isEmpty());
    QCOMPARE(rows.text(2), Session::instance().SessionMark);
    QVERIFY(!rows.next());
}

void TestLoginWindows::changeOfOperatorThreeWrongEnd()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    logIn(OperatorLogin::AdministratorName());
    main.show();
    Tfrmrelogin relogin(&main);
    relogin.show();
    relogin.PasswordEdt->setText(QStringLiteral("x"));
    for (int i = 0; i < 3; ++i)
        relogin.SureBtnClick();
    QCOMPARE(messages.texts().last(), QStringLiteral("对不起，错误密码连续输入超过了3次！"));
    QCOMPARE(m_fx.endings, QList<int>{1});
    QVERIFY(m_fx.peer->waitForReceived(QStringLiteral("Close")));
    // The logout time is written for the current session's mark and has 19 characters, the length
    // of a date and time such as "2026-03-02 09:30:00".
    QCOMPARE(
        QueryValue(QStringLiteral("select out_time from rizhi where bz=?"), {Session::instance().SessionMark})
            .toString()
            .size(),
        19);
}

void TestLoginWindows::lockScreen()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    logIn(OperatorLogin::AdministratorName());
    main.show();
    // The main window is hidden while the screen is locked and shown again on unlock.
    main.hide();
    Tfrmlikai lock(&main);
    lock.show();
    QCOMPARE(lock.EdtUserName->text(), OperatorLogin::AdministratorName());
    // The name is fixed to the current operator and cannot be edited.
    QVERIFY(!lock.EdtUserName->isEnabled());
    QVERIFY(!(lock.windowFlags() & Qt::WindowCloseButtonHint));

    // Neither Esc nor a close request leaves it, and wrong passwords have no limit.
    QTest::keyClick(&lock, Qt::Key_Escape);
    lock.close();
    QVERIFY(lock.isVisible());
    // Enter in the password field acts as "确定(&O)".
    lock.EdtPass->setText(QStringLiteral("wrong"));
    QTest::keyClick(lock.EdtPass, Qt::Key_Return);
    // Each wrong password gives one box, and the fourth still does not end the program.
    QCOMPARE(messages.count(), 1);
    for (int i = 0; i < 3; ++i)
        lock.SureBtnClick();
    QCOMPARE(messages.count(), 4);
    QCOMPARE(messages.last().message.caption, QStringLiteral("密码错误"));
    QCOMPARE(messages.last().message.text, QStringLiteral("请输入正确的登陆密码解除锁定！"));
    QVERIFY(m_fx.endings.isEmpty());
    QVERIFY(!main.isVisible());

    lock.EdtPass->clear();
    // The leading blank is ignored, and the keypad Enter key unlocks just as Return does.
    QTest::keyClicks(lock.EdtPass, QStringLiteral(" 947"));
    QTest::keyClick(lock.EdtPass, Qt::Key_Enter);
    QVERIFY(!lock.isVisible());
    QVERIFY(main.isVisible());
    QVERIFY(Session::instance().ReturningFromLock);
    // The unlock keeps the login row: no second row.
    QCOMPARE(QueryValue(QStringLiteral("select count(*) from rizhi")).toInt(), 1);
}

void TestLoginWindows::lockScreenHintForCurrentOperator()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    // The hint follows the current operator's own password, not the administrator's: shown for the
    // operator whose password is "947", hidden for the other.
    addOperator(QStringLiteral("张三"), QStringLiteral("947"));
    addOperator(QStringLiteral("李四"), QStringLiteral("123"));
    logIn(QStringLiteral("张三"));
    Tfrmlikai first;
    first.show();
    QVERIFY(first.LblHint->isVisible());
    logIn(QStringLiteral("李四"));
    Tfrmlikai second;
    second.show();
    QVERIFY(!second.LblHint->isVisible());
}

void TestLoginWindows::lockScreenQuit()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    logIn(OperatorLogin::AdministratorName());
    main.show();
    main.hide();
    Tfrmlikai lock(&main);
    lock.show();
    // Quitting from the lock screen asks nothing. It ends with code 0, closes the database and
    // sends "Close".
    lock.CloseBtnClick();
    QVERIFY(messages.isEmpty());
    QCOMPARE(m_fx.endings, QList<int>{0});
    QVERIFY(!Db::isOpen());
    QVERIFY(m_fx.peer->waitForReceived(QStringLiteral("Close")));
    // The database is reopened because the quit closed it; one row then has a logout time.
    m_fx.reopenDatabase();
    QCOMPARE(QueryValue(QStringLiteral("select count(*) from rizhi where out_time<>''")).toInt(), 1);
}

void TestLoginWindows::mainCloseAsksAndLogsOut()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    logIn(OperatorLogin::AdministratorName());
    main.show();

    // Answering "No" keeps the window open and nothing ends.
    messages.answerNext(QMessageBox::No);
    main.close();
    QVERIFY(main.isVisible());
    QCOMPARE(messages.last().message.text, QStringLiteral("确定要退出Quorvane固定资产管理系统 客户端 吗？"));
    QCOMPARE(messages.last().message.icon, MessageIcon::Question);
    QVERIFY(m_fx.endings.isEmpty());

    messages.answerNext(QMessageBox::Yes);
    // Answering "Yes" ends with code 0, closes the database, tells the peer and writes the logout
    // time.
    main.close();
    QVERIFY(!main.isVisible());
    QCOMPARE(m_fx.endings, QList<int>{0});
    QVERIFY(!Db::isOpen());
    QVERIFY(m_fx.peer->waitForReceived(QStringLiteral("Close")));
    m_fx.reopenDatabase();
    QCOMPARE(QueryValue(QStringLiteral("select count(*) from rizhi where out_time<>''")).toInt(), 1);
}

void TestLoginWindows::mainCloseLogsOutWithoutServer()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    logIn(OperatorLogin::AdministratorName());
    main.show();
    // The peer drops the connection, and the test waits until the client sees it, before closing.
    m_fx.peer->closeConnections();
    QVERIFY(TestPeer::waitUntil([&] { return !m_fx.dm->CSKClient->isConnected(); }));

    main.close();
    // Without a server the close still ends with code 0 and writes the logout time.
    QCOMPARE(m_fx.endings, QList<int>{0});
    m_fx.reopenDatabase();
    QCOMPARE(QueryValue(QStringLiteral("select count(*) from rizhi where out_time<>''")).toInt(), 1);
}

void TestLoginWindows::endWithoutQuestionLogsOutAndTellsServer()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    logIn(OperatorLogin::AdministratorName());
    main.show();

    // Ending without the question shows no box, yet it still tells the peer and writes the logout.
    main.EndWithoutQuestion();
    QVERIFY(messages.isEmpty());
    QCOMPARE(m_fx.endings, QList<int>{0});
    QVERIFY(m_fx.peer->waitForReceived(QStringLiteral("Close")));
    m_fx.reopenDatabase();
    QCOMPARE(QueryValue(QStringLiteral("select count(*) from rizhi where out_time<>''")).toInt(), 1);
}

// A kill or the desktop's logout while the database is gone: nobody answers a box, so the
// failed logout time goes to the log and the program still ends and tells the server.
void TestLoginWindows::endWithoutQuestionShowsNoBoxWhenTheLogoutFails()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    logIn(OperatorLogin::AdministratorName());
    main.show();
    // The empty condition makes the trigger refuse every update to rizhi, so writing the logout
    // time fails.
    test::FailingTrigger gone(QStringLiteral("rizhi"), test::RefusedWrite::Update, {},
                              QStringLiteral("server has gone away"));

    main.EndWithoutQuestion();
    QVERIFY(messages.isEmpty());
    QCOMPARE(m_fx.endings, QList<int>{0});
    QVERIFY(m_fx.peer->waitForReceived(QStringLiteral("Close")));
    m_fx.reopenDatabase();
    // The trigger is removed only after the database has been reopened; there is no logout row to
    // count, since its update was refused.
    gone.remove();
}

QTEST_MAIN(TestLoginWindows)
#include "tst_loginwindows.moc"
