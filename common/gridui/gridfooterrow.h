// The footer row under a list grid: one cell per column, following the columns' widths,
// order and scrolling, frozen columns included.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

namespace lumora {

class GridTableView;

class GridFooterRow : public QWidget {
    Q_OBJECT

public:
    explicit GridFooterRow(GridTableView *view, QWidget *parent = nullptr);

    // Texts by the model's column; columns without a text show an empty cell.
    void setCells(const QHash<int, QString> &texts, const QHash<int, Qt::Alignment> &alignments);
    QString text(int column) const { return m_texts.value(column); }
    Qt::Alignment alignment(int column) const { return m_alignments.value(column, Qt::AlignCenter); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridTableView *m_view;
    QHash<int, QString> m_texts;
    QHash<int, Qt::Alignment> m_alignments;
};

} // namespace lumora
