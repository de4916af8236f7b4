// The asset card as the operator meets it: the three commands reach it, each mode's caption and
// defaults, the arithmetic and the rules on leaving a field, the picker buttons, the custodian
// completion, stepping through the register, the photo button, the automatic numbering kept on
// closing, and the saves reaching the database and the main grid.
#include "assetcardfilling.h"
#include "assetscommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "datetext.h"
#include "dictionarylistwindow.h"
#include "db.h"
#include "fixedclock.h"
#include "messages.h"
#include "operatorlogin.h"
#include "optionaldateedit.h"
#include "queryrowsmodel.h"
#include "registertesting.h"
#include "shellfixture.h"
#include "tfrmmain.h"
#include "tfrmzcgl_add.h"
#include "tfrmzcgl_add_picture.h"
#include "tfrmzclb.h"
#include "assetrequests.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace lumora;
using namespace lumora::test;

namespace {

const QDate kToday(2026, 12, 14);

// Reads the first value of a query as text, for comparing stored values as the database formats
// them.
QString stored(const char *sql, std::initializer_list<QVariant> values = {})
{
    return QueryValue(QString::fromUtf8(sql), values).toString();
}

// Runs with the card the command opened, then closes it; returns its caption ("" when none opened).
QString withOpenedCard(const std::function<void()> &open, const std::function<void(Tfrmzcgl_add &)> &work = {})
{
    // Stays empty when no card becomes the active modal widget, which is how callers see that a
    // command opened nothing.
    QString caption;
    // Owned here: when no card opens, the pending timeout goes with it.
    QTimer timer;
    // The single-shot timer fires inside the event loop that the modal card runs, so the lambda
    // finds the card open.
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *card = qobject_cast<Tfrmzcgl_add *>(QApplication::activeModalWidget());
        // Any other modal widget, or none, is left alone.
        if (!card)
            return;
        caption = card->windowTitle();
        if (work)
            work(*card);
        // Closing ends the card's modal loop, which lets `open()` return.
        card->close();
    });
    // Started before `open()` because `open()` blocks until the card closes.
    timer.start(0);
    open();
    return caption;
}

} // namespace

class TestAssetCardWindow : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    // Brings up and stops the main-window shell for each test, on the database named in
    // `initTestCase`.
    ShellFixture m_fx;
    std::unique_ptr<FixedClock> m_clock;

    // Gross and net value are both quantity × price, so 2 × 12.5 gives 25 for each.
    void insertAsset(const char *zcbh, const char *zcmc, int zcsl, const char *dj)
    {
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, zcmc, zcsl, dj, yz, jz, gzrq, djrq, djr) "
                               "VALUES (?, ?, ?, ?, ?, ?, '2026-01-05', '2026-01-06', '管理员乙')"),
                {zcbh, zcmc, zcsl, dj, QString::number(zcsl * QString(dj).toDouble()),
                 QString::number(zcsl * QString(dj).toDouble())});
    }

    // The card reads this setting when it is built and, in the add modes, writes it back when it
    // closes.
    void setAutoNumbering(bool on) { Execute(QStringLiteral("UPDATE baseset SET ZCID_Add = ?"), {on ? 1 : 0}); }

    // The request triples used in this file: {1, 0, 0} is a plain add, {1, 1, 0} a copy-add, and
    // {0, 0, id} an edit of that asset.
    AssetCardRequest addRequest() const { return AssetCardRequest{1, 0, 0, {}}; }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        RegisterAssetsCommands(CommandTable::instance());
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        m_clock = std::make_unique<FixedClock>(QDateTime(kToday, QTime(9, 0)));
        Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
        // The administrator is the second operator: a cleared card shows the first.
        Execute("UPDATE operator SET id = id + 10");
        Execute("INSERT INTO operator (id, czy, pass) VALUES (1, '管理员乙', '')");
        // Two sets of initials share a prefix, so completion must tell an exact match from a
        // longer one.
        Execute("INSERT INTO bgry (ygxm, pyjm) VALUES ('张三', 'ZS'), ('李四', 'LS'), ('张珊珊', 'ZSS')");
        // Two locations fill the location list; the plain-add test checks the count.
        Execute("INSERT INTO cfdd_set (cfdd) VALUES ('二楼机房'), ('仓库')");
    }

    void cleanup()
    {
        m_clock.reset();
        m_fx.stop();
    }
    void cleanupTestCase() { m_db.drop(); }

    // Each of the three modes is reached from the menu, the tool bar and the pop-up.
    void eachCommandReachesTheCard_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::newRow("menu add") << "Menu_zcgl_add" << "新增资产信息";
        QTest::newRow("tool button add") << "TBtn_addzc" << "新增资产信息";
        QTest::newRow("pop-up add") << "pop_AddNewZc" << "新增资产信息";
        QTest::newRow("menu copy") << "Menu_zcgl_copy" << "复制--新增资产信息";
        QTest::newRow("tool button copy") << "TBtn_copyadd" << "复制--新增资产信息";
        QTest::newRow("pop-up copy") << "pop_AddCopyZc" << "复制--新增资产信息";
        QTest::newRow("menu edit") << "Menu_zcgl_modify" << "修改资产信息";
        QTest::newRow("tool button edit") << "TBtn_editzc" << "修改资产信息";
        QTest::newRow("pop-up edit") << "pop_EditZc" << "修改资产信息";
    }
    void eachCommandReachesTheCard()
    {
        QFETCH(QString, command);
        insertAsset("Z1", "电脑", 1, "5000");
        MessagesRecorder messages;
        TfrmMain main;
        // The register needs a current row for copy and edit to open the card.
        ShowRegister(main, "Z1");
        QAction *action = main.command(command);
        QVERIFY(action);
        QTEST(withOpenedCard([&] { action->trigger(); }), "caption");
        // The "not provided" message would mean the command has no handler; on failure, all
        // messages are printed joined by '|'.
        QVERIFY2(!messages.texts().contains(QStringLiteral("该功能尚未提供。")), qPrintable(messages.texts().join('|')));
    }

    void shortcutsAndDoubleClickReachTheCard()
    {
        insertAsset("Z1", "电脑", 1, "5000");
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "Z1");
        const std::pair<Qt::Key, const char *> keys[] = {
            {Qt::Key_F4, "新增资产信息"}, {Qt::Key_F5, "复制--新增资产信息"}, {Qt::Key_F6, "修改资产信息"}};
        for (const auto &[key, caption] : keys) {
            // The main window is activated again before each key, so the shortcut reaches it after
            // the previous card has closed.
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            // The init-capture copies the bound key into the lambda.
            QCOMPARE(withOpenedCard([&, key = key] { QTest::keyClick(&main, key); }), QString::fromUtf8(caption));
        }
        // A double-click on the first row opens the card in edit mode.
        QCOMPARE(withOpenedCard([&] { emit main.DBGridEh1->rowDoubleClicked(0); }), QStringLiteral("修改资产信息"));
        QVERIFY(messages.isEmpty());
    }

    void copyAddThroughTheRegisterPrefillsTheCurrentAsset()
    {
        insertAsset("Z1", "电脑", 2, "12.5");
        // These stored values are copied as they are, not recomputed. Gross value still shows 2 ×
        // 12.5 = 25 from `insertAsset`, while net shows the stored 22.
        Execute("UPDATE zcinfo SET ljzj = 3, jz = 22, zdysz1 = 7, ccrq = '2025-02-03' WHERE zcbh = 'Z1'");
        // Without automatic numbering, the copy keeps the current asset's number.
        setAutoNumbering(false);
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "Z1");
        QStringList shown;
        withOpenedCard([&] { main.command("Menu_zcgl_copy")->trigger(); }, [&](Tfrmzcgl_add &card) {
            shown << card.Edtzcbh->text() << card.Cmbzcmc->currentText() << card.Edtzcsl->text()
                  << card.Edtzcdj->text() << card.Edtyz->text() << card.Edtljzj->text() << card.Edtjz->text()
                  << card.Edtzdysz[0]->text() << DateText(card.DTccrq->optionalDate().value_or(QDate()))
                  << DateText(card.DTdjrq->date()) << card.Cmbdjr->currentText();
        });
        // The registration date and the registrar come from the clock and the session, not from
        // the copied row.
        QCOMPARE(shown, QStringList({"Z1", "电脑", "2", "12.5", "25", "3", "22", "7", "2025-02-03", "2026-12-14",
                                     OperatorLogin::AdministratorName()}));
        QVERIFY(messages.isEmpty());
    }

    // Edit checks the list before the right; copy from an empty list opens an unfilled card.
    void emptyRegisterBeforeTheRight()
    {
        MessagesRecorder messages;
        TfrmMain main;
        // The main window is shown with an empty register.
        Session::instance().LoggedIn = true;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The edit right is taken away, yet the message is about the empty grid, so the list is
        // checked before the right.
        SetAdministratorRight(QStringLiteral("zcgl_editzc"), false);
        QCOMPARE(withOpenedCard([&] { main.command("Menu_zcgl_modify")->trigger(); }), QString());
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("表格内没有要修改的资产数据！")});

        messages.clear();
        setAutoNumbering(false);
        // The "unset" values show whether the card lambda ran at all.
        QStringList plainAddDefaults{QStringLiteral("unset")};
        QString custom = QStringLiteral("unset");
        QCOMPARE(withOpenedCard([&] { main.command("Menu_zcgl_copy")->trigger(); },
                                [&](Tfrmzcgl_add &card) {
                                    plainAddDefaults.clear();
                                    for (QLineEdit *edit : {card.Edtzcsl, card.Edtzcdj, card.Edtyz, card.Edtsynx,
                                                            card.Edtjczl, card.Edtljzj, card.Edtjz})
                                        plainAddDefaults << edit->objectName() + "=" + edit->text();
                                    for (QComboBox *list : {card.Cmbzjff, card.Cmbdjr})
                                        plainAddDefaults << list->objectName() + "=" + list->currentText();
                                    custom = card.Edtzdysz[0]->text();
                                }),
                 QStringLiteral("复制--新增资产信息"));
        QVERIFY(messages.isEmpty());
        // Design defaults only: none of the plain-add defaults, no depreciation method chosen.
        QCOMPARE(plainAddDefaults, QStringList({"Edtzcsl=", "Edtzcdj=", "Edtyz=", "Edtsynx=", "Edtjczl=", "Edtljzj=",
                                                "Edtjz=", "Cmbzjff=", "Cmbdjr="}));
        // The custom number field keeps its design default of 0.
        QCOMPARE(custom, QStringLiteral("0"));
    }

    void captionsAndDefaultsOfAPlainAdd()
    {
        // Renaming the field in `zdsz` must change its label on the card.
        Execute("UPDATE zdsz SET new_name = '资产用途' WHERE zd = 'zdywb1'");
        MessagesRecorder messages;
        Tfrmzcgl_add card(addRequest(), nullptr);
        QCOMPARE(card.windowTitle(), QStringLiteral("新增资产信息"));
        QCOMPARE(card.customLabels.value("zdywb1")->text(), QStringLiteral("资产用途"));
        QCOMPARE(card.customLabels.value("zdylb2")->text(), QStringLiteral("自定义列表二"));
        // Fifteen custom field labels in all.
        QCOMPARE(card.customLabels.size(), 15);
        // Automatic numbering on in the seed: the first number of an empty register.
        QVERIFY(card.Chkautoid->isChecked());
        QCOMPARE(card.Edtzcbh->text(), QStringLiteral("GDZC0001"));
        const std::pair<QLineEdit *, const char *> defaults[] = {
            {card.Edtzcsl, "1"}, {card.Edtzcdj, "0"}, {card.Edtyz, "0"}, {card.Edtsynx, "1"},
            {card.Edtjczl, "0"}, {card.Edtljzj, "0"}, {card.Edtjz, "0"}, {card.Edtzdysz[3], "0"}};
        for (const auto &[field, text] : defaults)
            QCOMPARE(field->text(), QString::fromUtf8(text));
        QCOMPARE(card.Cmbzjff->currentText(), QStringLiteral("不计提折旧"));
        QCOMPARE(card.DTdjrq->date(), kToday);
        QCOMPARE(card.Cmbdjr->currentText(), OperatorLogin::AdministratorName());
        QVERIFY(card.DTgzrq->isEmpty());
        // Read-only, so the category is filled only through its picker.
        QVERIFY(card.Edtssfl->isReadOnly());
        QCOMPARE(card.Cmbcfdd->count(), 2);
        QCOMPARE(card.Cmbbgry->count(), 3);
        QCOMPARE(card.Cmbcfdd->currentText(), QString());
        // The batch box appears in plain add, and the step buttons are hidden there.
        QVERIFY(card.CheckBox1->isVisibleTo(&card));
        QVERIFY(!card.Btnnext->isVisibleTo(&card));
        QVERIFY(messages.isEmpty());

        // Unchecking clears the number; checking proposes it again.
        card.Chkautoid->setChecked(false);
        QCOMPARE(card.Edtzcbh->text(), QString());
        card.Chkautoid->setChecked(true);
        QCOMPARE(card.Edtzcbh->text(), QStringLiteral("GDZC0001"));
    }

    void copyAddTakesTheCopiedNumberOnlyWithoutAutomaticNumbering()
    {
        insertAsset("GDZC0007", "电脑", 2, "10");
        // A copy-add request whose prefill map stands in for the register's current row.
        AssetCardRequest copy{1, 1, 0, {}};
        copy.prefill = {{"zcbh", "GDZC0007"}, {"zcmc", "电脑"}, {"zcsl", "2"}, {"dj", "10"}, {"yz", "20"},
                        {"ljzj", "3"}, {"jz", "17"}, {"djrq", "2026-12-14"}, {"djr", "系统管理员"},
                        {"ccrq", ""}, {"gzrq", "2026-01-05"}};
        MessagesRecorder messages;
        setAutoNumbering(false);
        {
            Tfrmzcgl_add card(copy, nullptr);
            QCOMPARE(card.Edtzcbh->text(), QStringLiteral("GDZC0007"));
            QCOMPARE(card.Edtljzj->text(), QStringLiteral("3"));
            QCOMPARE(card.Edtyz->text(), QStringLiteral("20"));
            QCOMPARE(card.Edtjz->text(), QStringLiteral("17"));
            QCOMPARE(card.DTgzrq->optionalDate(), std::optional<QDate>(QDate(2026, 1, 5)));
            // Copy mode hides the batch box but keeps the numbering box.
            QVERIFY(!card.CheckBox1->isVisibleTo(&card));
            QVERIFY(card.Chkautoid->isVisibleTo(&card));
        }
        setAutoNumbering(true);
        Tfrmzcgl_add card(copy, nullptr);
        // With numbering on, the copied number is replaced by the next free one after the existing
        // GDZC0007.
        QCOMPARE(card.Edtzcbh->text(), QStringLiteral("GDZC0008"));
        QCOMPARE(card.Cmbzcmc->currentText(), QStringLiteral("电脑"));
        QVERIFY(messages.isEmpty());
    }

    void arithmeticAndRulesOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("yz");       // while typing
        QTest::addColumn<QString>("jz");
        QTest::addColumn<QString>("left");     // the field's text after leaving it
        QTest::addColumn<QString>("message");  // shown on leaving
        // Before every row: quantity 2, price 10, depreciation 5 (gross 20, net 15).
        QTest::newRow("quantity") << "Edtzcsl" << "3" << "30" << "25" << "3" << "";
        // While typing, 0 × 10 gives gross 0 and net 0 − 5 = −5; leaving then turns the quantity
        // into 1.
        QTest::newRow("quantity zero") << "Edtzcsl" << "0" << "0" << "-5" << "1" << "";
        QTest::newRow("quantity of zeros") << "Edtzcsl" << "000" << "0" << "-5" << "1" << "";
        // The leading zeros are kept on leaving because the value is not below one.
        QTest::newRow("quantity with leading zeros") << "Edtzcsl" << "007" << "70" << "65" << "007" << "";
        QTest::newRow("quantity emptied") << "Edtzcsl" << "" << "0" << "-5" << "1" << "";
        // Eleven digits still compute (99999999999 × 10) but are reported on leaving; the text
        // stays for correction.
        QTest::newRow("quantity of eleven digits") << "Edtzcsl" << "99999999999" << "999999999990" << "999999999985"
                                                   << "99999999999"
                                                   << "输入的数据已经超过整型数据长度！整型数据长度只有10位。";
        QTest::newRow("price") << "Edtzcdj" << "12.5" << "25" << "20" << "12.5" << "";
        QTest::newRow("price emptied") << "Edtzcdj" << "" << "0" << "-5" << "0" << "";
        // A text that is no number leaves gross and net as they were (20 and 15) and is reported
        // on leaving.
        QTest::newRow("price lone point") << "Edtzcdj" << "." << "20" << "15" << "."
                                          << "输入的不是货币型数据！请检查。";
        QTest::newRow("price two points") << "Edtzcdj" << "1.2.3" << "20" << "15" << "1.2.3"
                                          << "输入的不是货币型数据！请检查。";
        // Net is 20 − 7.25 = 12.75; gross does not depend on depreciation.
        QTest::newRow("depreciation") << "Edtljzj" << "7.25" << "20" << "12.75" << "7.25" << "";
        QTest::newRow("depreciation emptied") << "Edtljzj" << "" << "20" << "0" << "0" << "";
        QTest::newRow("depreciation lone point") << "Edtljzj" << "." << "20" << "15" << "."
                                                 << "输入的不是货币型数据！请检查。";
        // The rate affects neither value; emptied it becomes 0 and a lone point is refused.
        QTest::newRow("rate emptied") << "Edtjczl" << "" << "20" << "15" << "0" << "";
        QTest::newRow("rate lone point") << "Edtjczl" << "." << "20" << "15" << "." << "输入的数据不合法！请检查。";
        // Service life and batch count below 1, or emptied, become 1 on leaving without a message.
        QTest::newRow("service life zero") << "Edtsynx" << "0" << "20" << "15" << "1" << "";
        QTest::newRow("service life of zeros") << "Edtsynx" << "00" << "20" << "15" << "1" << "";
        QTest::newRow("batch count emptied") << "Edtplzj" << "" << "20" << "15" << "1" << "";
        QTest::newRow("batch count zero") << "Edtplzj" << "0" << "20" << "15" << "1" << "";
        QTest::newRow("batch count of zeros") << "Edtplzj" << "00" << "20" << "15" << "1" << "";
        QTest::newRow("batch count too large") << "Edtplzj" << "99999999999" << "20" << "15" << "99999999999"
                                               << "输入的批量增加数据已经超过整型数据长度！整型数据长度只有10位。";
    }
    void arithmeticAndRulesOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MessagesRecorder messages;
        Tfrmzcgl_add card(addRequest(), nullptr);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        // Set before the field under test, so every row starts from gross 20 and net 2 × 10 − 5 =
        // 15.
        card.Edtzcsl->setText("2");
        card.Edtzcdj->setText("10");
        card.Edtljzj->setText("5");
        QCOMPARE(card.Edtjz->text(), QStringLiteral("15"));

        auto *edit = card.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        // The field takes the focus before it is typed into, so the focus moved away below counts
        // as leaving it.
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        edit->setText(typed);
        // Typing recomputes at once and shows no message.
        QTEST(card.Edtyz->text(), "yz");
        QTEST(card.Edtjz->text(), "jz");
        QVERIFY(messages.isEmpty()); // typing is quiet
        // Leaving the field runs its rule; `processEvents` lets the rule finish before the text is
        // read.
        card.Edtggxh->setFocus();
        QCoreApplication::processEvents();
        QTEST(edit->text(), "left");
        if (message.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('|')));
        } else {
            QTRY_COMPARE(messages.texts(), QStringList{message});
            // A refused value is reported as critical, and the focus returns to its field.
            QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
            QTRY_COMPARE(QApplication::focusWidget(), edit);
        }
    }

    void custodianCompletionOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("completed");
        // Initials that match one person's initials exactly choose that person over the one whose
        // initials only begin the same way.
        QTest::newRow("initials") << "ZS" << "张三";
        QTest::newRow("initials of the later one") << "ZSS" << "张珊珊";
        QTest::newRow("part of a name") << "李" << "李四";
        QTest::newRow("no match keeps the text") << "王五" << "王五";
        // The quote and the wildcard are matched as plain characters, so they complete to nothing
        // and keep the typed text.
        QTest::newRow("a quote is only a character") << "Z'S" << "Z'S";
        QTest::newRow("a wildcard is only a character") << "%" << "%";
        QTest::newRow("empty stays empty") << "" << "";
    }
    void custodianCompletionOnLeaving()
    {
        QFETCH(QString, typed);
        MessagesRecorder messages;
        Tfrmzcgl_add card(addRequest(), nullptr);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        card.Cmbbgry->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), card.Cmbbgry);
        // The text is typed and the focus moved to another list; completion runs on leaving.
        card.Cmbbgry->setEditText(typed);
        card.Cmbzjfs->setFocus();
        QTRY_VERIFY(card.Cmbzjfs->hasFocus());
        QTEST(card.Cmbbgry->currentText(), "completed");
        QVERIFY(messages.isEmpty());
    }

    void enterMovesInTheFieldOrder()
    {
        MessagesRecorder messages;
        Tfrmzcgl_add card(addRequest(), nullptr);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        // The order Return walks through, from the number field to the first custom list.
        const QList<QWidget *> order = {card.Edtzcbh, card.Cmbzcmc, card.Edtggxh, card.Edtxxpz, card.Edtgbbm,
                                        card.Edtssfl, card.Cmbcfdd, card.Edtsybm, card.Cmbsyqk, card.Edtsccj,
                                        card.DTccrq,  card.Cmbbgry, card.Cmbzjfs, card.DTgzrq,  card.Cmbjldw,
                                        card.Edtzcsl, card.Edtzcdj, card.Edtyz,   card.Edtsynx, card.Cmbzjff,
                                        card.Edtjczl, card.Edtljzj, card.Edtjz,   card.Cmbzdylb[0]};
        card.Edtzcbh->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), card.Edtzcbh);
        for (int i = 1; i < order.size(); ++i) {
            // Each Return is sent to whichever widget holds the focus, so a broken link stops the
            // walk at that field.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), order[i]);
        }
        // Spot checks further along: the last custom number field leads to the first custom date,
        // and the registrar list leads to Save.
        card.Edtzdysz[3]->setFocus();
        QTest::keyClick(card.Edtzdysz[3], Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), card.DTzdyrq[0]);
        card.Cmbdjr->setFocus();
        QTest::keyClick(card.Cmbdjr, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), card.BtnSave);
        // A click into a number field takes its whole text.
        card.Edtzcdj->setText(QStringLiteral("12.5"));
        // A click into a number field selects its whole text.
        QTest::mouseClick(card.Edtzcdj, Qt::LeftButton);
        QCOMPARE(card.Edtzcdj->selectedText(), QStringLiteral("12.5"));
        // Number fields swallow letters.
        card.Edtzcsl->setFocus();
        card.Edtzcsl->clear();
        QTest::keyClicks(card.Edtzcsl, "1a.2");
        // The quantity field keeps digits only, so "1a.2" becomes "12"; the price field also keeps
        // the point, giving "1.2".
        QCOMPARE(card.Edtzcsl->text(), QStringLiteral("12"));
        card.Edtzcdj->setFocus();
        card.Edtzcdj->clear();
        QTest::keyClicks(card.Edtzcdj, "1a.2");
        QCOMPARE(card.Edtzcdj->text(), QStringLiteral("1.2"));
        QVERIFY(messages.isEmpty());
    }

    // Each button checks its right through its picker; the department button checks none.
    void pickerButtons()
    {
        MessagesRecorder messages;
        Tfrmzcgl_add card(addRequest(), nullptr);
        // Without the staff right, the custodian button refuses, and the typed name stays.
        SetAdministratorRight(QStringLiteral("base_bmyg"), false);
        card.Cmbbgry->setEditText(QStringLiteral("李四"));
        card.BtnSetBgry->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("对不起，您没有这个权限！")});
        QCOMPARE(card.Cmbbgry->currentText(), QStringLiteral("李四"));

        messages.clear();
        CommandTable &table = CommandTable::instance();
        // The department picker is supplied through the command table and withdrawn right after
        // the click, so no later test sees it.
        table.provide<DepartmentPickRequest>(
            [](const DepartmentPickRequest &, const CommandContext &) { return std::optional<QString>("行政部/信息科"); });
        // The list pickers' rights are all taken away, yet the department button still fills its
        // field: it checks no right.
        for (const char *right : {"base_zclb", "base_zcmc_set", "base_cfdd_set", "base_syqk_set", "base_zjfs_set"})
            SetAdministratorRight(QString::fromLatin1(right), false);
        card.BtnSetSybm->click();
        table.withdraw<DepartmentPickRequest>();
        QCOMPARE(card.Edtsybm->text(), QStringLiteral("行政部/信息科"));
        QVERIFY(messages.isEmpty());

        // Each list picker asks its own right first; refused, its field keeps what was typed.
        const QList<std::pair<std::function<void()>, std::function<QString()>>> refused = {
            {[&] { card.BtnSetZcfl->trigger(); }, [&] { return card.Edtssfl->text(); }},
            {[&] { card.BtnSetZcmc->click(); }, [&] { return card.Cmbzcmc->currentText(); }},
            {[&] { card.BtnSetCfdd->click(); }, [&] { return card.Cmbcfdd->currentText(); }},
            {[&] { card.BtnSetSyqk->click(); }, [&] { return card.Cmbsyqk->currentText(); }},
            {[&] { card.BtnSetZjfs->click(); }, [&] { return card.Cmbzjfs->currentText(); }},
        };
        // Each field gets a text first, so a refused picker is seen to leave that text alone.
        card.Edtssfl->setText(QStringLiteral("01.电子设备"));
        card.Cmbzcmc->setEditText(QStringLiteral("台式电脑"));
        card.Cmbcfdd->setEditText(QStringLiteral("一号库房"));
        card.Cmbsyqk->setEditText(QStringLiteral("在用"));
        card.Cmbzjfs->setEditText(QStringLiteral("购入"));
        for (const auto &[press, field] : refused) {
            const QString before = field();
            messages.clear();
            press();
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("对不起，您没有这个权限！")});
            QCOMPARE(field(), before);
        }
    }

    // The list pickers are the base data's own windows: the choice fills the field, and a
    // dictionary's drop-down takes the list as the picker showed it.
    void listPickersFillTheirFields()
    {
        // The location list is replaced by two entries, so the picker's second row is known.
        Execute(QStringLiteral("DELETE FROM cfdd_set"));
        Execute(QStringLiteral("INSERT INTO cfdd_set (cfdd) VALUES ('一号库'), ('二号库')"));
        const int category = 5;
        Execute(QStringLiteral("INSERT INTO zcfl (id, lb_id, lb_name, pyjm, pid, haschild, last_lb) "
                               "VALUES (5, '01', '办公设备', 'BGSB', 0, 0, '01.办公设备')"));
        MessagesRecorder messages;
        Tfrmzcgl_add card(addRequest(), nullptr);

        // The picker's second row is chosen by a double-click, as an operator would.
        test::OnModal<DictionaryListWindow>([](DictionaryListWindow *window) {
            window->grid()->goToId(window->model()->rowId(1));
            emit window->grid()->rowDoubleClicked(1);
        });
        card.BtnSetCfdd->click();
        QCOMPARE(card.Cmbcfdd->currentText(), QStringLiteral("二号库"));
        QStringList items;
        for (int i = 0; i < card.Cmbcfdd->count(); ++i)
            items << card.Cmbcfdd->itemText(i);
        // After the pick, the drop-down holds the picker's list in the same order.
        QCOMPARE(items, (QStringList{QStringLiteral("一号库"), QStringLiteral("二号库")}));

        // The category picker's tree is walked to the node with id 5 and the choice confirmed.
        test::OnModal<Tfrmzclb>([category](Tfrmzclb *window) {
            test::SelectTreePath(window->TreeView1, {category});
            window->TBtnSelect->trigger();
        });
        card.BtnSetZcfl->trigger();
        QCOMPARE(card.Edtssfl->text(), QStringLiteral("01.办公设备"));
        QVERIFY(messages.isEmpty());

        // From the keyboard: F4 (or Alt+Down, or Space) in the category field opens the picker.
        Execute(QStringLiteral("INSERT INTO zcfl (id, lb_id, lb_name, pyjm, pid, haschild, last_lb) "
                               "VALUES (6, '02', '运输设备', 'YSSB', 0, 0, '02.运输设备')"));
        card.show();
        // The card must be the active window for the key clicks to reach its category field.
        QApplication::setActiveWindow(&card);
        QVERIFY(QTest::qWaitForWindowActive(&card));
        card.Edtssfl->setFocus(Qt::TabFocusReason);
        QVERIFY(card.Edtssfl->hasFocus());
        for (const QKeyCombination key : {QKeyCombination(Qt::Key_F4), QKeyCombination(Qt::AltModifier, Qt::Key_Down),
                                          QKeyCombination(Qt::Key_Space)}) {
            // The field is emptied before each key, so the filled text shows that this key opened
            // the picker.
            card.Edtssfl->clear();
            test::OnModal<Tfrmzclb>([](Tfrmzclb *window) {
                test::SelectTreePath(window->TreeView1, {6});
                window->TBtnSelect->trigger();
            });
            QTest::keyClick(card.Edtssfl, key.key(), key.keyboardModifiers());
            QCOMPARE(card.Edtssfl->text(), QStringLiteral("02.运输设备"));
        }
        QVERIFY(messages.isEmpty());
    }

    void photoButton()
    {
        MessagesRecorder messages;
        setAutoNumbering(false);
        Tfrmzcgl_add card(addRequest(), nullptr);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        card.Edtggxh->setFocus();
        // Blanks alone count as no number: the warning is shown and the focus goes back to the
        // number field.
        card.Edtzcbh->setText(QStringLiteral("  "));
        card.Btnpicture->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("请先填写要增加资产图片的资产编号！")});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        QTRY_COMPARE(QApplication::focusWidget(), card.Edtzcbh);

        // Surrounding blanks are trimmed; the photo window's caption and the request below both
        // carry the bare number.
        card.Edtzcbh->setText(QStringLiteral(" GDZC0009 "));
        SetAdministratorRight(QStringLiteral("zcgl_zctp"), false);
        messages.clear();
        card.Btnpicture->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("对不起，您没有这个权限！")});

        SetAdministratorRight(QStringLiteral("zcgl_zctp"), true);
        messages.clear();
        // The photo window of the typed number, editable.
        QString photosCaption;
        bool editable = false;
        // With the right restored, the photo window opens with adding, editing and deleting
        // enabled.
        test::OnModal<Tfrmzcgl_add_picture>([&](Tfrmzcgl_add_picture *photos) {
            photosCaption = photos->windowTitle();
            editable = photos->TBtnAddPic->isEnabled() && photos->TBtnEditPic->isEnabled() &&
                       photos->TBtnDeletePic->isEnabled();
        });
        card.Btnpicture->click();
        QCOMPARE(photosCaption, QStringLiteral("资产编号为“GDZC0009”的图片信息"));
        QVERIFY(editable);
        QVERIFY(messages.isEmpty());

        // With no photo handler in the command table, the button shows the "not provided" message.
        CommandTable::instance().withdraw<AssetPhotosRequest>();
        card.Btnpicture->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("该功能尚未提供。")});

        std::optional<AssetPhotosRequest> asked;
        // This provider records the request instead of opening a window, so the trimmed number and
        // the editable flag can be checked.
        CommandTable::instance().provide<AssetPhotosRequest>(
            [&](const AssetPhotosRequest &request, const CommandContext &) { asked = request; });
        messages.clear();
        card.Btnpicture->click();
        CommandTable::instance().withdraw<AssetPhotosRequest>();
        QVERIFY(asked);
        QCOMPARE(asked->zcbh, QStringLiteral("GDZC0009"));
        QVERIFY(!asked->readOnly);
        QVERIFY(messages.isEmpty());
    }

    void automaticNumberingKeptOnClosingInAddModesOnly()
    {
        insertAsset("Z1", "电脑", 1, "5000");
        MessagesRecorder messages;
        {
            // In plain add, the unchecked box is written back on closing.
            Tfrmzcgl_add card(addRequest(), nullptr);
            card.show();
            card.Chkautoid->setChecked(false);
            card.close();
        }
        QCOMPARE(stored("SELECT ZCID_Add FROM baseset"), QStringLiteral("0"));
        {
            // In copy-add the box is written back too, here on Esc from a field other than the
            // number.
            Tfrmzcgl_add card(AssetCardRequest{1, 1, 0, {}}, nullptr);
            card.show();
            card.Chkautoid->setChecked(true);
            QTest::keyClick(card.Edtggxh, Qt::Key_Escape); // Esc closes from any field
            QVERIFY(!card.isVisible());
        }
        QCOMPARE(stored("SELECT ZCID_Add FROM baseset"), QStringLiteral("1"));
        setAutoNumbering(false);
        {
            // Edit mode hides the box and does not write it, so the setting keeps the 0 set just
            // before.
            Tfrmzcgl_add card(AssetCardRequest{0, 0, IdOf("Z1"), {}}, nullptr);
            card.show();
            QVERIFY(!card.Chkautoid->isVisibleTo(&card));
            card.Chkautoid->setChecked(true);
            card.BtnExit->click();
        }
        QCOMPARE(stored("SELECT ZCID_Add FROM baseset"), QStringLiteral("0"));
        QVERIFY(messages.isEmpty());
    }

    void editShowsTheStoredAssetAndStepsThroughTheGrid()
    {
        insertAsset("Z1", "电脑", 2, "12.5");
        insertAsset("Z2", "打印机", 1, "800");
        insertAsset("Z3", "办公桌", 3, "100");
        // Stored gross and net differ from the computed 2 × 12.5 = 25, so the card is seen to show
        // the stored values; the remark spans two lines.
        Execute("UPDATE zcinfo SET yz = 99, jz = 77, ljzj = 22, zdysz2 = 4, zdyrq1 = '2025-05-05', bz = '第一行\n第二行' "
                "WHERE zcbh = 'Z1'");
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "Z1");
        // Given the main window, so the card's steps move the main grid's current row.
        Tfrmzcgl_add card(AssetCardRequest{0, 0, IdOf("Z1"), {}}, &main, &main);
        QCOMPARE(card.windowTitle(), QStringLiteral("修改资产信息"));
        QVERIFY(card.Btnfirst->isVisibleTo(&card));
        QVERIFY(!card.CheckBox1->isVisibleTo(&card));
        QCOMPARE(card.Edtzcbh->text(), QStringLiteral("Z1"));
        QCOMPARE(card.Edtzcdj->text(), QStringLiteral("12.5"));
        // The stored values, not the computed ones.
        QCOMPARE(card.Edtyz->text(), QStringLiteral("99"));
        QCOMPARE(card.Edtjz->text(), QStringLiteral("77"));
        QCOMPARE(card.Edtzdysz[1]->text(), QStringLiteral("4"));
        QCOMPARE(card.DTzdyrq[0]->optionalDate(), std::optional<QDate>(QDate(2025, 5, 5)));
        // The production date is NULL in the table and shows as an empty date field.
        QVERIFY(card.DTccrq->isEmpty());
        QCOMPARE(card.Edtbz->toPlainText(), QStringLiteral("第一行\n第二行"));
        QCOMPARE(card.DTdjrq->date(), QDate(2026, 1, 6));
        QCOMPARE(card.Cmbdjr->currentText(), QStringLiteral("管理员乙"));

        // The step back at the first row keeps the unsaved name and only reports the boundary.
        card.Cmbzcmc->setEditText(QStringLiteral("改了没存"));
        card.Btnpre->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("已经到第一条数据记录！")});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
        QCOMPARE(card.Cmbzcmc->currentText(), QStringLiteral("改了没存"));

        messages.clear();
        // Stepping forward reloads from the next row and moves the main grid to it.
        card.Btnnext->click();
        QCOMPARE(card.Edtzcbh->text(), QStringLiteral("Z2")); // the unsaved name is dropped
        QCOMPARE(card.Cmbzcmc->currentText(), QStringLiteral("打印机"));
        QCOMPARE(main.currentRow()->text("zcbh"), QStringLiteral("Z2"));
        card.Btnlast->click();
        QCOMPARE(card.Edtzcbh->text(), QStringLiteral("Z3"));
        // Past the last row, the card stays on Z3 with a message.
        card.Btnnext->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("已经到最后一条数据记录！")});
        QCOMPARE(card.Edtzcbh->text(), QStringLiteral("Z3"));
        card.Btnfirst->click();
        QCOMPARE(card.Edtzcbh->text(), QStringLiteral("Z1"));
        QCOMPARE(main.currentRow()->text("zcbh"), QStringLiteral("Z1"));
        // The name changed before stepping was never written.
        QCOMPARE(stored("SELECT zcmc FROM zcinfo WHERE zcbh = 'Z1'"), QStringLiteral("电脑"));
    }

    // A registration date that is no date is reported; the card stays open with the rest loaded.
    void unreadableRegistrationDate()
    {
        insertAsset("Z1", "电脑", 1, "5000");
        // The date column holds a text that is no valid date.
        Execute("UPDATE zcinfo SET djrq = '2026-13-40' WHERE zcbh = 'Z1'");
        MessagesRecorder messages;
        Tfrmzcgl_add card(AssetCardRequest{0, 0, IdOf("Z1"), {}}, nullptr);
        // The failure is reported once, yet the other fields are still loaded.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("读取数据失败：\n“2026-13-40”不是有效的日期。")});
        QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
        QCOMPARE(card.Cmbzcmc->currentText(), QStringLiteral("电脑"));
    }

    // The dates are typed as the operator types them, and the typed days reach the database.
    void datesAreTypedWhole()
    {
        MessagesRecorder messages;
        setAutoNumbering(false);
        Tfrmzcgl_add card(addRequest(), nullptr);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        FillRequiredCardFields(card, QStringLiteral("GDZC0001"));
        // The purchase date is emptied so that it can be typed whole.
        card.DTgzrq->clear();
        const auto type = [](QWidget *field, const char *text) {
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
        };
        // Return after typing moves on to the next field in the card's order.
        type(card.DTgzrq, "2021-03-04");
        QTRY_COMPARE(QApplication::focusWidget(), card.Cmbjldw);
        // A compact date and one without leading zeros are both accepted.
        type(card.DTccrq, "20200115");
        type(card.DTzdyrq[0], "2022-7-8");
        // A typed date corrected in its month only.
        card.DTgzrq->setFocus(Qt::TabFocusReason);
        // Only the month section is stepped, from 03 to 04; day and year stay.
        card.DTgzrq->setCurrentSection(QDateTimeEdit::MonthSection);
        QTest::keyClick(card.DTgzrq, Qt::Key_Up);
        QCOMPARE(card.DTgzrq->text(), QStringLiteral("2021-04-04"));
        card.BtnSave->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("资产〖台式电脑〗信息录入成功！")});
        // All three typed days must reach the database exactly.
        QCOMPARE(stored("SELECT CONCAT_WS('|', gzrq, ccrq, zdyrq1) FROM zcinfo WHERE zcbh = 'GDZC0001'"),
                 QStringLiteral("2021-04-04|2020-01-15|2022-07-08"));
    }

    void saveChecksNameTheirField()
    {
        MessagesRecorder messages;
        setAutoNumbering(false);
        Tfrmzcgl_add card(addRequest(), nullptr);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        // The checks run in order: the number first, then the purchase date, then the third custom
        // number. Each one reports and focuses only its own field.
        card.BtnSave->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("请填写资产编号！")});
        QCOMPARE(QApplication::focusWidget(), card.Edtzcbh);
        FillRequiredCardFields(card, QStringLiteral("GDZC0001"));
        card.DTgzrq->clear();
        messages.clear();
        card.BtnSave->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("请填写该资产的购置日期！")});
        QCOMPARE(QApplication::focusWidget(), card.DTgzrq);
        card.DTgzrq->setOptionalDate(QDate(2026, 3, 1));
        card.Edtzdysz[2]->clear();
        messages.clear();
        card.BtnSave->click();
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().message.text.contains(QStringLiteral("自定义数字三")),
                 qPrintable(messages.last().message.text));
        QCOMPARE(QApplication::focusWidget(), card.Edtzdysz[2]);
        // None of the refused saves wrote a row.
        QCOMPARE(stored("SELECT COUNT(*) FROM zcinfo"), QStringLiteral("0"));

        // Another workstation stored the number meanwhile: refused under the lock, nothing written.
        card.Edtzdysz[2]->setText("0");
        // The number is stored behind the card's back, so the save meets a number that was free
        // when the card was filled.
        insertAsset("GDZC0001", "打印机", 1, "800");
        messages.clear();
        card.BtnSave->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("资产编号重复，请检查！")});
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        QTRY_COMPARE(QApplication::focusWidget(), card.Edtzcbh);
        // After the refusal the card keeps its values; the table holds only the row inserted
        // above.
        QCOMPARE(card.Cmbzcmc->currentText(), QStringLiteral("台式电脑"));
        QCOMPARE(stored("SELECT COUNT(*) FROM zcinfo"), QStringLiteral("1"));
    }

    // A quantity or batch count of 0 that reaches the save unchanged (saved before the field was
    // left) is refused on its field: nothing written, no batch question, no "added" message.
    void countsBelowOneRefusedOnSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity") << "Edtzcsl" << false << "资产数量不能小于1！";
        QTest::newRow("quantity of a batch") << "Edtzcsl" << true << "资产数量不能小于1！";
        QTest::newRow("batch count") << "Edtplzj" << true << "批量增加的数值不能小于1！";
    }
    void countsBelowOneRefusedOnSave()
    {
        QFETCH(QString, field);
        QFETCH(bool, batch);
        QFETCH(QString, message);
        MessagesRecorder messages;
        setAutoNumbering(false);
        Tfrmzcgl_add card(addRequest(), nullptr);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        FillRequiredCardFields(card, QStringLiteral("GDZC0001"));
        // The batch count is set to 2, so only the field under test is below one.
        card.CheckBox1->setChecked(batch);
        card.Edtplzj->setText("2");
        auto *edit = card.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        // Set without focusing or leaving the field, so its on-leave correction to 1 never runs,
        // and the save must catch it.
        edit->setText("00");
        card.BtnSave->click();
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(stored("SELECT COUNT(*) FROM zcinfo"), QStringLiteral("0"));
        QCOMPARE(card.Cmbzcmc->currentText(), QStringLiteral("台式电脑")); // kept for the correction
    }

    void plainAddReachesTheDatabaseAndTheGrid()
    {
        // One asset exists already, so the next proposed number is GDZC0002.
        insertAsset("GDZC0001", "电脑", 1, "5000");
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "GDZC0001");
        QString proposedAfter, registrarAfter, nameAfter;
        withOpenedCard([&] { main.command("Menu_zcgl_add")->trigger(); }, [&](Tfrmzcgl_add &card) {
            QCOMPARE(card.Edtzcbh->text(), QStringLiteral("GDZC0002"));
            // The number is typed with blanks around it and is stored trimmed.
            FillRequiredCardFields(card, QStringLiteral("  GDZC0002 "));
            card.Edtzcsl->setText("3");
            card.Edtzcdj->setText("12.5");
            card.Edtljzj->setText("2.5");
            // The custom text is stored trimmed as well.
            card.Edtzdywb[0]->setText(QStringLiteral(" 用途 "));
            card.BtnSave->click();
            proposedAfter = card.Edtzcbh->text();
            registrarAfter = card.Cmbdjr->currentText();
            nameAfter = card.Cmbzcmc->currentText();
        });
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("资产〖台式电脑〗信息录入成功！")});
        // Gross is 3 × 12.5 = 37.5 and net 37.5 − 2.5 = 35, both with four decimals. `CONCAT_WS`
        // skips NULLs, so the empty part between the bars means the production date is stored as
        // an empty string.
        QCOMPARE(stored("SELECT CONCAT_WS('|', zcmc, zcsl, yz, jz, zdywb1, ccrq, djrq, djr) FROM zcinfo "
                        "WHERE zcbh = 'GDZC0002'"),
                 QStringLiteral("台式电脑|3|37.5000|35.0000|用途||2026-12-14|%1").arg(OperatorLogin::AdministratorName()));
        // Cleared for the next asset: the next number, the first operator as registrar.
        QCOMPARE(proposedAfter, QStringLiteral("GDZC0003"));
        QCOMPARE(registrarAfter, QStringLiteral("管理员乙"));
        QCOMPARE(nameAfter, QString());
        // The grid gained the row and stands on it; nothing was read again.
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 2);
        QCOMPARE(main.currentRow()->text("zcbh"), QStringLiteral("GDZC0002"));
        // 375000 units equal 37.5, so a unit is a ten-thousandth, matching the four stored
        // decimals.
        QCOMPARE(main.currentRow()->values.value("yz").value<Money>(), Money::fromUnits(375000));
    }

    void batchAddReachesTheDatabaseAndTheGrid()
    {
        insertAsset("GDZC0001", "电脑", 1, "5000");
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "GDZC0001");
        QString proposedAfter;
        bool batchAfter = true;
        withOpenedCard([&] { main.command("Menu_zcgl_add")->trigger(); }, [&](Tfrmzcgl_add &card) {
            // Starting at GDZC0007 with a batch of 3 gives 0007, 0008 and 0009. The card then
            // proposes 0010 and unchecks the batch box.
            FillRequiredCardFields(card, QStringLiteral("GDZC0007"));
            card.CheckBox1->setChecked(true);
            card.Edtplzj->setText("3");
            card.BtnSave->click();
            proposedAfter = card.Edtzcbh->text();
            batchAfter = card.CheckBox1->isChecked();
        });
        QCOMPARE(messages.texts(), QStringList({QStringLiteral("确实要批量增加3个资产资料吗？"),
                                                QStringLiteral("批量增加了3个资产资料！")}));
        QCOMPARE(stored("SELECT GROUP_CONCAT(zcbh ORDER BY id) FROM zcinfo WHERE zcmc = '台式电脑'"),
                 QStringLiteral("GDZC0007,GDZC0008,GDZC0009"));
        QCOMPARE(proposedAfter, QStringLiteral("GDZC0010"));
        QVERIFY(!batchAfter);
        // One existing row plus three, and the grid stands on the last one added.
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 4);
        QCOMPARE(main.currentRow()->text("zcbh"), QStringLiteral("GDZC0009"));
    }

    void declinedAndClashingBatchesWriteNothing()
    {
        // GDZC0008 lies inside the batch GDZC0007–0009, so the confirmed batch must clash.
        insertAsset("GDZC0008", "电脑", 1, "5000");
        MessagesRecorder messages;
        Tfrmzcgl_add card(addRequest(), nullptr);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        FillRequiredCardFields(card, QStringLiteral("GDZC0007"));
        card.CheckBox1->setChecked(true);
        card.Edtplzj->setText("3");
        // The batch question is answered No: nothing is written, but the card is cleared all the
        // same.
        messages.answerNext(QMessageBox::No);
        card.BtnSave->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("确实要批量增加3个资产资料吗？")});
        QCOMPARE(card.Cmbzcmc->currentText(), QString()); // cleared all the same
        QCOMPARE(stored("SELECT COUNT(*) FROM zcinfo"), QStringLiteral("1"));

        messages.clear();
        // Filled again, because the declined batch cleared the card.
        FillRequiredCardFields(card, QStringLiteral("GDZC0007"));
        card.CheckBox1->setChecked(true);
        card.Edtplzj->setText("3");
        card.BtnSave->click();
        // The batch is confirmed and then refused for the clash. No asset is written, not even
        // GDZC0007, which was free.
        QCOMPARE(messages.texts(), QStringList({QStringLiteral("确实要批量增加3个资产资料吗？"),
                                                QStringLiteral("资产编号重复，请检查！")}));
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        QCOMPARE(stored("SELECT COUNT(*) FROM zcinfo"), QStringLiteral("1"));
        // The card keeps its values and shows the number that clashed.
        QCOMPARE(card.Edtzcbh->text(), QStringLiteral("GDZC0008"));
        QCOMPARE(card.Cmbzcmc->currentText(), QStringLiteral("台式电脑"));
        QTRY_COMPARE(QApplication::focusWidget(), card.Edtzcbh);
    }

    void editReachesTheDatabaseAndTheGrid()
    {
        insertAsset("Z1", "电脑", 1, "5000");
        insertAsset("Z2", "打印机", 1, "800");
        // A maintenance row copies Z1's number; renaming the asset must carry it along.
        Execute("INSERT INTO zc_wx (zcbh) VALUES ('Z1')");
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "Z1");
        QString numberAfter;
        withOpenedCard([&] { main.command("Menu_zcgl_modify")->trigger(); }, [&](Tfrmzcgl_add &card) {
            QCOMPARE(card.Edtzcbh->text(), QStringLiteral("Z1"));
            card.Edtzcbh->setText(QStringLiteral("Z2"));
            card.Edtssfl->setText(QStringLiteral("01.办公设备"));
            card.Cmbcfdd->setEditText(QStringLiteral("二楼机房"));
            card.Edtsybm->setText(QStringLiteral("行政部"));
            card.Cmbbgry->setEditText(QStringLiteral("张三"));
            // Z2 belongs to another asset, so this save is refused. The card stays open, and the
            // next save uses a free number.
            card.BtnSave->click(); // Z2 is another asset's
            card.Edtzcbh->setText(QStringLiteral("Z1-A"));
            card.Cmbzcmc->setEditText(QStringLiteral("笔记本电脑"));
            card.BtnSave->click();
            numberAfter = card.Edtzcbh->text();
        });
        QCOMPARE(messages.texts(), QStringList({QStringLiteral("资产编号重复，请检查！"),
                                                QStringLiteral("资产〖笔记本电脑〗信息修改成功！")}));
        QCOMPARE(numberAfter, QStringLiteral("Z1-A")); // the card keeps showing the asset
        QCOMPARE(stored("SELECT zcmc FROM zcinfo WHERE zcbh = 'Z1-A'"), QStringLiteral("笔记本电脑"));
        QCOMPARE(stored("SELECT zcbh FROM zc_wx"), QStringLiteral("Z1-A"));
        // The edit changes the current row in place, so the grid keeps its two rows.
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 2);
        QCOMPARE(main.currentRow()->text("zcbh"), QStringLiteral("Z1-A"));
        QCOMPARE(main.currentRow()->text("zcmc"), QStringLiteral("笔记本电脑"));
    }
};

QTEST_MAIN(TestAssetCardWindow)
#include "tst_assetcardwindow.moc"
