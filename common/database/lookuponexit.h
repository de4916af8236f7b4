// Name completion when the operator leaves a department, custodian or category field: the typed
// text (part of a name, or pinyin initials) becomes the first matching name in `id` order.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "quotecheck.h"

#include <QString>

#include <optional>

namespace lumora {

enum class LookupKind {
    Department,          // bmfl.bm_name containing the text
    Custodian,           // bgry.ygxm by initials or part of the name
    CustodianInitials,   // bgry.ygxm by initials only
    AssetCategory,       // zcfl.lb_name by initials, or the whole name
    ConsumablesCategory, // dzyhpfl.fl_name by initials
};

struct LookupOptions {
    // Off: an empty field is looked up too and takes the first name of the table.
    bool skipEmpty = true;
    // Off: a quote is looked up like any other character (it is bound, so it is harmless).
    bool refuseQuote = true;
    // The refusal: fieldWord + "栏内数值里不能出现引号，" + ending.
    QString fieldWord;
    QuoteLookupEnding ending = QuoteLookupEnding::QuickLocate;
};

struct LookupOutcome {
    QString text;                       // the field's text afterwards
    std::optional<MessageText> refusal; // set: show it, keep the text, focus the field again
};

// Throws DbError.
LookupOutcome LookupOnExit(LookupKind kind, const QString &text, const LookupOptions &options = {},
                           const QSqlDatabase &db = Db::database());

} // namespace lumora
