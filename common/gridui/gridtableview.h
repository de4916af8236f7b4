// The table of a list grid: a QTableView whose first shown columns can stay in place while the
// others scroll under them (a second view over the same model and selection covers them).
#pragma once

#include <QTableView>

namespace lumora {

class GridTableView : public QTableView {
    Q_OBJECT

public:
    explicit GridTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    // The first count shown columns (in the order shown) stay in place; 0 frees them. A count
    // beyond the shown columns freezes them all.
    void setFrozenColumnCount(int count);
    int frozenColumnCount() const { return m_frozenCount; }
    QTableView *frozenView() const { return m_frozen; }
    // Width in pixels the frozen columns cover (0 when none).
    int frozenWidth() const { return m_frozenWidth; }
    bool isFrozenColumn(int logical) const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

public slots:
    // Follows the main header's order, widths and hidden columns.
    void syncFrozen();

signals:
    void frozenChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    void updateFrozenGeometry();

    QTableView *m_frozen = nullptr;
    int m_frozenCount = 0;
    int m_frozenWidth = 0;
    bool m_syncing = false;
};

} // namespace lumora
