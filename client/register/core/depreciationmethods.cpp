/*
 * Holds the fixed list of the four depreciation method names, built once and shared by reference.
 */
#include "depreciationmethods.h"

namespace lumora {

const QStringList &DepreciationMethods()
{
    static const QStringList methods = {QStringLiteral("不计提折旧"), QStringLiteral("平均年限法"),
                                        QStringLiteral("年数总和法"), QStringLiteral("双倍余额递减法")};
    return methods;
}

} // namespace lumora
