/*
 * Holds the fixed lists of clearing items for both tabs and runs the ticked ones in a single
 * database transaction. Each item pairs a check box name and caption with DELETE statements; the
 * date-range statements bind the start and the end to two placeholders, while the base-data
 * statements take no values. Clear walks Items(tab) by index, so ticked must follow the same
 * order, and the three message functions give the texts shown before and after a clearing.
 */
#include "dataclearing.h"

#include "datetext.h"

namespace lumora {

namespace {

// Named once because Clear recognises the log table's statement by this name and binds whole-day
// timestamps to it instead of bare dates.
const QString kLogTable = QStringLiteral("rizhi");

QList<ClearingItem> dateRangeItems()
{
    const auto between = [](const QString &table, const QString &column) {
        // Deletes the rows whose date column lies between the two bound values, both ends
        // included.
        return QStringLiteral("DELETE FROM %1 WHERE %2 BETWEEN ? AND ?").arg(table, column);
    };
    // Lines go with their documents, found by the document numbers of the range.
    const auto lines = [](const QString &lineTable, const QString &number, const QString &header,
                          const QString &column) {
        // The subquery finds the documents in the range by their date, and the line rows sharing
        // their numbers go. The lines must be deleted before the documents, or the subquery would
        // find nothing; each item below lists them first.
        return QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %2 FROM %3 WHERE %4 BETWEEN ? AND ?)")
            .arg(lineTable, number, header, column);
    };
    // This order is the order of the check boxes as ticked[i] reads them, and the order the
    // progress callback counts.
    return {
        {QStringLiteral("Chk_gysyfk"),
         QStringLiteral("清除低值易耗品供应商应付款数据"),
         {between(QStringLiteral("gysyfkinfo"), QStringLiteral("fkrq"))}},
        {QStringLiteral("Chk_gysytk"),
         QStringLiteral("清除低值易耗品供应商应退款数据"),
         {between(QStringLiteral("gysytkinfo"), QStringLiteral("tkrq"))}},
        {QStringLiteral("Chk_dzyhppd"),
         QStringLiteral("清除低值易耗品盘点单数据"),
         {lines(QStringLiteral("pdinfo"), QStringLiteral("pddh"), QStringLiteral("pdd"),
                QStringLiteral("pdrq")),
          between(QStringLiteral("pdd"), QStringLiteral("pdrq"))}},
        {QStringLiteral("Chk_dzyhprk"),
         QStringLiteral("清除低值易耗品入库数据"),
         {lines(QStringLiteral("rkinfo"), QStringLiteral("rkdh"), QStringLiteral("rkd"),
                QStringLiteral("rkrq")),
          between(QStringLiteral("rkd"), QStringLiteral("rkrq"))}},
        {QStringLiteral("Chk_dzyhpck"),
         QStringLiteral("清除低值易耗品出库数据"),
         {lines(QStringLiteral("ckinfo"), QStringLiteral("ckdh"), QStringLiteral("ckd"),
                QStringLiteral("ckrq")),
          between(QStringLiteral("ckd"), QStringLiteral("ckrq"))}},
        {QStringLiteral("Chk_zcqlinfo"),
         QStringLiteral("清除资产清理数据"),
         {between(QStringLiteral("zc_ql"), QStringLiteral("qlrq"))}},
        {QStringLiteral("Chk_zcjcinfo"),
         QStringLiteral("清除资产借出数据"),
         {between(QStringLiteral("zc_jc"), QStringLiteral("jcrq"))}},
        {QStringLiteral("Chk_zcghinfo"),
         QStringLiteral("清除资产归还数据"),
         {between(QStringLiteral("zc_gh"), QStringLiteral("ghrq"))}},
        {QStringLiteral("Chk_zcdbinfo"),
         QStringLiteral("清除资产调拨数据"),
         {between(QStringLiteral("zc_db"), QStringLiteral("dbrq"))}},
        {QStringLiteral("Chk_zcwxinfo"),
         QStringLiteral("清除资产维修数据"),
         {between(QStringLiteral("zc_wx"), QStringLiteral("xlrq"))}},
        {QStringLiteral("Chk_zcpdinfo"),
         QStringLiteral("清除资产盘点数据"),
         {between(QStringLiteral("zc_pd_info"), QStringLiteral("pdrq"))}},
        {QStringLiteral("Chk_rzinfo"),
         QStringLiteral("清除操作日志数据"),
         {between(kLogTable, QStringLiteral("in_time"))}},
    };
}

QList<ClearingItem> baseDataItems()
{
    // Empties the whole table.
    const auto all = [](const QString &table) { return QStringLiteral("DELETE FROM ") + table; };
    // The trees keep their root row (pid -1).
    const auto tree = [](const QString &table) {
        // Keeps every row with a negative pid, such as the root at -1, and removes all others.
        return QStringLiteral("DELETE FROM %1 WHERE pid>=0").arg(table);
    };
    return {
        {QStringLiteral("Chk_dzyhpinfo"),
         QStringLiteral("清除低值易耗品资料数据"),
         {all(QStringLiteral("dzyhp"))}},
        {QStringLiteral("Chk_dzyhprklx"),
         QStringLiteral("清除入库类型数据"),
         {all(QStringLiteral("rklx_set"))}},
        {QStringLiteral("Chk_dzyhpgyszl"),
         QStringLiteral("清除易耗品供应商资料数据"),
         {all(QStringLiteral("gyszl"))}},
        {QStringLiteral("Chk_bgry"), QStringLiteral("清除保管人员数据"), {all(QStringLiteral("bgry"))}},
        {QStringLiteral("Chk_zcfl"), QStringLiteral("清除资产分类数据"), {tree(QStringLiteral("zcfl"))}},
        {QStringLiteral("Chk_syqk"), QStringLiteral("清除使用情况数据"), {all(QStringLiteral("syqk_set"))}},
        {QStringLiteral("Chk_jldw"), QStringLiteral("清除计量单位数据"), {all(QStringLiteral("jldw_set"))}},
        {QStringLiteral("Chk_zdylb1"), QStringLiteral("清除自定义列表一数据"), {all(QStringLiteral("zdy1"))}},
        {QStringLiteral("Chk_zdylb3"), QStringLiteral("清除自定义列表三数据"), {all(QStringLiteral("zdy3"))}},
        {QStringLiteral("Chk_qlzcinfo"),
         QStringLiteral("清除历史清理资产数据"),
         {all(QStringLiteral("qlzcinfo"))}},
        {QStringLiteral("Chk_zcinfo"),
         QStringLiteral("清除资产资料数据"),
         {all(QStringLiteral("zcinfo")), all(QStringLiteral("zctp"))}},
        {QStringLiteral("Chk_dzyhpfl"),
         QStringLiteral("清除易耗品分类数据"),
         {tree(QStringLiteral("dzyhpfl"))}},
        {QStringLiteral("Chk_dzyhpcklx"),
         QStringLiteral("清除出库类型数据"),
         {all(QStringLiteral("cklx_set"))}},
        {QStringLiteral("Chk_dzyhpgysbill"),
         QStringLiteral("清除供应商账务信息数据"),
         {all(QStringLiteral("gysyfyt"))}},
        {QStringLiteral("Chk_bmfl"), QStringLiteral("清除部门分类数据"), {tree(QStringLiteral("bmfl"))}},
        {QStringLiteral("Chk_cfdd"), QStringLiteral("清除存放地点数据"), {all(QStringLiteral("cfdd_set"))}},
        {QStringLiteral("Chk_zjfs"), QStringLiteral("清除增加方式数据"), {all(QStringLiteral("zjfs_set"))}},
        {QStringLiteral("Chk_qlfs"), QStringLiteral("清除清理方式数据"), {all(QStringLiteral("qlfs_set"))}},
        {QStringLiteral("Chk_zdylb2"), QStringLiteral("清除自定义列表二数据"), {all(QStringLiteral("zdy2"))}},
        {QStringLiteral("Chk_zdylb4"), QStringLiteral("清除自定义列表四数据"), {all(QStringLiteral("zdy4"))}},
        {QStringLiteral("Chk_zcmc"), QStringLiteral("清除资产名称数据"), {all(QStringLiteral("zcmc_set"))}},
        {QStringLiteral("Chk_fszc"),
         QStringLiteral("清除附属资产设备数据"),
         {all(QStringLiteral("zc_fssb"))}},
    };
}

} // namespace

const QList<ClearingItem> &DataClearing::Items(Tab tab)
{
    // Built once, on the first call; the references returned stay valid for the rest of the
    // program.
    static const QList<ClearingItem> dateRange = dateRangeItems();
    static const QList<ClearingItem> baseData = baseDataItems();
    // Any value other than DateRange gives the base-data list.
    return tab == Tab::DateRange ? dateRange : baseData;
}

TransactionResult DataClearing::Clear(Tab tab, const QList<bool> &ticked, const QDate &start,
                                      const QDate &end, const std::function<void(int)> &progress)
{
    const QList<ClearingItem> &items = Items(tab);
    // Formatted once, outside the work, so every run of the work binds the same text.
    const QString s = DateText(start);
    const QString e = DateText(end);
    // All ticked items run as one piece of work handed to RunInTransaction, whose result is
    // returned unchanged.
    return RunInTransaction([&] {
        for (int k = 0; k < items.size(); ++k) {
            // value(k) gives false past the end of ticked, so a shorter list leaves the remaining
            // items unticked.
            if (ticked.value(k)) {
                for (const QString &sql : items.at(k).statements) {
                    if (tab == Tab::BaseData)
                        Execute(sql);
                    else if (sql.contains(QStringLiteral(" ") + kLogTable + QStringLiteral(" ")))
                        Execute(sql, {s + QStringLiteral(" 00:00:00"), e + QStringLiteral(" 23:59:59")});
                    else
                        Execute(sql, {s, e});
                }
            }
            // Called after each item, ticked or not, except the last: with the 12 date-range
            // items, progress receives 1 to 11.
            if (progress && k + 1 < items.size())
                progress(k + 1);
        }
    });
}

MessageText DataClearing::NothingTicked(Tab tab)
{
    // A warning whose text names the tab where no box was ticked.
    return {QStringLiteral("提示"),
            tab == Tab::DateRange ? QStringLiteral("没有选择按时间段清除数据的项目！")
                                  : QStringLiteral("没有选择要清理的基础数据的项目！"),
            MessageIcon::Warning};
}

MessageText DataClearing::Question(Tab tab)
{
    // The question asked before clearing; its text warns that the program then exits and
    // disconnects every client.
    return {QStringLiteral("提示"),
            tab == Tab::DateRange
                ? QStringLiteral("确实要清除所选择项目的指定时间段内的数据吗？\r\r数据清除后，软件将退出并断"
                                 "开所有的客户端！")
                : QStringLiteral(
                      "确实要清除所选择项目的基础数据吗？数据清除后，\r\r软件将退出并断开所有的客户端！"),
            MessageIcon::Question};
}

MessageText DataClearing::Success(Tab tab)
{
    // The base-data text also asks the user to log in again.
    return {QStringLiteral("提示"),
            tab == Tab::DateRange ? QStringLiteral("指定时间段内的数据清除成功！")
                                  : QStringLiteral("基础数据全部清除成功，请重新登陆软件！"),
            MessageIcon::Information};
}

} // namespace lumora
