/*
 * Builds the postal code entry dialog over a PostalCodeRecord. In Edit mode the fields start from
 * the given row. Save gathers the fields into a record that keeps the current id, runs
 * PostalCodes::Check, and then adds or edits. Either way, saved(id) is emitted for the list. Add
 * then clears the fields for the next entry, while Edit closes the dialog.
 */
#include "tfrmybqhinfo_add.h"

#include "databaseerror.h"
#include "dialogkeys.h"
#include "messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace lumora {

Tfrmybqhinfo_add::Tfrmybqhinfo_add(Mode mode, const PostalCodeRecord &current, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_current(current)
{
    setObjectName(QStringLiteral("frmybqhinfo_add"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("新增邮编区号") : QStringLiteral("修改邮编区号"));
    ShengEdt = new QLineEdit;
    CityEdt = new QLineEdit;
    QuhaoEdt = new QLineEdit;
    YoubianEdt = new QLineEdit;
    // Each field gets its object name and is handed to DialogKeys::storedIn with the ybqh table
    // and the column it fills.
    for (auto [field, name, column] :
         {std::tuple{ShengEdt, "ShengEdt", "province"}, std::tuple{CityEdt, "CityEdt", "city"},
          std::tuple{QuhaoEdt, "QuhaoEdt", "tel_id"}, std::tuple{YoubianEdt, "YoubianEdt", "post_id"}}) {
        field->setObjectName(QString::fromLatin1(name));
        DialogKeys::storedIn(field, QStringLiteral("ybqh"), QString::fromLatin1(column));
    }
    SaveBtn = new QPushButton(QStringLiteral("保存(&S)"));
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("省份："), ShengEdt);
    form->addRow(QStringLiteral("城市："), CityEdt);
    form->addRow(QStringLiteral("区号："), QuhaoEdt);
    form->addRow(QStringLiteral("邮编："), YoubianEdt);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BitBtn2);
    connect(SaveBtn, &QPushButton::clicked, this, &Tfrmybqhinfo_add::SaveBtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    if (mode == Mode::Edit) {
        ShengEdt->setText(current.province);
        CityEdt->setText(current.city);
        QuhaoEdt->setText(current.tel_id);
        YoubianEdt->setText(current.post_id);
    }
}

PostalCodeRecord Tfrmybqhinfo_add::record() const
{
    // The id comes from m_current. In Edit mode it is the edited row's id; in Add mode it is that
    // of the default record.
    return {m_current.id, ShengEdt->text(), CityEdt->text(), QuhaoEdt->text(), YoubianEdt->text()};
}

void Tfrmybqhinfo_add::SaveBtnClick()
{
    const PostalCodeRecord entry = record();
    // A refusal from Check stops the save before the database is touched. Focus goes to the city
    // field when the refusal names it, and to the province field otherwise.
    if (const auto refusal = PostalCodes::Check(entry)) {
        Messages::show(refusal->message, this);
        (refusal->focus == PostalCodeField::City ? CityEdt : ShengEdt)->setFocus();
        return;
    }
    try {
        if (m_mode == Mode::Add) {
            // saved is emitted before the success message, so the list has already moved to the
            // new row while the message shows.
            const qint64 id = PostalCodes::add(entry);
            emit saved(id);
            Messages::show({QStringLiteral("成功"), QStringLiteral("保存成功！")}, this);
            for (QLineEdit *edit : {ShengEdt, CityEdt, QuhaoEdt, YoubianEdt})
                edit->clear();
            ShengEdt->setFocus();
        } else {
            // Both the row as it was loaded and the new entry are passed to edit.
            PostalCodes::edit(m_current, entry);
            emit saved(m_current.id);
            Messages::show({QStringLiteral("成功"), QStringLiteral("修改成功！")}, this);
            accept();
        }
    } catch (const CheckFailed &refused) {
        Messages::show(refused.message(), this);
        ShengEdt->setFocus();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        ShengEdt->setFocus();
    }
}

} // namespace lumora
