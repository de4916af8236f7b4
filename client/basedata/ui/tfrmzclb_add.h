// The category dialog: adds categories under the selected node one after another, or changes
// the selected category's code, name and search code.
#pragma once

#include "assetcategories.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmzclb_add : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };
    // node: the selected node (the parent-to-be when adding; the category changed otherwise).
    Tfrmzclb_add(Mode mode, CategoryNode node, QWidget *parent = nullptr);

    void BtnSaveClick();

    QLineEdit *Edtsj_id = nullptr;
    QLineEdit *Edtsj_name = nullptr;
    QLineEdit *Edtzc_id = nullptr;
    QLineEdit *Edtzc_name = nullptr;
    QLineEdit *Edtpyjm = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

signals:
    void categoryAdded(int id, const QString &text);
    void categoryEdited(const CategoryEdit &edit);

private:
    Mode m_mode;
    CategoryNode m_node;
};

} // namespace lumora
