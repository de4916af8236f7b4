/*
 * Sets the wait cursor on construction; restore or the destructor undoes it, and only the first of
 * the two has any effect.
 */
#include "waitcursor.h"

#include <QApplication>
#include <QCursor>

namespace lumora {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    restore();
}

void WaitCursor::restore()
{
    if (m_active) {
        QApplication::restoreOverrideCursor();
        m_active = false;
    }
}

} // namespace lumora
