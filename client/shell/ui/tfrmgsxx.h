// The company information window "单位信息修改".
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmgsxx : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmgsxx(QWidget *parent = nullptr);

    // Fills the edits from the stored company record; it runs once, from the first showEvent.
    void FormShow();
    void SureBtnClick();

    QLineEdit *GsNameEdt = nullptr;
    QLineEdit *AddressEdt = nullptr;
    QLineEdit *FrEdt = nullptr;
    QLineEdit *LxrEdt = nullptr;
    QLineEdit *PhoneEdt = nullptr;
    QLineEdit *CzEdt = nullptr;
    QLineEdit *BzEdt = nullptr;
    QPushButton *SureBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Set on the first show, so later shows keep the edits as they are.
    bool m_shownOnce = false;
};

} // namespace lumora
