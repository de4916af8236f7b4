// The directory's entry dialog: adds entries one after another, or edits the list's current one.
#pragma once

#include "postalcodes.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmybqhinfo_add : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };
    // current: the row an edit works on (ignored when adding).
    Tfrmybqhinfo_add(Mode mode, const PostalCodeRecord &current = {}, QWidget *parent = nullptr);

    PostalCodeRecord record() const;
    void SaveBtnClick();

    QLineEdit *ShengEdt = nullptr;
    QLineEdit *CityEdt = nullptr;
    QLineEdit *QuhaoEdt = nullptr;
    QLineEdit *YoubianEdt = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *BitBtn2 = nullptr;

signals:
    void saved(qint64 id);

private:
    Mode m_mode;
    PostalCodeRecord m_current;
};

} // namespace lumora
