// What the lock screen and the change of operator ask of the main window that opened them,
// without knowing it.
#pragma once

class QWidget;

namespace lumora {

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    // Back from the lock screen or after a change of operator.
    virtual void showMainWindow() = 0;
    // The operator panel follows the session's current operator.
    virtual void operatorChanged() = 0;
    // The program's normal ending without the exit question.
    virtual void endWithoutQuestion() = 0;
};

// The host among a dialog's parents; nullptr when it was opened without one.
MainWindowHost *HostOf(QWidget *dialog);

} // namespace lumora
