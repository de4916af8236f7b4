// Texts of the server's main window that depend on the machine or the clock.
#pragma once

#include <QString>

namespace lumora {

inline const QString kServerTitle = QStringLiteral("Quorvane固定资产管理系统 V3.0 网络版(服务器端)");
inline const QString kServerMainCaption = QStringLiteral("Quorvane固定资产管理系统 V3.0 网络版（服务器端）");

// "已经运行了" + hours + "小时" + minutes + "分钟" + seconds + "秒"; hours are not limited to 24.
QString UptimeText(qint64 seconds);
// The first address this machine reports that is neither loopback nor link-local.
QString LocalIpAddress();

} // namespace lumora
