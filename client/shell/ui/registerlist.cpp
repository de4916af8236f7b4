#include "registerlist.h"

#include "assetregisterquery.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "db.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "waitcursor.h"

namespace lumora {

RegisterList::RegisterList(DataGrid *grid, QueryRowsModel *model, QObject *parent)
    : QObject(parent), m_grid(grid), m_model(model)
{
    m_grid->setModel(m_model);
    m_grid->setFooterTotalsProvider([this] { return AssetRegisterQuery::Footer(m_condition); });
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] {
        if (!m_opening)
            emit currentAssetChanged(currentAsset());
    });
}

bool RegisterList::open(const SqlCondition &condition)
{
    WaitCursor wait;
    m_condition = condition;
    m_opening = true;
    m_model->setRowQuery(AssetRegisterQuery::RowSql(condition), condition.values);
    try {
        m_model->setQuery(AssetRegisterQuery::SelectSql(condition), condition.values);
    } catch (const DbError &error) {
        // The list shows nothing until the next search, tree node or "show all".
        m_condition = AssetRegisterQuery::Nothing();
        m_model->setRowQuery(AssetRegisterQuery::RowSql(m_condition));
        try {
            m_model->setQuery(AssetRegisterQuery::SelectSql(m_condition));
        } catch (const DbError &) {
            // the connection is gone: the rows shown before stay
        }
        m_opening = false;
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, m_grid);
        emit currentAssetChanged(currentAsset());
        return false;
    }
    if (m_model->rowCount() > 0)
        m_grid->goToId(m_model->rowId(0));
    m_opening = false;
    emit currentAssetChanged(currentAsset());
    return true;
}

std::optional<CurrentAsset> RegisterList::currentAsset() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    auto text = [&](const char *field) { return m_model->value(row, m_model->columnOf(field)).toString(); };
    return CurrentAsset{text("zcbh"), text("zcmc"), text("ggxh"), text("gzrq"), text("sybm"), text("bgry")};
}

} // namespace lumora
