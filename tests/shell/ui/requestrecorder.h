// A registry that provides every window request of the main window's commands and records what
// was asked, one line per window opened, with the last request of each kind kept whole.
#pragma once

#include "commandtable.h"
#include "assetrequests.h"
#include "windowrequests.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace lumora::test {

// Gives the lowercase word used in `opened` lines, e.g. "lend"; an empty string for a value
// outside the four cases.
inline QString KindName(MovementKind kind)
{
    switch (kind) {
    case MovementKind::Disposal:
        return QStringLiteral("disposal");
    case MovementKind::Lend:
        return QStringLiteral("lend");
    case MovementKind::Transfer:
        return QStringLiteral("transfer");
    case MovementKind::Repair:
        return QStringLiteral("repair");
    }
    return {};
}

// Handlers capture `this`, so copying is deleted; a copy would leave the table calling into the
// original.
class RequestRecorder {
public:
    // One description per request in order of arrival, e.g. "card 1/0", "batch edit 3".
    QStringList opened;
    // Each optional keeps only the latest request of its kind and is overwritten by the next one.
    std::optional<AssetCardRequest> card;
    std::optional<AssetSplitRequest> split;
    std::optional<SingleMovementRequest> single;
    std::optional<BatchBasketRequest> batch;
    std::optional<AssetBatchEditRequest> batchEdit;
    // Runs inside the handler before the batch line is appended, so `opened` does not yet hold
    // "batch …" while it runs.
    std::function<void()> onBatch;                      // runs while the batch window is "open"
    std::optional<SqlCondition> combinedSearchAnswer;   // what the combined search gives back

    RequestRecorder()
    {
        // AssetAddMode 1 with AssetCopyMode 0 gives "card 1/0".
        record<AssetCardRequest>([this](const AssetCardRequest &r) {
            card = r;
            return QStringLiteral("card %1/%2").arg(r.AssetAddMode).arg(r.AssetCopyMode);
        });
        record<AssetSplitRequest>([this](const AssetSplitRequest &r) {
            split = r;
            return QStringLiteral("split");
        });
        record<AssetPhotosRequest>([](const AssetPhotosRequest &r) {
            return QStringLiteral("photos %1%2").arg(r.zcbh, r.readOnly ? QStringLiteral(" read-only") : QString());
        });
        record<AssetBatchEditRequest>([this](const AssetBatchEditRequest &r) {
            batchEdit = r;
            return QStringLiteral("batch edit %1").arg(r.ids.size());
        });
        record<SingleMovementRequest>([this](const SingleMovementRequest &r) {
            single = r;
            return QStringLiteral("single ") + KindName(r.kind);
        });
        record<BatchBasketRequest>([this](const BatchBasketRequest &r) {
            batch = r;
            if (onBatch)
                onBatch();
            // A lend basket of 4 rows gives "batch lend 4".
            return QStringLiteral("batch %1 %2").arg(KindName(r.kind)).arg(r.rows);
        });
        record<ReturnRequest>([](const ReturnRequest &r) {
            return QStringLiteral("return %1").arg(r.ReturnFromLendRecords);
        });
        record<DictionaryWindowRequest>([](const DictionaryWindowRequest &r) {
            return QStringLiteral("dictionary ") + r.table + Mode(r.mode);
        });
        // The generic lambdas turn into the std::function whose type `record` fixes from the
        // template argument.
        record<CustodianWindowRequest>([](const auto &r) { return QStringLiteral("custodians") + Mode(r.mode); });
        record<CategoryWindowRequest>([](const auto &r) { return QStringLiteral("categories") + Mode(r.mode); });
        record<ConsumableCategoryWindowRequest>(
            [](const auto &r) { return QStringLiteral("consumable categories") + Mode(r.mode); });
        record<SupplierWindowRequest>([](const auto &r) { return QStringLiteral("suppliers") + Mode(r.mode); });
        // Provided directly because its handler returns an answer; the withdraw is still queued at
        // 260 like all others.
        m_table.provide<CombinedSearchRequest>([this](const CombinedSearchRequest &, const CommandContext &) {
            opened << QStringLiteral("combined search");
            // An empty optional gives the command no condition back.
            return combinedSearchAnswer;
        });
        m_withdraw << [this] { m_table.withdraw<CombinedSearchRequest>(); };
        // Requests whose fields the tests never inspect are logged by a fixed name only.
        plain<CustomListsRequest>("custom lists");
        plain<CustomFieldsRequest>("custom fields");
        plain<PostalCodesRequest>("postal codes");
        plain<AssetImportRequest>("asset import");
        plain<GroupedReportSelectionRequest>("grouped report");
        plain<DisposalRecordsRequest>("disposal records");
        plain<LendRecordsRequest>("lend records");
        plain<ReturnRecordsRequest>("return records");
        plain<TransferRecordsRequest>("transfer records");
        plain<RepairRecordsRequest>("repair records");
        plain<DepreciationRequest>("depreciation");
        plain<StocktakeRequest>("stocktake");
        plain<StocktakeRecordsRequest>("stocktake records");
        plain<StatisticsChartRequest>("statistics chart");
        plain<ReportDesignerRequest>("report designer");
        plain<ReportRestoreRequest>("report restore");
        plain<ItemCatalogueRequest>("item catalogue");
        plain<StockInRequest>("stock in");
        plain<StockInRecordsRequest>("stock in records");
        plain<StockOutRequest>("stock out");
        plain<StockOutRecordsRequest>("stock out records");
        plain<StockCountRequest>("stock count");
        plain<StockCountRecordsRequest>("stock count records");
        plain<StockStatisticsRequest>("stock statistics");
        plain<StockAlertRequest>("stock alert");
        plain<SupplierAccountsRequest>("supplier accounts");
        plain<SupplierPayablesRequest>("supplier payables");
        plain<SupplierRefundsRequest>("supplier refunds");
    }
    // Withdraws every handler the constructor provided, so the shared table holds none that point
    // at a destroyed recorder.
    ~RequestRecorder()
    {
        for (const auto &withdraw : m_withdraw)
            withdraw();
    }
    RequestRecorder(const RequestRecorder &) = delete;
    RequestRecorder &operator=(const RequestRecorder &) = delete;

private:
    // " maintenance" only for PickerMode::Maintenance, e.g. "suppliers maintenance"; any other
    // mode adds nothing.
    static QString Mode(PickerMode mode) { return mode == PickerMode::Maintenance ? QStringLiteral(" maintenance") : QString(); }

    // Provides a handler that ignores the context and logs the description, and queues the
    // matching withdraw for the destructor.
    template <typename Request> void record(std::function<QString(const Request &)> describe)
    {
        m_table.provide<Request>([this, describe](const Request &request, const CommandContext &) {
            opened << describe(request);
        });
        m_withdraw << [this] { m_table.withdraw<Request>(); };
    }
    template <typename Request> void plain(const char *name)
    {
        record<Request>([name](const Request &) { return QString::fromUtf8(name); });
    }

    // The process-wide table, so the main window's commands reach these handlers.
    CommandTable &m_table = CommandTable::instance();
    QList<std::function<void()>> m_withdraw;
};

} // namespace lumora::test
