// The dialog that makes the server program start with the desktop session, or stop doing so.
#pragma once

#include "autostartentry.h"

#include <QDialog>
#include <QPushButton>

namespace lumora {

class TfrmStartByWindows : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStartByWindows(const AutostartEntry &entry = AutostartEntry(), QWidget *parent = nullptr);

    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void BitBtn1Click();
    void BitBtn2Click();

private:
    AutostartEntry m_entry;
};

} // namespace lumora
