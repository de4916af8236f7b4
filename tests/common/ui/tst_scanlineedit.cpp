// The scanner's field: what a plain line edit does with the same keys, shortcuts left as they were,
// letters upper-cased, Enter kept in the field. Keys are sent as the scanner's arrive (not
// spontaneous), so each one passes the shortcut check first.
#include "scanlineedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace lumora;

namespace {

// One key press: key code, modifiers and the text it produces.
struct Key {
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
};
using Keys = QList<Key>;

// Turns each character into a press: a letter maps to Qt::Key_A plus its upper-case offset from
// 'A' ('g' becomes 6, which is Key_G); digits and signs such as '-' get key 0 and only their text.
Keys Typed(const QString &text)
{
    Keys keys;
    for (const QChar c : text)
        keys.append(
            {c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - u'A') : 0, Qt::NoModifier, QString(c)});
    return keys;
}

// A single press as a one-item list, so presses can be joined to Typed() lists with +.
Keys Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    return {{key, modifiers, text}};
}

// Only presses are sent, no releases; sendEvent delivers synchronously, so the field's text can be
// checked as soon as this returns.
void Send(QWidget *field, const Keys &keys)
{
    for (const Key &key : keys) {
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
        QApplication::sendEvent(field, &press);
    }
}

// A window holding a field, with a default button and two shortcuts that must not be lost.
struct Window {
    QDialog dialog;
    QPushButton *button = new QPushButton("确定", &dialog);
    QAction *save = new QAction(&dialog);
    QAction *letter = new QAction(&dialog);

    explicit Window(QLineEdit *field)
    {
        auto *layout = new QVBoxLayout(&dialog);
        // The dialog takes ownership of the heap-made field, so the tests never delete it.
        field->setParent(&dialog);
        layout->addWidget(field);
        layout->addWidget(button);
        // A default button is what a dialog clicks on Enter, so the Enter tests can see whether
        // the key escaped the field.
        button->setDefault(true);
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        letter->setShortcut(QKeySequence(Qt::Key_G));
        dialog.addAction(save);
        dialog.addAction(letter);
    }
    bool show(QLineEdit *field)
    {
        dialog.show();
        dialog.activateWindow();
        field->setFocus();
        // Shortcuts only fire in the active window, so callers verify this result before sending
        // keys.
        return QTest::qWaitForWindowActive(&dialog);
    }
};

} // namespace

// Needed for Keys to be a QTest data column.
Q_DECLARE_METATYPE(Keys)

class TestScanLineEdit : public QObject {
    Q_OBJECT

private slots:
    // The same keys leave the same text, cursor and edits as in a plain line edit.
    void typesAsALineEdit_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("scanned number") << "" << Typed("GDZC0000123") << "GDZC0000123";
        QTest::newRow("Chinese and signs") << "" << Typed("资产-1/2") << "资产-1/2";
        QTest::newRow("keypad digits")
            << "" << Press(Qt::Key_1, Qt::KeypadModifier, "1") + Press(Qt::Key_2, Qt::KeypadModifier, "2")
            << "12";
        // Ctrl+A selects the starting "1", so typing 3 replaces it.
        QTest::newRow("selected text replaced")
            << "1" << Press(Qt::Key_A, Qt::ControlModifier) + Typed("3") << "3";
        // "A12", Backspace gives "A1", Left puts the cursor between A and 1, and 9 is inserted
        // there: "A91".
        QTest::newRow("backspace and arrows")
            << "" << Typed("A12") + Press(Qt::Key_Backspace) + Press(Qt::Key_Left) + Typed("9") << "A91";
        QTest::newRow("home then type") << "23" << Press(Qt::Key_Home) + Typed("1") << "123";
        // Ctrl+Z undoes the typed "AB", back to the empty start.
        QTest::newRow("undo") << "" << Typed("AB") + Press(Qt::Key_Z, Qt::ControlModifier) << "";
    }
    void typesAsALineEdit()
    {
        QFETCH(QString, start);
        QFETCH(Keys, keys);
        QFETCH(QString, text);
        // Start text given to the constructor is not a user edit, so it adds nothing to the spies
        // below.
        ScanLineEdit scan(start);
        QLineEdit plain(start);
        QSignalSpy scanEdits(&scan, &QLineEdit::textEdited);
        QSignalSpy plainEdits(&plain, &QLineEdit::textEdited);
        Send(&scan, keys);
        Send(&plain, keys);
        // Checking the plain line edit first confirms the row's expectation before comparing the
        // scan field against it.
        QCOMPARE(plain.text(), text);
        QCOMPARE(scan.text(), text);
        QCOMPARE(scan.cursorPosition(), plain.cursorPosition());
        // textEdited fires only for user edits, so equal counts mean each key edited both fields
        // the same way.
        QCOMPARE(scanEdits.count(), plainEdits.count());
    }

    void keepsTheFieldsLimits()
    {
        ScanLineEdit field;
        field.setMaxLength(4);
        // A maximum of 4 keeps "ABCD" and drops E and F.
        Send(&field, Typed("ABCDEF"));
        QCOMPARE(field.text(), QString("ABCD"));
        ScanLineEdit digits;
        // The validator accepts only digits, so the typed A is refused and "12" remains.
        digits.setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), &digits));
        Send(&digits, Typed("1A2"));
        QCOMPARE(digits.text(), QString("12"));
        ScanLineEdit readOnly("A1");
        readOnly.setReadOnly(true);
        Send(&readOnly, Typed("B"));
        QCOMPARE(readOnly.text(), QString("A1"));
    }

    void upperCase_data()
    {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        // With upper-casing on, both the typed "ab-1c" and the pasted "xy" come out upper-case.
        QTest::newRow("upper") << true << "AB-1C"
                               << "AB-1CXY";
        QTest::newRow("as typed") << false << "ab-1c"
                                  << "ab-1cxy";
    }
    void upperCase()
    {
        QFETCH(bool, upper);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        ScanLineEdit field;
        field.setUpperCase(upper);
        Send(&field, Typed("ab-1c"));
        QCOMPARE(field.text(), typed);
        // Ctrl+V pastes at the cursor, which is at the end after typing.
        QApplication::clipboard()->setText("xy");
        Send(&field, Press(Qt::Key_V, Qt::ControlModifier));
        QCOMPARE(field.text(), pasted);
    }

    // Enter is the field's: returnPressed once, the window's default button untouched.
    void enterStaysInTheField()
    {
        auto *field = new ScanLineEdit;
        Window window(field);
        QVERIFY(window.show(field));
        QSignalSpy entered(field, &QLineEdit::returnPressed);
        QSignalSpy clicked(window.button, &QPushButton::clicked);
        // Return and keypad Enter each emit returnPressed once, hence the count of 2.
        Send(field, Typed("A1") + Press(Qt::Key_Return) + Press(Qt::Key_Enter, Qt::KeypadModifier));
        QCOMPARE(entered.count(), 2);
        QCOMPARE(clicked.count(), 0);
        // The dialog is still shown because the default button was never clicked.
        QVERIFY(window.dialog.isVisible());
    }

    // A letter is typed, not taken by a one-letter shortcut, unless the field is read-only; a
    // command chord and Enter reach their shortcuts. As in a plain line edit.
    void shortcuts_data()
    {
        QTest::addColumn<bool>("scan");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("scan field") << true << false;
        QTest::newRow("plain line edit") << false << false;
        QTest::newRow("read-only scan field") << true << true;
        QTest::newRow("read-only line edit") << false << true;
    }
    void shortcuts()
    {
        QFETCH(bool, scan);
        QFETCH(bool, readOnly);
        // Held as a QLineEdit so the same checks run on both kinds; the Window below takes
        // ownership.
        QLineEdit *field = scan ? new ScanLineEdit : new QLineEdit;
        field->setReadOnly(readOnly);
        Window window(field);
        // A dialog-level Return shortcut, to check that Enter reaches it rather than the field.
        auto *enter = new QAction(&window.dialog);
        enter->setShortcut(QKeySequence(Qt::Key_Return));
        window.dialog.addAction(enter);
        QVERIFY(window.show(field));
        QSignalSpy saves(window.save, &QAction::triggered);
        QSignalSpy letters(window.letter, &QAction::triggered);
        QSignalSpy enters(enter, &QAction::triggered);
        QSignalSpy entered(field, &QLineEdit::returnPressed);
        Send(field, Typed("g") + Press(Qt::Key_S, Qt::ControlModifier) + Press(Qt::Key_Return));
        // An editable field types the g; a read-only one leaves it to the G shortcut.
        QCOMPARE(field->text(), QString(readOnly ? "" : "g"));
        QCOMPARE(letters.count(), readOnly ? 1 : 0);
        // Ctrl+S reaches its shortcut in every row, read-only or not.
        QCOMPARE(saves.count(), 1);
        QCOMPARE(enters.count(), 1);
        // Return is taken by the dialog's shortcut, so the field never emits returnPressed.
        QCOMPARE(entered.count(), 0);
    }
};

QTEST_MAIN(TestScanLineEdit)
#include "tst_scanlineedit.moc"
