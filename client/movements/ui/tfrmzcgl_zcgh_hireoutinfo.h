// The outstanding-lends picker of the return dialog: a borderless pop-up below its asset box.
// Confirm adds the current lend to the basket and closes; a duplicate keeps it open.
#pragma once

#include "sqlcondition.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace lumora {

class DataGrid;
class QueryRowsModel;

class Tfrmzcgl_zcgh_hireoutinfo : public QDialog {
    Q_OBJECT

public:
    // Adds a listed lend to the basket by its id, saying why not under the window given.
    using PickLend = std::function<bool(qint64 lendId, QWidget *messageParent)>;
    // found: the lends the asset box found (shown as they are); nullopt: every outstanding lend,
    // narrowed by the search box. position: the window's top left on the screen.
    Tfrmzcgl_zcgh_hireoutinfo(QWidget *parent, std::optional<SqlCondition> found, PickLend pick,
                              QPoint position);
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

    QueryRowsModel *m_model = nullptr;
    PickLend m_pick;
    QPoint m_position;
};

} // namespace lumora
