/*
 * Builds the common frame of the dialogs that change one value of a stock item. The constructor
 * reads the current row's id and seven item fields from the stock list and puts them into one form
 * as read-only rows, with OK and Cancel under it. A subclass adds its own rows with addField,
 * which appends them to the same form below the item fields. The subclass also implements
 * BtnOkClick, which OK calls.
 */
#include "itemvaluedialog.h"

#include "datagrid.h"
#include "dialogkeys.h"
#include "recordlistwindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

// The item id is taken once here, so itemId() keeps naming this item even if the list's current
// row changes later.
ItemValueDialog::ItemValueDialog(const RecordListWindow &list, QWidget *parent)
    : QDialog(parent), m_form(new QFormLayout), m_id(list.grid()->currentId())
{
    // Each entry ties a member pointer to its object name, its label and the list field its text
    // comes from; rows appear in table order.
    const struct {
        QLineEdit **edit;
        const char *name;
        const char *label;
        const char *field;
    } rows[] = {{&Edtwpbh, "Edtwpbh", "物品编号", "wpbh"}, {&Edtwpmc, "Edtwpmc", "物品名称", "wpmc"},
                {&Edttxm, "Edttxm", "条 形 码", "txm"},    {&Edtwpfl, "Edtwpfl", "物品分类", "wpfl"},
                {&Edtggxh, "Edtggxh", "规格型号", "ggxh"}, {&Edtdw, "Edtdw", "单    位", "dw"},
                {&Edtcd, "Edtcd", "产    地", "cd"}};
    for (const auto &row : rows)
        *row.edit = addField(QString::fromUtf8(row.label), QString::fromLatin1(row.name),
                             list.currentText(QString::fromLatin1(row.field)), true);
    BtnOk = new QPushButton(QStringLiteral("确定(&O)"));
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    // The form sits above the buttons, so rows a subclass adds later with addField still appear
    // above OK and Cancel.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addLayout(buttons);
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnCancel);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    // Cancel rejects directly, while OK goes to the subclass's BtnOkClick, which decides whether
    // to accept.
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit *ItemValueDialog::addField(const QString &label, const QString &name, const QString &text,
                                     bool readOnly)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    if (readOnly) {
        edit->setReadOnly(true);
        // With no focus, Tab skips the item rows and moves only among the dialog's own fields and
        // buttons.
        edit->setFocusPolicy(Qt::NoFocus);
    }
    m_form->addRow(label, edit);
    return edit;
}

} // namespace lumora
