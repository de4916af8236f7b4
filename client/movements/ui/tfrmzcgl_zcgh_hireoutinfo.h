// The outstanding-lends picker of the return dialog: a borderless pop-up below its asset box.
// Confirm adds the current lend to the basket and closes; a duplicate keeps it open.
#pragma once

#include "sqlcondition.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace lumora {

class DataGrid;
class QueryRowsModel;
class Tfrmzcgl_zcgh;

class Tfrmzcgl_zcgh_hireoutinfo : public QDialog {
    Q_OBJECT

public:
    // found: the lends the asset box found (shown as they are); nullopt: every outstanding lend,
    // narrowed by the search box.
    Tfrmzcgl_zcgh_hireoutinfo(Tfrmzcgl_zcgh *returnDialog, std::optional<SqlCondition> found);
    ~Tfrmzcgl_zcgh_hireoutinfo() override;

    QueryRowsModel *model() const { return m_model; }
    void EdtsearchChange();
    void BtnSaveClick();

    DataGrid *DBGridEh1 = nullptr;
    QLineEdit *Edtsearch = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load(const SqlCondition &condition);

    Tfrmzcgl_zcgh *m_return = nullptr;
    QueryRowsModel *m_model = nullptr;
};

} // namespace lumora
