// 已清理的历史资产: the archived cards of disposed assets, all of them or those of one asset
// number, read-only; search over the whole archive, export and the photos of an archived asset.
#pragma once

#include "recordlistwindow.h"

namespace lumora {

class Tfrmzcgl_zcql_info_history : public RecordListWindow {
    Q_OBJECT

public:
    // filter: the asset number whose cards are listed; empty: the whole archive.
    explicit Tfrmzcgl_zcql_info_history(const QString &filter, QWidget *parent = nullptr);

    void FormShow();
    void TBtnSearchClick();
    void TBtnRefreshClick();
    void TBtnExportClick();
    void ToolButton1Click();
    QString filter() const { return m_filter; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_filter;
    bool m_shown = false;
};

} // namespace lumora
