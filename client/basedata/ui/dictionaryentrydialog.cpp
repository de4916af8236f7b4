/*
 * Entry dialog for one dictionary value. The text is checked by the member's SingleColumnList,
 * then added or renamed. Only after that succeeds are the saved signal and the register events
 * sent. Add mode stays open and clears the field for the next value, while edit mode closes on
 * success. A refusal or database error keeps the dialog open with the focus on the field.
 */
#include "dictionaryentrydialog.h"

#include "databaseerror.h"
#include "dialogkeys.h"
#include "messages.h"
#include "registerevents.h"
#include "singlefieldform.h"
#include "waitcursor.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

DictionaryEntryDialog::DictionaryEntryDialog(const DictionaryMember &member, Mode mode, qint64 id,
                                             const QString &text, QWidget *parent)
    : QDialog(parent), m_member(member), m_list(member.list), m_mode(mode), m_id(id), m_text(text)
{
    setObjectName(QStringLiteral("frm") + member.list.table + QStringLiteral("_add"));
    setWindowTitle(mode == Mode::Add ? member.addCaption : member.editCaption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    GroupBox1 = new QGroupBox;
    const SingleFieldForm form = LayOutSingleFieldForm(this, GroupBox1, member.fieldLabel, member.fieldName);
    Label1 = form.label;
    Edit = form.edit;
    BtnSave = form.save;
    BtnExit = form.exit;
    Edit->setMinimumWidth(220);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DialogKeys::storedIn(Edit, member.list.table, member.list.column);
    connect(BtnSave, &QPushButton::clicked, this, &DictionaryEntryDialog::BtnSaveClick);

    if (mode == Mode::Edit)
        Edit->setText(text);
}

void DictionaryEntryDialog::refuse(const MessageText &message)
{
    Messages::show(message, this);
    Edit->setFocus();
}

void DictionaryEntryDialog::BtnSaveClick()
{
    const QString text = Edit->text();
    // The list's own check runs before any database work; its message is shown and nothing is
    // written.
    if (const std::optional<MessageText> refusal = m_list.check(text)) {
        refuse(*refusal);
        return;
    }
    const QString &table = m_member.list.table;
    try {
        if (m_mode == Mode::Add) {
            qint64 id = 0;
            {
                // The wait cursor's scope ends before the signal and the message, so the normal
                // cursor is back before anything is shown.
                WaitCursor wait;
                id = m_list.add(text);
            }
            emit saved(id);
            RegisterEvents::instance().notifyBaseDataChanged(table);
            Messages::show({QStringLiteral("提醒"), QStringLiteral("保存成功！")}, this);
            Edit->clear();
            Edit->setFocus();
            return;
        }
        bool renamed = false;
        {
            WaitCursor wait;
            // m_text, the text the row had when the dialog opened, goes in with the new text. A
            // false result sends no register event but still emits saved and closes.
            renamed = m_list.rename(m_id, m_text, text);
        }
        // Only now, after the commit: a rollback never shows in another list.
        emit saved(m_id);
        if (renamed) {
            // Lists whose values are copied into asset rows announce renamed register texts; the
            // others announce only a base-data change.
            if (m_member.list.renamesAssets())
                RegisterEvents::instance().notifyRegisterTextsRenamed(table);
            else
                RegisterEvents::instance().notifyBaseDataChanged(table);
        }
        Messages::show({QStringLiteral("提醒"), QStringLiteral("修改成功！")}, this);
        accept();
    } catch (const CheckFailed &refused) {
        refuse(refused.message());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        Edit->setFocus();
    }
}

} // namespace lumora
