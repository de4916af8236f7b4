// The picture area of the photo windows: a panel whose caption shows until a picture covers it,
// with the picture stretched over the area or at its own size in the middle.
#pragma once

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QString>

namespace lumora {

// The stored picture decoded by its type, compared exactly: "jpg" as JPEG, "bmp" as a bitmap;
// any other type, or data that does not decode, gives a null image. A large picture is decoded
// scaled down to kPhotoShownBox.
QImage DecodePhoto(const QByteArray &photo, const QString &photo_type);

class PhotoPreview : public QFrame {
    Q_OBJECT

public:
    explicit PhotoPreview(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setPicture(const QImage &picture);
    void clear() { setPicture({}); }
    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }
    // true: the picture fills the area; false: its own size, centred.
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    QImage m_picture;
    bool m_stretch = true;
};

} // namespace lumora
