// The repair entry: a new repair of the register's current asset, or a saved repair modified
// from the repair records list, moving through that list. It prints the voucher of the repair
// it saved.
#pragma once

#include "assetrequests.h"
#include "movemententry.h"
#include "recordnavigation.h"
#include "repairentry.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;

namespace lumora {

class DataGrid;
class DateEdit;

class Tfrmzcwx : public QDialog {
    Q_OBJECT

public:
    // A new repair of the asset whose zcbh, zcmc, ggxh, sybm and syqk prefill holds.
    explicit Tfrmzcwx(const AssetFieldTexts &prefill, QWidget *parent = nullptr);
    // Modifies the repair of grid's current row (the repair records list).
    explicit Tfrmzcwx(DataGrid *grid, QWidget *parent = nullptr);
    ~Tfrmzcwx() override;

    EntryMode mode() const { return m_mode; }
    // The repair saved last in this showing (0: none).
    qint64 savedId() const { return m_savedId; }
    RepairInput input() const;

    void ShowRepairRecord();
    void BtnSaveClick();
    void BtnPrintClick();

    QLineEdit *Edtzcbh = nullptr;
    QLineEdit *Edtzcmc = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QLineEdit *Edtsyqk = nullptr;
    QLineEdit *Edtsybm = nullptr;
    DateEdit *DTxlrq = nullptr;
    QLineEdit *Edtxlyy = nullptr;
    QLineEdit *Edtwxqk = nullptr;
    QLineEdit *Edtwxfy = nullptr;
    QLineEdit *Edtpzr = nullptr;
    QLineEdit *Edtpjsm = nullptr;
    QLineEdit *Edtbz = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *BtnPrint = nullptr;
    RecordNavigationButtons navigation;

signals:
    // After each committed save: the repair written (the list shows the change).
    void saved(qint64 repairId);

private:
    Tfrmzcwx(EntryMode mode, QWidget *parent);
    void showRecord(const RepairRecord &record);

    EntryMode m_mode;
    DataGrid *m_grid = nullptr;
    qint64 m_id = 0; // the record on screen (modify)
    qint64 m_savedId = 0;
    std::unique_ptr<RecordNavigation> m_navigation;
};

} // namespace lumora
