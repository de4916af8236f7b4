// The search dialog ("查询") of a movement record list: text boxes in the list's order, the
// quantity with its operator (when the list has one), ticked date ranges and fuzzy or exact
// matching. A search reads the list under the condition built by BuildMovementSearch and closes;
// a refusal or a failed read keeps it open. Department and custodian fields complete the name
// on leaving, refusing a quote with their caption.
#pragma once

#include "movementsearch.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumora {

class DateEdit;
class RecordListWindow;

struct MovementSearchField {
    enum class Kind { Edit, Dictionary, Department, Custodian };
    QString control{}; // "Edtzcbh"
    QString caption{}; // "资产编号"
    Kind kind = Kind::Edit;
    QString table{}; // Dictionary: the dictionary table ("zcmc_set")
};

struct SearchDates {
    QString check{}; // "Check1"
    QString caption{};
    QString from{}; // "HireOut_DTP1"
    QString to{};
};

class MovementSearchDialog : public QDialog {
    Q_OBJECT

public:
    // fields follow form.textColumns; quantityAfter: the text fields before 借用数量 (negative:
    // the form has no quantity).
    MovementSearchDialog(RecordListWindow *list, const MovementSearchForm &form,
                         const QList<MovementSearchField> &fields, int quantityAfter,
                         const QList<SearchDates> &dates, QWidget *parent);

    template <typename T> T *control(const QString &name) const
    {
        return qobject_cast<T *>(m_controls.value(name));
    }
    void SearchBtnClick();

    QRadioButton *Opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    // The number's operator and value: 借用数量, or 维修费用 (Cmbwxfy_tj, Edtwxfy) for an amount.
    QComboBox *Cmbjysl_tj = nullptr;
    QLineEdit *Edtjysl = nullptr;
    QPushButton *SearchBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    QString fieldText(const MovementSearchField &field) const;

    RecordListWindow *m_list = nullptr;
    MovementSearchForm m_form;
    QList<MovementSearchField> m_fields{};
    QList<SearchDates> m_dates{};
    QHash<QString, QWidget *> m_controls;
};

} // namespace lumora
