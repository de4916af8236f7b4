// The designer's page: paper and margins at the chosen zoom, the bands stacked under their
// captions with a millimetre grid, the objects drawn as they print (fields by name), the
// selection with its handles. Mouse and arrow keys become edits of the model.
#pragma once

#include "reportdesignmodel.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace lumora {

class ReportDesignCanvas : public QWidget {
    Q_OBJECT
public:
    // Room around the paper, in pixels, and the strip above each band that names it, in mm.
    static constexpr int kPaperInsetPx = 16;
    static constexpr double kBandCaptionMm = 5;

    explicit ReportDesignCanvas(ReportDesignModel *model, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom); // 1.0 is 100 %
    double pixelsPerMm() const;

    // Where things are, in millimetres from the paper's top-left corner as the designer stacks
    // the bands (each under its caption strip).
    QRectF bandRectMm(int band) const;
    QRectF objectRectMm(ReportObjectRef ref) const;
    QPointF toPixels(QPointF pageMm) const;
    QPointF toPageMm(QPointF pixels) const;
    // The centre of an object on the widget, for tests and tool tips.
    QPoint objectCenter(ReportObjectRef ref) const;

    // Where the next inserted object goes in the current band: the last empty spot clicked.
    QPointF insertionPointMm() const;

    QSize sizeHint() const override;

signals:
    void deleteRequested();
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight, Rubber };
    double pageHeightMm() const;
    double dotsPerMm() const;
    std::optional<ReportObjectRef> objectAt(QPointF pageMm) const;
    int bandAt(QPointF pageMm) const;
    int bandEdgeAt(QPointF pixels) const;
    int handleAt(QPointF pixels) const;
    QList<QRectF> handleRects(const QRectF &objectPixels) const;
    QRectF resizedBoxMm() const;
    void paintBand(QPainter &painter, int band) const;
    void paintSelection(QPainter &painter) const;
    void updateSize();

    ReportDesignModel *m_model;
    double m_zoom = 1;
    Drag m_drag = Drag::None;
    QPointF m_pressPx;
    QPointF m_currentPx;
    int m_handle = -1;
    int m_dragBand = -1;
    bool m_addToSelection = false;
    QPointF m_insertAtMm;
    int m_insertBand = -1;
};

// A band's caption strip: its kind, source, group field and name.
QString ReportBandCaption(const ReportBand &band);
// The text an object shows in the designer: its placeholders by field name, "[zcbh]".
QString ReportDesignText(const ReportObject &object);

} // namespace lumora
