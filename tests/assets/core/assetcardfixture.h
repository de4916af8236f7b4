// A card that passes every check, for the tests to change one field at a time.
#pragma once

#include "assetcardinput.h"

namespace lumora::test {

inline AssetCardInput ValidAssetCard(const QString &number = QStringLiteral("ZC0001"))
{
    AssetCardInput card;
    card.zcbh = number;
    card.zcmc = QStringLiteral("台式电脑");
    card.zcfl = QStringLiteral("01.办公设备");
    card.cfdd = QStringLiteral("二楼机房");
    card.sybm = QStringLiteral("行政部/信息科");
    card.bgry = QStringLiteral("张三");
    card.gzrq = QDate(2026, 3, 1);
    card.djrq = QDate(2026, 3, 2);
    card.djr = QStringLiteral("系统管理员");
    return card;
}

} // namespace lumora::test
