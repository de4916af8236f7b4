/*
 * Implements the entry dialog shared by custom lists 1 to 4. The constructor lays out a
 * single-field form, names the edit "Edtzdy" followed by the list number, and fills it in when
 * editing. BtnSaveClick checks the text with the list's SingleColumnList, then calls add or edit.
 * Both catch CheckFailed, shown as a refusal, and DbError, shown as a save error. An add clears
 * the field for the next value, while an edit closes the dialog. CreateCustomListEntryDialog maps
 * a list number to its per-list class.
 */
#include "tfrmzdylb_add.h"

#include "customlisttexts.h"
#include "databaseerror.h"
#include "dialogkeys.h"
#include "dictionarymembers.h"
#include "messages.h"
#include "registerevents.h"
#include "singlefieldform.h"
#include "waitcursor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumora {

CustomListEntryDialog::CustomListEntryDialog(int list, Mode mode, const Row &current, QWidget *parent)
    : QDialog(parent), m_number(list), m_mode(mode), m_current(current), m_list(CustomListMember(list))
{
    const QString n = QString::number(list);
    // The object name follows the list number; list 3, for example, gives "frmzdylb_3_add".
    setObjectName(QStringLiteral("frmzdylb_%1_add").arg(n));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("新增") : QStringLiteral("修改"));
    const SingleFieldForm form =
        LayOutSingleFieldForm(this, this, CustomListTextsOf(list).caption, QStringLiteral("Edtzdy") + n);
    Label1 = form.label;
    Edtzdy = form.edit;
    BtnSave = form.save;
    BtnExit = form.exit;
    // The value goes into its list and, on a rename, into the assets' column.
    DialogKeys::storedIn(Edtzdy, {{m_list.member().table, m_list.member().column},
                                  {QStringLiteral("zcinfo"), QStringLiteral("zdylb") + n}});
    resize(340, 110);
    connect(BtnSave, &QPushButton::clicked, this, &CustomListEntryDialog::BtnSaveClick);

    if (mode == Mode::Edit)
        Edtzdy->setText(current.value);
}

// This is the common path for every refusal: show the message, then return focus to the field so
// the text can be corrected.
void CustomListEntryDialog::refuse(const MessageText &message)
{
    Messages::show(message, this);
    Edtzdy->setFocus();
}

void CustomListEntryDialog::BtnSaveClick()
{
    const QString text = Edtzdy->text();
    // This first check runs before any database call. add and rename can still refuse with
    // CheckFailed, which is handled in the same way.
    if (const std::optional<MessageText> refusal = m_list.check(text)) {
        refuse(*refusal);
        return;
    }
    if (m_mode == Mode::Add)
        add(text);
    else
        edit(text);
}

void CustomListEntryDialog::add(const QString &text)
{
    // id stays 0 unless add returns normally.
    qint64 id = 0;
    try {
        id = m_list.add(text);
    } catch (const CheckFailed &refused) {
        refuse(refused.message());
        return;
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        Edtzdy->setFocus();
        return;
    }
    // saved is emitted before the change notification and the confirmation box, with false because
    // an add rewrites no assets.
    emit saved(id, false);
    RegisterEvents::instance().notifyBaseDataChanged(m_list.member().table);
    Messages::show({QStringLiteral("提醒"), QStringLiteral("保存成功！")}, this);
    Edtzdy->clear();
    Edtzdy->setFocus();
}

void CustomListEntryDialog::edit(const QString &text)
{
    bool renamed = false;
    {
        // The wait cursor covers only the rename. Each catch restores the cursor before showing a
        // dialog, because the WaitCursor's scope ends only after the return.
        WaitCursor wait;
        try {
            // One transaction: the list's row and the assets holding its old text.
            renamed = m_list.rename(m_current.id, m_current.value, text);
        } catch (const CheckFailed &refused) {
            wait.restore();
            refuse(refused.message());
            return;
        } catch (const DbError &error) {
            wait.restore();
            ShowDatabaseError(error, DatabaseAction::Save, this);
            Edtzdy->setFocus();
            return;
        }
    }
    // After the commit, so that a rollback never shows in any list.
    emit saved(m_current.id, renamed);
    // Other windows are told only when rename reports that assets were rewritten; otherwise no
    // notification is sent.
    if (renamed)
        RegisterEvents::instance().notifyRegisterTextsRenamed(m_list.member().table);
    Messages::show({QStringLiteral("提醒"), QStringLiteral("修改成功！")}, this);
    accept();
}

std::unique_ptr<CustomListEntryDialog> CreateCustomListEntryDialog(int n, CustomListEntryDialog::Mode mode,
                                                                   const CustomListEntryDialog::Row &current,
                                                                   QWidget *parent)
{
    // Any n outside 1 to 4 gives nullptr, and callers must check for it before using the dialog.
    switch (n) {
    case 1:
        return std::make_unique<Tfrmzdylb_1_add>(mode, current, parent);
    case 2:
        return std::make_unique<Tfrmzdylb_2_add>(mode, current, parent);
    case 3:
        return std::make_unique<Tfrmzdylb_3_add>(mode, current, parent);
    case 4:
        return std::make_unique<Tfrmzdylb_4_add>(mode, current, parent);
    default:
        return nullptr;
    }
}

} // namespace lumora
