/*
 * Builds the lend records search dialog from ten search fields and two date ranges, one on the
 * lend date and one on the planned return date, and hands them with LendSearchForm to
 * MovementSearchDialog.
 */
#include "tfrmzcgl_zcjc_search.h"

namespace lumora {

namespace {

using K = MovementSearchField::Kind;

// Each entry pairs a widget name with its label; an entry that names a kind is built as that kind,
// with the dictionary set it names.
QList<MovementSearchField> LendSearchFields()
{
    return {{"Edtzcbh", "资产编号"},
            {"Cmbzcmc", "资产名称", K::Dictionary, "zcmc_set"},
            {"Edtggxh", "规格型号"},
            {"Edtjcbm", "借出部门", K::Department},
            {"Cmbsyqk", "使用情况", K::Dictionary, "syqk_set"},
            {"Edtjcr", "借 出 人"},
            {"Edtjybm", "借用部门", K::Department},
            {"Edtjyr", "借 用 人"},
            {"Edtpzr", "批 准 人"},
            {"Edtbz", "备    注"}};
}

} // namespace

// The 10 passed here equals the number of entries in LendSearchFields; the disposal search passes
// -1 in the same place.
Tfrmzcgl_zcjc_search::Tfrmzcgl_zcjc_search(RecordListWindow *list, QWidget *parent)
    : MovementSearchDialog(list, LendSearchForm(), LendSearchFields(), 10,
                           {{"Check1", "借出日期", "HireOut_DTP1", "HireOut_DTP2"},
                            {"Check2", "拟还日期", "Return_DTP1", "Return_DTP2"}},
                           parent)
{
    setObjectName(QStringLiteral("frmzcgl_zcjc_search"));
}

} // namespace lumora
