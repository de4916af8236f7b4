/*
 * Holds the fixed list of operator rights, each a column of the operator table paired with a
 * caption, in five captioned groups in rights-tree order. tables() builds three views of that list
 * once: the groups, a flat column list and a column-to-caption map. The public functions return
 * those views. OperatorHasPermission checks a column against the map before putting it into
 * statement text, and reads the operator's value from the database on every call.
 */
#include "permissions.h"

#include "db.h"

#include <QDebug>
#include <QHash>

#include <cstddef>

using namespace Qt::StringLiterals;

namespace lumora {

namespace {

// The rights in the order of the rights tree; the order is also the order of the columns.
const PermissionColumn kGroup1[] = {
    {"xtgl_modi_pass", u"修改口令"},
    {"xtgl_add_edit_user", u"添加或删除操作员"},
    {"xtgl_setquanxian", u"设置操作员权限"},
    {"xtgl_xtrz", u"系统日志"},
    {"xtgl_xtcs", u"系统参数"},
};

// Each column name is plain ASCII, read with fromLatin1 in tables(); each caption is UTF-16 text,
// read with fromUtf16.
const PermissionColumn kGroup2[] = {
    {"base_bmyg", u"部门及保管人员管理"},
    {"base_bmyg_addbm", u"部门及保管人员管理--新增部门"},
    {"base_bmyg_editbm", u"部门及保管人员管理--修改部门"},
    {"base_bmyg_deletebm", u"部门及保管人员管理--删除部门"},
    {"base_bmyg_del_all_bm", u"部门及保管人员管理--清空部门"},
    {"base_bmyg_addyg", u"部门及保管人员管理--新增人员"},
    {"base_bmyg_edityg", u"部门及保管人员管理--修改人员"},
    {"base_bmyg_deleteyg", u"部门及保管人员管理--删除人员"},
    {"base_bmyg_inexcel", u"部门及保管人员管理--数据导入"},
    {"base_bmyg_report_designer", u"部门及保管人员管理--报表设计"},
    {"base_zclb", u"资产分类设置"},
    {"base_zclb_del_all", u"资产分类设置--清空分类"},
    {"base_zcmc_set", u"资产名称设置"},
    {"base_cfdd_set", u"存放地点设置"},
    {"base_syqk_set", u"使用情况设置"},
    {"base_zjfs_set", u"增加方式设置"},
    {"base_jldw_set", u"计量单位设置"},
    {"base_qlfs_set", u"清理方式设置"},
    {"base_zdylb_set", u"自定义列表设置"},
    {"base_zdy_set", u"自定义字段设置"},
    {"base_gsxx_set", u"单位信息修改"},
};

const PermissionColumn kGroup3[] = {
    {"zcgl_addzc", u"新增资产"},
    {"zcgl_copyaddzc", u"复制新增"},
    {"zcgl_editzc", u"编辑资产"},
    {"zcgl_zccf", u"资产拆分"},
    {"zcgl_deletezc", u"删除资产"},
    {"zcgl_zctp", u"查看当前资产图片"},
    {"zcgl_batch_editzc", u"批量修改资产"},
    {"zcgl_frominexcel", u"资产导入"},
    {"zcgl_zcql", u"资产清理"},
    {"zcgl_zcql_info", u"资产清理查询"},
    {"zcgl_zcql_info_restore", u"资产清理查询--恢复资产"},
    {"zcgl_zcql_info_del", u"资产清理查询--删除"},
    {"zcgl_zcql_info_designer_zcql", u"资产清理查询--设计资产清理报表"},
    {"zcgl_zcql_info_designer_single", u"资产清理查询--设计单个清理凭证"},
    {"zcgl_zcql_info_designer_batch", u"资产清理查询--设计同一批次清理凭证"},
    {"zcgl_zcjc", u"资产借出"},
    {"zcgl_zcjc_info", u"资产借出查询"},
    {"zcgl_zcjc_info_edit", u"资产借出查询--修改借出资产"},
    {"zcgl_zcjc_info_del", u"资产借出查询--删除借出资产"},
    {"zcgl_zcjc_info_designer_zcjc", u"资产借出查询--设计资产借出报表"},
    {"zcgl_zcjc_info_designer_single", u"资产借出查询--设计单个借出凭证"},
    {"zcgl_zcjc_info_designer_batch", u"资产借出查询--设计同一批次借出凭证"},
    {"zcgl_zcgh", u"资产归还"},
    {"zcgl_zcgh_info", u"资产归还查询"},
    {"zcgl_zcgh_info_del", u"资产归还查询--删除"},
    {"zcgl_zcgh_designer_info", u"资产归还查询--设计资产归还报表"},
    {"zcgl_zcgh_designer_single", u"资产归还查询--设计资产归还凭证"},
    {"zcgl_zcdb", u"资产调拨"},
    {"zcgl_zcdb_info", u"资产调拨查询"},
    {"zcgl_zcdb_info_edit", u"资产调拨查询--修改调拨资产"},
    {"zcgl_zcdb_info_del", u"资产调拨查询--删除调拨资产"},
    {"zcgl_zcdb_info_designer_zcdb", u"资产调拨查询--设计资产调拨报表"},
    {"zcgl_zcdb_info_designer_single", u"资产调拨查询--设计单个调拨凭证"},
    {"zcgl_zcdb_info_designer_batch", u"资产调拨查询--设计同一批次调拨凭证"},
    {"zcgl_zcwx", u"资产维修"},
    {"zcgl_zcwx_info", u"资产维修查询"},
    {"zcgl_zcwx_info_edit", u"资产维修查询--修改维修资产"},
    {"zcgl_zcwx_info_del", u"资产维修查询--删除维修资产"},
    {"zcgl_zcwx_info_designer_info", u"资产维修查询--设计资产维修报表"},
    {"zcgl_zcwx_info_designer_single", u"资产维修查询--设计资产维修凭证"},
    {"zcgl_zcpd", u"资产盘点"},
    {"zcgl_zcpd_csh", u"资产盘点--初始化"},
    {"zcgl_zcpd_indata", u"资产盘点--导入外部盘点数据"},
    {"zcgl_zcpd_save", u"资产盘点--保存数据"},
    {"zcgl_zcpd_designer", u"资产盘点--报表设计"},
    {"zcgl_zcpd_info", u"资产盘点查询"},
    {"zcgl_zcpd_info_del", u"资产盘点查询--删除"},
    {"zcgl_zcpd_info_designer", u"资产盘点查询--报表设计"},
    {"zcgl_zczj", u"资产计提折旧"},
    {"zcgl_zczj_save", u"资产计提折旧--保存数据"},
    {"zcgl_zczj_designer_ptbb1", u"资产计提折旧--设计普通报表(一)"},
    {"zcgl_zczj_designer_ptbb2", u"资产计提折旧--设计普通报表(二)"},
    {"zcgl_zczj_designer_zcfl", u"资产计提折旧--设计按资产分类报表"},
    {"zcgl_zczj_designer_sybm", u"资产计提折旧--设计按使用部门报表"},
    {"zcgl_zczj_designer_zcfl_hz", u"资产计提折旧--设计按资产分类汇总报表"},
    {"zcgl_zczj_designer_sybm_hz", u"资产计提折旧--设计按使用部门汇总报表"},
    {"zcgl_fssb_add", u"附属资产设备--新增"},
    {"zcgl_fssb_copyadd", u"附属资产设备--复制新增"},
    {"zcgl_fssb_edit", u"附属资产设备--修改"},
    {"zcgl_fssb_delete", u"附属资产设备--删除"},
    {"zcgl_fssb_designer_wtmbqk", u"附属资产设备--设计无条码标签卡"},
    {"zcgl_fssb_designer_barcode1", u"附属资产设备--设计条码标签卡①"},
    {"zcgl_fssb_designer_barcode2", u"附属资产设备--设计条码标签卡②"},
    {"zcgl_fssb_designer_barcode3", u"附属资产设备--设计条码标签卡③"},
};

const PermissionColumn kGroup4[] = {
    {"tjbb_zcslfx", u"资产统计图表分析"},
    {"tjbb_zcbq_wtm", u"固定资产标签(无条码)"},
    {"tjbb_zcbq_barcode1", u"固定资产条码标签①"},
    {"tjbb_zcbq_barcode2", u"固定资产条码标签②"},
    {"tjbb_zcbq_barcode3", u"固定资产条码标签③"},
    {"tjbb_dak_one", u"固定档案卡①"},
    {"tjbb_dak_two", u"固定档案卡②"},
    {"tjbb_dak_three", u"固定档案卡③(含附属资产)"},
    {"tjbb_dak_four", u"固定档案卡④(含附属资产)"},
    {"tjbb_baseinfo", u"固定资产基本信息表"},
    {"tjbb_zcdq", u"固定资产到期档案表"},
    {"tjbb_currentzc_one", u"当前固定资产详细报表①"},
    {"tjbb_currentzc_two", u"当前固定资产详细报表②"},
    {"tjbb_fzprint", u"固定资产分组统计报表"},
    {"tjbb_bbsj", u"报表设计管理"},
    {"tjbb_bbhf", u"报表恢复管理"},
};

// Any column added to these arrays also becomes a name that OperatorHasPermission puts into its
// statement, so it must exist as a column of operator.
const PermissionColumn kGroup5[] = {
    {"dzyhp_wpgl", u"物品资料管理"},
    {"dzyhp_yhpfl", u"易耗品分类"},
    {"dzyhp_rklxset", u"入库类型"},
    {"dzyhp_cklxset", u"出库类型"},
    {"dzyhp_gyszl", u"供应商资料"},
    {"dzyhp_rkdj", u"入库登记"},
    {"dzyhp_rkdj_addwp", u"入库登记--新物品"},
    {"dzyhp_rkinfo", u"入库单查询"},
    {"dzyhp_rkinfo_fk", u"入库单查询--付款"},
    {"dzyhp_rkinfo_delete", u"入库单查询--删除单据"},
    {"dzyhp_rkinfo_designer_rkd", u"入库单查询--设计入库单报表"},
    {"dzyhp_rkinfo_designer_rkdhz", u"入库单查询--设计入库单总报表"},
    {"dzyhp_rkinfo_designer_rkdinfo", u"入库单查询--设计入库详单报表"},
    {"dzyhp_ckdj", u"出库登记"},
    {"dzyhp_ckinfo", u"出库单查询"},
    {"dzyhp_ckinfo_tk", u"出库单查询--退款"},
    {"dzyhp_ckinfo_delete", u"出库单查询--删除单据"},
    {"dzyhp_ckinfo_designer_ckd", u"出库单查询--设计出库单报表"},
    {"dzyhp_ckinfo_designer_ckdhz", u"出库单查询--设计出库单总报表"},
    {"dzyhp_ckinfo_designer_ckdinfo", u"出库单查询--设计出库详单报表"},
    {"dzyhp_kcpd", u"库存盘点"},
    {"dzyhp_pdinfo", u"盘点单查询"},
    {"dzyhp_pdinfo_delete", u"盘点单查询--删除"},
    {"dzyhp_pdinfo_designer_pdd", u"盘点单查询--设计盘点单报表"},
    {"dzyhp_pdinfo_designer_pddinfo", u"盘点单查询--设计盘点详单报表"},
    {"dzyhp_kctj", u"物品库存统计"},
    {"dzyhp_kctj_editcbj", u"物品库存统计--修改成本价"},
    {"dzyhp_kctj_kcalert", u"库存警戒物品"},
    {"dzyhp_kctj_kcalert_edit", u"库存警戒物品--修改库存警戒值"},
    {"dzyhp_gysbill", u"供应商账务查询"},
    {"dzyhp_gysyfk", u"供应商应付款"},
    {"dzyhp_gysyfk_fk", u"供应商应付款--付款"},
    {"dzyhp_gysyfk_designer", u"供应商应付款--报表设计"},
    {"dzyhp_gysytk", u"供应商应退款"},
    {"dzyhp_gysytk_tk", u"供应商应退款--退款"},
    {"dzyhp_gysytk_designer", u"供应商应退款--报表设计"},
};

// groups keeps the tree order, and columns holds the same leaves flattened in that order. captions
// maps each column to its caption and also serves as the set of known columns.
struct Tables {
    QList<PermissionGroup> groups;
    QStringList columns;
    QHash<QString, QString> captions;
};

// The array size comes from the reference parameter, so each group gets exactly the entries of its
// array.
template <std::size_t N>
PermissionGroup makeGroup(const QString &caption, const PermissionColumn (&leaves)[N])
{
    PermissionGroup group;
    group.caption = caption;
    for (const PermissionColumn &leaf : leaves)
        group.leaves.append(leaf);
    return group;
}

const Tables &tables()
{
    // A function-local static is built on the first call, and C++ makes that initialization
    // thread-safe. Every later call returns the same object, so the references handed out stay
    // valid for the rest of the program.
    static const Tables instance = [] {
        Tables t;
        t.groups = {
            makeGroup(u"系统管理"_s, kGroup1),       makeGroup(u"基础数据"_s, kGroup2),
            makeGroup(u"资产管理"_s, kGroup3),       makeGroup(u"统计报表"_s, kGroup4),
            makeGroup(u"低值易耗品管理"_s, kGroup5),
        };
        for (const PermissionGroup &group : t.groups) {
            for (const PermissionColumn &leaf : group.leaves) {
                const QString column = QString::fromLatin1(leaf.column);
                t.columns.append(column);
                // A column repeated across the arrays would appear twice in columns but once in
                // captions, since QHash::insert keeps the later caption.
                t.captions.insert(column, QString::fromUtf16(leaf.caption));
            }
        }
        return t;
    }();
    return instance;
}

} // namespace

const QList<PermissionGroup> &PermissionGroups()
{
    return tables().groups;
}

const QStringList &PermissionColumns()
{
    return tables().columns;
}

// Membership in the caption map is the only test of a known right.
bool IsPermissionColumn(const QString &column)
{
    return tables().captions.contains(column);
}

QString PermissionCaption(const QString &column)
{
    // An unknown column gives an empty QString, the default of QHash::value.
    return tables().captions.value(column);
}

MessageText PermissionRefusal()
{
    return {u"提示"_s, u"对不起，您没有这个权限！"_s, MessageIcon::Information};
}

bool OperatorHasPermission(const QString &operatorName, const QString &column)
{
    // Only names from the table above ever reach the statement text.
    if (!IsPermissionColumn(column)) {
        // An unknown column is logged and denied rather than thrown, so a misspelt name in calling
        // code shows up as a missing right.
        qWarning("CheckPermission: \"%s\" is no permission column", qPrintable(column));
        return false;
    }
    // Read afresh each time: rights saved on another workstation count at once.
    const QVariant granted = QueryValue(
        u"select `"_s + column + u"` from operator where czy=? order by id limit 1"_s, {operatorName});
    // No row, NULL and 0 all deny; any nonzero number grants, and non-numeric text converts to 0
    // and denies.
    return granted.isValid() && !granted.isNull() && granted.toInt() != 0;
}

} // namespace lumora
