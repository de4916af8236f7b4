// A record list with a further grid over its own model: the commands' empty test, the rows a
// print binds and the export follow the grid the window says it shows, and a command's precheck
// speaks before any of them.
#include "datagrid.h"
#include "gridtableview.h"
#include "db.h"
#include "exportgridtoexcel.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "recordlistwindow.h"
#include "reportdata.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "printreporttemplate.h"
#include "testdatabase.h"

#include <QStyledItemDelegate>
#include <QTest>

using namespace lumora;

namespace {

// Three units in the list and none in the further grid, or the other way round.
struct Window {
    RecordListWindow window{QStringLiteral("jldw_set"), QString()};
    DataGrid *other = nullptr;

    explicit Window(bool otherHasRows)
    {
        window.setListStatement(QStringLiteral("SELECT jldw, id FROM jldw_set"), QStringLiteral(" ORDER BY id"));
        window.loadList(otherHasRows ? SqlCondition{QStringLiteral("jldw = ?"), {QStringLiteral("none")}}
                                     : SqlCondition{});
        other = window.addGrid(QStringLiteral("DBGridEh3"));
        window.modelOf(other)->setQuery(otherHasRows ? QStringLiteral("SELECT jldw, id FROM jldw_set ORDER BY id")
                                                     : QStringLiteral("SELECT jldw, id FROM jldw_set WHERE id < 0"));
    }
};

} // namespace

class TestRecordListExtraGrids : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Execute("DELETE FROM jldw_set");
        Execute("INSERT INTO jldw_set (jldw) VALUES ('个'), ('箱'), ('包')");
    }
    void cleanupTestCase() { m_database.drop(); }

    void followTheShownGrid_data()
    {
        QTest::addColumn<bool>("otherHasRows");
        QTest::addColumn<bool>("showOther");
        QTest::addColumn<bool>("refused"); // the shown grid is the empty one
        QTest::newRow("list shown, list has rows") << false << false << false;
        QTest::newRow("other shown, other empty") << false << true << true;
        QTest::newRow("list shown, list empty") << true << false << true;
        QTest::newRow("other shown, other has rows") << true << true << false;
    }
    void followTheShownGrid()
    {
        QFETCH(bool, otherHasRows);
        QFETCH(bool, showOther);
        QFETCH(bool, refused);
        Window w(otherHasRows);
        QCOMPARE(w.window.modelOf(w.window.grid()), w.window.model());
        if (showOther)
            w.window.setShownGrid(w.other);
        QCOMPARE(w.window.shownGrid(), showOther ? w.other : w.window.grid());
        QCOMPARE(w.window.hasRows(), !refused);

        int acted = 0;
        w.window.addCommand({"TBtnAct", "动作(&A)", {}, {}, "表格内没有数据！", [&] { ++acted; }});
        MessagesRecorder messages;
        QCOMPARE(w.window.runCommand("TBtnAct"), !refused);
        QCOMPARE(acted, refused ? 0 : 1);
        QCOMPARE(messages.texts(), refused ? QStringList{"表格内没有数据！"} : QStringList{});

        // The export: the empty message, or on to the question (answered No).
        messages.clear();
        messages.answerNext(QMessageBox::No);
        ExcelExportOptions options{ExcelHeaderRule::GridTitles, {}, 30, "单位", "导出吗？", "没有要导出的！", {}, {}};
        w.window.exportList(options);
        QCOMPARE(messages.texts(), QStringList{refused ? "没有要导出的！" : "导出吗？"});

        // The print binds the shown grid's rows.
        ReportPreviewRecorder preview;
        int printed = -1;
        ReportPrint print;
        print.templateFile = QStringLiteral("zcjc_info.rmf");
        print.fillTexts = [&](ReportTemplate &, const ReportData &data) {
            printed = int(data.rows(QStringLiteral("RMDBDataSet1")).count());
        };
        w.window.printList(print);
        QCOMPARE(printed, refused ? 0 : 3);
    }

    // A precheck refuses before the empty test and the right.
    void precheckFirst()
    {
        Window w(true);
        int acted = 0;
        bool otherMode = false;
        RecordListCommand command{"TBtnAct", "动作(&A)", {}, "no_such_right", "表格内没有数据！", [&] { ++acted; }};
        command.precheck = [&]() -> std::optional<MessageText> {
            if (otherMode)
                return std::nullopt;
            return MessageText{QStringLiteral("提示"), QStringLiteral("请切换模式！")};
        };
        w.window.addCommand(command);
        MessagesRecorder messages;
        QVERIFY(!w.window.runCommand("TBtnAct"));
        QCOMPARE(messages.texts(), QStringList{"请切换模式！"});
        otherMode = true;
        w.window.setShownGrid(w.other);
        messages.clear();
        QVERIFY(!w.window.runCommand("TBtnAct")); // past the precheck and the rows, the right refuses
        QCOMPARE(acted, 0);
        QCOMPARE(messages.texts(), QStringList{"对不起，您没有这个权限！"});
    }

    // Rows the further grid's predicate marks are painted; the list's own painter is untouched.
    void rowColourOfAFurtherGrid()
    {
        Window w(true);
        w.window.setRowColour(w.other, [](int row) -> std::optional<QColor> {
            return row == 0 ? std::optional<QColor>(Qt::red) : std::nullopt;
        });
        const auto textColour = [](DataGrid *grid, int row) {
            QStyleOptionViewItem option;
            const QModelIndex index = grid->view()->model()->index(row, 0);
            auto *delegate = static_cast<QStyledItemDelegate *>(grid->view()->itemDelegateForIndex(index));
            struct Open : QStyledItemDelegate {
                using QStyledItemDelegate::initStyleOption;
            };
            const auto initStyleOption = &Open::initStyleOption;
            (delegate->*initStyleOption)(&option, index);
            return option.palette.color(QPalette::Text);
        };
        QCOMPARE(textColour(w.other, 0), QColor(Qt::red));
        QVERIFY(textColour(w.other, 1) != QColor(Qt::red));
        QVERIFY(w.window.grid()->view()->itemDelegate() != w.other->view()->itemDelegate());
    }
};

QTEST_MAIN(TestRecordListExtraGrids)
#include "tst_recordlistextragrids.moc"
