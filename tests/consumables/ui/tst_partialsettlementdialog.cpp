// The partial payment and partial refund dialog, offscreen: each twin's words, the amount it
// answers and the way the window then sets, exact against a total of 10.005, and an amount above
// the total refused and replaced by the total.
#include "entrysettlement.h"
#include "messages.h"
#include "partialsettlementdialog.h"
#include "windowtesting.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumora;

using Kind = PartialSettlementDialog::Kind;
// Registering Kind lets it be used as a test data column.
Q_DECLARE_METATYPE(Kind)

namespace {

Money M(const char *text)
{
    // Dereferences without a check, so it is used only on literals that parse.
    return *Money::parse(QString::fromLatin1(text));
}

// The captions of the form's rows, top down.
QStringList RowLabels(PartialSettlementDialog *dialog)
{
    QStringList labels;
    // Each label-role item of the form is taken to be a QLabel.
    const auto *form = dialog->findChild<QFormLayout *>();
    for (int row = 0; row < form->rowCount(); ++row)
        labels << static_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
    return labels;
}

QString FocusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

class TestPartialSettlementDialog : public QObject {
    Q_OBJECT

private slots:
    void twinsWords_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("question");
        QTest::newRow("payment")
            << Kind::Payment << "采购入库--向供货商支付部分款"
            << QStringList{"入库单号", "应付金额", "本次实付", "未付金额"}
            << "应付金额【120.50】元，本次实付〖20.00〗元，还有〖100.50〗元未付，是否确认？";
        QTest::newRow("refund")
            << Kind::Refund << "采购退货--供应商部分退款"
            << QStringList{"出库单号", "应退金额", "本次实退", "未退金额"}
            << "应退金额【120.50】元，本次实退〖20.00〗元，还有〖100.50〗元未退，是否确认？";
    }
    // Each twin's caption, labels and question; the figures it opens with.
    void twinsWords()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, labels);
        QFETCH(QString, question);
        MessagesRecorder messages;
        test::OnModal<PartialSettlementDialog>([&](PartialSettlementDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), caption);
            QCOMPARE(RowLabels(dialog), labels);
            QCOMPARE(dialog->Lblid->text(), QString("RK202612010001"));
            QCOMPARE(dialog->Lblyingfu->text(), QString("120.50"));
            // With no recorded amount, the field opens at 0 and the whole amount due shows as
            // unpaid.
            QCOMPARE(dialog->Edtbenci->text(), QString("0"));
            QCOMPARE(dialog->Lblweifu->text(), QString("120.50"));
            dialog->Edtbenci->setText("20");
            QCOMPARE(dialog->Lblweifu->text(), QString("100.50"));
            dialog->BtnokClick();
        });
        // ask returns the confirmed amount. The last argument is the document number shown in
        // Lblid.
        QVERIFY(PartialSettlementDialog::ask(kind, M("120.5"), std::nullopt, nullptr, "RK202612010001") ==
                M("20"));
        QCOMPARE(messages.texts(), QStringList{question});
    }

    void confirmedAmountAndWay_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("remaining");
        // way is the settling way after confirming: 现付 when the amount equals the total, 挂帐
        // otherwise, including for 0.
        QTest::newRow("the whole amount") << Kind::Payment << "120.5"
                                          << "120.5"
                                          << "120.5"
                                          << "现付"
                                          << "0.00";
        QTest::newRow("nothing") << Kind::Payment << "120.5"
                                 << "0"
                                 << "0"
                                 << "挂帐"
                                 << "120.50";
        // An emptied field is taken as 0.
        QTest::newRow("emptied") << Kind::Payment << "120.5"
                                 << ""
                                 << "0"
                                 << "挂帐"
                                 << "120.50";
        QTest::newRow("a part") << Kind::Refund << "120.5"
                                << "20.25"
                                << "20.25"
                                << "挂帐"
                                << "100.25";
        QTest::newRow("refund in full") << Kind::Refund << "80"
                                        << "80.00"
                                        << "80"
                                        << "现付"
                                        << "0.00";
        // Exact: the half cent is neither rounded into the amount due nor left over.
        QTest::newRow("10.005 settled by 10.005") << Kind::Payment << "10.005"
                                                  << "10.005"
                                                  << "10.005"
                                                  << "现付"
                                                  << "0.00";
        // 10.005 − 9.995 = 0.01, which is shown as 0.01 rather than rounded away.
        QTest::newRow("10.005 less a cent") << Kind::Payment << "10.005"
                                            << "9.995"
                                            << "9.995"
                                            << "挂帐"
                                            << "0.01";
    }
    void confirmedAmountAndWay()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, due);
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        QFETCH(QString, way);
        QFETCH(QString, remaining);
        const Money total = *Money::parse(due);
        MessagesRecorder messages;
        QString remainingShown;
        test::OnModal<PartialSettlementDialog>([&](PartialSettlementDialog *dialog) {
            dialog->Edtbenci->setText(typed);
            // The label is read only when text was typed, so the emptied row checks only the
            // question.
            if (!typed.isEmpty())
                remainingShown = dialog->Lblweifu->text();
            dialog->BtnokClick();
        });
        const std::optional<Money> answered =
            PartialSettlementDialog::ask(kind, total, std::nullopt, nullptr);
        QVERIFY(answered);
        QVERIFY(*answered == *Money::parse(amount));
        // The way is derived from the total and the answered amount, as the window would set it.
        QCOMPARE(SettlementWayText(WayAfterPartial(total, *answered)), way);
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().message.text.contains("还有〖" + remaining + "〗"),
                 qPrintable(messages.last().message.text));
        if (!typed.isEmpty())
            QCOMPARE(remainingShown, remaining);
    }

    // Reopened, the dialog starts from the amount recorded before.
    void reopensWithTheRecordedAmount()
    {
        MessagesRecorder messages;
        test::OnModal<PartialSettlementDialog>([](PartialSettlementDialog *dialog) {
            QCOMPARE(dialog->Edtbenci->text(), QString("12.5"));
            // 100 − 12.5 = 87.50 remains.
            QCOMPARE(dialog->Lblweifu->text(), QString("87.50"));
        });
        // The handler never presses OK, so nothing is answered and no question is shown.
        QVERIFY(!PartialSettlementDialog::ask(Kind::Payment, M("100"), M("12.5"), nullptr));
        QVERIFY(messages.isEmpty());
    }

    // No to the question, 退出 and Esc answer nothing.
    void leftWithoutConfirming_data()
    {
        QTest::addColumn<int>("how");
        // 0 presses OK and answers No, 1 clicks 退出, and 2 presses Esc in the field.
        QTest::newRow("No") << 0;
        QTest::newRow("退出") << 1;
        QTest::newRow("Esc") << 2;
    }
    void leftWithoutConfirming()
    {
        QFETCH(int, how);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::No);
        test::OnModal<PartialSettlementDialog>([how](PartialSettlementDialog *dialog) {
            dialog->Edtbenci->setText("5");
            if (how == 0) {
                dialog->BtnokClick();
                // After No, the dialog stays open for another try.
                QVERIFY(dialog->isVisible());
            } else if (how == 1) {
                dialog->Btnclose->click();
            } else {
                QTest::keyClick(dialog->Edtbenci, Qt::Key_Escape);
            }
            QCOMPARE(dialog->isVisible(), how == 0);
        });
        QVERIFY(!PartialSettlementDialog::ask(Kind::Payment, M("10"), std::nullopt, nullptr));
    }

    void aboveTheDueIsRefused_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("leaveField");
        QTest::addColumn<QString>("message");
        const QString pay = "本次实付金额不得大于应付金额！";
        const QString refund = "本次实退金额不得大于应退金额！";
        QTest::newRow("payment, leaving the field") << Kind::Payment << true << pay;
        QTest::newRow("payment, OK") << Kind::Payment << false << pay;
        QTest::newRow("refund, leaving the field") << Kind::Refund << true << refund;
        QTest::newRow("refund, OK") << Kind::Refund << false << refund;
    }
    // 10.01 against 10.005: refused, the field shows the amount due itself and nothing remains.
    void aboveTheDueIsRefused()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, leaveField);
        QFETCH(QString, message);
        MessagesRecorder messages;
        // Every question is answered No, so a refusal cannot lead on to a confirmation.
        messages.setDefaultAnswer(QMessageBox::No);
        test::OnModal<PartialSettlementDialog>([&](PartialSettlementDialog *dialog) {
            // The dialog must be active for Tab to move focus out of the field.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            dialog->Edtbenci->setFocus();
            dialog->Edtbenci->setText("10.01");
            if (leaveField)
                QTest::keyClick(dialog->Edtbenci, Qt::Key_Tab);
            else
                dialog->BtnokClick();
            // Lets the events from the Tab or the click run before the checks.
            QCoreApplication::processEvents();
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().message.text, message);
            QCOMPARE(messages.last().message.caption, QString("错误"));
            // The text is replaced by the amount due as entered, 10.005, and the field keeps
            // focus, so 0.00 remains.
            QCOMPARE(dialog->Edtbenci->text(), QString("10.005"));
            QCOMPARE(dialog->Lblweifu->text(), QString("0.00"));
            QCOMPARE(FocusName(), QString("Edtbenci"));
            QVERIFY(dialog->isVisible());
        });
        // The refusal and the No reply leave nothing answered.
        QVERIFY(!PartialSettlementDialog::ask(kind, M("10.005"), std::nullopt, nullptr));
    }

    // Not an amount: refused, the text kept for correction.
    void notAnAmountIsRefused()
    {
        MessagesRecorder messages;
        test::OnModal<PartialSettlementDialog>([&](PartialSettlementDialog *dialog) {
            dialog->Edtbenci->setText("1.2.3");
            dialog->BtnokClick();
            QCOMPARE(messages.texts(), QStringList{"输入的不是货币型数据！请检查。"});
            // Unlike an amount above the due, invalid text is left in the field for correction.
            QCOMPARE(dialog->Edtbenci->text(), QString("1.2.3"));
            QVERIFY(dialog->isVisible());
        });
        QVERIFY(!PartialSettlementDialog::ask(Kind::Refund, M("10"), std::nullopt, nullptr));
    }
};

QTEST_MAIN(TestPartialSettlementDialog)
#include "tst_partialsettlementdialog.moc"
