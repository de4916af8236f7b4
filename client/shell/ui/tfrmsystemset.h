// The parameters window "系统参数设置": three tabs, each saving its own columns of `baseset`.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lumora {

struct SettingsSaveResult;

class Tfrmsystemset : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmsystemset(QWidget *parent = nullptr);

    void FormShow();
    void BitBtn5Click(); // "系统使用参数"
    void BitBtn3Click(); // "资产编号规则"
    void BitBtn7Click(); // "其它编号规则"

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edtsoftname = nullptr;
    QCheckBox *ChkRz_Alert = nullptr;
    QLineEdit *Edtrz_num = nullptr;
    QLineEdit *Edtzcid_first = nullptr;
    QLineEdit *Edtzcid_mid = nullptr;
    QLineEdit *Edtzcid_last = nullptr;
    QLineEdit *wpid_len_Edt = nullptr;
    QLineEdit *ygid_len_Edt = nullptr;
    QLineEdit *gysid_len_Edt = nullptr;
    QPushButton *BitBtn5 = nullptr; // save, tab 1
    QPushButton *BitBtn6 = nullptr; // close, tab 1
    QPushButton *BitBtn3 = nullptr; // save, tab 2
    QPushButton *BitBtn4 = nullptr; // close, tab 2
    QPushButton *BitBtn7 = nullptr; // save, tab 3
    QPushButton *BitBtn8 = nullptr; // close, tab 3

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shows the refusal or the error; true when the save went through.
    bool finish(const SettingsSaveResult &result);
    QWidget *fieldWidget(int field) const;

    bool m_shownOnce = false;
};

} // namespace lumora
