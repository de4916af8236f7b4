// The form of the one-field entry dialogs (dictionary values, custom list values): a label and
// its edit above "保存(&S)" and "退出(&X)"; Esc and "退出" close, Enter moves on and saves.
#pragma once

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumora {

struct SingleFieldForm {
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;
    QPushButton *save = nullptr; // the default button
    QPushButton *exit = nullptr;
};

// Lays the form out in frame (the dialog itself or a box inside it) and installs the dialog's
// keys. fieldName names the edit ("Edtcfdd").
SingleFieldForm LayOutSingleFieldForm(QDialog *dialog, QWidget *frame, const QString &labelText,
                                      const QString &fieldName);

} // namespace lumora
