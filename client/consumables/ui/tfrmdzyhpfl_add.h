// The consumables category dialog: adds a child of the selected category, or renames it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmdzyhpfl_add : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Rename };
    // id: the parent-to-be when adding, the category renamed otherwise; parentName is shown.
    Tfrmdzyhpfl_add(Mode mode, int id, const QString &parentName, QWidget *parent = nullptr);

    void BtnSaveClick();

    QLabel *Lblflname = nullptr;
    QLineEdit *Edtflmc = nullptr;
    QLineEdit *Edtpyjm = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

signals:
    void categoryAdded(int id, const QString &name);
    // itemsRewritten: items carried the old name and now carry the new one.
    void categoryRenamed(const QString &name, bool itemsRewritten);

private:
    Mode m_mode;
    int m_id;
};

} // namespace lumora
