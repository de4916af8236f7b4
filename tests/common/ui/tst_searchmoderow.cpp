// The end every search dialog shares: the match choice, fuzzy at first, and the two buttons,
// cancel closing the dialog; the widgets join the dialog's tab order where they are placed.
#include "searchmoderow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace lumora;

class TestSearchModeRow : public QObject {
    Q_OBJECT

private slots:
    void choiceAndButtons()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *field = new QLineEdit;
        layout->addWidget(field);
        const SearchModeRow row = BuildSearchModeRow(&dialog, QStringLiteral("查询方式"));
        layout->addLayout(SearchModeLine(row));

        QCOMPARE(row.fuzzy->text(), QString("模糊查询"));
        QCOMPARE(row.exact->text(), QString("精确查询"));
        QCOMPARE(row.search->text(), QString("查询(&S)"));
        QCOMPARE(row.cancel->text(), QString("取消(&C)"));
        QVERIFY(row.fuzzy->isChecked());
        QCOMPARE(row.match(), TextMatch::Fuzzy);
        row.exact->setChecked(true);
        QCOMPARE(row.match(), TextMatch::Exact);
        for (QWidget *widget : {static_cast<QWidget *>(row.fuzzy), static_cast<QWidget *>(row.exact),
                                static_cast<QWidget *>(row.search), static_cast<QWidget *>(row.cancel)})
            QCOMPARE(widget->window(), &dialog);
        // The field placed first comes first in the tab order, then the choice and the buttons.
        QList<QWidget *> chain;
        for (QWidget *w = field; chain.size() < 20 && (chain.isEmpty() || w != field); w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w;
        QCOMPARE(chain, (QList<QWidget *>{field, row.fuzzy, row.exact, row.search, row.cancel}));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        row.cancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestSearchModeRow)
#include "tst_searchmoderow.moc"
