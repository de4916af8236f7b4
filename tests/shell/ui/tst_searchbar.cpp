// The search bar: the input each field takes, the conditions it puts on the whole register,
// its refusals, its keys and its reset.
#include "assetregisterquery.h"
#include "db.h"
#include "fixedclock.h"
#include "messages.h"
#include "searchbar.h"
#include "testdatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

using namespace lumora;

namespace {

QStringList numbers(const SqlCondition &condition)
{
    QStringList result;
    SqlQuery query = AssetRegisterQuery::Open(condition);
    while (query.next())
        result << query.value("zcbh").toString();
    return result;
}

// A key press that carries its text, as typing Chinese or symbols would.
void pressEnter(QWidget *widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

} // namespace

class TestSearchBar : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    // No case writes, so the register is laid in once.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        LUMORA_RESET_TEST_DATABASE(m_database);
        const char *sql = "INSERT INTO zcinfo (zcbh, zcmc, sybm, zcsl, dj, yz, jczl, gzrq, djrq, zjff, bz) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?)";
        Execute(sql, {"GD-001", "台式电脑", "A/B", 1, "4999.5", "4999.5", "5", "2025-01-10", "2025-01-11",
                      "平均年限法", "100%新"});
        Execute(sql, {"GD-002", "打印机", "C/B", 6, "200", "1200", "0", "2025-01-31", "2025-02-01",
                      "不计提折旧", "a_b"});
        Execute(sql, {"XGD-010", "椅子", "A/BC", 5, "99.99", "499.95", "3.5", "2024-12-31", "2025-01-01",
                      "不计提折旧", "axb"});
        Execute(sql, {"Z004", "桌子", "", 10, "0", "0", "0", "", "", "双倍余额递减法", ""});
    }
    void cleanupTestCase() { m_database.drop(); }

    void fieldsChooseTheirInput_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("panel");
        QTest::newRow("empty item") << QString() << "Pel_Edt";
        QTest::newRow("text") << "资产名称"
                              << "Pel_Edt";
        QTest::newRow("number") << "资产数量"
                                << "Pel_Number";
        QTest::newRow("rate is a number") << "净残值率"
                                          << "Pel_Number";
        QTest::newRow("date") << "购置日期"
                              << "Pel_Date";
        QTest::newRow("method") << "折旧方法"
                                << "Pel_zjff";
    }

    void fieldsChooseTheirInput()
    {
        QFETCH(QString, caption);
        QFETCH(QString, panel);
        SearchBar bar;
        bar.Cmbfield->setCurrentIndex(1); // leave the empty item first, so every choice is a change
        bar.Cmbfield->setCurrentText(caption);
        QCOMPARE(bar.Inputs->currentWidget()->objectName(), panel);
    }

    void offersTheTwentySixFields()
    {
        SearchBar bar;
        QCOMPARE(bar.Cmbfield->count(), 27);
        QCOMPARE(bar.Cmbfield->itemText(0), QString());
        QCOMPARE(bar.Cmbfield->itemText(1), QString("资产编号"));
        QCOMPARE(bar.Cmbfield->itemText(26), QString("登记人"));
        // The first field is chosen from the start and again after a refresh.
        QCOMPARE(bar.Cmbfield->currentText(), QString("资产编号"));
        QCOMPARE(bar.Inputs->currentWidget(), bar.Pel_Edt);
        bar.Cmbfield->setCurrentText("购置日期");
        bar.pop_RefreshClick();
        QCOMPARE(bar.Cmbfield->currentText(), QString("资产编号"));
        QCOMPARE(bar.Inputs->currentWidget(), bar.Pel_Edt);
    }

    void dateFieldOffersTheLastThirtyDays()
    {
        test::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        SearchBar bar;
        bar.Cmbfield->setCurrentText("购置日期");
        QCOMPARE(bar.DT_Date1->date(), QDate(2024, 1, 31));
        QCOMPARE(bar.DT_Date2->date(), QDate(2024, 3, 1));
    }

    void methodFieldStartsAtTheFirstMethod()
    {
        SearchBar bar;
        bar.Cmbfield->setCurrentText("折旧方法");
        bar.Cmbzjff->setCurrentIndex(2);
        bar.Cmbfield->setCurrentText("资产名称");
        bar.Cmbfield->setCurrentText("折旧方法");
        QCOMPARE(bar.Cmbzjff->currentText(), QString("不计提折旧"));
    }

    void searches_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text"); // text, number (comparison + value) or method
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        const QDate none;
        QTest::newRow("part of an asset number")
            << "资产编号"
            << "GD-0"
            << "" << none << none << QStringList{"GD-001", "GD-002", "XGD-010"};
        QTest::newRow("blanks around the text are dropped") << "资产名称"
                                                            << "  打印 "
                                                            << "" << none << none << QStringList{"GD-002"};
        QTest::newRow("department text is a substring here")
            << "使用部门"
            << "B"
            << "" << none << none << QStringList{"GD-001", "GD-002", "XGD-010"};
        QTest::newRow("percent matched literally") << "备注"
                                                   << "0%"
                                                   << "" << none << none << QStringList{"GD-001"};
        QTest::newRow("underscore matched literally") << "备注"
                                                      << "a_b"
                                                      << "" << none << none << QStringList{"GD-002"};
        QTest::newRow("empty text lists all")
            << "备注"
            << ""
            << "" << none << none << QStringList{"GD-001", "GD-002", "XGD-010", "Z004"};
        QTest::newRow("quantity >= 5") << "资产数量"
                                       << "5"
                                       << ">=" << none << none << QStringList{"GD-002", "XGD-010", "Z004"};
        QTest::newRow("price = 99.99") << "资产单价"
                                       << "99.99"
                                       << "=" << none << none << QStringList{"XGD-010"};
        QTest::newRow("value < 1000") << "资产原值"
                                      << "1000"
                                      << "<" << none << none << QStringList{"XGD-010", "Z004"};
        QTest::newRow("empty number is 0")
            << "资产原值"
            << ""
            << ">" << none << none << QStringList{"GD-001", "GD-002", "XGD-010"};
        QTest::newRow("rate <= 3.5") << "净残值率"
                                     << "3.5"
                                     << "<=" << none << none << QStringList{"GD-002", "XGD-010", "Z004"};
        QTest::newRow("purchase dates, both ends")
            << "购置日期"
            << ""
            << "" << QDate(2025, 1, 10) << QDate(2025, 1, 31) << QStringList{"GD-001", "GD-002"};
        QTest::newRow("registration dates")
            << "登记日期"
            << ""
            << "" << QDate(2025, 1, 1) << QDate(2025, 1, 11) << QStringList{"GD-001", "XGD-010"};
        QTest::newRow("start after end finds nothing")
            << "购置日期"
            << ""
            << "" << QDate(2025, 2, 1) << QDate(2025, 1, 1) << QStringList{};
        QTest::newRow("method") << "折旧方法"
                                << "不计提折旧"
                                << "" << none << none << QStringList{"GD-002", "XGD-010"};
    }

    void searches()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, comparison);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        MessagesRecorder messages;
        SearchBar bar;
        QSignalSpy searched(&bar, &SearchBar::registerQueryRequested);
        bar.Cmbfield->setCurrentText(caption);
        switch (bar.visibleInput()) {
        case SearchInputKind::Text:
            bar.Edtsearch->setText(text);
            break;
        case SearchInputKind::Number:
            bar.Cmbtj->setCurrentText(comparison);
            bar.Edttj_value->setText(text);
            break;
        case SearchInputKind::Date:
            bar.DT_Date1->setDate(from);
            bar.DT_Date2->setDate(to);
            break;
        case SearchInputKind::Method:
            bar.Cmbzjff->setCurrentText(text);
            break;
        }
        bar.BtnSearch->click();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(' ')));
        QCOMPARE(searched.count(), 1);
        QCOMPARE(numbers(searched.first().at(0).value<SqlCondition>()), expected);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("messageCaption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no field chosen") << QString() << "GD"
                                         << "请选择搜索字段！"
                                         << "提示" << int(MessageIcon::Information) << "Cmbfield";
        QTest::newRow("quote in the text") << "资产名称"
                                           << "O'Neil"
                                           << "关键字栏内数值里不能出现引号，否则无法查找！"
                                           << "失败" << int(MessageIcon::Warning) << "Edtsearch";
        QTest::newRow("number that is not money") << "资产数量"
                                                  << "5x"
                                                  << "输入的不是货币型数据！请检查。"
                                                  << "提示" << int(MessageIcon::Critical) << "Edttj_value";
    }

    void refusals()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, messageCaption);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        MessagesRecorder messages;
        SearchBar bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowActive(&bar));
        QSignalSpy searched(&bar, &SearchBar::registerQueryRequested);
        bar.Cmbfield->setCurrentText(caption); // "no field chosen": the empty item picked by hand
        if (bar.visibleInput() == SearchInputKind::Number)
            bar.Edttj_value->setText(text); // pasted: the key filter never saw it
        else
            bar.Edtsearch->setText(text);
        bar.BtnSearchClick();
        QCOMPARE(searched.count(), 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.text, message);
        QCOMPARE(messages.last().message.caption, messageCaption);
        QCOMPARE(int(messages.last().message.icon), icon);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // The first field is chosen from the start: a number typed and searched at once is found.
    void searchesAtOnceByTheFirstField()
    {
        MessagesRecorder messages;
        SearchBar bar;
        QSignalSpy searched(&bar, &SearchBar::registerQueryRequested);
        bar.Edtsearch->setText("XGD");
        bar.BtnSearchClick();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(' ')));
        QCOMPARE(searched.count(), 1);
        QCOMPARE(numbers(searched.takeFirst().at(0).value<SqlCondition>()), QStringList({"XGD-010"}));
    }

    void enterSearches()
    {
        MessagesRecorder messages;
        SearchBar bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowActive(&bar));
        QSignalSpy searched(&bar, &SearchBar::registerQueryRequested);

        bar.Cmbfield->setCurrentText("资产名称");
        bar.Edtsearch->setText("椅");
        pressEnter(bar.Edtsearch);
        QCOMPARE(searched.count(), 1);
        QCOMPARE(numbers(searched.takeFirst().at(0).value<SqlCondition>()), QStringList({"XGD-010"}));

        bar.Cmbfield->setCurrentText("资产数量");
        QCOMPARE(QApplication::focusWidget(), bar.Edttj_value);
        bar.Edttj_value->clear();
        QTest::keyClicks(bar.Edttj_value, "1a-0"); // letters and the minus sign are ignored
        QCOMPARE(bar.Edttj_value->text(), QString("10"));
        bar.Cmbtj->setCurrentText(">=");
        pressEnter(bar.Edttj_value);
        QCOMPARE(searched.count(), 1);
        QCOMPARE(numbers(searched.takeFirst().at(0).value<SqlCondition>()), QStringList({"Z004"}));

        bar.Cmbfield->setCurrentText("购置日期");
        QCOMPARE(QApplication::focusWidget(), bar.DT_Date1);
        pressEnter(bar.DT_Date1);
        QCOMPARE(searched.count(), 0);
        QCOMPARE(QApplication::focusWidget(), bar.DT_Date2);
        pressEnter(bar.DT_Date2);
        QCOMPARE(searched.count(), 1);

        bar.Cmbfield->setCurrentText("折旧方法");
        QCOMPARE(QApplication::focusWidget(), bar.BtnSearch);
        QVERIFY(messages.isEmpty());
    }

    void showAllResetsTheBar()
    {
        SearchBar bar;
        QSignalSpy searched(&bar, &SearchBar::registerQueryRequested);
        bar.Cmbfield->setCurrentText("资产数量");
        bar.Cmbfield->setCurrentText("资产名称");
        bar.Edtsearch->setText("椅");
        bar.BtnAll->click();
        QCOMPARE(bar.Edtsearch->text(), QString());
        QCOMPARE(bar.Cmbfield->currentText(), QString("资产编号"));
        QCOMPARE(bar.Inputs->currentWidget(), bar.Pel_Edt);
        QCOMPARE(searched.count(), 1);
        const SqlCondition condition = searched.first().at(0).value<SqlCondition>();
        QVERIFY(condition.isEmpty());
        QCOMPARE(numbers(condition), QStringList({"GD-001", "GD-002", "XGD-010", "Z004"}));
    }

    void otherButtonsAreAnnounced()
    {
        SearchBar bar;
        QSignalSpy combined(&bar, &SearchBar::combinedSearchRequested);
        QSignalSpy imported(&bar, &SearchBar::importRequested);
        QSignalSpy exported(&bar, &SearchBar::exportRequested);
        bar.Btnzuhe_search->click();
        bar.BtnZc_In_Excel->click();
        bar.BtnExport->click();
        QCOMPARE(combined.count(), 1);
        QCOMPARE(imported.count(), 1);
        QCOMPARE(exported.count(), 1);
    }
};

QTEST_MAIN(TestSearchBar)
#include "tst_searchbar.moc"
