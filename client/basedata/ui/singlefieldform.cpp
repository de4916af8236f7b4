/*
 * Creates the label, edit and the two buttons of a one-field dialog and lays them out in frame,
 * field row above a right-aligned button row. It then installs the dialog's keys and returns the
 * widgets so the caller can read the edit and connect save. Only exit is wired here, to reject.
 */
#include "singlefieldform.h"

#include "dialogkeys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

SingleFieldForm LayOutSingleFieldForm(QDialog *dialog, QWidget *frame, const QString &labelText,
                                      const QString &fieldName)
{
    SingleFieldForm form{new QLabel(labelText), new QLineEdit, new QPushButton(QStringLiteral("保存(&S)")),
                         new QPushButton(QStringLiteral("退出(&X)"))};
    form.edit->setObjectName(fieldName);
    // With the edit as buddy, a mnemonic in labelText moves focus to the edit.
    form.label->setBuddy(form.edit);
    form.save->setObjectName(QStringLiteral("BtnSave"));
    form.exit->setObjectName(QStringLiteral("BtnExit"));

    auto *field = new QHBoxLayout;
    field->addWidget(form.label);
    field->addWidget(form.edit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(form.save);
    buttons->addWidget(form.exit);
    auto *layout = new QVBoxLayout(frame);
    layout->addLayout(field);
    layout->addLayout(buttons);

    DialogKeys::install(dialog);
    DialogKeys::defaultButton(form.save); // Enter in the field saves
    DialogKeys::cancelButton(form.exit);
    // Save is left unconnected; the caller decides what saving does.
    QObject::connect(form.exit, &QPushButton::clicked, dialog, &QDialog::reject);
    return form;
}

} // namespace lumora
