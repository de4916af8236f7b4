/*
 * Copies a model's field names, column kinds and every cell into plain variants. This is the
 * snapshot any GridRowsModel gives unless it overrides snapshot().
 */
#include "gridrowssnapshot.h"

namespace lumora {

CopiedRowsSnapshot::CopiedRowsSnapshot(const GridRowsModel &model)
{
    const int columns = model.columnCount();
    for (int c = 0; c < columns; ++c) {
        m_fields << model.fieldName(c);
        m_kinds << model.columnKind(c);
    }
    const int rows = model.rowCount();
    m_rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            // An invalid value in a number or money column is kept as an invalid QVariant, which
            // isNull later reports; text cells are never marked null this way.
            if (m_kinds.at(c) != GridRowsModel::ColumnKind::Text && !model.value(r, c).isValid()) {
                row << QVariant();
                continue;
            }
            switch (m_kinds.at(c)) {
            case GridRowsModel::ColumnKind::Money:
                // Money is stored as its units, which number() hands back as ten-thousandths.
                row << QVariant(qlonglong(model.money(r, c).units()));
                break;
            case GridRowsModel::ColumnKind::Integer:
                row << QVariant(model.value(r, c).toLongLong());
                break;
            case GridRowsModel::ColumnKind::Text:
                row << QVariant(model.value(r, c).toString());
                break;
            }
        }
        m_rows << std::move(row);
    }
}

std::shared_ptr<const GridRowsSnapshot> GridRowsModel::snapshot() const
{
    // The copy is taken now, so later sorting or reloading of the model doesn't reach it.
    return std::make_shared<CopiedRowsSnapshot>(*this);
}

} // namespace lumora
