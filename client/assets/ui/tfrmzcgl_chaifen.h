// The split of the register's current asset: part of its quantity into one new asset, or into
// several new assets of one unit each ("批量拆分"). Closes after a split; a refusal keeps the input.
#pragma once

#include "assetrequests.h"
#include "assetsplit.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumora {

class Tfrmzcgl_chaifen : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmzcgl_chaifen(const AssetSplitRequest &request, QWidget *parent = nullptr);

    // What the fields hold, in the mode shown.
    AssetSplitInput input() const;

    void BtnSaveClick();
    void CheckBox1Click();
    void ChkautoidClick();

    QLineEdit *Edtzcbh = nullptr;
    QLineEdit *Edtzcmc = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QLineEdit *Edtxxpz = nullptr;
    QLineEdit *Edtzcfl = nullptr;
    QLineEdit *Edtgzrq = nullptr;
    QLineEdit *Edtsybm = nullptr;
    QLineEdit *Edtbgry = nullptr;
    QLineEdit *Edtzcsl = nullptr;
    QWidget *Panel1 = nullptr;
    QLineEdit *Edtcfsl = nullptr;
    QLineEdit *Edtnewzcbh = nullptr;
    QCheckBox *Chkautoid = nullptr;
    QWidget *Panel2 = nullptr;
    QLineEdit *Edtcfsl_pl = nullptr;
    QLineEdit *Edtnewzcbh_pl = nullptr;
    QLineEdit *Edtnewsybm = nullptr;
    QLineEdit *Edtnewcfdd = nullptr;
    QLineEdit *Edtnewbgry = nullptr;
    QLineEdit *Edtbz = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QAction *BtnNewsybm = nullptr; // the buttons of the three button edits
    QAction *BtnNewcfdd = nullptr;
    QAction *BtnNewbgry = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

private:
    void buildWindow();
    void wireKeys();
    void focusField(AssetSplitField field);
    // The number the numbering proposes into the field; without a proposal it keeps its text.
    void proposeNumber(QLineEdit *field);
    QString batchDefault() const;

    qint64 m_sourceId = 0;
};

} // namespace lumora
