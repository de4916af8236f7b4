// The server program's about box.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lumora {

struct LumoraConfig;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    // The line the about box adds while the workstation account keeps its delivered password.
    static QString DefaultPasswordNotice(const LumoraConfig &config);

    QPlainTextEdit *Memo;
    QPushButton *BitBtn2;
};

} // namespace lumora
