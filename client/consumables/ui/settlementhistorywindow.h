// "向供应商付款记录" and "供应商退款记录": every payment of one stock-in, or every refund of one
// return, those made at entry and those made later; exported and printed from here.
#pragma once

#include "recordlistwindow.h"
#include "settlement.h"

namespace lumora {

class SettlementHistoryWindow : public RecordListWindow {
    Q_OBJECT

public:
    SettlementHistoryWindow(SettlementKind kind, const QString &number, QWidget *parent = nullptr);

    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    SettlementKind m_kind;
    QString m_number;
    bool m_shown = false;
};

} // namespace lumora
