/*
 * Watches the events of the whole application from construction until the hold is deleted, and
 * swallows releases, double clicks, key presses and shortcuts aimed at any widget of the one
 * window.
 */
#include "inputhold.h"

#include <QApplication>
#include <QEvent>

namespace lumora {

InputHold::InputHold(QObject *parent, QWidget *window) : QObject(parent), m_window(window)
{
    qApp->installEventFilter(this);
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Mouse presses pass; a button acts on release, and that release is swallowed.
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Shortcut: {
        auto *widget = qobject_cast<QWidget *>(watched);
        return widget && widget->window() == m_window;
    }
    default:
        return false;
    }
}

} // namespace lumora
