/*
 * Supplies the repair records list's search dialog: a fixed table of ten fields and one date
 * range, handed together with the list to MovementSearchDialog.
 */
#include "tfrmzcwx_info_search.h"

namespace lumora {

namespace {

using K = MovementSearchField::Kind;

QList<MovementSearchField> RepairSearchFields()
{
    // Entries with only a control name and a caption take the default kind; two are Dictionary
    // entries that carry a set name, and one is a Department field.
    return {{"Edtzcbh", "资产编号"},
            {"Cmbzcmc", "资产名称", K::Dictionary, "zcmc_set"},
            {"Edtggxh", "规格型号"},
            {"Edtsybm", "使用部门", K::Department},
            {"Cmbsyqk", "使用情况", K::Dictionary, "syqk_set"},
            {"Edtxlyy", "修理原因"},
            {"Edtwxqk", "维修情况"},
            {"Edtpjsm", "配件说明"},
            {"Edtpzr", "批 准 人"},
            {"Edtbz", "备    注"}};
}

} // namespace

Tfrmzcwx_info_search::Tfrmzcwx_info_search(RecordListWindow *list, QWidget *parent)
    : MovementSearchDialog(list, RepairSearchForm(), RepairSearchFields(), 7,
                           {{"Check1", "修理日期", "DTP1", "DTP2"}}, parent)
{
    setObjectName(QStringLiteral("frmzcwx_info_search"));
}

} // namespace lumora
