// "资产批量修改": one field set to one value on every asset selected in the register. The field
// chooses which of five value controls shows; "确定" checks, asks and writes all the assets in
// one transaction. Closing, whatever the way, clears the register's selection.
#pragma once

#include "assetbatchedit.h"
#include "assetrequests.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace lumora {

class OptionalDateEdit;
class RegisterView;

class Tfrmzcgl_batch_editzc : public QDialog {
    Q_OBJECT

public:
    // Rows of the many edited at once above which the register reads its list again instead of
    // patching each changed row.
    static constexpr int kPatchedRowsAtMost = 100;

    // registerView: the main window's register (numbers of the assets, the selection, the list
    // after the save); may be null.
    Tfrmzcgl_batch_editzc(const AssetBatchEditRequest &request, RegisterView *registerView,
                          QWidget *parent = nullptr);

    // What "确定" would check and write: the chosen field and the shown control's value.
    BatchEditInput input() const;
    // The value control shown for the chosen field.
    QWidget *valueControl() const;

    void CmbfieldChange();
    void EdttiaojianValueButtonClick();
    void BtnSaveClick();

    QLabel *Lblcount = nullptr;
    QComboBox *Cmbfield = nullptr;
    QLabel *Lblhint = nullptr;
    QLineEdit *EdtNewValue = nullptr;
    QComboBox *CmbValue = nullptr;
    QLineEdit *EdttiaojianValue = nullptr;
    QAction *EdttiaojianValueButton = nullptr;
    OptionalDateEdit *DTRqValue = nullptr;
    QComboBox *CmbZjffValue = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void custodianLeft();
    const BatchEditField *chosenField() const;

    QList<qint64> m_ids;
    RegisterView *m_register = nullptr;
    QStackedWidget *m_values = nullptr;
};

} // namespace lumora
