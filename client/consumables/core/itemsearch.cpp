/*
 * Turns the catalogue search dialog's fields into one bound condition. The nine text fields go
 * through SearchCriteria, matched exactly or fuzzily as the dialog chooses. Each of the four
 * number fields adds a comparison only when an operator is chosen, and a missing or non-numeric
 * value refuses the whole search.
 */
#include "itemsearch.h"

#include "searchcriteria.h"

namespace lumora {

std::variant<SqlCondition, ItemSearchRefusal> ItemSearchCondition(const ItemSearchInput &input)
{
    // These are the columns the criteria accept; the four number columns are among them.
    static const QStringList kColumns{"wpbh", "wpmc", "pyjm", "wpfl", "txm",  "ggxh", "dw",
                                      "cd",   "bz",   "ysdj", "kcsl", "kcsx", "kcxx"};
    // kNumberColumns, kMissing and input.numbers are parallel and indexed by the same i.
    static const std::array<const char *, 4> kNumberColumns{"ysdj", "kcsl", "kcsx", "kcxx"};
    static const std::array<const char *, 4> kMissing{"请输入预设单价！", "请输入库存数量！",
                                                      "请输入库存上限！", "请输入库存下限！"};
    SearchCriteria criteria(kColumns, input.exact ? TextMatch::Exact : TextMatch::Fuzzy);
    criteria.text("wpbh", input.wpbh)
        .text("wpmc", input.wpmc)
        .text("pyjm", input.pyjm)
        .text("wpfl", input.wpfl)
        .text("txm", input.txm)
        .text("ggxh", input.ggxh)
        .text("dw", input.dw)
        .text("cd", input.cd)
        .text("bz", input.bz);
    for (size_t i = 0; i < kNumberColumns.size(); ++i) {
        const ItemSearchNumber &n = input.numbers[i];
        // Without an operator the field is skipped, whatever its value holds.
        if (n.op.trimmed().isEmpty())
            continue;
        // A text that is no number (pasted) is refused like an empty one: the field wants a number.
        if (!SearchCriteria::IsNumberText(n.value.trimmed()))
            return ItemSearchRefusal{{QStringLiteral("提示"), QString::fromUtf8(kMissing[i])}, int(i)};
        criteria.number(QString::fromLatin1(kNumberColumns[i]), n.op, n.value);
    }
    return criteria.condition();
}

} // namespace lumora
