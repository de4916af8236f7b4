// The dialog "发送消息": a text typed here goes to the server program's message log.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lumora {

class TfrmSendMessage : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSendMessage(QWidget *parent = nullptr);

    // The memo's lines, each after a line break, trimmed as a whole.
    static QString ComposeMessage(const QString &memoText);

    void BtnClearClick();
    void BtnSendClick();

    QLabel *Label1;
    QPlainTextEdit *Memo1;
    QPushButton *BtnClear;
    QPushButton *BtnSend;
    QPushButton *BtnClose;
};

} // namespace lumora
