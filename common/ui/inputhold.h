// From the moment a field that will be refused loses the focus until its message is shown,
// the window takes no clicks or keys, so the click that moved the focus (on Save, say) does not
// act. Deleting the hold lets them through again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lumora {

class InputHold : public QObject {
public:
    InputHold(QObject *parent, QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace lumora
