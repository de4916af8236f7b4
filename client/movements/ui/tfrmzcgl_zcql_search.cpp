/*
 * Builds the disposal records search dialog from eleven search fields and one date range on the
 * disposal date, read from QL_DTP1 and QL_DTP2 and switched by Check1.
 */
#include "tfrmzcgl_zcql_search.h"

#include "disposalrecords.h"

namespace lumora {

// Where the lend search passes 10, this one passes -1; what either value does is decided by
// MovementSearchDialog.
Tfrmzcgl_zcql_search::Tfrmzcgl_zcql_search(RecordListWindow *list, QWidget *parent)
    : MovementSearchDialog(list, DisposalSearchForm(),
                           // Disposal fields from the record, asset fields from its archived card.
                           {{"Edtzcbh", "资产编号"},
                            {"Cmbzcmc", "资产名称", MovementSearchField::Kind::Dictionary, "zcmc_set"},
                            {"Edtggxh", "规格型号"},
                            {"Cmbsyqk", "使用情况", MovementSearchField::Kind::Dictionary, "syqk_set"},
                            {"Edtsybm", "使用部门", MovementSearchField::Kind::Department},
                            {"Cmbcfdd", "存放地点", MovementSearchField::Kind::Dictionary, "cfdd_set"},
                            {"Cmbbgry", "保管人员", MovementSearchField::Kind::Custodian},
                            {"Cmbqlfs", "清理方式", MovementSearchField::Kind::Dictionary, "qlfs_set"},
                            {"Edtqlr", "清 理 人"},
                            {"Edtpzr", "批 准 人"},
                            {"Edtbz", "备    注"}},
                           -1, {{"Check1", "清理日期", "QL_DTP1", "QL_DTP2"}}, parent)
{
    setObjectName(QStringLiteral("frmzcgl_zcql_search"));
}

} // namespace lumora
