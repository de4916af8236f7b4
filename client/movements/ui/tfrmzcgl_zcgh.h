// 资产归还: gathers outstanding lends in the basket `tempzcgh` (asset box, picker, selector) and
// returns them under one return number.
#pragma once

#include "outstandinglends.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace lumora {

class DataGrid;
class DateEdit;
class QueryRowsModel;
class Tfrmzcgl_zcgh_hireoutinfo;
class Tfrmzcgl_zcgh_select;
struct SqlCondition;

class Tfrmzcgl_zcgh : public QDialog {
    Q_OBJECT

public:
    // From the main menu the basket starts empty; from the lend records list it holds the one
    // lend handed over, stamped with handedNumber, and takes nothing more.
    enum class Opening { FromMenu, FromLendRecords };
    explicit Tfrmzcgl_zcgh(Opening opening, const QString &handedNumber = {}, QWidget *parent = nullptr);
    ~Tfrmzcgl_zcgh() override;

    // The number proposed for the date shown (the hidden label).
    const QString &returnNumber() const { return m_number; }
    // The number whose basket rows the grid shows.
    const QString &viewNumber() const { return m_viewNumber; }
    bool savedOnce() const { return m_saved; }
    DataGrid *basketGrid() const { return DBGridEh1; }
    QueryRowsModel *basketModel() const { return m_basket; }

    // Adds one lend to the basket under the current number; false on a duplicate (nothing
    // written, nothing said). Shows database errors.
    bool addLend(const OutstandingLend &lend, bool *failed = nullptr);
    // The picker's and the selector's addition of a listed lend: read again by id, added; a lend
    // gone or already in the basket is said under messageParent. True when added.
    bool pickLend(qint64 lendId, QWidget *messageParent);
    // The picker over the lends found (nullopt: every outstanding lend), below the asset box, and
    // the selector, both working on this dialog's basket.
    std::unique_ptr<Tfrmzcgl_zcgh_hireoutinfo> makePicker(const std::optional<SqlCondition> &found);
    std::unique_ptr<Tfrmzcgl_zcgh_select> makeSelector();
    // Removes a lend from the basket view (the selector's Del).
    void removeFromBasket(qint64 lendId);
    // Reads the basket view of the current number.
    void openBasketView();

    void EdtzcbhEnter();
    void BtnsearchClick();
    void BtnviewinfoClick();
    void pop_deletesingleClick();
    void pop_deleteallClick();
    void BtnSaveClick();
    void BtnPrintClick();
    void DTghrqChange();

    QLineEdit *Edtzcbh = nullptr;
    QPushButton *Btnsearch = nullptr;
    QPushButton *Btnviewinfo = nullptr;
    QPushButton *Btndelete = nullptr;
    DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    DateEdit *DTghrq = nullptr;
    QLineEdit *Edtpzr = nullptr;
    QLineEdit *Edtzxr = nullptr;
    QLineEdit *Edtbz = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QWidget *Panel1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void proposeNumber();
    void layOutBasket();
    QList<OutstandingLend> rowsInView() const;

    Opening m_opening;
    QString m_number;
    QString m_viewNumber;
    QueryRowsModel *m_basket = nullptr;
    bool m_shown = false;
    bool m_saved = false;
    bool m_closed = false;
};

} // namespace lumora
