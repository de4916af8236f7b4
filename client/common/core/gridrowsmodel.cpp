/*
 * Finds a column by field name, ignoring case, through the model's own columnCount and fieldName;
 * returns -1 when none matches.
 */
#include "gridrowsmodel.h"

namespace lumora {

int GridRowsModel::columnOf(const QString &field) const
{
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column) {
        if (fieldName(column).compare(field, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

} // namespace lumora
