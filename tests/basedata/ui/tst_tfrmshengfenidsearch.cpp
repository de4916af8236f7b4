// The resident ID number query window: typed input, Enter and the button, the results and the
// refusal, a missing region file, and the tools command that opens it.
#include "basedatacommands.h"
#include "commandtable.h"
#include "messages.h"
#include "tfrmshengfenidsearch.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace lumora;

// Each slot builds its own window after creating a MessagesRecorder, so messages raised while the
// window is constructed are caught and none carry over between slots.
class TestTfrmshengfenidsearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the region table that initTestCase writes. The slots that expect a readable table
    // share it.
    QString m_regionFile;

    // Collects the six read-only result fields in a fixed order: region code, region name,
    // birthday, sex, number type and checksum verdict. The data rows and the refusal check compare
    // against lists in this order.
    static QStringList results(const Tfrmshengfenidsearch &window)
    {
        return {window.leRegionCode->text(), window.leRegionStr->text(), window.leBirthday->text(),
                window.leSex->text(),        window.leIDNumType->text(), window.leChecksum->text()};
    }

private slots:
    void initTestCase()
    {
        // The file lives in the temporary directory, so it goes away with m_dir when the test
        // object is destroyed.
        m_regionFile = m_dir.filePath(QStringLiteral("regioncode.dat"));
        QFile file(m_regionFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The content starts with the UTF-8 byte-order mark and a '#' line before the code,name
        // rows, so the reader must skip both. For 110105 the expected region name is the 110000
        // and 110105 names joined as 北京市朝阳区, with the 110100 row left out.
        file.write("\xEF\xBB\xBF# test\n110000,北京市\n110100,市辖区\n110105,朝阳区\n");
    }

    void layoutAndTexts()
    {
        MessagesRecorder messages;
        Tfrmshengfenidsearch window(nullptr, m_regionFile);
        // Reading a well-formed table must raise no message.
        QVERIFY(messages.isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("身份证号码查询"));
        QCOMPARE(window.GroupBox1->title(), QStringLiteral("身份证号码信息"));
        QCOMPARE(window.Btnok->text(), QStringLiteral("查询(&S)"));
        QCOMPARE(window.Btnclose->text(), QStringLiteral("取消(&C)"));
        // This limit of 18 is what cuts the over-long data row down to 18 characters while typing.
        QCOMPARE(window.leIDNum->maxLength(), 18);
        for (QLineEdit *field : {window.leRegionCode, window.leRegionStr, window.leBirthday, window.leSex,
                                 window.leIDNumType, window.leChecksum})
            QVERIFY(field->isReadOnly());
    }

    void queries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("fields");
        // Worked: region 110105, birth 19491231, sequence 002 whose last digit 2 is even, giving
        // 女. A typed lower-case x must come back as X.
        QTest::newRow("18 digits by Enter, x shown upper-case")
            << "11010519491231002x" << true << "11010519491231002X"
            << QStringList{"110105", "北京市朝阳区", "1949年12月31日", "女", "18位号码", "校验正确"};
        // The 15-digit form has a two-digit year: 900101 is expected as 1990年1月1日. The final 1 is
        // odd, giving 男, and with no check digit the verdict is 无校验.
        QTest::newRow("15 digits by the button") << "110105900101001" << false << "110105900101001"
                                                 << QStringList{"110105", "北京市朝阳区", "1990年1月1日", "男",
                                                                "15位号码", "无校验"};
        // 130102 has no row in the table, so the region name falls back to 未知 while every other
        // field is still filled.
        QTest::newRow("region not in the table") << "130102900101002" << true << "130102900101002"
                                                 << QStringList{"130102", "未知", "1990年1月1日", "女", "15位号码",
                                                                "无校验"};
        // maxLength drops the two extra characters, so the results match the first row.
        QTest::newRow("longer input cut at 18") << "11010519491231002X99" << true << "11010519491231002X"
                                                << QStringList{"110105", "北京市朝阳区", "1949年12月31日", "女",
                                                               "18位号码", "校验正确"};
    }
    void queries()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QString, shown);
        QFETCH(QStringList, fields);
        MessagesRecorder messages;
        Tfrmshengfenidsearch window(nullptr, m_regionFile);
        window.show();
        // keyClicks need the window shown and exposed and the line edit focused.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.leIDNum->setFocus();
        QTest::keyClicks(window.leIDNum, typed);
        // Checked before submitting, so the upper-casing and the cut happen while typing, not at
        // query time.
        QCOMPARE(window.leIDNum->text(), shown);
        if (byEnter)
            QTest::keyClick(window.leIDNum, Qt::Key_Return);
        else
            QTest::mouseClick(window.Btnok, Qt::LeftButton);
        // On failure, the recorded message texts become the failure text.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(results(window), fields);
        // A successful query leaves the window open.
        QVERIFY(window.isVisible());
    }

    void invalidNumberEmptiesTheResults()
    {
        MessagesRecorder messages;
        Tfrmshengfenidsearch window(nullptr, m_regionFile);
        window.show();
        QTest::keyClicks(window.leIDNum, QStringLiteral("11010519491231002X"));
        QTest::keyClick(window.leIDNum, Qt::Key_Return);
        QCOMPARE(window.leRegionStr->text(), QStringLiteral("北京市朝阳区"));

        // setText replaces the earlier number in one step. Its date part, 19490230, is not a real
        // day.
        window.leIDNum->setText(QStringLiteral("110105194902300021"));
        QTest::keyClick(window.leIDNum, Qt::Key_Return);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
        QCOMPARE(messages.last().message.text, QStringLiteral("输入的身份证号码不正确！"));
        QVERIFY(messages.last().message.icon == MessageIcon::Information);
        // The refusal empties all six results left by the good query, while the typed number stays
        // for correction.
        QCOMPARE(results(window), QStringList(6, QString()));
        QCOMPARE(window.leIDNum->text(), QStringLiteral("110105194902300021"));
    }

    void missingRegionFileSaysSoOnceAndQueriesGoOn()
    {
        MessagesRecorder messages;
        // A path that does not exist is reported once, during construction.
        Tfrmshengfenidsearch window(nullptr, m_dir.filePath(QStringLiteral("missing.dat")));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("找不到身份证数据文件。")});
        window.show();
        QTest::keyClicks(window.leIDNum, QStringLiteral("11010519491231002X"));
        QTest::mouseClick(window.Btnok, Qt::LeftButton);
        // The query adds no second message. Only the region name falls back to 未知.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(results(window), (QStringList{"110105", "未知", "1949年12月31日", "女", "18位号码", "校验正确"}));
    }

    void escapeAndCancelClose_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Esc") << true;
        QTest::newRow("取消") << false;
    }
    void escapeAndCancelClose()
    {
        QFETCH(bool, byEscape);
        MessagesRecorder messages;
        Tfrmshengfenidsearch window(nullptr, m_regionFile);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (byEscape)
            QTest::keyClick(window.leIDNum, Qt::Key_Escape);
        else
            QTest::mouseClick(window.Btnclose, Qt::LeftButton);
        // Both Esc and the cancel button hide the window.
        QVERIFY(!window.isVisible());
    }

    // The tools command checks no right and opens the window modally, reading the region file
    // beside the program.
    void toolsCommandOpensTheWindow()
    {
        CommandTable &table = CommandTable::instance();
        RegisterBasedataCommands(table);
        QVERIFY(table.contains(QStringLiteral("Menu_tools_shengfenid")));
        // An empty permission string means the command asks for no right.
        QCOMPARE(table.permissionOf(QStringLiteral("Menu_tools_shengfenid")), QString());

        MessagesRecorder messages;
        bool opened = false;
        // This zero-delay timer fires from the event loop of the modal window running inside
        // table.run. It finds that window as the active modal widget and rejects it, so run can
        // return.
        QTimer::singleShot(0, this, [&opened] {
            auto *window = qobject_cast<Tfrmshengfenidsearch *>(QApplication::activeModalWidget());
            opened = window != nullptr;
            if (window)
                window->reject();
        });
        QWidget parent;
        // The context carries the parent widget. run returns true only after the window has
        // closed.
        QVERIFY(table.run(QStringLiteral("Menu_tools_shengfenid"), {&parent, nullptr}));
        QVERIFY(opened);
        // No regioncode.dat beside the test program.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("找不到身份证数据文件。")});
    }
};

QTEST_MAIN(TestTfrmshengfenidsearch)
#include "tst_tfrmshengfenidsearch.moc"
