// Text from others (stored names, typed text, what a peer sent) is never markup: every label
// of a program and every message box shows its text as plain text, line breaks kept, no link.
#pragma once

#include <QString>

class QApplication;

namespace lumora {

// Every label the program shows from now on, in any window, takes its text as plain text.
// Both programs call it once at their start.
void ShowLabelsAsPlainText(QApplication &app);

// Line breaks as a plain-text label keeps them: our texts break lines with "\r" (alone or
// before "\n"), which a plain-text label would draw as a blank.
QString WithPlainLineBreaks(QString text);

} // namespace lumora
