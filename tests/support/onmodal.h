// For window tests: runs a check on the modal window a call is about to show, then closes it
// unless the check did. Header only: the support library itself links no widgets.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace lumora::test {

template <typename Window> void OnModal(std::function<void(Window *)> check)
{
    QTimer::singleShot(0, [check] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        QVERIFY(window);
        check(window);
        if (window->isVisible())
            window->reject();
    });
}

} // namespace lumora::test
