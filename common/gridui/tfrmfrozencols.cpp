/*
 * Asks for how many leading columns of a grid stay fixed. The entry starts at "0", takes digits
 * only through the DialogKeys helpers, and a click into it selects its text through the event
 * filter. Save parses the trimmed text into m_count and accepts. Exit rejects and leaves m_count
 * empty, which pick() passes on as no value.
 */
#include "tfrmfrozencols.h"

#include "dialogkeys.h"
#include "messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

TfrmfrozenCols::TfrmfrozenCols(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("固定显示表格列"));
    Label1 = new QLabel(QStringLiteral("请输入需要固定显示的列数："), this);
    // Starts at "0", which the label beside it says means no columns are fixed.
    Edtdjls = new QLineEdit(QStringLiteral("0"), this);
    Edtdjls->setObjectName(QStringLiteral("Edtdjls"));
    Edtdjls->setMaximumWidth(60);
    Label2 = new QLabel(QStringLiteral("(0为不固定)"), this);
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));

    auto *entry = new QHBoxLayout;
    entry->addWidget(Label1);
    entry->addWidget(Edtdjls);
    entry->addWidget(Label2);
    entry->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addLayout(buttons);

    DialogKeys::install(this);
    DialogKeys::digitsOnly(Edtdjls);
    DialogKeys::defaultOnEmpty(Edtdjls, QStringLiteral("0"));
    DialogKeys::enterFocuses(Edtdjls, BtnSave);
    DialogKeys::cancelButton(BtnExit);
    // Lets eventFilter see the edit's mouse releases.
    Edtdjls->installEventFilter(this);

    connect(BtnSave, &QPushButton::clicked, this, &TfrmfrozenCols::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TfrmfrozenCols::BtnExitClick);
    Edtdjls->setFocus();
    Edtdjls->selectAll();
}

// Returns m_count whatever exec() returned; only BtnSaveClick sets it, so closing the dialog any
// other way gives no value.
std::optional<int> TfrmfrozenCols::pick(QWidget *parent)
{
    TfrmfrozenCols dialog(parent);
    dialog.exec();
    return dialog.chosenCount();
}

bool TfrmfrozenCols::eventFilter(QObject *watched, QEvent *event)
{
    // A click into the count selects it, so the next digit replaces it.
    if (watched == Edtdjls && event->type() == QEvent::MouseButtonRelease)
        Edtdjls->selectAll();
    // The event is passed on, so the edit still places its cursor before the selection is made.
    return QDialog::eventFilter(watched, event);
}

void TfrmfrozenCols::BtnSaveClick()
{
    const QString text = Edtdjls->text().trimmed();
    bool ok = false;
    // toInt fails on text it cannot parse or that is beyond the range of int, such as
    // "99999999999", even though only digits can be typed.
    const int count = text.toInt(&ok);
    if (!ok) {
        Messages::error(QStringLiteral("错误"), QStringLiteral("'%1'不是有效的整数值。").arg(text), this);
        return;
    }
    // Set before accept() so pick() can read it once exec() returns.
    m_count = count;
    accept();
}

void TfrmfrozenCols::BtnExitClick()
{
    reject();
}

} // namespace lumora
