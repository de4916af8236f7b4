/*
 * Holds the fixed catalogue of restorable report templates and copies chosen factory templates
 * over the live ones. A caller checks both folders with CheckRestoreFolders, collects the ticked
 * templates' names from the pages and passes them to RestoreTemplates. RestoreTemplates checks and
 * copies the names one at a time. Each copy reads the factory file fully before touching the live
 * template, so a read failure never disturbs it. Every failure message carries the title 恢复失败 and
 * a warning icon.
 */
#include "reporttemplaterestore.h"

#include "filereplacement.h"
#include "reportprinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumora {

namespace {

// Shared by the folder checks and the copy failures, so all of them use the same title and icon.
MessageText Failure(const QString &text)
{
    return {QStringLiteral("恢复失败"), text, MessageIcon::Warning};
}

MessageText CopyFailure(const QString &fileName, const QString &reason)
{
    // Example: a failed write of zcdak1.rmf gives 报表文件“zcdak1.rmf”恢复失败： followed by the reason.
    return Failure(QStringLiteral("报表文件“%1”恢复失败：").arg(fileName) + reason);
}

// Reads the whole factory copy first, then writes it beside the template (every write checked,
// on disk) and renames it over: a failure at any step leaves the old template as it was.
std::optional<MessageText> CopyTemplate(const QString &fileName)
{
    QFile source(FactoryReportFolder() + fileName);
    if (!source.open(QIODevice::ReadOnly))
        return CopyFailure(fileName, QStringLiteral("无法读取出厂的报表文件。"));
    const QByteArray content = source.readAll();
    // readAll reports a read error only through error(), so a failed read is caught here before
    // anything is written.
    if (source.error() != QFileDevice::NoError)
        return CopyFailure(fileName, QStringLiteral("无法读取出厂的报表文件。"));

    FileReplacement file(ReportTemplatePath(fileName));
    // The steps run in order and stop at the first failure; a short write counts as a failure, and
    // the reason text comes from the replacement object with a full stop appended.
    if (!file.open() || file.write(content) != content.size() || !file.commit())
        return CopyFailure(fileName, file.reason() + QStringLiteral("。"));
    return std::nullopt;
}

} // namespace

const QList<RestorePage> &RestorePages()
{
    // Each entry's name is the template file without .rmf; the zcfz_ names are the same files
    // ReportGroups builds for the grouped report. The pages hold 20, 21, 4 and 11 templates.
    static const QList<RestorePage> pages{
        {"资产统计报表",
         {
             {"Chk_zctjbb_1", "zcbq_wtm", "固定资产标签(无条码)"},
             {"Chk_zctjbb_2", "zcbq_barcode1", "固定资产条码标签①"},
             {"Chk_zctjbb_3", "zcbq_barcode2", "固定资产条码标签②"},
             {"Chk_zctjbb_4", "zcbq_barcode3", "固定资产条码标签③"},
             {"Chk_zctjbb_5", "zcdak1", "固定资产档案卡①"},
             {"Chk_zctjbb_6", "zcdak2", "固定资产档案卡②"},
             {"Chk_zctjbb_7", "zcdak3", "固定资产档案卡③(含附属资产)"},
             {"Chk_zctjbb_8", "zcdak4", "固定资产档案卡④(含附属资产)"},
             {"Chk_zctjbb_9", "baseinfo", "固定资产基本信息表"},
             {"Chk_zctjbb_10", "zcdqinfo", "固定资产到期档案表"},
             {"Chk_zctjbb_11", "current_zc1", "当前固定资产详细报表①"},
             {"Chk_zctjbb_12", "current_zc2", "当前固定资产详细报表②"},
             {"Chk_zctjbb_13", "zcfz_sybm", "固定资产按“使用部门”分组统计报表"},
             {"Chk_zctjbb_14", "zcfz_zcfl", "固定资产按“资产分类”分组统计报表"},
             {"Chk_zctjbb_15", "zcfz_cfdd", "固定资产按“存放地点”分组统计报表"},
             {"Chk_zctjbb_16", "zcfz_syqk", "固定资产按“使用情况”分组统计报表"},
             {"Chk_zctjbb_17", "zcfz_zjfs", "固定资产按“增加方式”分组统计报表"},
             {"Chk_zctjbb_18", "zcfz_zjff", "固定资产按“折旧方法”分组统计报表"},
             {"Chk_zctjbb_19", "zcfz_bgry", "固定资产按“保管人员”分组统计报表"},
             {"Chk_zctjbb_20", "zcfz_zcmc", "固定资产按“资产名称”分组统计报表"},
         },
         "确实要将上面选择的资产统计报表恢复到初始值吗？",
         "所选的资产统计报表文件恢复成功！"},
        {"资产管理报表",
         {
             {"Chk_zcqlbb_1", "zcql_info", "资产清理报表"},
             {"Chk_zcqlbb_2", "zcql", "资产清理凭证"},
             {"Chk_zcqlbb_3", "zcql_batch", "资产批量清理表"},
             {"Chk_zcjcbb_1", "zcjc_info", "资产借出报表"},
             {"Chk_zcjcbb_2", "zcjc", "资产借出凭证"},
             {"Chk_zcjcbb_3", "zcjc_batch", "资产批量借出表"},
             {"Chk_zcghbb_1", "zcgh_info", "资产归还报表"},
             {"Chk_zcghbb_2", "zcgh", "资产归还凭证"},
             {"Chk_zcdbbb_1", "zcdb_info", "资产调拨报表"},
             {"Chk_zcdbbb_2", "zcdb", "资产调拨凭证"},
             {"Chk_zcdbbb_3", "zcdb_batch", "资产批量调拨表"},
             {"Chk_zcwxbb_1", "zcwx_info", "资产维修报表"},
             {"Chk_zcwxbb_2", "zcwx", "资产维修凭证"},
             {"Chk_zcpdbb_1", "gdzcpd_null", "资产空白盘点表"},
             {"Chk_zcpdbb_2", "zc_pd_info", "资产盘点报表"},
             {"Chk_zczjbb_1", "zczj_info", "资产折旧--普通报表一"},
             {"Chk_zczjbb_2", "zczj_ptdy2", "资产折旧--普通报表二"},
             {"Chk_zczjbb_3", "zczj_zcfl", "资产折旧--按资产分类报表"},
             {"Chk_zczjbb_4", "zczj_sybm", "资产折旧--按使用部门报表"},
             {"Chk_zczjbb_5", "zczj_zcfl_hz", "资产折旧--按资产分类汇总报表"},
             {"Chk_zczjbb_6", "zczj_sybm_hz", "资产折旧--按使用部门汇总报表"},
         },
         "确实要将上面选择的资产管理报表恢复到初始值吗？",
         "所选的资产管理报表文件恢复成功！"},
        {"附属资产设备报表",
         {
             {"Chk_fssb_bakwtm", "fszcsb_bqwtm", "附属资产设备标签卡报表(无条码)"},
             {"Chk_fssb_barcode1", "fszcsb_barcode1", "附属资产设备条码标签卡报表①"},
             {"Chk_fssb_barcode2", "fszcsb_barcode2", "附属资产设备条码标签卡报表②"},
             {"Chk_fssb_barcode3", "fszcsb_barcode3", "附属资产设备条码标签卡报表③"},
         },
         "确实要将上面选择的附属资产设备相关报表恢复初始值吗？",
         "所选的附属资产设备报表文件恢复成功！"},
        {"低值易耗品报表",
         {
             {"Chk_bgrybb", "bgry", "保管人员资料报表"},
             {"Chk_dzyhprkd_1", "rkd", "物品入库单报表"},
             {"Chk_dzyhprkd_2", "rkd_all", "物品入库单据总表"},
             {"Chk_dzyhprkd_3", "rkd_info", "物品入库详单报表"},
             {"Chk_dzyhpckd_1", "ckd", "物品出库单报表"},
             {"Chk_dzyhpckd_2", "ckd_all", "物品出库单据总表"},
             {"Chk_dzyhpckd_3", "ckd_info", "物品出库详单报表"},
             {"Chk_dzyhpkcpd_1", "kcpdd", "物品库存盘点单报表"},
             {"Chk_dzyhpkcpd_2", "pdd_info", "物品库存盘详单报表"},
             {"Chk_gysyfk", "gysyfk", "供应商应付款单报表"},
             {"Chk_gysytk", "gysytk", "供应商应退款单报表"},
         },
         "确实要将上面选择的低值易耗品报表恢复初始值吗？",
         "所选的低值易耗品报表文件恢复成功！"},
    };
    return pages;
}

MessageText NothingTickedMessage()
{
    return {QStringLiteral("提醒"), QStringLiteral("请在上面选择准备要恢复初始值的报表！"), MessageIcon::Information};
}

std::optional<MessageText> CheckRestoreFolders()
{
    // The live folder is checked first, so when both are missing only report/ is named.
    if (!QFileInfo(ReportFolder()).isDir())
        return Failure(QStringLiteral("找不到“report”这个报表文件目录！"));
    if (!QFileInfo(FactoryReportFolder()).isDir())
        return Failure(QStringLiteral("找不到“BackReport”这个备份报表文件目录！"));
    return std::nullopt;
}

std::optional<MessageText> RestoreTemplates(const QStringList &names)
{
    // An empty list copies nothing and returns nullopt; {"zcdak1", "zcfz_sybm"} copies zcdak1.rmf,
    // then zcfz_sybm.rmf.
    for (const QString &name : names) {
        const QString fileName = name + QStringLiteral(".rmf");
        // A factory copy that is missing, or is not a regular file, stops the run before its copy;
        // a directory of that name counts as missing.
        if (!QFileInfo(FactoryReportFolder() + fileName).isFile())
            return MissingReportTemplateMessage(fileName);
        if (std::optional<MessageText> failure = CopyTemplate(fileName))
            return failure;
    }
    return std::nullopt;
}

} // namespace lumora
