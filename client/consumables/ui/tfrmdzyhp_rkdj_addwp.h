// "新增低值易耗品明细": a catalogue item the store does not know yet, written together with its
// draft line of the open stock-in. Accepted means both were written; a refusal writes neither.
#pragma once

#include "consumableitems.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QToolButton;
class QPushButton;

namespace lumora {

class Tfrmdzyhp_rkdj_addwp : public QDialog {
    Q_OBJECT

public:
    // number: the stock-in's proposed number; draftKey: DraftKey(number).
    Tfrmdzyhp_rkdj_addwp(const QString &number, const QString &draftKey, QWidget *parent = nullptr);

    ItemInput input() const;
    void BtnAutoIDClick();
    void EdtwpflButtonClick();
    void BtnSaveClick();

    // The new item's id once saved; 0 before.
    qint64 newItemId() const { return m_itemId; }

    QLineEdit *Edtwpbh = nullptr;
    QToolButton *BtnAutoID = nullptr;
    QLineEdit *Edtwpmc = nullptr;
    QLineEdit *Edtpyjm = nullptr;
    QLineEdit *Edttxm = nullptr;
    QLineEdit *Edtwpfl = nullptr;
    QToolButton *BtnWpfl = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QComboBox *Edtdw = nullptr;
    QLineEdit *Edtcd = nullptr;
    QLineEdit *Edtysdj = nullptr;
    QLineEdit *Edtkcsx = nullptr;
    QLineEdit *Edtkcxx = nullptr;
    QLineEdit *Edtbz = nullptr;
    QLineEdit *Edtdj = nullptr;
    QLineEdit *Edtsl = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

private:
    QString m_number;
    QString m_draftKey;
    qint64 m_itemId = 0;
};

} // namespace lumora
