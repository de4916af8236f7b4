#include "dictionaryentrydialog.h"

#include "databaseerror.h"
#include "dialogkeys.h"
#include "messages.h"
#include "registerevents.h"
#include "waitcursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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
    Label1 = new QLabel(member.fieldLabel);
    Edit = new QLineEdit;
    Edit->setObjectName(member.fieldName);
    Edit->setMinimumWidth(220);
    Label1->setBuddy(Edit);
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setDefault(true);
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    BtnExit->setObjectName(QStringLiteral("BtnExit"));

    auto *field = new QHBoxLayout;
    field->addWidget(Label1);
    field->addWidget(Edit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *inner = new QVBoxLayout(GroupBox1);
    inner->addLayout(field);
    inner->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    DialogKeys::storedIn(Edit, member.list.table, member.list.column);
    connect(BtnSave, &QPushButton::clicked, this, &DictionaryEntryDialog::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);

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
    if (const std::optional<MessageText> refusal = m_list.check(text)) {
        refuse(*refusal);
        return;
    }
    const QString &table = m_member.list.table;
    try {
        if (m_mode == Mode::Add) {
            qint64 id = 0;
            {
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
            renamed = m_list.rename(m_id, m_text, text);
        }
        // Only now, after the commit: a rollback never shows in another list.
        emit saved(m_id);
        if (renamed) {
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
