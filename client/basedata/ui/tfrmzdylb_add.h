// The entry dialog of custom list N: adds values one after another, or renames the list's
// current value (the assets holding it follow in the same transaction). One class serves the
// four lists; Tfrmzdylb_1_add to Tfrmzdylb_4_add name it per list.
#pragma once

#include "singlecolumnlist.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

// The row an edit works on, as the list showed it.
struct CustomListRow {
    qint64 id = 0;
    QString value;
};

class CustomListEntryDialog : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };
    using Row = CustomListRow;

    // list: 1 to 4; current is ignored when adding.
    CustomListEntryDialog(int list, Mode mode, const Row &current = {}, QWidget *parent = nullptr);

    int listNumber() const { return m_number; }
    Mode mode() const { return m_mode; }
    void BtnSaveClick();

    QLabel *Label1 = nullptr;
    QLineEdit *Edtzdy = nullptr; // named "Edtzdy" + N
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

signals:
    // After the value is stored (a rename committed); renamed: the assets holding it were rewritten.
    void saved(qint64 id, bool renamed);

private:
    void add(const QString &text);
    void edit(const QString &text);
    void refuse(const MessageText &message);

    int m_number;
    Mode m_mode;
    Row m_current;
    SingleColumnList m_list;
};

// The dialog of one list under the list's own name.
template <int N> class CustomListEntryDialogOf : public CustomListEntryDialog {
public:
    explicit CustomListEntryDialogOf(Mode mode, const Row &current = {}, QWidget *parent = nullptr)
        : CustomListEntryDialog(N, mode, current, parent)
    {
    }
};

using Tfrmzdylb_1_add = CustomListEntryDialogOf<1>;
using Tfrmzdylb_2_add = CustomListEntryDialogOf<2>;
using Tfrmzdylb_3_add = CustomListEntryDialogOf<3>;
using Tfrmzdylb_4_add = CustomListEntryDialogOf<4>;

// The dialog of list n (1 to 4), nullptr for any other n.
std::unique_ptr<CustomListEntryDialog> CreateCustomListEntryDialog(int n, CustomListEntryDialog::Mode mode,
                                                                   const CustomListEntryDialog::Row &current,
                                                                   QWidget *parent);

} // namespace lumora
