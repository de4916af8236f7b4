// The restore window: which page's ticks count, the buttons on the active page, the question,
// the messages of a run, and that the ticks stay.
#include "../core/factoryfolders.h"
#include "messages.h"
#include "filecontent.h"
#include "reportprinting.h"
#include "reporttemplaterestore.h"
#include "tfrmreportrestore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

namespace {

// Counts the ticked boxes in the list, giving 0 for an empty list. The tests compare it per page
// to see which pages a button touched.
int Ticked(const QList<QCheckBox *> &boxes)
{
    int count = 0;
    for (const QCheckBox *box : boxes)
        count += box->isChecked() ? 1 : 0;
    return count;
}

} // namespace

class TestReportRestoreWindow : public QObject {
    Q_OBJECT

    test::FactoryFolders m_folders;
    // The tests append file names straight onto report() and back(), as in back() + "zcdak3.rmf".
    QString report() const { return m_folders.report(); }
    QString back() const { return m_folders.back(); }

private slots:
    // Runs before every test function, so each one starts from freshly reset report and backup
    // folders. A failed reset fails that test.
    void init() { QVERIFY(m_folders.reset()); }

    void layout()
    {
        Tfrmreportrestore window;
        window.show();
        QCOMPARE(window.windowTitle(), QString("报表恢复管理"));
        QCOMPARE(window.PageControl1->count(), 4);
        QCOMPARE(window.PageControl1->currentIndex(), 0);
        const QList<int> sizes{20, 21, 4, 11};
        // The four pages hold 20, 21, 4 and 11 boxes in turn, 56 in all, and pageBoxes keeps them
        // in page order.
        for (int page = 0; page < 4; ++page)
            QCOMPARE(int(window.pageBoxes.at(page).size()), sizes.at(page));
        QCOMPARE(window.pageBoxes.at(2).at(0)->objectName(), QString("Chk_fssb_bakwtm"));
        QCOMPARE(window.pageBoxes.at(0).at(19)->text(), QString("固定资产按“资产名称”分组统计报表"));

        // A picture of the window for the record, when asked for.
        const QString shots = qEnvironmentVariable("LUMORA_SHOT_DIR");
        // Boxes 4 and 6 of the first page are ticked only for the picture, so it shows ticked and
        // unticked boxes side by side.
        if (!shots.isEmpty()) {
            window.pageBoxes[0][4]->setChecked(true);
            window.pageBoxes[0][6]->setChecked(true);
            QVERIFY(window.grab().save(shots + "/reportrestore.png"));
        }
    }

    // "全 选(&A)" and "全 清(&C)" touch the active page alone.
    void tickButtonsActOnActivePage()
    {
        Tfrmreportrestore window;
        window.show();
        // A tick on page 1 is set before switching to page 2. After "select all" on page 2, pages
        // 0 and 3 have none, page 2 has all 4 and page 1 still has 1. "Clear" on page 1 then
        // leaves page 2's 4 untouched.
        window.pageBoxes[1][0]->setChecked(true);
        window.PageControl1->setCurrentIndex(2);
        QTest::mouseClick(window.BtnSelectAll, Qt::LeftButton);
        QCOMPARE(Ticked(window.pageBoxes.at(2)), 4);
        QCOMPARE(Ticked(window.pageBoxes.at(0)) + Ticked(window.pageBoxes.at(3)), 0);
        QCOMPARE(Ticked(window.pageBoxes.at(1)), 1);
        window.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(window.BtnUnSelectAll, Qt::LeftButton);
        QCOMPARE(Ticked(window.pageBoxes.at(1)), 0);
        QCOMPARE(Ticked(window.pageBoxes.at(2)), 4);
    }

    // What one click of "恢复报表(&H)" says and copies, case by case.
    void restore_data()
    {
        // Each row sets up one click: the active page, the boxes to tick by object name, an
        // optional folder or factory copy to delete, the answer to the question, the expected
        // messages and the expected written templates.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("ticked");     // box names
        QTest::addColumn<QString>("removedFolder");  // relative to the root
        QTest::addColumn<QString>("removedFactory"); // a factory copy taken away
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QStringList>("texts");      // messages in order
        QTest::addColumn<QStringList>("restored");   // templates written

        // The tick sits on a box outside page 0, the active page, so the run reports that nothing
        // is chosen and asks no question.
        QTest::newRow("ticks only on another page")
            << 0 << QStringList{"Chk_zcqlbb_1"} << "" << "" << true << QStringList{"请在上面选择准备要恢复初始值的报表！"}
            << QStringList{};
        // The two folder checks come before the question, so each missing-folder row expects only
        // its own message.
        QTest::newRow("report folder missing")
            << 0 << QStringList{"Chk_zctjbb_1"} << "report" << "" << true
            << QStringList{"找不到“report”这个报表文件目录！"} << QStringList{};
        QTest::newRow("BackReport folder missing")
            << 0 << QStringList{"Chk_zctjbb_1"} << "report/BackReport" << "" << true
            << QStringList{"找不到“BackReport”这个备份报表文件目录！"} << QStringList{};
        QTest::newRow("answered No")
            << 0 << QStringList{"Chk_zctjbb_1"} << "" << "" << false
            << QStringList{"确实要将上面选择的资产统计报表恢复到初始值吗？"} << QStringList{};
        QTest::newRow("page 1")
            << 0 << QStringList{"Chk_zctjbb_5", "Chk_zctjbb_20"} << "" << "" << true
            << QStringList{"确实要将上面选择的资产统计报表恢复到初始值吗？", "所选的资产统计报表文件恢复成功！"}
            << QStringList{"zcdak1", "zcfz_zcmc"};
        QTest::newRow("page 2")
            << 1 << QStringList{"Chk_zczjbb_6"} << "" << "" << true
            << QStringList{"确实要将上面选择的资产管理报表恢复到初始值吗？", "所选的资产管理报表文件恢复成功！"}
            << QStringList{"zczj_sybm_hz"};
        QTest::newRow("page 3")
            << 2 << QStringList{"Chk_fssb_barcode2"} << "" << "" << true
            << QStringList{"确实要将上面选择的附属资产设备相关报表恢复初始值吗？", "所选的附属资产设备报表文件恢复成功！"}
            << QStringList{"fszcsb_barcode2"};
        QTest::newRow("page 4")
            << 3 << QStringList{"Chk_bgrybb", "Chk_gysytk"} << "" << "" << true
            << QStringList{"确实要将上面选择的低值易耗品报表恢复初始值吗？", "所选的低值易耗品报表文件恢复成功！"}
            << QStringList{"bgry", "gysytk"};
        // zcdak1 is restored before the missing zcdak3 stops the run. The messages end with the
        // error instead of the success text, and zcdak1.rmf is the only file written.
        QTest::newRow("zcdak3's factory copy missing")
            << 0 << QStringList{"Chk_zctjbb_5", "Chk_zctjbb_7"} << "" << "zcdak3" << true
            << QStringList{"确实要将上面选择的资产统计报表恢复到初始值吗？", "找不到报表文件“zcdak3.rmf”，重新安装软件可能会解决问题。"}
            << QStringList{"zcdak1"};
    }
    void restore()
    {
        QFETCH(int, page);
        QFETCH(QStringList, ticked);
        QFETCH(QString, removedFolder);
        QFETCH(QString, removedFactory);
        QFETCH(bool, answerYes);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, restored);

        // Folders and factory copies are removed before the window is built, so the window meets
        // the missing files on its first click.
        if (!removedFolder.isEmpty())
            QVERIFY(QDir(m_folders.path(removedFolder)).removeRecursively());
        if (!removedFactory.isEmpty())
            QVERIFY(QFile::remove(back() + removedFactory + ".rmf"));

        // The recorder answers every question with Yes or No as the row asks. It exists before the
        // window, so it catches every message of the run.
        MessagesRecorder messages;
        messages.setDefaultAnswer(answerYes ? QMessageBox::Yes : QMessageBox::No);
        Tfrmreportrestore window;
        window.show();
        for (const QString &name : ticked)
            window.findChild<QCheckBox *>(name)->setChecked(true);
        window.PageControl1->setCurrentIndex(page);
        QTest::mouseClick(window.BtnRetore, Qt::LeftButton);

        QCOMPARE(messages.texts(), texts);
        // The caption is checked only on success rows: two messages, the second one starting with
        // "所选".
        if (texts.size() == 2 && texts.last().startsWith("所选"))
            QCOMPARE(messages.last().message.caption, QString("提示"));
        // When the report folder was removed, this list is empty, which matches those rows' empty
        // expected list.
        QStringList written = QDir(report()).entryList({"*.rmf"}, QDir::Files, QDir::Name);
        QStringList expected;
        for (const QString &name : restored) {
            expected << name + ".rmf";
            QCOMPARE(test::ReadFileBytes(report() + name + ".rmf"), test::FactoryContent(name));
        }
        expected.sort();
        // An exact match means the run wrote no .rmf file beyond the expected ones.
        QCOMPARE(written, expected);
        // The ticks stay as they were.
        for (const QString &name : ticked)
            QVERIFY(window.findChild<QCheckBox *>(name)->isChecked());
    }
};

// The .moc include is needed because the test class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestReportRestoreWindow)
#include "tst_reportrestorewindow.moc"
