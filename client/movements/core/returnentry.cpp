/*
 * Checks and saves a return. Check and CheckPrint return the first refusal message, and CheckPrint
 * puts its own empty-basket wording first. Save rechecks the proposed number, then hands the
 * basket's lends to DeleteRecordsById on zc_jc with a callback that writes one zc_gh row per lend
 * under that number. LendGone builds the warning for a lend that no longer exists.
 */
#include "returnentry.h"

#include "recorddeletion.h"

#include <QHash>

namespace lumora::ReturnEntry {

namespace {

// Text columns take "" for a text left empty, never NULL (a null QString binds as NULL).
QVariant Text(const QString &text)
{
    // Example: a default-constructed QString would bind as NULL, so it becomes ""; a non-null
    // empty string passes through unchanged.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

} // namespace

DocSeries Series()
{
    return {QStringLiteral("GH"), QStringLiteral("zc_gh"), QStringLiteral("gh_id")};
}

std::optional<MessageText> Check(int basketRows, const QString &zxr)
{
    // A zero or negative row count both mean an empty basket.
    if (basketRows <= 0)
        return MessageText{QStringLiteral("提示"), QStringLiteral("表格内还没有选择有要归还的资产！")};
    // A 注销人 of only spaces counts as missing.
    if (zxr.trimmed().isEmpty())
        return MessageText{QStringLiteral("提示"), QStringLiteral("请填写注销人！")};
    return std::nullopt;
}

std::optional<MessageText> CheckPrint(int basketRows, const QString &zxr)
{
    if (basketRows <= 0)
        return MessageText{QStringLiteral("提示"), QStringLiteral("表格内还没有要打印的资产归还数据！")};
    // Check repeats the empty-basket test, but it cannot fire here, because this function has
    // already returned on that case.
    return Check(basketRows, zxr);
}

QString Save(const QString &proposed, const QList<OutstandingLend> &rows, const ReturnInput &input,
             const QSqlDatabase &db)
{
    // The stored number may differ from proposed; DocID_Recheck settles it with the return date,
    // and Save returns that number.
    const QString number = DocID_Recheck(Series(), proposed, input.ghrq, db);
    QList<RecordToDelete> lends;
    // Maps each lend id to its basket row, so the write callback can find the full row for every
    // record handed back to it. Pointers into rows are kept, so rows must stay unchanged until the
    // save ends.
    QHash<qint64, const OutstandingLend *> byId;
    for (const OutstandingLend &row : rows) {
        lends.append({row.id, row.zcbh});
        byId.insert(row.id, &row);
    }
    const auto writeReturns = [&](const QList<RecordToDelete> &locked) {
        SqlQuery insert(
            QStringLiteral("INSERT INTO zc_gh (zcbh, jcrq, jcr, jybm, jyr, jysl, jcpzr, nhrq, ghrq, zxr, "
                           "zxpzr, bz, gh_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            db);
        // All thirteen placeholders are first bound as null so bindValue by index can overwrite
        // them. Indexes 8 to 12 are the same for every row and are set once before the loop.
        for (int i = 0; i < 13; ++i)
            insert.bind(QVariant());
        QSqlQuery &raw = insert.raw();
        raw.bindValue(8, input.ghrq.toString(QStringLiteral("yyyy-MM-dd")));
        raw.bindValue(9, Text(input.zxr.trimmed()));
        raw.bindValue(10, Text(input.zxpzr.trimmed()));
        raw.bindValue(11, Text(input.bz.trimmed()));
        raw.bindValue(12, number);
        for (const RecordToDelete &lend : locked) {
            // Each record handed back is found by its id; every id came from rows.
            const OutstandingLend &row = *byId.value(lend.id);
            raw.bindValue(0, Text(row.zcbh));
            raw.bindValue(1, Text(row.jcrq));
            raw.bindValue(2, Text(row.jcr));
            raw.bindValue(3, Text(row.jybm));
            raw.bindValue(4, Text(row.jyr));
            raw.bindValue(5, row.jysl);
            raw.bindValue(6, Text(row.pzr));
            // The planned return date as the lend had it: no value stays no value.
            raw.bindValue(7, row.nhrq.isNull() ? QVariant(QMetaType::fromType<QString>()) : row.nhrq);
            insert.exec();
        }
    };
    // Each lend's asset number travels as the record's label, so the gone-lend message names the
    // asset.
    DeleteRecordsById(
        QStringLiteral("zc_jc"), lends, [](const RecordToDelete &gone) { return LendGone(gone.label); }, db,
        writeReturns);
    return number;
}

MessageText LendGone(const QString &zcbh)
{
    return {QStringLiteral("提醒"),
            QStringLiteral("资产“") + zcbh +
                QStringLiteral("”的这条借出记录已经不存在（已在别处归还或被删除），本次归还没有保存！"),
            MessageIcon::Warning};
}

MessageText Saved()
{
    return {QStringLiteral("提示"), QStringLiteral("资产归还登记成功！")};
}

} // namespace lumora::ReturnEntry
