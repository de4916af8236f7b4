// The disposal of the register's current asset: its card leaves the register for the archive.
#pragma once

#include "assetrequests.h"
#include "disposalfields.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmzcgl_zcql : public QDialog {
    Q_OBJECT

public:
    // A disposal of assetId, its seven asset fields from prefill.
    Tfrmzcgl_zcql(qint64 assetId, const AssetFieldTexts &prefill, QWidget *parent = nullptr);
    ~Tfrmzcgl_zcql() override;

    // The zc_ql row saved in this showing (0: none).
    qint64 savedId() const { return m_savedId; }

    void BtnSaveClick();
    void BtnPrintClick();

    QLineEdit *Edtzcbh = nullptr;
    QLineEdit *Edtzcmc = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QLineEdit *Edtsyqk = nullptr;
    QLineEdit *Edtsybm = nullptr;
    QLineEdit *Edtcfdd = nullptr;
    QLineEdit *Edtbgry = nullptr;
    DisposalFields fields; // date, method, disposer, approver, remark
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *BtnPrint = nullptr;

private:
    qint64 m_assetId = 0;
    qint64 m_savedId = 0;
};

} // namespace lumora
