// "邮编区号查询": the postal and area code directory, searched by one criterion, with its
// entries added, edited and deleted.
#pragma once

#include "recordlistwindow.h"

class QComboBox;
class QLineEdit;

namespace lumora {

class Tfrmybqhinfo : public RecordListWindow {
    Q_OBJECT

public:
    explicit Tfrmybqhinfo(QWidget *parent = nullptr);

    void FormShow();
    void SearchBtnClick();
    void AddBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();

    QComboBox *CmbTiaoJian = nullptr;
    QLineEdit *TxtSearch = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void savedRow(qint64 id);

    bool m_shown = false;
};

} // namespace lumora
