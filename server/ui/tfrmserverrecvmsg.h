// The window that collects the messages workstations send to the server.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lumora {

class TfrmServerRecvMsg : public QDialog {
    Q_OBJECT
public:
    // Log files are written to and opened from folder.
    explicit TfrmServerRecvMsg(const QString &folder, QWidget *parent = nullptr);

    void addMessage(const QString &body);
    QStringList memoLines() const;

    QPlainTextEdit *Memo1;
    QPushButton *BtnSave;
    QPushButton *BtnOpen;
    QPushButton *BtnClose;

    void BtnSaveClick();
    void BtnOpenClick();

private:
    QString m_folder;
};

} // namespace lumora
