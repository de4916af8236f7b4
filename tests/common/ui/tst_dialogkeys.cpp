// Keys of a dialog and its number and money fields, offscreen.
#include "dateedit.h"
#include "dialogkeys.h"
#include "messages.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace lumora;

namespace {

// An entry dialog as the windows build them: a name, a quantity, a price, Save and Cancel.
struct EntryDialog {
    QDialog dialog;
    QLineEdit *name = new QLineEdit(&dialog);
    QLineEdit *quantity = new QLineEdit(&dialog);
    QLineEdit *price = new QLineEdit(&dialog);
    QPushButton *save = new QPushButton("保存(&S)", &dialog);
    QPushButton *cancel = new QPushButton("取消(&C)", &dialog);
    int saves = 0;

    explicit EntryDialog(const DialogKeyOptions &options = {}, const IntegerFieldRule &quantityRule = {})
    {
        auto *layout = new QVBoxLayout(&dialog);
        for (QWidget *widget :
             {static_cast<QWidget *>(name), static_cast<QWidget *>(quantity), static_cast<QWidget *>(price),
              static_cast<QWidget *>(save), static_cast<QWidget *>(cancel)})
            layout->addWidget(widget);
        name->setObjectName("name");
        quantity->setObjectName("quantity");
        price->setObjectName("price");
        save->setObjectName("save");
        cancel->setObjectName("cancel");
        save->setAutoDefault(false);
        cancel->setAutoDefault(false);
        QObject::connect(save, &QPushButton::clicked, &dialog, [this] {
            ++saves;
            dialog.accept();
        });
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        DialogKeys::install(&dialog, options);
        DialogKeys::numberField(quantity, quantityRule);
        DialogKeys::moneyField(price);
        DialogKeys::cancelButton(cancel);
    }

    bool show()
    {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
    QLineEdit *field(const QString &objectName) { return dialog.findChild<QLineEdit *>(objectName); }
};

QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

class TestDialogKeys : public QObject {
    Q_OBJECT

private slots:
    void escapeClosesWithoutSaving_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("text field") << "name";
        QTest::newRow("number field") << "quantity";
        QTest::newRow("money field with a wrong amount") << "price";
    }
    void escapeClosesWithoutSaving()
    {
        QFETCH(QString, focused);
        MessagesRecorder recorder;
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.name->setText("typed");
        entry.price->setText("1.2.3");
        entry.field(focused)->setFocus();
        QTest::keyClick(entry.field(focused), Qt::Key_Escape);
        QVERIFY(!entry.dialog.isVisible());
        QCOMPARE(entry.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(entry.saves, 0);
        QCoreApplication::processEvents();
        QVERIFY(recorder.isEmpty());
    }

    // Any window can take the keys; the login window and the lock screen keep Esc to themselves.
    void escapeOnAPlainWindow_data()
    {
        QTest::addColumn<bool>("escapeCloses");
        QTest::newRow("closes") << true;
        QTest::newRow("kept by the window") << false;
    }
    void escapeOnAPlainWindow()
    {
        QFETCH(bool, escapeCloses);
        QWidget window;
        auto *field = new QLineEdit(&window);
        DialogKeyOptions options;
        options.escapeCloses = escapeCloses;
        DialogKeys::install(&window, options);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(window.isVisible(), !escapeCloses);
    }

    void enterMovesToTheNextControl_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("text to number") << "name"
                                        << "quantity";
        QTest::newRow("number to money") << "quantity"
                                         << "price";
        QTest::newRow("money to button") << "price"
                                         << "save";
    }
    void enterMovesToTheNextControl()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        MessagesRecorder recorder;
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.field(from)->setFocus();
        QCOMPARE(focusName(), from);
        QTest::keyClick(entry.field(from), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(focusName(), to);
        QCOMPARE(entry.saves, 0);
        QVERIFY(entry.dialog.isVisible());
    }

    void enterOnAButtonPressesIt()
    {
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.save->setFocus();
        QTest::keyClick(entry.save, Qt::Key_Enter);
        QCOMPARE(entry.saves, 1);
    }

    void enterPressesTheNamedDefaultButton()
    {
        EntryDialog entry;
        DialogKeys::defaultButton(entry.save);
        QVERIFY(entry.show());
        entry.name->setFocus();
        QTest::keyClick(entry.name, Qt::Key_Return);
        QCOMPARE(entry.saves, 1);
    }

    // Qt makes a dialog's first push button its default ("|<" or Save) and a button box its OK:
    // Enter in a field still only moves on.
    void enterNeverPressesQtsDefaultButton_data()
    {
        QTest::addColumn<QString>("made");
        QTest::newRow("auto default buttons") << "autoDefault";
        QTest::newRow("default set before the keys") << "setDefault";
        QTest::newRow("button box") << "buttonBox";
    }
    void enterNeverPressesQtsDefaultButton()
    {
        QFETCH(QString, made);
        EntryDialog entry;
        int accepted = 0;
        if (made == "buttonBox") {
            auto *box = new QDialogButtonBox(QDialogButtonBox::Ok, &entry.dialog);
            entry.dialog.layout()->addWidget(box);
            QObject::connect(box, &QDialogButtonBox::accepted, &entry.dialog, [&] { ++accepted; });
        } else {
            entry.save->setAutoDefault(true);
            entry.cancel->setAutoDefault(true);
            if (made == "setDefault")
                entry.save->setDefault(true);
        }
        QVERIFY(entry.show());
        for (QLineEdit *field : {entry.name, entry.quantity}) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
        }
        QCOMPARE(focusName(), QString("price"));
        QCOMPARE(entry.saves, 0);
        QCOMPARE(accepted, 0);
        QVERIFY(entry.dialog.isVisible());
        QVERIFY(!entry.save->isDefault());
    }

    // A date being typed is the date the default button reads.
    void enterTakesATypedDateBeforeTheDefaultButton()
    {
        MessagesRecorder recorder;
        EntryDialog entry;
        auto *date = new DateEdit(QDate(2026, 1, 2), &entry.dialog);
        entry.dialog.layout()->addWidget(date);
        DialogKeys::defaultButton(entry.save);
        QDate read;
        QObject::connect(entry.save, &QPushButton::clicked, &entry.dialog, [&] { read = date->date(); });
        QVERIFY(entry.show());
        date->setFocus();
        QTest::keyClicks(date, "2026-3-4");
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(read, QDate(2026, 3, 4));
        QVERIFY(recorder.isEmpty());
    }

    // The search fields run their search on Enter, whatever kind of control they are.
    void fieldEnterActionComesFirst_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("number") << "number";
        QTest::newRow("date") << "date";
        QTest::newRow("editable combo") << "combo";
    }
    void fieldEnterActionComesFirst()
    {
        QFETCH(QString, kind);
        EntryDialog entry;
        DialogKeys::defaultButton(entry.save);
        QWidget *field = entry.name;
        if (kind == "number") {
            field = entry.quantity;
        } else if (kind == "date") {
            field = new QDateEdit(&entry.dialog);
            entry.dialog.layout()->addWidget(field);
        } else if (kind == "combo") {
            auto *combo = new QComboBox(&entry.dialog);
            combo->setEditable(true);
            entry.dialog.layout()->addWidget(combo);
            field = combo;
        }
        int searches = 0;
        DialogKeys::onEnter(field, [&] { ++searches; });
        QVERIFY(entry.show());
        field->setFocus();
        QVERIFY(field->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(searches, 1);
        QCOMPARE(entry.saves, 0);
        QVERIFY(field->hasFocus());
    }

    void enterFocusesTheNamedControl()
    {
        EntryDialog entry;
        DialogKeys::defaultButton(entry.save);
        DialogKeys::enterFocuses(entry.name, entry.price);
        QVERIFY(entry.show());
        entry.name->setFocus();
        QTest::keyClick(entry.name, Qt::Key_Return);
        QCOMPARE(focusName(), QString("price"));
        QCOMPARE(entry.saves, 0);
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("number drops letters and point") << "quantity"
                                                        << "1a.2-b 3"
                                                        << "123";
        QTest::newRow("money keeps the point") << "price"
                                               << "1a.2-b 3"
                                               << "1.23";
        QTest::newRow("text field is not filtered") << "name"
                                                    << "1a.2"
                                                    << "1a.2";
    }
    void keyFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.field(field)->setFocus();
        QTest::keyClicks(entry.field(field), typed);
        QCOMPARE(entry.field(field)->text(), kept);
    }

    void filteredFieldKeepsEditingKeys()
    {
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.quantity->setFocus();
        QTest::keyClicks(entry.quantity, "124");
        QTest::keyClick(entry.quantity, Qt::Key_Left);
        QTest::keyClick(entry.quantity, Qt::Key_Backspace);
        QTest::keyClick(entry.quantity, Qt::Key_Home);
        QTest::keyClick(entry.quantity, Qt::Key_Delete);
        QTest::keyClicks(entry.quantity, "9");
        QCOMPARE(entry.quantity->text(), QString("94"));
    }

    // A figure is typed over what the field holds: after Ctrl+A, after a click.
    void figuresAreTypedOver_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("click");
        QTest::newRow("number, Ctrl+A") << "quantity" << false;
        QTest::newRow("number, click") << "quantity" << true;
        QTest::newRow("money, Ctrl+A") << "price" << false;
        QTest::newRow("money, click") << "price" << true;
    }
    void figuresAreTypedOver()
    {
        QFETCH(QString, field);
        QFETCH(bool, click);
        EntryDialog entry;
        QVERIFY(entry.show());
        QLineEdit *edit = entry.field(field);
        edit->setText("0");
        edit->setFocus();
        edit->setCursorPosition(1);
        if (click) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
            QCoreApplication::processEvents();
        } else {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClicks(edit, "120");
        QCOMPARE(edit->text(), QString("120"));
    }

    void keyboardPasteDoesNothingInFilteredFields()
    {
        EntryDialog entry;
        QVERIFY(entry.show());
        QApplication::clipboard()->setText("55");
        entry.name->setFocus();
        QTest::keyClick(entry.name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(entry.name->text(), QString("55")); // the clipboard works: the filter is what stops it
        for (QLineEdit *field : {entry.quantity, entry.price}) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
            QCOMPARE(field->text(), QString());
        }
    }

    void leavingFieldAppliesItsRule_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<bool>("zeroBecomesOne");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("emptied quantity") << "quantity"
                                          << "1" << false << ""
                                          << "1";
        QTest::newRow("emptied count") << "quantity"
                                       << "0" << false << ""
                                       << "0";
        QTest::newRow("zero quantity of a stock line") << "quantity"
                                                       << "1" << true << "0"
                                                       << "1";
        QTest::newRow("valid quantity untouched") << "quantity"
                                                  << "1" << false << "0042"
                                                  << "0042";
        QTest::newRow("emptied money") << "price"
                                       << "1" << false << ""
                                       << "0";
        QTest::newRow("valid money not reformatted") << "price"
                                                     << "1" << false << "12.50"
                                                     << "12.50";
    }
    void leavingFieldAppliesItsRule()
    {
        QFETCH(QString, field);
        QFETCH(QString, defaultText);
        QFETCH(bool, zeroBecomesOne);
        QFETCH(QString, text);
        QFETCH(QString, after);
        MessagesRecorder recorder;
        IntegerFieldRule rule;
        rule.defaultText = defaultText;
        rule.zeroBecomesOne = zeroBecomesOne;
        EntryDialog entry({}, rule);
        QVERIFY(entry.show());
        entry.field(field)->setFocus();
        entry.field(field)->setText(text);
        QTest::keyClick(entry.field(field), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(entry.field(field)->text(), after);
        QVERIFY(focusName() != field);
        QVERIFY(recorder.isEmpty());
    }

    void leavingWrongFieldShowsMessageAndKeepsFocus_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("two decimal points") << "price"
                                            << "1.2.3"
                                            << "输入的不是货币型数据！请检查。";
        QTest::newRow("pasted letters in money") << "price"
                                                 << "12元"
                                                 << "输入的不是货币型数据！请检查。";
        QTest::newRow("eleven nines") << "quantity"
                                      << "99999999999"
                                      << "输入的数据已经超过整型数据长度！整型数据长度只有10位。";
    }
    void leavingWrongFieldShowsMessageAndKeepsFocus()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        MessagesRecorder recorder;
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.field(field)->setFocus();
        entry.field(field)->setText(text);
        QTest::keyClick(entry.field(field), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().message.text, message);
        QCOMPARE(recorder.last().message.caption, QString("提示"));
        QCOMPARE(recorder.last().message.icon, MessageIcon::Critical);
        QCOMPARE(recorder.last().parent, &entry.dialog);
        QCOMPARE(focusName(), field);
        QCOMPARE(entry.field(field)->text(), text);
    }

    // A rule may refuse and put a text of its own in the field (an amount above a limit becomes
    // the limit): the field shows it after the message and keeps the focus.
    void refusalMayReplaceTheText()
    {
        MessagesRecorder recorder;
        EntryDialog entry;
        DialogKeys::setExitCheck(entry.price, [](const QString &text) {
            if (text.toInt() <= 10)
                return ExitCheckOutcome{text, std::nullopt};
            return ExitCheckOutcome{QStringLiteral("10"), MessageText{QStringLiteral("错误"), QStringLiteral("过大")}};
        });
        QVERIFY(entry.show());
        entry.price->setFocus();
        entry.price->setText("11");
        QTest::keyClick(entry.price, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(recorder.texts(), QStringList{"过大"});
        QCOMPARE(entry.price->text(), QString("10"));
        QCOMPARE(focusName(), QString("price"));
    }

    // A save that comes without leaving the fields runs their rules: accepted texts are taken
    // (an emptied quantity becomes its default), the first refusal is shown and gets the focus.
    void checkNowRunsTheRulesInOrder()
    {
        MessagesRecorder recorder;
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.quantity->setFocus();
        entry.quantity->setText("");
        entry.price->setText("1.2.3");
        QVERIFY(!DialogKeys::checkNow({entry.name, entry.quantity, entry.price}));
        QCOMPARE(entry.quantity->text(), QString("1"));
        QCOMPARE(recorder.texts(), QStringList{"输入的不是货币型数据！请检查。"});
        QCOMPARE(focusName(), QString("price"));
        entry.price->setText("2");
        QVERIFY(DialogKeys::checkNow({entry.quantity, entry.price}));
        QCOMPARE(recorder.count(), 1);
    }

    // The focus returned to the refused field is taken from the next one; that field was never
    // left by the operator and stays unchecked, so two wrong fields do not take turns.
    void returningFocusDoesNotCheckTheOtherField()
    {
        MessagesRecorder recorder;
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.price->setText("1.2.3");
        entry.quantity->setFocus();
        entry.quantity->setText("99999999999");
        QTest::keyClick(entry.quantity, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(focusName(), QString("quantity"));
    }

    void clickOnSaveFromWrongFieldDoesNotSave()
    {
        MessagesRecorder recorder;
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.price->setFocus();
        entry.price->setText("1.2.3");
        QTest::mouseClick(entry.save, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(entry.saves, 0);
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(focusName(), QString("price"));
        QVERIFY(!entry.save->isDown());

        // Corrected, the next click saves.
        entry.price->setText("1.23");
        QTest::mouseClick(entry.save, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(entry.saves, 1);
        QCOMPARE(recorder.count(), 1);
    }

    void cancelFromWrongFieldCloses()
    {
        MessagesRecorder recorder;
        EntryDialog entry;
        QVERIFY(entry.show());
        entry.price->setFocus();
        entry.price->setText("1.2.3");
        QTest::mouseClick(entry.cancel, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!entry.dialog.isVisible());
        QCOMPARE(entry.dialog.result(), int(QDialog::Rejected));
        QVERIFY(recorder.isEmpty());
    }

    // An editable list passes its focus changes to its line edit directly: its rule still runs
    // on leaving it, rewrites its text or refuses and takes the focus back; Cancel gives up.
    void leavingEditableListAppliesItsRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("toCancel");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("completed") << "z" << false << "张三" << "" << "name";
        QTest::newRow("refused") << "'" << false << "'" << "不行" << "list";
        QTest::newRow("given up") << "'" << true << "'" << "" << "cancel";
    }
    void leavingEditableListAppliesItsRule()
    {
        QFETCH(QString, typed);
        QFETCH(bool, toCancel);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MessagesRecorder recorder;
        EntryDialog entry;
        auto *list = new QComboBox(&entry.dialog);
        list->setObjectName("list");
        list->setEditable(true);
        entry.dialog.layout()->addWidget(list);
        DialogKeys::setExitCheck(list, [](const QString &text) {
            if (text.contains('\''))
                return ExitCheckOutcome{text, MessageText{"失败", "不行", MessageIcon::Warning}};
            return ExitCheckOutcome{text == "z" ? QString("张三") : text, std::nullopt};
        });
        QVERIFY(entry.show());
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        list->setEditText(typed);
        (toCancel ? static_cast<QWidget *>(entry.cancel) : entry.name)->setFocus();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(recorder.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(list->currentText(), shown);
        QCOMPARE(focusName(), focus);
    }
};

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
