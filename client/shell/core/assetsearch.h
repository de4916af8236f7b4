// The search bar's rules: its 26 fields, the input each one takes, and the condition a search
// puts on the whole register.
#pragma once

#include "assetregisterquery.h"
#include "messagekind.h"

#include <QDate>
#include <QList>
#include <QString>

#include <variant>

namespace lumora {

enum class SearchInputKind { Text, Number, Date, Method };

struct SearchField {
    QString caption;
    QString column;
    SearchInputKind kind;
};

// The 26 fields in the order of the drop-down list (after its empty first item).
const QList<SearchField> &SearchFields();
// nullptr for the empty item or an unknown caption.
const SearchField *FindSearchField(const QString &caption);
// The input a caption takes; the empty item and unknown captions take text.
SearchInputKind SearchInputKindOf(const QString &caption);

// What the operator entered: the field's caption and the values of the visible input.
struct SearchInput {
    QString fieldCaption;
    SearchInputKind input = SearchInputKind::Text;
    QString text;             // text input
    QString comparison = "="; // number input
    QString number = "0";     // number input
    QDate from, to;           // date input
    QString method;           // method input
};

enum class SearchFocus { Field, Text, Number };

struct SearchRefusal {
    MessageText message;
    SearchFocus focus;
};

// The condition, or the refusal to show (and the control that gets the focus back).
std::variant<SqlCondition, SearchRefusal> BuildSearchCondition(const SearchInput &input);

} // namespace lumora
