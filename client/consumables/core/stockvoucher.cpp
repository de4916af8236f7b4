/*
 * Prepares the print of an open stock document from its unsaved fields and draft lines, and writes
 * nothing. VoucherTemplateFile picks the template, and CheckStockVoucher repeats the save's field
 * checks apart from the supplier. StockVoucherTexts fills the template's text objects, using the
 * same SettleAtEntry as the save for the money side. StockVoucherShown hides a stock-out's refund
 * objects for an issue. StockVoucherLines reads the draft lines, and StockVoucherTotal adds their
 * amounts for both the checks and the texts.
 */
#include "stockvoucher.h"

#include "amountincapitals.h"
#include "amountlimits.h"
#include "stockinsave.h"
#include "stockoutsave.h"

namespace lumora {

namespace {

DocumentRefusal Refusal(const QString &text, DocumentField focus)
{
    return {{QStringLiteral("提示"), text}, focus};
}

// A stock count is handled after the switch, so every kind returns a message.
QString PersonRequired(const StockVoucher &v)
{
    switch (v.kind) {
    case DocumentKind::StockIn:
        return QStringLiteral("请选择经手人！");
    case DocumentKind::StockOut:
        return v.isReturn ? QStringLiteral("请选择经手人！") : QStringLiteral("请选择领用人！");
    case DocumentKind::StockCount:
        break;
    }
    return QStringLiteral("请选择盘点人！");
}

QString NothingToPrint(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::StockIn:
        return QStringLiteral("表格内没有要打印的入库明细数据！");
    case DocumentKind::StockOut:
        return QStringLiteral("表格内没有要打印的出库明细数据！");
    case DocumentKind::StockCount:
        break;
    }
    return QStringLiteral("表格内没有要打印的盘点明细数据！");
}

// A stock-in always has a money side and a stock count never does. A stock-out has one only when
// it is a return.
bool HasMoneySide(const StockVoucher &v)
{
    return v.kind == DocumentKind::StockIn || (v.kind == DocumentKind::StockOut && v.isReturn);
}

// What the save would book: the way, the amount settled and the amount left, two decimals.
struct VoucherAmounts {
    QString way, total, settled, outstanding;
};

VoucherAmounts AmountsOf(const StockVoucher &v, Money total)
{
    // Checked before printing; a recorded amount above the total shows as it stands.
    const SettledAmounts a =
        SettleAtEntry(total, v.settlement)
            .value_or(SettledAmounts{SettlementWay::OnAccount, total, *v.settlement.partial,
                                     total - *v.settlement.partial, true});
    return {SettlementWayText(a.way), a.total.toText(2), a.settled.toText(2), a.outstanding.toText(2)};
}

QList<VoucherText> StockInTexts(const StockVoucher &v, Money total)
{
    const VoucherAmounts a = AmountsOf(v, total);
    // The first string of each pair is the name of a text object in rkd.rmf. Meo_Hj shows the
    // total written in capitals.
    return {{QStringLiteral("Meo_gys"), StoredText(v.supplier)},
            {QStringLiteral("Meo_Rklx"), StoredText(v.type)},
            {QStringLiteral("Meo_Rkdh"), v.number},
            {QStringLiteral("Meo_Hj"), AmountInCapitals(total)},
            {QStringLiteral("Meo_Bz"), StoredText(v.remark)},
            {QStringLiteral("Meo_fkfs"), a.way},
            {QStringLiteral("Meo_jsr"), StoredText(v.person)},
            {QStringLiteral("Meo_czy"), v.operatorName},
            {QStringLiteral("Meo_yfje"), a.total},
            {QStringLiteral("Meo_yf"), a.settled},
            {QStringLiteral("Meo_wfje"), a.outstanding}};
}

QList<VoucherText> StockOutTexts(const StockVoucher &v, Money total)
{
    const bool r = v.isReturn;
    // One pair of objects serves both sides of a stock-out: their titles switch between supplier
    // and department, and between handler and receiver.
    QList<VoucherText> texts{
        {QStringLiteral("Meo_gys_title"), r ? QStringLiteral("供 应 商：") : QStringLiteral("领用部门：")},
        {QStringLiteral("Meo_gysorlybm"), StoredText(r ? v.supplier : v.department)},
        {QStringLiteral("Meo_Cklx"), StoredText(v.type)},
        {QStringLiteral("Meo_Ckdh"), v.number},
        {QStringLiteral("Meo_Hj"), AmountInCapitals(total)},
        {QStringLiteral("Meo_Bz"), StoredText(v.remark)},
        {QStringLiteral("Meo_jsr_title"), r ? QStringLiteral("经 手 人：") : QStringLiteral("领 用 人：")},
        {QStringLiteral("Meo_jsrorlyr"), StoredText(v.person)},
        {QStringLiteral("Meo_czy"), v.operatorName}};
    // An issue gets no amount texts; StockVoucherShown hides their objects.
    if (!r)
        return texts;
    const VoucherAmounts a = AmountsOf(v, total);
    return texts << VoucherText{QStringLiteral("Meo_tkfs"), a.way}
                 << VoucherText{QStringLiteral("Meo_ytje"), a.total}
                 << VoucherText{QStringLiteral("Meo_yt"), a.settled}
                 << VoucherText{QStringLiteral("Meo_wtje"), a.outstanding};
}

QList<VoucherText> StockCountTexts(const StockVoucher &v)
{
    return {{QStringLiteral("Meo_pddh"), v.number},
            {QStringLiteral("Meo_Bz"), StoredText(v.remark)},
            {QStringLiteral("Meo_pdr"), StoredText(v.person)},
            {QStringLiteral("Meo_czy"), v.operatorName},
            {QStringLiteral("Meo_pdrq"), v.date.toString(QStringLiteral("yyyy-MM-dd"))}};
}

} // namespace

QString VoucherTemplateFile(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::StockIn:
        return QStringLiteral("rkd.rmf");
    case DocumentKind::StockOut:
        return QStringLiteral("ckd.rmf");
    case DocumentKind::StockCount:
        break;
    }
    return QStringLiteral("kcpdd.rmf");
}

// The window uses this to decide whether the field checks run before or after it looks for the
// template file.
bool VoucherChecksBeforeTemplate(DocumentKind kind)
{
    return kind == DocumentKind::StockOut;
}

// The checks run in the same order as the save's, without the supplier. The first failure is
// returned with the field to focus.
std::optional<DocumentRefusal> CheckStockVoucher(const StockVoucher &voucher, int lineCount,
                                                 std::optional<Money> total)
{
    if (StoredText(voucher.person).isEmpty())
        return Refusal(PersonRequired(voucher), DocumentField::Person);
    // A stock count has no type field, so only the other two kinds are asked for one.
    if (voucher.kind != DocumentKind::StockCount && StoredText(voucher.type).isEmpty())
        return Refusal(voucher.kind == DocumentKind::StockIn ? QStringLiteral("请选择入库类型！")
                                                             : QStringLiteral("请选择出库类型！"),
                       DocumentField::Type);
    if (lineCount < 1)
        return Refusal(NothingToPrint(voucher.kind), DocumentField::AddLines);
    if (!total)
        return DocumentRefusal{DocumentTotalTooLarge(), DocumentField::None};
    // A refused settlement gives the payment message for a stock-in and the refund message for a
    // return.
    if (HasMoneySide(voucher) && !SettleAtEntry(*total, voucher.settlement))
        return DocumentRefusal{voucher.kind == DocumentKind::StockIn ? PartialPaymentTooHigh()
                                                                     : PartialRefundTooHigh(),
                               DocumentField::Partial};
    return std::nullopt;
}

QList<VoucherText> StockVoucherTexts(const StockVoucher &voucher, Money total)
{
    switch (voucher.kind) {
    case DocumentKind::StockIn:
        return StockInTexts(voucher, total);
    case DocumentKind::StockOut:
        return StockOutTexts(voucher, total);
    case DocumentKind::StockCount:
        break;
    }
    return StockCountTexts(voucher);
}

QList<std::pair<QString, bool>> StockVoucherShown(const StockVoucher &voucher)
{
    QList<std::pair<QString, bool>> shown;
    if (voucher.kind != DocumentKind::StockOut)
        return shown;
    // The same eight objects, titles and values, are set to isReturn: shown for a return and
    // hidden for an issue.
    for (const char *object : {"Meo_tkfs_title", "Meo_tkfs", "Meo_ytje_title", "Meo_ytje", "Meo_yt_title",
                               "Meo_yt", "Meo_wtje_title", "Meo_wtje"})
        shown << std::pair{QString::fromLatin1(object), voucher.isReturn};
    return shown;
}

ReportRows StockVoucherLines(DocumentKind kind, const QString &draftKey, const QSqlDatabase &db)
{
    const DocumentLineTable &t = LineTableOf(kind);
    // Names of a fixed table, never input.
    return ReportRowsFromQuery(QStringLiteral("SELECT id, ") + t.numberColumn + QStringLiteral(", ") +
                                   t.columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t.table +
                                   QStringLiteral(" WHERE ") + t.keyColumn +
                                   QStringLiteral(" = ? ORDER BY id"),
                               {draftKey}, db);
}

std::optional<Money> StockVoucherTotal(const ReportRows &lines)
{
    // A table without a zje column, such as the stock count's, totals 0.
    const int zje = lines.fieldIndex(QStringLiteral("zje"));
    Money total;
    if (zje < 0)
        return total;
    for (int row = 0; row < lines.count(); ++row) {
        const ReportValue value = lines.value(row, zje);
        // A value that is not Money is skipped, so an empty amount adds nothing. The first failed
        // addition returns nullopt.
        const Money *amount = std::get_if<Money>(&value);
        if (amount && !AddToTotal(total, *amount))
            return std::nullopt;
    }
    return total;
}

} // namespace lumora
