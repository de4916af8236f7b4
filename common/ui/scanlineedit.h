// The field a keyboard-wedge scanner types into: a whole number arrives as a burst of plain key
// presses and Enter. A plain typed character goes straight into the text; Qt's line edit first
// tries each one against every editing shortcut (undo, copy, word moves ...), which costs more
// than the insert itself and was most of a scan's time. Every other key (chords, Backspace,
// arrows, Esc) takes the line edit's usual way. Enter gives returnPressed and ends there: it
// does not go on to the window (a dialog would look for a default button at every scan).
#pragma once

#include <QLineEdit>

namespace lumora {

class ScanLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ScanLineEdit(QWidget *parent = nullptr);
    explicit ScanLineEdit(const QString &text, QWidget *parent = nullptr);

    // Letters turn to upper case as they are typed, scanned or pasted.
    void setUpperCase(bool on);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_upperCase = false;
};

} // namespace lumora
