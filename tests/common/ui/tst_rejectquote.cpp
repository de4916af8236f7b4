// The quote check of a field as a window runs it: message, focus back, the caller stops.
#include "messages.h"
#include "rejectquote.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace lumora;

class TestRejectQuote : public QObject {
    Q_OBJECT

private slots:
    void shapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lookup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        // An entry refusal is captioned "提示", a lookup ending in Locate is captioned "失败"; clean
        // rows carry an empty message, meaning the text is accepted.
        QTest::newRow("entry, quote in the middle") << "ab'c" << false << "资产编号中不能出现引号！"
                                                    << "提示";
        QTest::newRow("lookup, quote in the middle")
            << "ab'c" << true << "使用部门栏内数值里不能出现引号，否则无法定位！"
            << "失败";
        QTest::newRow("entry, clean") << "abc" << false << ""
                                      << "";
        QTest::newRow("lookup, clean") << "abc" << true << ""
                                       << "";
    }
    void shapes()
    {
        QFETCH(QString, text);
        QFETCH(bool, lookup);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        // Records the messages RejectQuote issues so their count, text, caption and parent can be
        // checked below.
        MessagesRecorder recorder;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        auto *other = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // Focus is only reported inside an active window, so the hasFocus checks below need this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setText(text);
        // Focus starts on the other field so the test can tell whether RejectQuote moved it back
        // to the checked field.
        other->setFocus();

        const bool refused = lookup ? RejectQuote(field, "使用部门", QuoteLookupEnding::Locate)
                                    : RejectQuote(field, "资产编号");
        QCOMPARE(refused, !message.isEmpty());
        if (!refused) {
            QVERIFY(recorder.isEmpty());
            QVERIFY(other->hasFocus());
            return;
        }
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().message.text, message);
        QCOMPARE(recorder.last().message.caption, caption);
        // The message is parented to the field's window.
        QCOMPARE(recorder.last().parent, &window);
        QVERIFY(field->hasFocus());
        // The refusal leaves the quote in place; the text is not edited.
        QCOMPARE(field->text(), text);
    }
};

QTEST_MAIN(TestRejectQuote)
#include "tst_rejectquote.moc"
