// The product's name and the client's title, shown by the main window, the about box and the
// single-instance lookup.
#pragma once

#include <QString>

namespace lumora {

inline QString ProductName()
{
    return QStringLiteral("Quorvane固定资产管理系统");
}

// The application title: product, version and "客户端".
inline QString ApplicationTitle()
{
    return ProductName() + QStringLiteral(" V3.0 客户端");
}

} // namespace lumora
