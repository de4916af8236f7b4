/*
 * Builds the return records' search dialog from twelve fields and three checkable date ranges for
 * lend date, expected return date and return date. Each range pairs a check box with two date
 * pickers.
 */
#include "tfrmzcgl_zcgh_search.h"

namespace lumora {

namespace {

using K = MovementSearchField::Kind;

// Both departments use the Department kind, and asset name and usage use named dictionary sources.
// The people fields and the note keep the default kind.
QList<MovementSearchField> ReturnSearchFields()
{
    return {{"Edtzcbh", "资产编号"},
            {"Cmbzcmc", "资产名称", K::Dictionary, "zcmc_set"},
            {"Edtggxh", "规格型号"},
            {"Edtjcbm", "借出部门", K::Department},
            {"Cmbsyqk", "使用情况", K::Dictionary, "syqk_set"},
            {"Edtjybm", "借用部门", K::Department},
            {"Edtjcr", "借 出 人"},
            {"Edtjyr", "借 用 人"},
            {"Edtjcpzr", "借出批准人"},
            {"Edtzxr", "注 销 人"},
            {"Edtzxpzr", "注销批准人"},
            {"Edtbz", "备    注"}};
}

} // namespace

Tfrmzcgl_zcgh_search::Tfrmzcgl_zcgh_search(RecordListWindow *list, QWidget *parent)
    : MovementSearchDialog(list, ReturnSearchForm(), ReturnSearchFields(), 8,
                           {{"Check1", "借出日期", "HireOut_DTP1", "HireOut_DTP2"},
                            {"Check2", "拟还日期", "Nihuan_DTP1", "Nihuan_DTP2"},
                            {"Check3", "归还日期", "Return_DTP1", "Return_DTP2"}},
                           parent)
{
    setObjectName(QStringLiteral("frmzcgl_zcgh_search"));
}

} // namespace lumora
