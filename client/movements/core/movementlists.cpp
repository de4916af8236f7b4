/*
 * Holds the fixed settings of the five movement record lists: SQL, ordering, hints, export and
 * print texts, and report files. Each list is built by its own function, and the five are
 * collected once into a static list. MovementList finds a list by its key, and PrintedCountText
 * gives the printed-records count text.
 */
#include "movementlists.h"

#include <stdexcept>

namespace lumora {

namespace {

MovementListConfig Lends()
{
    MovementListConfig c;
    // The key is what MovementList matches. The select joins zcinfo for the asset's name, model,
    // department (as jcbm) and usage.
    c.key = QStringLiteral("zcjc");
    c.table = QStringLiteral("zc_jc");
    c.caption = QStringLiteral("资产借出情况查询");
    c.select = QStringLiteral(
        "SELECT zc_jc.zcbh, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm AS jcbm, zcinfo.syqk, zc_jc.jcrq, "
        "zc_jc.jcr, "
        "zc_jc.jybm, zc_jc.jyr, zc_jc.jysl, zc_jc.pzr, zc_jc.nhrq, zc_jc.bz, zc_jc.jc_id, zc_jc.id "
        "FROM zc_jc JOIN zcinfo ON zc_jc.zcbh = zcinfo.zcbh");
    // The id column is named with its table because the select joins a second table.
    c.idColumn = QStringLiteral("zc_jc.id");
    // Sorting by jc_id before id keeps the rows of one lend number together, in id order.
    c.order = QStringLiteral(" ORDER BY zc_jc.jc_id, zc_jc.id");
    c.gridHint = QStringLiteral("双击修改；鼠标右键，可以设置表格属性！");
    // Of the five lists, only lends set the export and design button captions.
    c.exportButton = QStringLiteral("导出(&E)");
    c.designButton = QStringLiteral("报表设计(&N)");
    c.exportEmpty = QStringLiteral("没有要导出的资产借出情况数据！");
    c.exportQuestion = QStringLiteral("确实要导出资产借出情况数据到EXCEL文件吗？");
    c.exportFileName = QStringLiteral("资产借出情况");
    c.printEmpty = QStringLiteral("表格内没有要打印的资产借出情况数据！");
    // Each print entry pairs a menu action's name with its caption, report file and company-line
    // layout. The report uses the prefixed line, and the vouchers use the line alone.
    c.prints = {
        {"pop_print_zcjcinfo", "打印资产借出报表", "zcjc_info.rmf", CompanyLine::Prefixed, true},
        {"pop_print_zcjcpz", "打印单个资产借出凭证", "zcjc.rmf", CompanyLine::Alone},
        {"pop_print_zcjcpz_batch", "打印同一批资产借出凭证", "zcjc_batch.rmf", CompanyLine::Alone},
    };
    // Each design entry pairs an action with its caption, the report file it edits, and a further
    // name of its own.
    c.designs = {
        {"pop_desinger_zcjc_report", "设计资产借出报表", "zcjc_info.rmf", "zcgl_zcjc_info_designer_zcjc",
         true},
        {"pop_desinger_single", "设计单个资产借出凭证", "zcjc.rmf", "zcgl_zcjc_info_designer_single"},
        {"pop_desinger_batch", "设计同一批资产借出凭证", "zcjc_batch.rmf", "zcgl_zcjc_info_designer_batch"},
    };
    return c;
}

MovementListConfig Returns()
{
    MovementListConfig c;
    c.key = QStringLiteral("zcgh");
    c.table = QStringLiteral("zc_gh");
    c.caption = QStringLiteral("资产归还情况查询");
    // Like the lend list, this select takes the department as jcbm, so both lists share that
    // column name.
    c.select = QStringLiteral("SELECT zc_gh.zcbh, zcinfo.zcmc, zcinfo.ggxh, zcinfo.syqk, zcinfo.sybm AS "
                              "jcbm, zc_gh.jybm, zc_gh.jcr, "
                              "zc_gh.jyr, zc_gh.jysl, zc_gh.jcpzr, zc_gh.jcrq, zc_gh.nhrq, zc_gh.ghrq, "
                              "zc_gh.zxr, zc_gh.zxpzr, zc_gh.bz, "
                              "zc_gh.gh_id, zc_gh.id FROM zc_gh JOIN zcinfo ON zc_gh.zcbh = zcinfo.zcbh");
    c.idColumn = QStringLiteral("zc_gh.id");
    // Ordered by return number, then by id, like the lend list.
    c.order = QStringLiteral(" ORDER BY zc_gh.gh_id, zc_gh.id");
    // Unlike lends, transfers and repairs, this hint has no 双击修改.
    c.gridHint = QStringLiteral("鼠标右键，可以设置表格属性！");
    c.exportEmpty = QStringLiteral("没有要导出的资产归还数据！");
    c.exportQuestion = QStringLiteral("确实要导出资产归还情况数据到EXCEL文件吗？");
    c.exportFileName = QStringLiteral("资产归还情况");
    c.printEmpty = QStringLiteral("表格内没有要打印的资产归还情况数据！");
    c.prints = {
        {"pop_print_zcghinfo", "打印资产归还报表", "zcgh_info.rmf", CompanyLine::Prefixed},
        {"pop_print_zcghpz", "打印资产归还凭证", "zcgh.rmf", CompanyLine::Alone},
    };
    c.designs = {
        {"pop_desinger_zcgh_report", "设计资产归还报表", "zcgh_info.rmf", "zcgl_zcgh_designer_info"},
        {"pop_desinger_single", "设计资产归还凭证", "zcgh.rmf", "zcgl_zcgh_designer_single"},
    };
    return c;
}

MovementListConfig Transfers()
{
    MovementListConfig c;
    c.key = QStringLiteral("zcdb");
    c.table = QStringLiteral("zc_db");
    c.caption = QStringLiteral("资产调拨情况查询");
    // Unlike lends and returns, this select takes no department from zcinfo. The departments shown
    // are dcbm and drbm from zc_db.
    c.select = QStringLiteral(
        "SELECT zc_db.zcbh, zcinfo.zcmc, zcinfo.ggxh, zcinfo.syqk, zc_db.dbrq, zc_db.dcbm, zc_db.drbm, "
        "zc_db.ycfdd, zc_db.xcfdd, zc_db.ybgry, zc_db.xbgry, zc_db.dbr, zc_db.pzr, zc_db.bz, zc_db.db_id, "
        "zc_db.id "
        "FROM zc_db JOIN zcinfo ON zc_db.zcbh = zcinfo.zcbh");
    c.idColumn = QStringLiteral("zc_db.id");
    c.order = QStringLiteral(" ORDER BY zc_db.db_id, zc_db.id");
    c.gridHint = QStringLiteral("双击修改；鼠标右键，可以设置表格属性！");
    c.exportEmpty = QStringLiteral("表格内没有要导出的资产调拨数据！");
    c.exportQuestion = QStringLiteral("确实要导出资产调拨情况数据到EXCEL文件吗？");
    c.exportFileName = QStringLiteral("资产调拨情况");
    c.printEmpty = QStringLiteral("表格内没有要打印的资产调拨情况数据！");
    // Transfers, like lends and disposals, offer a batch voucher besides the single one. Returns
    // and repairs do not.
    c.prints = {
        {"pop_print_zcdbinfo", "打印资产调拨报表", "zcdb_info.rmf", CompanyLine::Prefixed},
        {"pop_print_zcdbpz", "打印单个资产调拨凭证", "zcdb.rmf", CompanyLine::Alone},
        {"pop_print_zcdbpz_batch", "打印同一批资产调拨凭证", "zcdb_batch.rmf", CompanyLine::Alone},
    };
    c.designs = {
        {"pop_designer_zcdbinfo", "设计资产调拨报表", "zcdb_info.rmf", "zcgl_zcdb_info_designer_zcdb"},
        {"pop_designer_singel", "设计单个资产调拨凭证", "zcdb.rmf", "zcgl_zcdb_info_designer_single"},
        {"pop_designer_batch", "设计同一批资产调拨凭证", "zcdb_batch.rmf", "zcgl_zcdb_info_designer_batch"},
    };
    return c;
}

MovementListConfig Disposals()
{
    MovementListConfig c;
    c.key = QStringLiteral("zcql");
    c.table = QStringLiteral("zc_ql");
    c.caption = QStringLiteral("资产清理情况查询");
    // Each disposal beside the card it made; one recorded before that link, beside the cards of
    // its number. The join goes by the number's index and the link picks the card among them.
    c.select = QStringLiteral(
        "SELECT zc_ql.zcbh, qlzcinfo.zcmc, qlzcinfo.ggxh, qlzcinfo.syqk, qlzcinfo.sybm, qlzcinfo.cfdd, "
        "qlzcinfo.bgry, zc_ql.qlrq, zc_ql.qlfs, zc_ql.qlr, zc_ql.pzr, zc_ql.bz, zc_ql.id, zc_ql.ql_id "
        "FROM zc_ql JOIN qlzcinfo ON zc_ql.zcbh = qlzcinfo.zcbh AND "
        "(zc_ql.qlzcinfo_id IS NULL OR qlzcinfo.id = zc_ql.qlzcinfo_id)");
    // Every asset column of this list comes from qlzcinfo rather than zcinfo, while the id column
    // is zc_ql's own.
    c.idColumn = QStringLiteral("zc_ql.id");
    c.order = QStringLiteral(" ORDER BY zc_ql.ql_id, zc_ql.id");
    c.gridHint = QStringLiteral("鼠标右键，可以设置表格属性！");
    c.exportEmpty = QStringLiteral("没有要导出的资产清理数据！");
    c.exportQuestion = QStringLiteral("确实要导出资产清理情况数据到EXCEL文件吗？");
    c.exportFileName = QStringLiteral("资产清理情况");
    c.printEmpty = QStringLiteral("表格内没有要打印的资产清理情况数据！");
    // The trailing blanks of two items are the menu's own texts.
    c.prints = {
        {"pop_print_zcqlinfo", "打印资产清理报表", "zcql_info.rmf", CompanyLine::Prefixed},
        {"pop_print_zcqlpz", "打印单个资产清理凭证 ", "zcql.rmf", CompanyLine::Alone},
        {"pop_print_zcqlpz_batch", "打印同一批资产清理凭证", "zcql_batch.rmf", CompanyLine::Alone},
    };
    // The single voucher's design caption keeps the same trailing blank as its print caption.
    c.designs = {
        {"pop_designer_zcql_report", "设计资产清理报表", "zcql_info.rmf", "zcgl_zcql_info_designer_zcql"},
        {"pop_designer_single", "设计单个资产清理凭证 ", "zcql.rmf", "zcgl_zcql_info_designer_single"},
        {"pop_designer_batch", "设计同一批资产清理凭证", "zcql_batch.rmf", "zcgl_zcql_info_designer_batch"},
    };
    return c;
}

MovementListConfig Repairs()
{
    MovementListConfig c;
    c.key = QStringLiteral("zcwx");
    c.table = QStringLiteral("zc_wx");
    c.caption = QStringLiteral("资产维修情况查询");
    // Repairs select sybm under its own name, not as jcbm.
    c.select = QStringLiteral(
        "SELECT zc_wx.zcbh, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm, zcinfo.syqk, zc_wx.xlrq, zc_wx.xlyy, "
        "zc_wx.wxqk, zc_wx.wxfy, zc_wx.pjsm, zc_wx.pzr, zc_wx.bz, zc_wx.id "
        "FROM zc_wx JOIN zcinfo ON zc_wx.zcbh = zcinfo.zcbh");
    // Repairs set no order string, since they have no document number to sort by (see
    // MovementDocSeries).
    c.idColumn = QStringLiteral("zc_wx.id");
    c.gridHint = QStringLiteral("双击修改；鼠标右键，可以设置表格属性！");
    c.exportEmpty = QStringLiteral("表格内没有要导出的资产维修数据！");
    c.exportQuestion = QStringLiteral("确实要导出资产维修情况数据到EXCEL文件吗？");
    c.exportFileName = QStringLiteral("资产维修情况");
    c.printEmpty = QStringLiteral("表格内没有要打印的资产维修情况数据！");
    // Repair vouchers carry the prefixed company line like the report.
    c.prints = {
        {"pop_print_zcwxinfo", "打印资产维修报表", "zcwx_info.rmf", CompanyLine::Prefixed, false, true},
        {"pop_print_zcwxpz", "打印资产维修凭证", "zcwx.rmf", CompanyLine::Prefixed},
    };
    c.designs = {
        {"pop_designer_zcwxinfo", "设计资产维修报表", "zcwx_info.rmf", "zcgl_zcwx_info_designer_info"},
        {"pop_designer_singel", "设计资产维修凭证", "zcwx.rmf", "zcgl_zcwx_info_designer_single"},
    };
    return c;
}

} // namespace

const QList<MovementListConfig> &MovementLists()
{
    // Built once, on the first call. Callers iterating the list see this order, with transfers
    // first.
    static const QList<MovementListConfig> lists{Transfers(), Lends(), Returns(), Disposals(), Repairs()};
    return lists;
}

QString PrintedCountText(int rows)
{
    // The leading spaces are part of the text. For example, 12 rows give "     共打印记录数：12".
    return QStringLiteral("     共打印记录数：") + QString::number(rows);
}

const MovementListConfig &MovementList(const QString &key)
{
    // A linear search over the five lists by key; the first match is returned.
    for (const MovementListConfig &list : MovementLists()) {
        if (list.key == key)
            return list;
    }
    // An unknown key throws std::invalid_argument naming that key, rather than returning a default
    // list.
    throw std::invalid_argument("no movement list " + key.toStdString());
}

} // namespace lumora
