/*
 * The department-name dialog works on the DepartmentNode it is given. Add mode shows that node as
 * the parent and adds each checked name under it, emitting departmentAdded and staying open for
 * the next name. Rename mode shows the node's parent and current name, renames it, emits
 * departmentRenamed with what the rename touched, and closes. Names are trimmed and must pass
 * Departments::CheckName before any transaction runs.
 */
#include "tfrmbmygzl_addbm.h"

#include "dialogkeys.h"
#include "messages.h"
#include "transactionui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumora {

Tfrmbmygzl_addbm::Tfrmbmygzl_addbm(Mode mode, DepartmentNode node, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_node(std::move(node))
{
    setObjectName(QStringLiteral("frmbmygzl_addbm"));
    const bool adding = mode == Mode::Add;
    setWindowTitle(adding ? QStringLiteral("新增部门") : QStringLiteral("修改部门"));
    Label2 = new QLabel(QStringLiteral("上级部门名称："));
    // On add the chosen node becomes the parent; on rename its own parent is shown.
    Edtsjbm = new QLineEdit(adding ? m_node.name : m_node.parentName);
    Edtsjbm->setReadOnly(true);
    Edtsjbm->setFrame(false);
    Edtsjbm->setStyleSheet(QStringLiteral("color: blue; background: transparent"));
    Label1 = new QLabel(adding ? QStringLiteral("准备新增部门：") : QStringLiteral("准备修改部门："));
    Edtbmmc = new QLineEdit(adding ? QString() : m_node.name);
    DialogKeys::storedIn(Edtbmmc, QStringLiteral("bmfl"), QStringLiteral("bm_name"));
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label2, 0, 0);
    layout->addWidget(Edtsjbm, 0, 1);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(Edtbmmc, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    layout->addLayout(buttons, 2, 0, 1, 2);
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    // Enter in the name field moves focus to save rather than saving at once.
    DialogKeys::enterFocuses(Edtbmmc, BtnSave);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmbmygzl_addbm::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmbmygzl_addbm::BtnSaveClick()
{
    const QString name = Edtbmmc->text().trimmed();
    if (const std::optional<MessageText> refusal = Departments::CheckName(name)) {
        Messages::show(*refusal, this);
        Edtbmmc->setFocus();
        return;
    }
    if (m_mode == Mode::Add) {
        int id = 0;
        // A failed transaction keeps the dialog and its text for another try.
        if (!RunInTransaction(this, [&] { id = Departments::add(m_node, name); })) {
            Edtbmmc->setFocus();
            return;
        }
        emit departmentAdded(id, name);
        // After each add the field is emptied for the next name under the same parent.
        Edtbmmc->clear();
        Edtbmmc->setFocus();
        return;
    }
    DepartmentRename renamed;
    // The rename's result tells the caller whether staff rows or assets followed the new name.
    if (!RunInTransaction(this, [&] { renamed = Departments::rename(m_node, name); })) {
        Edtbmmc->setFocus();
        return;
    }
    emit departmentRenamed(name, renamed);
    accept();
}

} // namespace lumora
