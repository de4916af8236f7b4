// The checks of the scanner sequence: the number entered, then the counted quantity.
#pragma once

#include "messagekind.h"

#include <QString>

#include <optional>

namespace lumora {

// "请扫描资产的编号，或输入资产编号后按回车键！" for an empty number; nullopt otherwise.
std::optional<MessageText> CheckScannedNumber(const QString &number);
// "没有该编号的资产，请检查！" (warning).
MessageText UnknownAssetNumberMessage();

struct ScanQuantity {
    std::optional<int> quantity; // set when the text is a count
    MessageText refusal;         // otherwise
};

// The quantity typed: empty "请输入盘点数量！", not a whole number "请输入数字型数据！", below 0
// "盘点数量不能小于0！"; 0 and more are counts. Blanks around the number are ignored.
ScanQuantity CheckScanQuantity(const QString &text);

// The whole number of a trimmed text ("3", "+3", "-1"; not "2.5", not "3.00"), or nullopt.
std::optional<int> WholeNumber(const QString &text);

} // namespace lumora
