/*
 * Builds the fixed-size about dialog: the product name in a larger bold font, the version with the
 * client label, a short note, and a centred close button that accepts the dialog. BtnClose is made
 * the default button before DialogKeys is installed on the dialog.
 */
#include "tfrmabout.h"

#include "dialogkeys.h"
#include "producttexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

Tfrmabout::Tfrmabout(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于本软件"));

    LblName = new QLabel(ProductName(), this);
    QFont nameFont = LblName->font();
    // The name is six points larger than the label's own default font, whatever that default is on
    // the platform.
    nameFont.setPointSize(nameFont.pointSize() + 6);
    nameFont.setBold(true);
    LblName->setFont(nameFont);
    LblName->setAlignment(Qt::AlignCenter);
    // Reads, for example, "版本：V3.0  客户端", taking the version from the header's VersionText.
    LblVersion = new QLabel(QStringLiteral("版本：") + VersionText() + QStringLiteral("  客户端"), this);
    LblVersion->setAlignment(Qt::AlignCenter);
    LblNote = new QLabel(QStringLiteral("固定资产与低值易耗品管理"), this);
    LblNote->setAlignment(Qt::AlignCenter);
    BtnClose = new QPushButton(QStringLiteral("关  闭(&X)"), this);
    DialogKeys::defaultButton(BtnClose);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 24, 30, 16);
    layout->setSpacing(12);
    layout->addWidget(LblName);
    layout->addWidget(LblVersion);
    layout->addWidget(LblNote);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize gives the dialog the layout's size hint and stops resizing, so the text decides
    // the width.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DialogKeys::install(this);
}

} // namespace lumora
