// The single-quote check and the three shapes of its refusal.
#include "quotecheck.h"

#include <QTest>

using namespace lumora;

// The metatype declarations let MessageIcon and MessageText be QTest table columns and be read
// back with QFETCH.
Q_DECLARE_METATYPE(lumora::MessageIcon)
Q_DECLARE_METATYPE(lumora::MessageText)

class TestQuoteCheck : public QObject {
    Q_OBJECT

private slots:
    // CountSubStr counts matches that do not overlap, scanning left to right. "aaaa" holds "aa"
    // twice, but "aaa" holds it only once, because the second search starts past the first match.
    void countSubStr_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("count");
        QTest::newRow("three quotes in six") << "'''abc"
                                             << "'" << 3;
        QTest::newRow("none") << "abc"
                              << "'" << 0;
        QTest::newRow("empty text") << ""
                                    << "'" << 0;
        QTest::newRow("quote in the middle") << QString::fromUtf8("资产'名称") << "'" << 1;
        QTest::newRow("non-overlapping") << "aaaa"
                                         << "aa" << 2;
        QTest::newRow("odd overlap") << "aaa"
                                     << "aa" << 1;
        // Characters outside the basic plane are two code units; the count stays in occurrences.
        QTest::newRow("surrogate pair") << QString::fromUtf8("𠀀'𠀀'") << "'" << 2;
        // Only the ASCII apostrophe U+0027 counts; full-width and curly quotes are other
        // characters.
        QTest::newRow("full-width quote is no quote") << QString::fromUtf8("＇‘’") << "'" << 0;
    }
    void countSubStr()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, count);
        QCOMPARE(CountSubStr(text, pattern), count);
    }

    void hasQuote_data()
    {
        // HasQuote refuses text with a single quote anywhere, even before trailing blanks. Empty
        // text, text of only blanks and double quotes all pass.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << QString::fromUtf8("办公室") << false;
        QTest::newRow("middle") << "O'Brien" << true;
        QTest::newRow("leading") << "'x" << true;
        QTest::newRow("trailing behind blanks") << "x'  " << true;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("double quote passes") << "a\"b" << false;
    }
    void hasQuote()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QCOMPARE(HasQuote(text), refused);
    }

    void messages_data()
    {
        // Each Reject*Message returns a MessageText with a caption, a text and an icon, compared
        // here part by part.
        QTest::addColumn<MessageText>("message");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MessageIcon>("icon");
        // The field name passed in opens the text. Entry refusals use the Information icon and
        // their own caption, unlike the Warning icon that the other builders use.
        QTest::newRow("entry") << RejectQuoteEntryMessage(QString::fromUtf8("资产编号"))
                               << QString::fromUtf8("提示") << QString::fromUtf8("资产编号中不能出现引号！")
                               << MessageIcon::Information;
        // QuoteLookupEnding picks only the closing clause of the text: Locate, QuickLocate,
        // QuickSearch and Search each have a row.
        QTest::newRow("lookup locate")
            << RejectQuoteLookupMessage(QString::fromUtf8("使用部门"), QuoteLookupEnding::Locate)
            << QString::fromUtf8("失败")
            << QString::fromUtf8("使用部门栏内数值里不能出现引号，否则无法定位！") << MessageIcon::Warning;
        QTest::newRow("lookup quick locate")
            << RejectQuoteLookupMessage(QString::fromUtf8("保管人员"), QuoteLookupEnding::QuickLocate)
            << QString::fromUtf8("失败")
            << QString::fromUtf8("保管人员栏内数值里不能出现引号，否则无法快速定位！")
            << MessageIcon::Warning;
        QTest::newRow("search quick")
            << RejectQuoteLookupMessage(QString::fromUtf8("查找"), QuoteLookupEnding::QuickSearch)
            << QString::fromUtf8("失败")
            << QString::fromUtf8("查找栏内数值里不能出现引号，否则无法快速查找！") << MessageIcon::Warning;
        QTest::newRow("search") << RejectQuoteLookupMessage(QString::fromUtf8("查找分类"),
                                                            QuoteLookupEnding::Search)
                                << QString::fromUtf8("失败")
                                << QString::fromUtf8("查找分类栏内数值里不能出现引号，否则无法查找！")
                                << MessageIcon::Warning;
        // The import message puts both the row number (12) and the field name into its text.
        QTest::newRow("import") << RejectQuoteImportMessage(12, QString::fromUtf8("资产名称"))
                                << QString::fromUtf8("提示")
                                << QString::fromUtf8(
                                       "要导入的EXCEL数据中，第12行的资产名称中出现了引号，不能导入！")
                                << MessageIcon::Warning;
        // Batch-edit messages take no field name. QuoteBatchEditField alone picks one of three
        // fixed texts, under a shared caption.
        QTest::newRow("batch edit value")
            << RejectQuoteBatchEditMessage(QuoteBatchEditField::EditValue) << QString::fromUtf8("修改失败")
            << QString::fromUtf8("修改栏内数值里不能出现引号！") << MessageIcon::Warning;
        QTest::newRow("batch edit method")
            << RejectQuoteBatchEditMessage(QuoteBatchEditField::DepreciationMethod)
            << QString::fromUtf8("修改失败") << QString::fromUtf8("折旧方法修改栏数值里不能出现引号！")
            << MessageIcon::Warning;
        QTest::newRow("batch edit field")
            << RejectQuoteBatchEditMessage(QuoteBatchEditField::EditField) << QString::fromUtf8("修改失败")
            << QString::fromUtf8("修改栏数值里不能出现引号！") << MessageIcon::Warning;
    }
    void messages()
    {
        QFETCH(MessageText, message);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(MessageIcon, icon);
        // Comparing the parts separately makes a failure name the part that differs.
        QCOMPARE(message.caption, caption);
        QCOMPARE(message.text, text);
        QCOMPARE(message.icon, icon);
    }
};

QTEST_GUILESS_MAIN(TestQuoteCheck)
#include "tst_quotecheck.moc"
