// The lock screen: hides the main window until the operator's password is typed again.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmlikai : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmlikai(QWidget *parent = nullptr);

    void SureBtnClick();
    void CloseBtnClick();

    QLineEdit *EdtUserName;
    QLineEdit *EdtPass;
    QLabel *LblHint;
    QPushButton *SureBtn;
    QPushButton *CloseBtn;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();

    bool m_unlocked = false;
};

} // namespace lumora
