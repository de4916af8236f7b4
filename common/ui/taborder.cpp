/*
 * Chains a layout's widgets in tab order as they are laid out. Box layouts go item by item, grids
 * row by row and then column by column, and nested layouts and containers are entered in place.
 * Only widgets that take tab focus and have no focus proxy join the chain; a container that takes
 * focus is listed itself and its insides are skipped.
 */
#include "taborder.h"

#include <QGridLayout>
#include <QLayout>
#include <QList>
#include <QWidget>

namespace lumora {

namespace {

// Declared ahead because the two collectors call each other.
void CollectWidget(QWidget *widget, QList<QWidget *> &order);

void CollectLayout(QLayout *layout, QList<QWidget *> &order)
{
    const auto collectItem = [&order](QLayoutItem *item) {
        if (!item)
            return;
        if (QWidget *widget = item->widget())
            CollectWidget(widget, order);
        else if (QLayout *inner = item->layout())
            CollectLayout(inner, order);
    };
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        QList<QLayoutItem *> seen; // a spanning item answers for every cell it covers
        // For example, in a 2x2 grid whose widget spans row 0, that widget is collected at (0,0),
        // followed by the widgets at (1,0) and (1,1).
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column) {
                QLayoutItem *item = grid->itemAtPosition(row, column);
                if (item && !seen.contains(item)) {
                    seen << item;
                    collectItem(item);
                }
            }
        return;
    }
    for (int i = 0; i < layout->count(); ++i)
        collectItem(layout->itemAt(i));
}

void CollectWidget(QWidget *widget, QList<QWidget *> &order)
{
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
        order << widget;
        return;
    }
    if (QLayout *inner = widget->layout())
        CollectLayout(inner, order);
}

} // namespace

void OrderTabsAsLaidOut(QLayout *layout)
{
    QList<QWidget *> order;
    CollectLayout(layout, order);
    // Links each neighbouring pair: a, b, c gives a then b, and b then c. Fewer than two widgets
    // leave the order as it was.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace lumora
