// The dialogs that change one value of the current item of a stock list (its cost price, its
// limits): the item's fields read-only at the top, the dialog's own fields under them, then
// "确定(&O)" and "取消(&C)".
#pragma once

#include <QDialog>

class QFormLayout;
class QLineEdit;
class QPushButton;

namespace lumora {

class RecordListWindow;

class ItemValueDialog : public QDialog {
    Q_OBJECT

public:
    // list: the stock list whose current row is the item.
    ItemValueDialog(const RecordListWindow &list, QWidget *parent = nullptr);

    virtual void BtnOkClick() = 0;

    QLineEdit *Edtwpbh = nullptr;
    QLineEdit *Edtwpmc = nullptr;
    QLineEdit *Edttxm = nullptr;
    QLineEdit *Edtwpfl = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QLineEdit *Edtdw = nullptr;
    QLineEdit *Edtcd = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    // Adds a field under the item's; read-only ones take no focus.
    QLineEdit *addField(const QString &label, const QString &name, const QString &text,
                        bool readOnly = false);
    qint64 itemId() const { return m_id; }

private:
    QFormLayout *m_form = nullptr;
    qint64 m_id = 0;
};

} // namespace lumora
