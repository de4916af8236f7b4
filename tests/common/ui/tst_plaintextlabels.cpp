// Text from others shown as it is: a name holding markup or a link never turns a message box or
// a label into rich text, and line breaks stay.
#include "messages.h"
#include "plaintextlabels.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumora;

namespace {

const QString kLinkName = QStringLiteral("<a href=\"file:///etc/passwd\">打印机</a>");

struct ShownBox {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    bool opensLinks = true;
};

// What the open box shows, read once it is up; then it is closed.
void readBoxOnceShown(ShownBox *shown, std::function<void()> whileOpen = {})
{
    QTimer::singleShot(0, [shown, whileOpen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (whileOpen)
            whileOpen();
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        shown->format = label->textFormat();
        shown->text = label->text();
        shown->opensLinks = label->openExternalLinks() && label->textFormat() != Qt::PlainText;
        box->done(QMessageBox::Ok);
    });
}

} // namespace

class TestPlainTextLabels : public QObject {
    Q_OBJECT

private slots:
    void messageBoxShowsTheNameAsTyped()
    {
        ShownBox shown;
        readBoxOnceShown(&shown);
        Messages::question(QStringLiteral("提示"),
                           QStringLiteral("确实要删除资产【") + kLinkName + QStringLiteral("】吗？\r\r第二段"));
        QCOMPARE(shown.format, Qt::PlainText);
        QVERIFY(!shown.opensLinks);
        QCOMPARE(shown.text, QStringLiteral("确实要删除资产【") + kLinkName + QStringLiteral("】吗？\n\n第二段"));
    }

    void liveBoxFollowsAsPlainText()
    {
        LiveMessage live(HintMessage(QStringLiteral("<b>开始</b>")));
        ShownBox shown;
        readBoxOnceShown(&shown, [&live] { live.setText(kLinkName + QStringLiteral("\r\n下一行")); });
        Messages::show(live, nullptr);
        QCOMPARE(shown.format, Qt::PlainText);
        QCOMPARE(shown.text, kLinkName + QStringLiteral("\n下一行"));
    }

    void labelsShowTextAsPlainText()
    {
        ShowLabelsAsPlainText(*qApp);
        ShowLabelsAsPlainText(*qApp); // once is enough; a second call adds nothing
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLabel(kLinkName, &window);
        layout->addWidget(before);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A label made and filled after the window showed.
        auto *later = new QLabel(&window);
        layout->addWidget(later);
        later->show();
        later->setText(QStringLiteral("<h1>供应商</h1>\n第二行"));
        for (QLabel *label : {before, later}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->openExternalLinks());
        }
        QCOMPARE(before->text(), kLinkName);
        // Plain text draws its markup signs: wider than the rich text's one word.
        QVERIFY(before->sizeHint().width() > QFontMetrics(before->font()).horizontalAdvance(QStringLiteral("打印机")) * 3);
        QVERIFY(later->sizeHint().height() > QFontMetrics(later->font()).height() * 3 / 2);
    }
};

QTEST_MAIN(TestPlainTextLabels)
#include "tst_plaintextlabels.moc"
