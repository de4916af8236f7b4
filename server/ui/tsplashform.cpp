/*
 * A fixed-size startup window with a gradient title banner over a one-line status label, centred
 * on the primary screen. SetStatusText replaces the status line and forces it onto the screen at
 * once.
 */
#include "tsplashform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace lumora {

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("欢迎使用【Quorvane固定资产管理系统】网络版"));
    setFixedSize(424, 248);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *picture = new QLabel(QStringLiteral("Quorvane固定资产管理系统\n网络版 服务器端"), this);
    // With zero margins and spacing, the banner's 217 pixels leave 31 of the fixed 248 for the
    // status line.
    picture->setFixedHeight(217);
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1d4e89, "
                       "stop:1 #4f8fd6); color: white; font-size: 22px; font-weight: bold;"));
    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setStyleSheet(QStringLiteral("color: blue; font-family: Tahoma; padding-left: 8px;"));
    layout->addWidget(picture);
    layout->addWidget(LblStatus);
    // The move comes after setFixedSize, so rect() is 424x248 with centre (211,123); on a
    // 1920x1080 screen centred at (959,539) the window moves to (748,416).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashForm::SetStatusText(const QString &value)
{
    LblStatus->setText(value);
    // Repainting now and then processing pending events lets the new text appear even while the
    // caller keeps the event loop busy.
    repaint();
    QCoreApplication::processEvents();
}

} // namespace lumora
