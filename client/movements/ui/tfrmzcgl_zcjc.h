// The lend entry: a new lend of the register's current asset, or a saved lend modified from the
// lend records list, moving through that list.
#pragma once

#include "assetrequests.h"
#include "lendchecks.h"
#include "lendfields.h"
#include "recordnavigation.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumora {

class DataGrid;

class Tfrmzcgl_zcjc : public QDialog {
    Q_OBJECT

public:
    // A new lend of assetId, its six asset fields from prefill.
    Tfrmzcgl_zcjc(qint64 assetId, const AssetFieldTexts &prefill, QWidget *parent = nullptr);
    // Modifies the lend of grid's current row (the lend records list).
    Tfrmzcgl_zcjc(DataGrid *grid, QWidget *parent = nullptr);
    ~Tfrmzcgl_zcjc() override;

    EntryMode mode() const { return m_mode; }
    // The number proposed for the lend date, or the saved lend's.
    QString lendNumber() const;
    // The lend saved or modified last in this showing (0: none).
    qint64 savedId() const { return m_savedId; }

    void BtnSaveClick();
    void BtnPrintClick();
    void BtnhirehistoryClick();
    void DTjcrqChange();
    bool LoadLendRecord();

    QLineEdit *Edtzcbh = nullptr;
    QLineEdit *Edtzcmc = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QLineEdit *Edtsyqk = nullptr;
    QLineEdit *Edtjcbm = nullptr;
    QLineEdit *Edtzcsl = nullptr;
    LendFields fields; // the lend date, people, quantity, return date and remark
    QLabel *Lbllent_id = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnExit = nullptr;
    QToolButton *Btnhirehistory = nullptr;
    QPushButton *Btnfirst = nullptr;
    QPushButton *Btnpre = nullptr;
    QPushButton *Btnnext = nullptr;
    QPushButton *Btnlast = nullptr;

signals:
    // After each committed save: the lend written (the list shows the change).
    void saved(qint64 lendId);

private:
    Tfrmzcgl_zcjc(EntryMode mode, QWidget *parent);
    void lockAfterSave();

    EntryMode m_mode;
    qint64 m_assetId = 0;
    DataGrid *m_grid = nullptr;
    qint64 m_lendId = 0;
    qint64 m_savedId = 0;
    std::unique_ptr<RecordNavigation> m_navigation;
};

} // namespace lumora
