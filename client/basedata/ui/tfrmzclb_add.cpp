/*
 * Builds the dialog that adds or edits one asset category and saves its input. The constructor
 * works out the parent's code and name from the selected node, fills the fields when editing, and
 * wires the keys and buttons. BtnSaveClick checks the input with AssetCategories::CheckInput, then
 * runs add or edit inside RunInTransaction. A successful add emits categoryAdded with the new id
 * and the node text, then clears the fields for the next sibling. A successful edit emits
 * categoryEdited and closes the dialog with accept.
 */
#include "tfrmzclb_add.h"

#include "dialogkeys.h"
#include "fillpinyincode.h"
#include "messages.h"
#include "transactionui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace lumora {

namespace {

// A frameless, read-only field that never takes focus, so the parent's code and name show in blue
// and are skipped by the tab order.
QLineEdit *ParentField(const QString &text)
{
    auto *field = new QLineEdit(text);
    field->setReadOnly(true);
    field->setFrame(false);
    field->setFocusPolicy(Qt::NoFocus);
    field->setStyleSheet(QStringLiteral("color: blue; background: transparent"));
    return field;
}

} // namespace

Tfrmzclb_add::Tfrmzclb_add(Mode mode, CategoryNode node, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_node(std::move(node))
{
    setObjectName(QStringLiteral("frmzclb_add"));
    const bool adding = mode == Mode::Add;
    setWindowTitle(adding ? QStringLiteral("新增资产分类") : QStringLiteral("修改资产分类"));

    // The parent: the selected node when adding, the node's parent when editing.
    const int parentLevel = adding ? m_node.level : m_node.level - 1;
    const QString parentText = adding ? m_node.text : m_node.parentText;
    QString parentCode;
    QString parentName = kCategoryRootText;
    // Level 0 is the root, so the code stays empty and the name stays kCategoryRootText. Adding
    // under a level-2 node gives parentLevel 2, and that node's own text is split. Editing a
    // level-1 node gives parentLevel 0, so the root is shown as the parent.
    if (parentLevel > 0)
        std::tie(parentCode, parentName) = AssetCategories::SplitNodeText(parentText);
    Edtsj_id = ParentField(parentCode);
    Edtsj_name = ParentField(parentName);
    Edtzc_id = new QLineEdit;
    Edtzc_name = new QLineEdit;
    Edtpyjm = new QLineEdit;
    Edtzc_id->setObjectName(QStringLiteral("Edtzc_id"));
    Edtzc_name->setObjectName(QStringLiteral("Edtzc_name"));
    Edtpyjm->setObjectName(QStringLiteral("Edtpyjm"));
    // Each editable field is registered with DialogKeys against a zcfl column: lb_id, lb_name or
    // pyjm.
    DialogKeys::storedIn(Edtzc_id, QStringLiteral("zcfl"), QStringLiteral("lb_id"));
    DialogKeys::storedIn(Edtzc_name, QStringLiteral("zcfl"), QStringLiteral("lb_name"));
    DialogKeys::storedIn(Edtpyjm, QStringLiteral("zcfl"), QStringLiteral("pyjm"));
    // The link from name to search code is made before the edit-mode texts are set below, so
    // setting the name there also reaches Edtpyjm.
    FillPinyinCode(Edtzc_name, Edtpyjm);
    if (!adding) {
        // The search code follows the name, as it does whenever the name changes.
        const auto [code, name] = AssetCategories::SplitNodeText(m_node.text);
        Edtzc_id->setText(code);
        Edtzc_name->setText(name);
    }
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));

    auto *layout = new QGridLayout(this);
    int row = 0;
    // The five label and field pairs fill grid rows 0 to 4, and row ends at 5, where the button
    // row goes.
    for (auto [label, field] :
         {std::pair{"上级资产代码：", Edtsj_id}, std::pair{"上级资产分类：", Edtsj_name},
          std::pair{"资产分类代码：", Edtzc_id}, std::pair{"资产分类名称：", Edtzc_name},
          std::pair{"拼音简码：", Edtpyjm}}) {
        layout->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
        layout->addWidget(field, row++, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    layout->addLayout(buttons, row, 0, 1, 2);
    setTabOrder(Edtzc_id, Edtzc_name);
    setTabOrder(Edtzc_name, Edtpyjm);
    setTabOrder(Edtpyjm, BtnSave);
    setTabOrder(BtnSave, BtnExit);
    Edtzc_id->setFocus();

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    // Enter moves focus from code to name, from name to search code, and from search code to Save.
    DialogKeys::enterFocuses(Edtzc_id, Edtzc_name);
    DialogKeys::enterFocuses(Edtzc_name, Edtpyjm);
    DialogKeys::enterFocuses(Edtpyjm, BtnSave);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzclb_add::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmzclb_add::BtnSaveClick()
{
    const CategoryInput input{Edtzc_id->text(), Edtzc_name->text(), Edtpyjm->text()};
    // A refusal puts focus on the code field when it names CategoryField::Code, and on the name
    // field in every other case; nothing is written.
    if (const std::optional<CategoryRefusal> refusal = AssetCategories::CheckInput(input)) {
        Messages::show(refusal->message, this);
        (refusal->field == CategoryField::Code ? Edtzc_id : Edtzc_name)->setFocus();
        return;
    }
    if (m_mode == Mode::Add) {
        int id = 0;
        // When RunInTransaction returns false, the dialog stays open and the entered text is kept;
        // id is used only after a true result.
        if (!RunInTransaction(this, [&] { id = AssetCategories::add(m_node, input); })) {
            Edtzc_id->setFocus();
            return;
        }
        // The node appears only after the commit; the dialog stays for the next sibling.
        emit categoryAdded(id, AssetCategories::NodeText(input.code.trimmed(), input.name.trimmed()));
        Edtzc_id->clear();
        Edtzc_name->clear();
        Edtpyjm->clear();
        Edtzc_id->setFocus();
        return;
    }
    CategoryEdit edited;
    // edited holds a value only when the transaction has run to its end.
    if (!RunInTransaction(this, [&] { edited = AssetCategories::edit(m_node, input); })) {
        Edtzc_id->setFocus();
        return;
    }
    emit categoryEdited(edited);
    // Unlike an add, an edit closes the dialog, since it always works on one node.
    accept();
}

} // namespace lumora
