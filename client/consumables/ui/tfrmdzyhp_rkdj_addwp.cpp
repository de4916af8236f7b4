#include "tfrmdzyhp_rkdj_addwp.h"

namespace lumora {

Tfrmdzyhp_rkdj_addwp::Tfrmdzyhp_rkdj_addwp(const QString &number, const QString &draftKey, QWidget *parent)
    : QDialog(parent), m_number(number), m_draftKey(draftKey)
{
}

void Tfrmdzyhp_rkdj_addwp::FormShow() {}
void Tfrmdzyhp_rkdj_addwp::BtnAutoIDClick() {}
void Tfrmdzyhp_rkdj_addwp::BtnSaveClick() {}

} // namespace lumora
