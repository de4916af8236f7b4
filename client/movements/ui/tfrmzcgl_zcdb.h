// The transfer entry: a new transfer of the register's current asset, or a saved transfer
// modified from the transfer records list, moving through that list.
#pragma once

#include "assetrequests.h"
#include "recordnavigation.h"
#include "transferfields.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class DataGrid;

class Tfrmzcgl_zcdb : public QDialog {
    Q_OBJECT

public:
    // A new transfer of assetId, its asset fields from prefill.
    Tfrmzcgl_zcdb(qint64 assetId, const AssetFieldTexts &prefill, QWidget *parent = nullptr);
    // Modifies the transfer of grid's current row (the transfer records list).
    Tfrmzcgl_zcdb(DataGrid *grid, QWidget *parent = nullptr);
    ~Tfrmzcgl_zcdb() override;

    EntryMode mode() const { return m_mode; }
    // The number proposed for the transfer date, or the saved transfer's.
    QString transferNumber() const;
    // The transfer saved or modified last in this showing (0: none).
    qint64 savedId() const { return m_savedId; }

    void BtnSaveClick();
    void BtnPrintClick();
    void DTdbrqChange();
    bool LoadTransferRecord();

    QLineEdit *Edtzcbh = nullptr;
    QLineEdit *Edtzcmc = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QLineEdit *Edtsyqk = nullptr;
    QLineEdit *Edtdcbm = nullptr;
    QLineEdit *Edtycfdd = nullptr;
    QLineEdit *Edtybgry = nullptr;
    TransferFields fields; // the transfer date, new values, people and remark
    QLabel *Lbldb_id = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *Btnfirst = nullptr;
    QPushButton *Btnpre = nullptr;
    QPushButton *Btnnext = nullptr;
    QPushButton *Btnlast = nullptr;

signals:
    // After each committed save: the transfer written (the list shows the change).
    void saved(qint64 transferId);

private:
    Tfrmzcgl_zcdb(EntryMode mode, QWidget *parent);
    // The asset as the window shows it.
    TransferItem shownItem() const;
    // When another workstation moved the asset since the window showed it: asks whether to
    // transfer it from where it is now, and shows that place. False: the operator cancelled.
    bool ConfirmPlaceNow();

    EntryMode m_mode;
    qint64 m_assetId = 0;
    DataGrid *m_grid = nullptr;
    qint64 m_transferId = 0;
    qint64 m_savedId = 0;
    std::unique_ptr<RecordNavigation> m_navigation;
};

} // namespace lumora
