// The server program's about box.
#pragma once

#include <QDialog>
#include <QPushButton>

namespace lumora {

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    QPushButton *BitBtn2;
};

} // namespace lumora
