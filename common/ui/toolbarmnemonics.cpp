#include "toolbarmnemonics.h"

#include <QAction>
#include <QActionEvent>
#include <QKeySequence>
#include <QToolBar>
#include <QVariant>

namespace lumora {

namespace {

void GiveMnemonic(QAction *action)
{
    if (action->isSeparator() || !action->shortcut().isEmpty())
        return;
    const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
    if (!mnemonic.isEmpty())
        action->setShortcut(mnemonic);
}

class ToolBarMnemonics : public QObject {
public:
    explicit ToolBarMnemonics(QToolBar *toolBar) : QObject(toolBar)
    {
        for (QAction *action : toolBar->actions())
            GiveMnemonic(action);
        toolBar->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged)
            GiveMnemonic(static_cast<QActionEvent *>(event)->action());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void AnswerToolBarMnemonics(QToolBar *toolBar)
{
    const char *const marker = "lumoraMnemonics";
    if (toolBar->property(marker).toBool())
        return;
    toolBar->setProperty(marker, true);
    new ToolBarMnemonics(toolBar);
}

} // namespace lumora
