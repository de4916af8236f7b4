#include "stockdocuments.h"

#include "supplierlookup.h"

#include <QStringList>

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

QString WriteNumberedHeader(DocumentKind kind, const QString &claimed, const QDate &day,
                            const std::function<void(const QString &number)> &insert, const QSqlDatabase &db)
{
    const DocSeries &series = TablesOf(kind).number;
    const NumberSeriesGuard guard({QStringLiteral("document.") + series.prefix, series.table, series.column},
                                  TakenMessage(), db);
    // The series has stayed locked since the claim, so the number is written as it is; checking it
    // again would cost two statements and find nothing new.
    QString number = claimed;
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

QString DraftLinesToSaveStatement(DocumentKind kind, const QString &columns)
{
    const DocumentLineTable &t = LineTableOf(kind);
    // Through the key's index, whatever the statistics say: a scan in id order would lock every
    // line of the table, other workstations' drafts included, until the save ends.
    return QStringLiteral("SELECT id, ") + columns + QStringLiteral(" FROM ") + t.table +
           QStringLiteral(" FORCE INDEX (ix_") + t.table + u'_' + t.keyColumn + QStringLiteral(") WHERE ") +
           t.keyColumn + QStringLiteral(" = ? ORDER BY id FOR UPDATE");
}

SqlQuery ReadDraftLinesToSave(DocumentKind kind, const QString &columns, const QString &draftKey,
                              const QSqlDatabase &db)
{
    SqlQuery read(DraftLinesToSaveStatement(kind, columns), {draftKey}, db);
    read.exec();
    return read;
}

QString StampStatement(DocumentKind kind)
{
    const DocumentLineTable &t = LineTableOf(kind);
    // The lines are reached by their ids through the primary key (the read locked them, so they
    // are still under the key): the key's index is not walked a second time, nor its rows gathered
    // first as a change of the key being walked would need.
    return QStringLiteral("UPDATE JSON_TABLE(?, '$[*]' COLUMNS (id BIGINT PATH '$' ERROR ON EMPTY ERROR ON "
                          "ERROR)) AS v STRAIGHT_JOIN ") +
           t.table + QStringLiteral(" l FORCE INDEX (PRIMARY) ON l.id = v.id SET l.") + t.numberColumn +
           QStringLiteral(" = ?, l.") + t.keyColumn + QStringLiteral(" = ? WHERE l.") + t.keyColumn +
           QStringLiteral(" = ?");
}

void StampSavedLines(DocumentKind kind, const QList<qint64> &lineIds, const QString &draftKey,
                     const QString &number, const QSqlDatabase &db)
{
    if (lineIds.isEmpty())
        return;
    // Saved lines carry the number alone, in the key column too.
    if (Execute(StampStatement(kind), {Db::JsonIdArray(lineIds), number, number, draftKey}, db) !=
        lineIds.size())
        throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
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
