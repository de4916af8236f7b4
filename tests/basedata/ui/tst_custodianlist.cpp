// The departments and custodians window around its list and trees: the footer's count, the
// order of right and template in "报表设计", the export of an empty list, the search boxes that
// select their text on a click, and the pictures of the department and category trees.
#include "basedatacommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "designreporttemplate.h"
#include "lazypidtree.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "reportprinting.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmbmygzl.h"
#include "tfrmchoicedept.h"
#include "tfrmybqhinfo.h"
#include "tfrmzclb.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <memory>

using namespace lumora;

class TestCustodianList : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Registering the base data commands lets runCommand find the toolbar names used here,
        // such as "TBtnRefresh"; this is done once because CommandTable is a single instance.
        RegisterBasedataCommands(CommandTable::instance());
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    // The report folder is cleared after each case, so the temporary folder set by one data row of
    // the designer test does not carry over once that folder is deleted.
    void cleanup() { SetReportFolder({}); }
    void cleanupTestCase() { m_database.drop(); }

    // Three staff rows: the number column's footer holds the label "合计：" and the name column's
    // footer holds the number of listed rows. After a delete and a refresh it drops from 3 to 2.
    void footerCountsTheListedStaff()
    {
        Execute("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('1', '甲', 'A'), ('2', '乙', 'A'), ('3', '丙', "
                "'B')");
        Tfrmbmygzl window;
        window.show();
        // The column is looked up by its field name, so the footer checks do not depend on the
        // order of the columns.
        const auto footer = [&](const char *field) {
            return window.grid()->footerText(window.model()->columnOf(QString::fromLatin1(field)));
        };
        QCOMPARE(footer("ygbh"), QString("合计："));
        QCOMPARE(footer("ygxm"), QString("3"));
        Execute("DELETE FROM bgry WHERE ygbh = '3'");
        window.runCommand("TBtnRefresh");
        QCOMPARE(footer("ygxm"), QString("2"));
    }

    // "报表设计" asks for its right before it looks for the template.
    void designerAsksTheRightFirst_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("templateThere");
        QTest::addColumn<QString>("message");
        // The first two rows show the refusal whether or not the template is there, which is how
        // the order is proved. The empty message of the last row means the designer opened once
        // and nothing was said.
        QTest::newRow("no right, no template") << false << false << "对不起，您没有这个权限！";
        QTest::newRow("no right") << false << true << "对不起，您没有这个权限！";
        QTest::newRow("no template") << true << false
                                     << "找不到报表文件“bgry.rmf”，重新安装软件可能会解决问题。";
        QTest::newRow("both") << true << true << "";
    }
    void designerAsksTheRightFirst()
    {
        QFETCH(bool, right);
        QFETCH(bool, templateThere);
        QFETCH(QString, message);
        // The right is set on every operator row, the current one included, as 1 or 0.
        Execute("UPDATE operator SET base_bmyg_report_designer = ?", {int(right)});
        QTemporaryDir folder;
        // The template is copied from the source tree's report folder only when the row asks for
        // it; otherwise the folder the window is pointed at stays empty.
        if (templateThere)
            QVERIFY(QFile::copy(test::TestDatabase::sourceDir() + "/report/bgry.rmf",
                                folder.filePath("bgry.rmf")));
        SetReportFolder(folder.path() + '/');
        Tfrmbmygzl window;
        window.show();
        MessagesRecorder messages;
        // The recorder counts the designer openings in place of starting the designer.
        ReportDesignerRecorder designer;
        window.runCommand("TBtnReportDesgin");
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList({message}));
        QCOMPARE(designer.opened.size(), message.isEmpty() ? 1 : 0);
    }

    void exportOfAnEmptyListSaysSo()
    {
        Tfrmbmygzl window;
        window.show();
        MessagesRecorder messages;
        // With no staff rows the export stops at a "提示" message, before any file is written.
        window.runCommand("TBtnExcel");
        QCOMPARE(messages.texts(), QStringList({"表格内没有要导出到EXCEL的往来单位数据！"}));
        QCOMPARE(messages.last().message.caption, QString("提示"));
    }

    // A click in a search box selects what it holds, ready to be typed over.
    void searchBoxesSelectTheirTextOnAClick_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("departments and custodians") << "Tfrmbmygzl";
        QTest::newRow("department picker") << "Tfrmchoicedept";
        QTest::newRow("postal directory") << "Tfrmybqhinfo";
    }
    void searchBoxesSelectTheirTextOnAClick()
    {
        QFETCH(QString, window);
        // The window is chosen by its name because a data column cannot hold widget types. The
        // unique_ptr owns it and destroys it at the end of the case.
        std::unique_ptr<QWidget> shown;
        QLineEdit *box = nullptr;
        if (window == "Tfrmbmygzl") {
            auto *w = new Tfrmbmygzl;
            shown.reset(w);
            box = w->Edtsearch;
        } else if (window == "Tfrmchoicedept") {
            auto *w = new Tfrmchoicedept;
            shown.reset(w);
            box = w->Edtsearch;
        } else {
            auto *w = new Tfrmybqhinfo;
            shown.reset(w);
            // The postal directory calls its box TxtSearch; the other two windows call theirs
            // Edtsearch.
            box = w->TxtSearch;
        }
        shown->show();
        // The click below needs the window on screen, so the test waits until it has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        MessagesRecorder messages;
        box->setText("部门");
        // Deselecting after setText means that any selection found later can only have come from
        // the click.
        box->deselect();
        // The click lands 4 pixels from the left edge at half the box's height, inside the text
        // area.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        // QTRY_COMPARE processes events while it waits, so a selection applied after the click
        // event has been handled still passes.
        QTRY_COMPARE(box->selectedText(), QString("部门"));
    }

    // The trees of the department window, the department picker and the category window show the
    // pictures of their kind: the selected root, then the rows.
    void treesShowTheirPictures_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("departments and custodians") << "Tfrmbmygzl";
        QTest::newRow("department picker") << "Tfrmchoicedept";
        QTest::newRow("asset categories") << "Tfrmzclb";
    }
    void treesShowTheirPictures()
    {
        QFETCH(QString, window);
        // One department and one asset category hang under the root; each window reads only its
        // own table, bmfl or zcfl.
        Execute("INSERT INTO bmfl (id, bm_name, pid, haschild, last_bm) VALUES (1, 'A', 0, 0, '部门列表/A')");
        Execute("INSERT INTO zcfl (id, lb_id, lb_name, pid, haschild, last_lb) VALUES (1, '01', 'A', 0, 0, "
                "'资产分类/01.A')");
        std::unique_ptr<QWidget> shown;
        LazyPidTree *tree = nullptr;
        if (window == "Tfrmbmygzl") {
            auto *w = new Tfrmbmygzl;
            shown.reset(w);
            tree = w->TreeView1;
        } else if (window == "Tfrmchoicedept") {
            auto *w = new Tfrmchoicedept;
            shown.reset(w);
            tree = w->TreeView1;
        } else {
            auto *w = new Tfrmzclb;
            shown.reset(w);
            tree = w->TreeView1;
        }
        shown->show();
        // Icons are compared as 16-pixel images because QIcon has no equality of its own.
        const auto image = [](const QIcon &icon) { return icon.pixmap(16).toImage(); };
        QVERIFY(tree->root());
        // On opening, each tree selects its root, which therefore shows the Selected picture while
        // its single child shows the Node picture.
        QCOMPARE(tree->currentItem(), tree->root());
        QVERIFY(!image(tree->root()->icon(0)).isNull());
        QCOMPARE(image(tree->root()->icon(0)), image(LazyPidTree::picture(LazyPidTree::Picture::Selected)));
        QCOMPARE(tree->root()->childCount(), 1);
        QCOMPARE(image(tree->root()->child(0)->icon(0)),
                 image(LazyPidTree::picture(LazyPidTree::Picture::Node)));
    }
};

QTEST_MAIN(TestCustodianList)
#include "tst_custodianlist.moc"
