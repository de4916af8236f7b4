/*
 * Shows a modal progress window for a LongTask: the task's progress signal drives the bar and its
 * finished signal closes the window, accepted only when the result is ok. run starts the task and
 * enters exec only when the task did not end during start. Esc and Cancel go through reject, which
 * asks a running task to stop.
 */
#include "longtaskdialog.h"

#include "longtask.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace lumora {

LongTaskDialog::LongTaskDialog(LongTask *task, const QString &caption, const QString &text, QWidget *parent)
    : QDialog(parent), m_task(task)
{
    setWindowTitle(caption);
    // Without the title bar's close button, the window closes only through the task's end or
    // reject.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    TextLabel = new QLabel(text, this);
    ProgressBar = new QProgressBar(this);
    // The range 0..0 shows a busy bar until a progress with a known total arrives.
    ProgressBar->setRange(0, 0);
    ProgressBar->setMinimumWidth(320);
    CancelBtn = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelBtn->setVisible(task->canCancel());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TextLabel);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    connect(CancelBtn, &QPushButton::clicked, this, &LongTaskDialog::reject);
    connect(task, &LongTask::progress, this, [this](qint64 done, qint64 total) {
        const int percent = Percent(done, total);
        if (percent < 0) {
            ProgressBar->setRange(0, 0);
        } else {
            ProgressBar->setRange(0, 100);
            ProgressBar->setValue(percent);
        }
    });
    // finished may come during start, before exec; run checks isFinished for that case.
    connect(task, &LongTask::finished, this, [this] { done(m_task->result().ok ? Accepted : Rejected); });
}

int LongTaskDialog::Percent(qint64 done, qint64 total)
{
    if (total <= 0)
        return -1;
    // done 150 of total 200 gives 150*100/200 = 75; done beyond total is capped at 100 and a
    // negative share at 0.
    return int(std::clamp<qint64>(done * 100 / total, 0, 100));
}

bool LongTaskDialog::run()
{
    // A task that has already ended is not started again; its result is returned at once.
    if (!m_task->isFinished()) {
        m_task->start();
        // canCancel is read again once the task has started.
        CancelBtn->setVisible(m_task->canCancel());
        if (!m_task->isFinished())
            exec();
    }
    return m_task->result().ok;
}

void LongTaskDialog::reject()
{
    // The window goes with the task's end, never before it: Esc and Cancel ask the task to stop.
    if (m_task->isFinished())
        QDialog::reject();
    else
        m_task->cancel();
}

} // namespace lumora
