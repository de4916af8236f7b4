/*
 * A framed panel that paints a caption and, over it, a picture, either stretched over the contents
 * area or centred at its own size; each setter stores its value and schedules a repaint, and a
 * left double click emits doubleClicked.
 */
#include "photopreview.h"

#include "photocontent.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumora {

QImage DecodePhoto(const QByteArray &photo, const QString &photo_type)
{
    return DecodePhotoWithin(photo, photo_type);
}

PhotoPreview::PhotoPreview(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumSize(120, 90);
}

void PhotoPreview::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void PhotoPreview::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PhotoPreview::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void PhotoPreview::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    // The caption is drawn first so a picture drawn afterwards covers it.
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, m_caption);
    if (m_picture.isNull())
        return;
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Stretching fills the area without keeping the aspect ratio.
        painter.drawImage(area, m_picture);
        return;
    }
    QRect place(QPoint(), m_picture.size());
    place.moveCenter(area.center());
    // Clipped so a picture larger than the area does not paint over the frame.
    painter.setClipRect(area);
    painter.drawImage(place, m_picture);
}

void PhotoPreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QFrame::mouseDoubleClickEvent(event);
}

} // namespace lumora
