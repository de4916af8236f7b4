/*
 * Gives every grid model a case-insensitive lookup of a column by field name, and a way to block,
 * with the event loop running, until a background load ends.
 */
#include "gridrowsmodel.h"

#include <QEventLoop>

namespace lumora {

int GridRowsModel::columnOf(const QString &field) const
{
    const int columns = columnCount();
    // Linear scan; the first column whose field matches without regard to case is returned.
    for (int column = 0; column < columns; ++column) {
        if (fieldName(column).compare(field, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

void GridRowsModel::waitUntilLoaded()
{
    if (!isLoading())
        return;
    QEventLoop loop;
    connect(this, &GridRowsModel::loadFinished, &loop, &QEventLoop::quit);
    // Checked again after connecting, so the loop is entered only while a loadFinished is still to
    // come.
    if (isLoading())
        loop.exec();
}

} // namespace lumora
