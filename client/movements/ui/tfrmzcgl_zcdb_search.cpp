/*
 * Builds the transfer records' search dialog by handing MovementSearchDialog the transfer search
 * form, the field list below and one checkable transfer-date range with its pair of date pickers.
 */
#include "tfrmzcgl_zcdb_search.h"

namespace lumora {

namespace {

using K = MovementSearchField::Kind;

// Each entry pairs a widget name with its caption; entries with a Kind get their choices from
// departments, custodians or a named dictionary source, and the rest keep the default kind. Both
// storage-place fields draw on the same cfdd_set source.
QList<MovementSearchField> TransferSearchFields()
{
    return {{"Edtzcbh", "资产编号"},
            {"Cmbzcmc", "资产名称", K::Dictionary, "zcmc_set"},
            {"Edtggxh", "规格型号"},
            {"Cmbsyqk", "使用情况", K::Dictionary, "syqk_set"},
            {"Edtdcbm", "调出部门", K::Department},
            {"Edtdrbm", "调入部门", K::Department},
            {"Cmbycfdd", "原存放地点", K::Dictionary, "cfdd_set"},
            {"Cmbxcfdd", "现存放地点", K::Dictionary, "cfdd_set"},
            {"Cmbybgry", "原保管人员", K::Custodian},
            {"Cmbxbgry", "现保管人员", K::Custodian},
            {"Edtdbr", "调 拨 人"},
            {"Edtpzr", "批 准 人"},
            {"Edtbz", "备    注"}};
}

} // namespace

Tfrmzcgl_zcdb_search::Tfrmzcgl_zcdb_search(RecordListWindow *list, QWidget *parent)
    : MovementSearchDialog(list, TransferSearchForm(), TransferSearchFields(), -1,
                           {{"Check1", "调拨日期", "DB_DTP1", "DB_DTP2"}}, parent)
{
    setObjectName(QStringLiteral("frmzcgl_zcdb_search"));
}

} // namespace lumora
