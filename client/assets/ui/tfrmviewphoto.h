// One photo large: scaled to the window with its proportions kept; a click or Esc closes it.
#pragma once

#include <QDialog>
#include <QImage>

namespace lumora {

class Tfrmviewphoto : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmviewphoto(const QImage &picture, QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    // Where the picture is drawn in the window now.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};

} // namespace lumora
