// Both programs show Qt's standard buttons and dialogs in Chinese.
#include "translation.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void standardButtonsReadChinese()
    {
        // Installs the translation on the running application and checks that it reports success.
        // Yes and No are compared only by their leading character, so any further text on those
        // buttons does not matter.
        QVERIFY(lumora::installChineseTranslation(*qApp));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                             | QDialogButtonBox::No);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("确定"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
        QVERIFY(box.button(QDialogButtonBox::Yes)->text().startsWith(QString::fromUtf8("是")));
        QVERIFY(box.button(QDialogButtonBox::No)->text().startsWith(QString::fromUtf8("否")));
    }

    // The calendar pop-ups of the date fields name months and weekdays in Chinese.
    void calendarsReadChinese()
    {
        lumora::installChineseTranslation(*qApp);
        // Besides the translated texts, the install is expected to make zh_CN the default locale.
        // The calendar takes its month and weekday names from that locale.
        QCOMPARE(QLocale().name(), QString("zh_CN"));
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2026, 12, 14));
        calendar.show();
        // Looked up by the object name Qt gives the calendar's month button. 2026-12-14 is
        // selected so the button should read the twelfth month.
        auto *month = calendar.findChild<QToolButton *>("qt_calendar_monthbutton");
        QVERIFY(month);
        QCOMPARE(month->text(), QString::fromUtf8("十二月"));
        auto *view = calendar.findChild<QTableView *>();
        QVERIFY(view);
        QStringList weekdays;
        // Row 0 of the calendar's table model is read as the weekday header. All columns are
        // collected so a failure prints the whole row.
        for (int column = 0; column < view->model()->columnCount(); ++column)
            weekdays << view->model()->index(0, column).data().toString();
        QVERIFY2(weekdays.contains(QString::fromUtf8("周一")), qPrintable(weekdays.join(',')));
        QVERIFY2(!weekdays.contains("Mon"), qPrintable(weekdays.join(',')));
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
