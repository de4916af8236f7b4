#include "stockdocuments.h"

#include "supplierlookup.h"

namespace lumora {

namespace {

constexpr int kNumberAttempts = 10;

MessageText TakenMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("单据编号已被其他工作站使用，请重新保存！"),
            MessageIcon::Warning};
}

} // namespace

const StockDocumentTables &TablesOf(DocumentKind kind)
{
    static const StockDocumentTables stockIn{
        {QStringLiteral("RK"), QStringLiteral("rkd"), QStringLiteral("rkdh")}};
    static const StockDocumentTables stockOut{
        {QStringLiteral("CK"), QStringLiteral("ckd"), QStringLiteral("ckdh")}};
    static const StockDocumentTables stockCount{
        {QStringLiteral("PD"), QStringLiteral("pdd"), QStringLiteral("pddh")}};
    switch (kind) {
    case DocumentKind::StockIn:
        return stockIn;
    case DocumentKind::StockOut:
        return stockOut;
    case DocumentKind::StockCount:
        break;
    }
    return stockCount;
}

DocSeries PaymentSeries()
{
    return {QStringLiteral("FK"), QStringLiteral("gysyfkinfo"), QStringLiteral("fkdh")};
}

DocSeries RefundSeries()
{
    return {QStringLiteral("TK"), QStringLiteral("gysytkinfo"), QStringLiteral("tkdh")};
}

QString WriteNumberedHeader(DocumentKind kind, const QString &proposed, const QDate &day,
                            const std::function<void(const QString &number)> &insert, const QSqlDatabase &db)
{
    const DocSeries &series = TablesOf(kind).number;
    const NumberSeriesGuard guard({QStringLiteral("document.") + series.prefix, series.table, series.column},
                                  TakenMessage(), db);
    QString number = DocID_Recheck(series, proposed, day, db);
    for (int attempt = 1;; ++attempt) {
        try {
            guard.write(number, [&] { insert(number); });
            return number;
        } catch (const NumberTaken &) {
            // A writer that did not queue on the series stored it meanwhile: the statement alone
            // failed, and the re-check now sees that number and moves past it.
            if (attempt == kNumberAttempts)
                throw;
            number = DocID_Recheck(series, number, day, db);
        }
    }
}

int StampSavedLines(DocumentKind kind, const QString &draftKey, const QString &number,
                    const QSqlDatabase &db)
{
    // Saved lines carry the number alone, in the key column too.
    return RekeyDraftLines(kind, draftKey, number, number, db);
}

std::optional<DocumentRefusal> UnresolvedSupplier(const QString &gysmc, const QString &gysbh)
{
    if (StoredText(gysmc).isEmpty() || !StoredText(gysbh).isEmpty())
        return std::nullopt;
    return DocumentRefusal{UnknownSupplierMessage(), DocumentField::Supplier};
}

MessageText NoLinesMessage(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::StockIn:
        return {QStringLiteral("提示"), QStringLiteral("表格内还没有选择入库明细物品！")};
    case DocumentKind::StockOut:
        return {QStringLiteral("提示"), QStringLiteral("表格内还没有选择出库明细物品！")};
    case DocumentKind::StockCount:
        break;
    }
    return {QStringLiteral("提示"), QStringLiteral("表格内还没有选择盘点明细物品！")};
}

} // namespace lumora
