// "资产盘点外部数据选择": counts from a sheet (.xls, .xlsx) or a text file into the stock-take
// working copy, in one of four forms. The dialog stays open after an import, its path cleared.
#pragma once

#include "stocktakeimport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lumora {

class Tfrmzcpd_select_indata : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmzcpd_select_indata(QWidget *parent = nullptr);

    QRadioButton *Rdo_Excel_1;
    QRadioButton *Rdo_Excel_2;
    QRadioButton *Rdo_Txt_1;
    QRadioButton *Rdo_Txt_2;
    QLabel *LblHint1;
    QLineEdit *EdtFilePath;
    QToolButton *BitBtn1;
    QLabel *LblHint2;
    QPushButton *Btnok;
    QPushButton *BtnOpen;
    QPushButton *Btnexit;
    QLabel *Lblhint;
    QProgressBar *ProgressBar1;

    StocktakeImportForm form() const;
    void FormChanged();
    void BitBtn1Click();
    void BtnokClick();
    void BtnOpenClick();

signals:
    // After an import that applied rows: the window shows its list again.
    void countsImported();

private:
    void setBusy(bool busy);
};

} // namespace lumora
