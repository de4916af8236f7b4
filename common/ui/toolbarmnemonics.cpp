/*
 * Gives every tool bar action its Alt+letter as an extra shortcut. A filter object, parented to
 * the bar, handles the actions already on the bar when it is made and then each action added or
 * changed later. A property set on the bar stops a second call from installing a second filter.
 */
#include "toolbarmnemonics.h"

#include <QAction>
#include <QActionEvent>
#include <QKeySequence>
#include <QToolBar>
#include <QVariant>

namespace lumora {

namespace {

// Beside any key the action has already (Ctrl+P stays, Alt+P joins it).
void GiveMnemonic(QAction *action)
{
    if (action->isSeparator())
        return;
    const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
    QList<QKeySequence> keys = action->shortcuts();
    // An action whose text has no & letter yields an empty sequence. The contains check stops a
    // repeated ActionChanged from appending the same key twice.
    if (mnemonic.isEmpty() || keys.contains(mnemonic))
        return;
    keys.append(mnemonic);
    action->setShortcuts(keys);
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
