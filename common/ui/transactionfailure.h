// How a window tells a transaction that was not committed: the work's own refusal (a check, or
// other workstations' saves standing in the way every time) as it is, any other failure in the
// standard error dialog headed "保存数据失败：".
#pragma once

#include "db.h"

class QWidget;

namespace lumora {

void ShowTransactionFailure(const TransactionResult &result, QWidget *parent);

} // namespace lumora
