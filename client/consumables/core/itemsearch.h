// The item search of the catalogue: the fields of its dialog in the order the condition is
// built, and the refusal of a comparison chosen without a value.
#pragma once

#include "messagekind.h"
#include "sqlcondition.h"

#include <QString>

#include <array>
#include <optional>
#include <variant>

namespace lumora {

struct ItemSearchNumber {
    QString op;    // one of SearchCriteria::NumberOperators() or empty
    QString value; // the number typed
};

struct ItemSearchInput {
    QString wpbh, wpmc, pyjm, wpfl, txm, ggxh, dw, cd, bz;
    bool exact = false; // "精确查询"
    // ysdj, kcsl, kcsx, kcxx
    std::array<ItemSearchNumber, 4> numbers;
};

// Which number field a refusal sends the focus to (its index in ItemSearchInput::numbers).
struct ItemSearchRefusal {
    MessageText message;
    int numberField = 0;
};

// The bound condition of the filled fields (empty: every item), or the refusal of the first
// number field whose comparison is chosen without a number.
std::variant<SqlCondition, ItemSearchRefusal> ItemSearchCondition(const ItemSearchInput &input);

} // namespace lumora
