// The voucher an entry window prints for the record it saved: the template over the rows read
// for that record alone (by id), under the voucher's company line.
#pragma once

#include "reportdata.h"
#include "reportprinting.h"

#include <QString>

#include <functional>

class QWidget;

namespace lumora {

struct MovementVoucher {
    QString templateFile{}; // "zcjc.rmf"
    QString title{};        // the preview's caption
    CompanyLine companyLine = CompanyLine::Alone;
    std::function<ReportRows()> rows{}; // read after the right, as RMDBDataSet1
};

void PrintMovementVoucher(const MovementVoucher &voucher, QWidget *parent);

} // namespace lumora
