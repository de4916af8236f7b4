/*
 * Edits one consumables category name and its search code, either adding it as a child of category
 * id or renaming category id. The constructor builds the fields and ties the search code to the
 * name through FillPinyinCode. When renaming, it loads the stored values, and it wires Enter to
 * move from name to code to save. BtnSaveClick checks the input, runs the add or rename in a
 * transaction, and emits categoryAdded or categoryRenamed with the trimmed name before accepting.
 * Listeners must therefore connect before calling exec().
 */
#include "tfrmdzyhpfl_add.h"

#include "consumablecategories.h"
#include "databaseerror.h"
#include "dialogkeys.h"
#include "fillpinyincode.h"
#include "messages.h"
#include "transactionui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumora {

Tfrmdzyhpfl_add::Tfrmdzyhpfl_add(Mode mode, int id, const QString &parentName, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_id(id)
{
    setObjectName(QStringLiteral("frmdzyhpfl_add"));
    const bool adding = mode == Mode::Add;
    setWindowTitle(adding ? QStringLiteral("新增低值易耗品分类") : QStringLiteral("修改低值易耗品分类"));
    // The caption shows parentName in blue. When renaming, callers pass the parent's name here,
    // not the category's own name.
    Lblflname = new QLabel(parentName);
    Lblflname->setStyleSheet(QStringLiteral("color: blue"));
    Edtflmc = new QLineEdit;
    Edtpyjm = new QLineEdit;
    Edtflmc->setObjectName(QStringLiteral("Edtflmc"));
    Edtpyjm->setObjectName(QStringLiteral("Edtpyjm"));
    DialogKeys::storedIn(Edtflmc, QStringLiteral("dzyhpfl"), QStringLiteral("fl_name"));
    DialogKeys::storedIn(Edtpyjm, QStringLiteral("dzyhpfl"), QStringLiteral("pyjm"));
    FillPinyinCode(Edtflmc, Edtpyjm);
    if (!adding) {
        try {
            // A category that no longer exists leaves both fields empty with no message. A read
            // error is shown and the dialog still opens.
            if (const std::optional<ConsumableCategory> category = ConsumableCategories::load(id)) {
                // The stored search code after the name, which refills it.
                Edtflmc->setText(category->name);
                Edtpyjm->setText(category->searchCode);
            }
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    }
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("上级分类名称：")), 0, 0);
    layout->addWidget(Lblflname, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("分类名称：")), 1, 0);
    layout->addWidget(Edtflmc, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("拼音简码：")), 2, 0);
    layout->addWidget(Edtpyjm, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    layout->addLayout(buttons, 3, 0, 1, 2);
    Edtflmc->setFocus();

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    DialogKeys::enterFocuses(Edtflmc, Edtpyjm);
    DialogKeys::enterFocuses(Edtpyjm, BtnSave);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmdzyhpfl_add::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmdzyhpfl_add::BtnSaveClick()
{
    const ConsumableCategoryInput input{Edtflmc->text(), Edtpyjm->text()};
    // A refused input shows its message and returns focus to the name without touching the
    // database.
    if (const std::optional<MessageText> refusal = ConsumableCategories::CheckInput(input)) {
        Messages::show(*refusal, this);
        Edtflmc->setFocus();
        return;
    }
    if (m_mode == Mode::Add) {
        int id = 0;
        // id stays 0 unless the add succeeds; the lambda assigns it inside the transaction.
        if (!RunInTransaction(this, [&] { id = ConsumableCategories::add(m_id, input); })) {
            Edtflmc->setFocus();
            return;
        }
        // The signal is sent only after a successful transaction, carrying the trimmed name that
        // the tree will display.
        emit categoryAdded(id, input.name.trimmed());
        accept();
        return;
    }
    // rename reports whether items carrying the old name were rewritten, and that result is passed
    // on unchanged in the signal.
    bool rewritten = false;
    if (!RunInTransaction(this, [&] { rewritten = ConsumableCategories::rename(m_id, input); })) {
        Edtflmc->setFocus();
        return;
    }
    emit categoryRenamed(input.name.trimmed(), rewritten);
    accept();
}

} // namespace lumora
