// Both programs show Qt's standard buttons and dialogs in Chinese.
#include "translation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void standardButtonsReadChinese()
    {
        QVERIFY(lumora::installChineseTranslation(*qApp));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                             | QDialogButtonBox::No);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("确定"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
        QVERIFY(box.button(QDialogButtonBox::Yes)->text().startsWith(QString::fromUtf8("是")));
        QVERIFY(box.button(QDialogButtonBox::No)->text().startsWith(QString::fromUtf8("否")));
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
