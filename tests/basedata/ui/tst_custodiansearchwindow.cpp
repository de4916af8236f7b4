// The custodian search of the departments and custodians window on the real database: open to
// an operator without any staff right, each field of the dialog reaching its column of the list
// (fuzzy or exact, the department from the picker, the date ranges with both ends), a quote found
// like any other character, and a cancel leaving the list as it was.
#include "basedatacommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "fixedclock.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmbmygzl.h"
#include "tfrmbmygzl_search.h"
#include "tfrmchoicedept.h"
#include "windowtesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace lumora;

namespace {

// Reads the name (ygxm) of each listed row in model order; the checks compare the whole sequence,
// so the order of the rows matters.
QStringList ListedNames(RecordListWindow &window)
{
    QStringList names;
    const int column = window.model()->columnOf("ygxm");
    for (int row = 0; row < window.model()->rowCount(); ++row)
        names << window.model()->text(row, column);
    return names;
}

// One field of the dialog set to a text: a line edit, a list's item by its text, or a date range
// "from..to" whose box gets ticked.
void Fill(Tfrmbmygzl_search *dialog, const QString &field, const QString &value)
{
    // The text fields are keyed by the list's column names, so a data row names the column that
    // the field should reach.
    const QHash<QString, QLineEdit *> edits = {
        {"ygbh", dialog->Edtygbh}, {"ygxm", dialog->Edtname}, {"pyjm", dialog->Edtpyjm},
        {"lxdh", dialog->Edtlxdh}, {"sj", dialog->Edtmobile}, {"sfzh", dialog->Edtsfzh},
        {"bmmc", dialog->Edtgzbm}, {"lxdz", dialog->Edtlxdz}, {"bz", dialog->Edtbz},
    };
    // QHash::value returns a null pointer for a field that is not a text box, so the lookup falls
    // through to the lists and then the date ranges.
    if (QLineEdit *edit = edits.value(field)) {
        edit->setText(value);
        return;
    }
    const QHash<QString, QComboBox *> lists = {{"xb", dialog->CmbSex}, {"sflz", dialog->CmbSflz}};
    if (QComboBox *list = lists.value(field)) {
        const int index = list->findText(value);
        // If the text is not among the list's items, the test fails from inside this helper with
        // the text as the message.
        QVERIFY2(index >= 0, qPrintable(value));
        list->setCurrentIndex(index);
        return;
    }
    const QHash<QString, std::tuple<QCheckBox *, QDateEdit *, QDateEdit *>> ranges = {
        {"lysj", {dialog->Chklysj, dialog->DT1_Lysj, dialog->DT2_Lysj}},
        {"lzsj", {dialog->Chklzsj, dialog->DT1_Lzsj, dialog->DT2_Lzsj}},
    };
    // Any field that is none of the three kinds fails here with its name.
    QVERIFY2(ranges.contains(field), qPrintable(field));
    const auto [box, from, to] = ranges.value(field);
    box->setChecked(true);
    // "2024-03-01..2024-03-31" splits at ".." into the start 2024-03-01 and the end 2024-03-31,
    // both read as ISO dates.
    from->setDate(QDate::fromString(value.section("..", 0, 0), Qt::ISODate));
    to->setDate(QDate::fromString(value.section("..", 1, 1), Qt::ISODate));
}

} // namespace

class TestCustodianSearchWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterBasedataCommands(CommandTable::instance());
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        // The search itself asks for no right: every staff and department right is off.
        Execute(
            "UPDATE operator SET base_bmyg_addbm = 0, base_bmyg_editbm = 0, base_bmyg_deletebm = 0, "
            "base_bmyg_del_all_bm = 0, base_bmyg_addyg = 0, base_bmyg_edityg = 0, base_bmyg_deleteyg = 0, "
            "base_bmyg_inexcel = 0, base_bmyg_report_designer = 0");
        // A three-level branch A/B/C with ids 1, 2 and 3; haschild is 1 on A and B only.
        Execute("INSERT INTO bmfl (id, bm_name, pid, haschild, last_bm) VALUES "
                "(1, 'A', 0, 1, '部门列表/A'), (2, 'B', 1, 1, 'A/B'), (3, 'C', 2, 0, 'B/C')");
        // Four staff rows: the paths A, A/B and A/B/C lie on the branch, while X/A/B contains A/B
        // without starting with it. O'Neil's name holds a quote, written as '' inside SQL. sflz is
        // 1 only for 张三丰.
        Execute(
            "INSERT INTO bgry (ygbh, ygxm, pyjm, xb, bmmc, lysj, sfzh, lxdh, sj, lxdz, sflz, lzsj, bz) "
            "VALUES "
            "('0101', '张三', 'ZS', '男', 'A', '2024-03-01', '110101199001011234', '82345678', "
            "'13800000001', "
            "'一号路', 0, '', '组长'), "
            "('0102', '张三丰', 'ZSF', '男', 'A/B', '2024-03-31', '110101199001015678', '82345679', "
            "'13800000002', '二号路', 1, '2024-06-01', ''), "
            "('0201', '李四', 'LS', '女', 'A/B/C', '2024-02-29', '', '', '13900000003', '一号路东', 0, '', "
            "'副组长'), "
            "('0301', 'O''Neil', 'ON', '女', 'X/A/B', '2024-04-01', '', '', '', '', 0, '', '')");
    }
    void cleanupTestCase() { m_database.drop(); }

    // The dialog starts as "模糊查询" with the year so far in both ranges, nothing ticked.
    void startsFuzzyOverTheYearSoFar()
    {
        // With the clock fixed at 2024-06-30, "the year so far" runs from 2024-01-01 to
        // 2024-06-30.
        test::FixedClock clock(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
        Tfrmbmygzl window;
        window.show();
        MessagesRecorder messages;
        QStringList shown;
        // The handler only reads the dialog's starting state and clicks nothing.
        test::OnModal<Tfrmbmygzl_search>([&](Tfrmbmygzl_search *dialog) {
            shown << dialog->windowTitle() << QString::number(dialog->Opt1->isChecked())
                  << QString::number(dialog->Chklysj->isChecked())
                  << QString::number(dialog->Chklzsj->isChecked())
                  << dialog->DT1_Lysj->date().toString(Qt::ISODate)
                  << dialog->DT2_Lysj->date().toString(Qt::ISODate)
                  << dialog->DT1_Lzsj->date().toString(Qt::ISODate)
                  << dialog->DT2_Lzsj->date().toString(Qt::ISODate) << dialog->CmbSex->currentText()
                  << dialog->CmbSflz->currentText();
        });
        QVERIFY(window.runCommand("TBtnSearch"));
        // In order: the title, 模糊查询 checked, both date boxes unticked, both ranges over the year
        // so far, and the sex and departed lists empty.
        QCOMPARE(shown, QStringList({"保管人员资料查询", "1", "0", "0", "2024-01-01", "2024-06-30",
                                     "2024-01-01", "2024-06-30", "", ""}));
        QVERIFY(messages.isEmpty());
    }

    void eachFieldReachesTheList_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("listed");
        // Even with the tree on C, which lists only 李四, an empty dialog lists all four staff.
        QTest::newRow("nothing filled") << "ygxm"
                                        << "" << false << QStringList{"张三", "张三丰", "李四", "O'Neil"};
        // Fuzzy matching finds "02" anywhere in the number, so both 0102 and 0201 match.
        QTest::newRow("number, fuzzy") << "ygbh"
                                       << "02" << false << QStringList{"张三丰", "李四"};
        QTest::newRow("number, exact") << "ygbh"
                                       << "0102" << true << QStringList{"张三丰"};
        // The spaces around the name are trimmed; fuzzy matching then also finds 张三丰.
        QTest::newRow("name, fuzzy") << "ygxm"
                                     << " 张三 " << false << QStringList{"张三", "张三丰"};
        QTest::newRow("name, exact") << "ygxm"
                                     << "张三" << true << QStringList{"张三"};
        // A quote in the text is matched as an ordinary character and does not break the query.
        QTest::newRow("name with a quote") << "ygxm"
                                           << "O'N" << false << QStringList{"O'Neil"};
        QTest::newRow("pinyin") << "pyjm"
                                << "ZS" << false << QStringList{"张三", "张三丰"};
        QTest::newRow("telephone") << "lxdh"
                                   << "679" << false << QStringList{"张三丰"};
        QTest::newRow("mobile") << "sj"
                                << "139" << false << QStringList{"李四"};
        QTest::newRow("ID number") << "sfzh"
                                   << "5678" << false << QStringList{"张三丰"};
        // In exact mode the address must equal the text, so "一号路东" matches only in fuzzy mode.
        QTest::newRow("address, fuzzy") << "lxdz"
                                        << "一号路" << false << QStringList{"张三", "李四"};
        QTest::newRow("address, exact") << "lxdz"
                                        << "一号路" << true << QStringList{"张三"};
        QTest::newRow("remark") << "bz"
                                << "组长" << false << QStringList{"张三", "李四"};
        // Fuzzy department matching finds "A/B" anywhere in the path, so X/A/B comes along. Exact
        // matching keeps only the row whose path is exactly A/B.
        QTest::newRow("department, fuzzy") << "bmmc"
                                           << "A/B" << false << QStringList{"张三丰", "李四", "O'Neil"};
        QTest::newRow("department, exact") << "bmmc"
                                           << "A/B" << true << QStringList{"张三丰"};
        QTest::newRow("sex, fuzzy mode") << "xb"
                                         << "女" << false << QStringList{"李四", "O'Neil"};
        QTest::newRow("departed") << "sflz"
                                  << "已离职" << false << QStringList{"张三丰"};
        QTest::newRow("not departed") << "sflz"
                                      << "未离职" << false << QStringList{"张三", "李四", "O'Neil"};
        QTest::newRow("employed, both ends")
            << "lysj"
            << "2024-03-01..2024-03-31" << false << QStringList{"张三", "张三丰"};
        // With the ends reversed, no date can lie in the range, so the list comes back empty.
        QTest::newRow("employed, ends reversed") << "lysj"
                                                 << "2024-03-31..2024-03-01" << false << QStringList{};
        // A range of a single day still takes the rows that fall on that day, since both ends
        // count.
        QTest::newRow("left") << "lzsj"
                              << "2024-06-01..2024-06-01" << false << QStringList{"张三丰"};
    }
    void eachFieldReachesTheList()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, exact);
        QFETCH(QStringList, listed);
        Tfrmbmygzl window;
        window.show();
        // Selecting C first narrows the list to 李四; the search below must then list from the whole
        // table.
        test::SelectTreePath(window.TreeView1, {1, 2, 3});
        QCOMPARE(ListedNames(window), QStringList{"李四"});
        MessagesRecorder messages;
        test::OnModal<Tfrmbmygzl_search>([&](Tfrmbmygzl_search *dialog) {
            Fill(dialog, field, value);
            (exact ? dialog->Opt2 : dialog->Opt1)->setChecked(true);
            dialog->BtnSearch->click();
        });
        QVERIFY(window.runCommand("TBtnSearch"));
        // If a message was shown, the joined texts are printed to explain the failure.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
        // The whole table is searched; the tree keeps its node.
        QCOMPARE(ListedNames(window), listed);
        // The tree keeps its current node, A/B/C, while the list shows the search's rows.
        QCOMPARE(window.selectedDepartment().path, QString("A/B/C"));
    }

    // The button beside "工作部门" writes the picked department's path; fuzzy, the departments
    // below it come along.
    void departmentFromThePicker()
    {
        Tfrmbmygzl window;
        window.show();
        QString picked;
        // The picker's handler is registered inside the search dialog's handler, because the
        // picker opens modally from the dialog's button while the search dialog is itself still
        // running.
        test::OnModal<Tfrmbmygzl_search>([&](Tfrmbmygzl_search *dialog) {
            test::OnModal<Tfrmchoicedept>([](Tfrmchoicedept *picker) {
                // The path {1, 2} selects B, so the picker writes its path "A/B" into the
                // department box.
                QVERIFY(test::SelectTreePath(picker->TreeView1, {1, 2}));
                picker->BtnSelect->click();
            });
            dialog->BtnSelectGzbm->click();
            picked = dialog->Edtgzbm->text();
            dialog->BtnSearch->click();
        });
        QVERIFY(window.runCommand("TBtnSearch"));
        QCOMPARE(picked, QString("A/B"));
        // The search stays fuzzy, so the result matches the fuzzy department row of the data: A/B,
        // A/B/C and X/A/B.
        QCOMPARE(ListedNames(window), QStringList({"张三丰", "李四", "O'Neil"}));
    }

    void cancelLeavesTheList()
    {
        Tfrmbmygzl window;
        window.show();
        test::SelectTreePath(window.TreeView1, {1, 2});
        // Filtering by the tree node B lists A/B and A/B/C but not X/A/B, unlike the fuzzy search.
        QCOMPARE(ListedNames(window), QStringList({"张三丰", "李四"}));
        test::OnModal<Tfrmbmygzl_search>([](Tfrmbmygzl_search *dialog) {
            dialog->Edtname->setText("O'Neil");
            // A name is typed and then cancelled, so the unchanged list shows that a cancel runs
            // no search.
            dialog->BtnCancel->click();
        });
        QVERIFY(window.runCommand("TBtnSearch"));
        QCOMPARE(ListedNames(window), QStringList({"张三丰", "李四"}));
    }
};

QTEST_MAIN(TestCustodianSearchWindow)
#include "tst_custodiansearchwindow.moc"
