// "我单位给供应商付款" and "供应商向我单位退款": one later payment or refund against one saved
// document on account. The figures shown are the document as stored when the dialog opened; the
// save decides again from the stored document under its lock.
#pragma once

#include "settlement.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class GridRowsModel;

class SettlementDialog : public QDialog {
    Q_OBJECT

public:
    // documentId: the rkd or ckd row; afterSave: the opener's lower list, read again after a
    // commit (nullptr: none).
    SettlementDialog(SettlementKind kind, qint64 documentId, GridRowsModel *afterSave,
                     QWidget *parent = nullptr);

    const SettlementDocument &document() const { return m_document; }

    void FormShow();
    void BtnokClick();

    QLabel *Lbldh = nullptr; // lblfkdh / lbltkdh: the number proposed
    QComboBox *Cmbjsr = nullptr;
    QLabel *Lbldjh = nullptr; // Lblrkdh / Lblckdh
    QLabel *Lblrq = nullptr;
    QLabel *Lblgysmc = nullptr;
    QLabel *Lblgysbh = nullptr; // hidden
    QLabel *Lbllx = nullptr;
    QLabel *Lblzje = nullptr;       // Lblyfje / Lblytje
    QLabel *Lblyjs = nullptr;       // Lblyf / Lblyt
    QLabel *Lblwjs = nullptr;       // Lblwfje / Lblwtje
    QLineEdit *Edtamount = nullptr; // Edtbcfk / Edtbctk
    QLabel *Lblsy = nullptr;        // Lblsywf / Lblsywt
    QLineEdit *Edtbz = nullptr;
    QPushButton *Btnok = nullptr;
    QPushButton *Btnclose = nullptr;

private:
    void refuse(const QString &text, QWidget *focus);

    Settlement m_settlement;
    qint64 m_documentId = 0;
    GridRowsModel *m_afterSave = nullptr;
    SettlementDocument m_document;
};

} // namespace lumora
