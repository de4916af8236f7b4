// The custom field captions window: the fifteen captions of the asset's custom columns, one
// renamed through Tfrmzdsz_edit, or all of them back to their defaults.
#pragma once

#include "customfieldcaptions.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lumora {

class Tfrmzdsz : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmzdsz(QWidget *parent = nullptr);

    void loadList();
    void ModifyBtnClick();
    void MorenBtnClick();
    // The row under the grid's cursor, or nothing when the list is empty.
    std::optional<CustomFieldCaption> currentRow() const;

    QTableWidget *DBGridEh1 = nullptr;
    QPushButton *ModifyBtn = nullptr;
    QPushButton *MorenBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    QList<CustomFieldCaption> m_rows;
};

class Tfrmzdsz_edit : public QDialog {
    Q_OBJECT

public:
    Tfrmzdsz_edit(const CustomFieldCaption &row, QWidget *parent = nullptr);

    void SureBtnClick();

    QLabel *Lbloldname = nullptr;
    QLineEdit *NewNameEdt = nullptr;
    QPushButton *SureBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    CustomFieldCaption m_row;
};

} // namespace lumora
