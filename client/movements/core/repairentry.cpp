/*
 * Checks, stores, reads and prints the repair records of zc_wx. CheckRepair refuses a missing
 * reason or a cost that is not money and names the control to focus. Add and Modify write trimmed
 * text, and both read the cost through RepairCost, the same function that checked it. Read
 * left-joins zcinfo while VoucherRows inner-joins it, and the text builders supply the messages.
 */
#include "repairentry.h"

namespace lumora {

namespace {

// A text for a NOT NULL column: an empty QString may be null, which binds as NULL.
QVariant storedText(const QString &typed)
{
    const QString text = typed.trimmed();
    // A null result is turned into "" so a NOT NULL column gets empty text instead of NULL.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant storedDate(const QDate &date)
{
    // An invalid date binds as a NULL string, which Modify's COALESCE turns into keeping the
    // stored xlrq.
    return date.isValid() ? QVariant(date.toString(QStringLiteral("yyyy-MM-dd")))
                          : QVariant(QMetaType::fromType<QString>());
}

} // namespace

std::optional<Money> RepairCost(const QString &typed)
{
    const QString text = typed.trimmed();
    // The cost field's exit rule makes an emptied field 0; a save reached by its accelerator
    // before that rule ran must store the same.
    if (text.isEmpty())
        return Money();
    return Money::parse(text);
}

std::optional<EntryRefusal> CheckRepair(const RepairInput &input)
{
    if (input.xlyy.trimmed().isEmpty())
        return EntryRefusal{
            {QStringLiteral("提示"), QStringLiteral("请填写修理原因！"), MessageIcon::Information},
            QStringLiteral("Edtxlyy")};
    // The check uses RepairCost like the writers do, so an accepted cost is exactly the value
    // stored; value_or in Add and Modify matters only when the check was skipped.
    if (!RepairCost(input.wxfy))
        return EntryRefusal{{QStringLiteral("提示"),
                             QStringLiteral("维修费用栏里输入的不是货币型数据！请检查。"),
                             MessageIcon::Critical},
                            QStringLiteral("Edtwxfy")};
    return std::nullopt;
}

qint64 RepairEntry::Add(const QString &zcbh, const RepairInput &input, const QSqlDatabase &db)
{
    // Here the date goes through storedText, so an invalid date is stored as empty text, not as
    // NULL.
    SqlQuery insert(QStringLiteral("INSERT INTO zc_wx (zcbh, xlrq, xlyy, wxqk, wxfy, pjsm, pzr, bz)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {storedText(zcbh), storedText(input.xlrq.toString(QStringLiteral("yyyy-MM-dd"))),
                     storedText(input.xlyy), storedText(input.wxqk),
                     RepairCost(input.wxfy).value_or(Money()).toSqlText(), storedText(input.pjsm),
                     storedText(input.pzr), storedText(input.bz)},
                    db);
    insert.exec();
    // The new row's id is taken from lastInsertId.
    return insert.lastInsertId().toLongLong();
}

void RepairEntry::Modify(qint64 id, const RepairInput &input, const QSqlDatabase &db)
{
    // The statement leaves zcbh alone, so a modified repair stays with its asset.
    ExecuteOneRow(QStringLiteral("UPDATE zc_wx SET xlrq = COALESCE(?, xlrq), xlyy = ?, wxqk = ?, wxfy = ?,"
                                 " pjsm = ?, pzr = ?, bz = ? WHERE id = ?"),
                  {storedDate(input.xlrq), storedText(input.xlyy), storedText(input.wxqk),
                   RepairCost(input.wxfy).value_or(Money()).toSqlText(), storedText(input.pjsm),
                   storedText(input.pzr), storedText(input.bz), QVariant(id)},
                  db);
}

std::optional<RepairRecord> RepairEntry::Read(qint64 id, const QSqlDatabase &db)
{
    // The LEFT JOIN still returns a repair whose asset is no longer in zcinfo, with the asset's
    // columns NULL.
    SqlQuery query(
        QStringLiteral("SELECT zc_wx.id, zc_wx.zcbh, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm,"
                       " zcinfo.syqk, zc_wx.xlrq, zc_wx.xlyy, zc_wx.wxqk, zc_wx.wxfy, zc_wx.pjsm,"
                       " zc_wx.pzr, zc_wx.bz"
                       " FROM zc_wx LEFT JOIN zcinfo ON zc_wx.zcbh = zcinfo.zcbh WHERE zc_wx.id = ?"),
        {QVariant(id)}, db);
    query.exec();
    // No row means the record was deleted; callers can show RecordGone.
    if (!query.next())
        return std::nullopt;
    RepairRecord r;
    r.id = query.value(0).toLongLong();
    r.zcbh = query.text(1);
    r.zcmc = query.text(2);
    r.ggxh = query.text(3);
    r.sybm = query.text(4);
    r.syqk = query.text(5);
    r.xlrq = query.text(6);
    r.xlyy = query.text(7);
    r.wxqk = query.text(8);
    r.wxfy = query.money(9);
    r.pjsm = query.text(10);
    r.pzr = query.text(11);
    r.bz = query.text(12);
    return r;
}

ReportRows RepairEntry::VoucherRows(qint64 id, const QSqlDatabase &db)
{
    // The inner JOIN returns no rows when the asset is missing from zcinfo; zc_wx.* puts the
    // table's own columns first.
    return ReportRowsFromQuery(
        QStringLiteral("SELECT zc_wx.*, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm, zcinfo.syqk"
                       " FROM zc_wx JOIN zcinfo ON zc_wx.zcbh = zcinfo.zcbh"
                       " WHERE zc_wx.id = ?"),
        {QVariant(id)}, db);
}

QString RepairEntry::AddedText()
{
    return QStringLiteral("资产维修记录登记成功！");
}

QString RepairEntry::ModifiedText()
{
    return QStringLiteral("该资产维修记录修改成功！");
}

QString RepairEntry::DeleteQuestion(const QString &zcmc, const QString &xlrq)
{
    // For zcmc "X" and xlrq "D" this reads 确实要删除资产【X】在〖D〗的这条维修记录吗？
    return QStringLiteral("确实要删除资产【") + zcmc + QStringLiteral("】在〖") + xlrq +
           QStringLiteral("〗的这条维修记录吗？");
}

MessageText RepairEntry::RecordGone(const QString &zcbh)
{
    return {QStringLiteral("提醒"),
            QStringLiteral("资产“") + zcbh + QStringLiteral("”的这条维修记录已经不存在（已在别处被删除）！"),
            MessageIcon::Warning};
}

} // namespace lumora
