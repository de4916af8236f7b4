// A small window that shows a long task working: a caption, a line of text, a bar that moves
// with the task (or runs busy when how far is unknown), and Cancel only when the task allows it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace lumora {

class LongTask;

class LongTaskDialog : public QDialog {
    Q_OBJECT
public:
    LongTaskDialog(LongTask *task, const QString &caption, const QString &text, QWidget *parent = nullptr);

    // Starts the task when it has not started, shows the window until the task has ended and
    // returns whether it succeeded. The event loop runs meanwhile.
    bool run();

    // The bar's value from a task's progress: a share of 100, or -1 for busy.
    static int Percent(qint64 done, qint64 total);

    QLabel *TextLabel;
    QProgressBar *ProgressBar;
    QPushButton *CancelBtn;

public slots:
    void reject() override;

private:
    LongTask *m_task;
};

} // namespace lumora
