#include "dictionaryvalues.h"

#include "dictionarymembers.h"

#include <optional>
#include <stdexcept>

namespace lumora {

namespace {

// The member of a list table, so table and column come from the fixed member lists, never from
// input; nullopt for any other table.
std::optional<SingleColumnListMember> ListMember(const QString &table)
{
    if (const DictionaryMember *member = FindDictionaryMember(table))
        return member->list;
    for (int n = 1; n <= kCustomListCount; ++n) {
        SingleColumnListMember member = CustomListMember(n);
        if (member.table == table)
            return member;
    }
    return std::nullopt;
}

} // namespace

QStringList DictionaryValues(const QString &table)
{
    const std::optional<SingleColumnListMember> member = ListMember(table);
    if (!member)
        throw std::invalid_argument("DictionaryValues: not a list table");
    return SingleColumnList(*member).values();
}

} // namespace lumora
