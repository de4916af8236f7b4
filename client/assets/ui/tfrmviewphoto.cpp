/*
 * Shows one image scaled to fit the dialog with its aspect ratio kept and centred. pictureRect
 * computes that placement and is shared by painting and click handling.
 */
#include "tfrmviewphoto.h"

#include "dialogkeys.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumora {

Tfrmviewphoto::Tfrmviewphoto(const QImage &picture, QWidget *parent) : QDialog(parent), m_picture(picture)
{
    setObjectName(QStringLiteral("frmviewphoto"));
    setWindowTitle(QStringLiteral("查看图片大图"));
    setSizeGripEnabled(true);
    resize(704, 479);
    DialogKeys::install(this);
}

QRect Tfrmviewphoto::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    QRect place(QPoint(), m_picture.size().scaled(rect().size(), Qt::KeepAspectRatio));
    place.moveCenter(rect().center());
    return place;
}

void Tfrmviewphoto::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}

void Tfrmviewphoto::mousePressEvent(QMouseEvent *event)
{
    // Only a left click inside the drawn picture closes the dialog. A null image gives an empty
    // rect, so clicks fall through to QDialog.
    if (event->button() == Qt::LeftButton && pictureRect().contains(event->position().toPoint()))
        reject();
    else
        QDialog::mousePressEvent(event);
}

} // namespace lumora
