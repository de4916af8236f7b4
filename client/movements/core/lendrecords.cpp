/*
 * Builds the lend records list's SQL pieces and message texts. The overdue filter and its count
 * share one condition, and the history select pairs with the per-asset condition appended to it.
 */
#include "lendrecords.h"

namespace lumora::LendRecords {

// The date is written zero-padded as yyyy-MM-dd, so text order in the comparison matches date
// order.
SqlCondition OverdueCondition(const QDate &today)
{
    return {QStringLiteral("zc_jc.nhrq < ?"), {today.toString(QStringLiteral("yyyy-MM-dd"))}};
}

int OverdueCount(const QDate &today, const QSqlDatabase &db)
{
    // The condition has a single placeholder, so only its first value is bound.
    const SqlCondition overdue = OverdueCondition(today);
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE ") + overdue.sql,
                      {overdue.values.first()}, db)
        .toInt();
}

MessageText NoOverdue()
{
    return {QStringLiteral("提示"), QStringLiteral("表格内没有要过期的借出资产！")};
}

QString DeleteQuestion(const QString &zcmc, const QString &jcrq)
{
    // The asset name goes inside 【】 and the lend date inside 〖〗.
    return QStringLiteral("确实要删除资产【") + zcmc + QStringLiteral("】在〖") + jcrq +
           QStringLiteral("〗的这条借出记录吗？");
}

MessageText LendGone(const QString &zcbh)
{
    return {QStringLiteral("提醒"),
            QStringLiteral("资产“") + zcbh +
                QStringLiteral("”的这条借出记录已经不存在（已在别处归还或被删除）！"),
            MessageIcon::Warning};
}

QString HistorySelect()
{
    // The row id is read (for the grid) but not shown.
    return QStringLiteral(
        "SELECT zc_jc.zcbh, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm AS jcbm, zcinfo.syqk, zc_jc.jcrq, "
        "zc_jc.jcr, zc_jc.jybm, zc_jc.jyr, zc_jc.jysl, zc_jc.pzr, zc_jc.nhrq, zc_jc.bz, zc_jc.id "
        "FROM zc_jc JOIN zcinfo ON zc_jc.zcbh = zcinfo.zcbh");
}

SqlCondition HistoryCondition(const QString &zcbh)
{
    return {QStringLiteral("zc_jc.zcbh = ?"), {zcbh}};
}

bool HasHistory(const QString &zcbh, const QSqlDatabase &db)
{
    // A count above zero, meaning one lend or more, answers true.
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE zcbh = ?"), {zcbh}, db).toInt() > 0;
}

QString HistoryCaption(const QString &zcbh)
{
    return QStringLiteral("资产编号：") + zcbh + QStringLiteral(" 的借出记录");
}

} // namespace lumora::LendRecords
