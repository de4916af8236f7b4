// The single-quote check of names, codes and lookup values, and its refusal messages.
#pragma once

#include "messagekind.h"

#include <QString>

namespace lumora {

// Non-overlapping occurrences of pattern in text, counted in UTF-16 code units as
// (length of text - length without the pattern) / length of pattern. pattern is never empty.
int CountSubStr(const QString &text, const QString &pattern);

// True when the text holds a single quote.
bool HasQuote(QStringView text);

// An entry dialog's save: fieldName + "中不能出现引号！".
MessageText RejectQuoteEntryMessage(const QString &fieldName);

// Each lookup or search field has one fixed ending.
enum class QuoteLookupEnding {
    Locate,      // "否则无法定位！"
    QuickLocate, // "否则无法快速定位！"
    QuickSearch, // "否则无法快速查找！"
    Search,      // "否则无法查找！"
};
// A lookup field on leaving it, a search box on each change: label + "栏内数值里不能出现引号，" + ending.
MessageText RejectQuoteLookupMessage(const QString &label, QuoteLookupEnding ending);

// The checking pass of a spreadsheet import; row counts from 1.
MessageText RejectQuoteImportMessage(int row, const QString &column);

// The batch edit of assets words its refusals on its own.
enum class QuoteBatchEditField {
    EditValue,          // "修改栏内数值里不能出现引号！"
    DepreciationMethod, // "折旧方法修改栏数值里不能出现引号！"
    EditField,          // "修改栏数值里不能出现引号！"
};
MessageText RejectQuoteBatchEditMessage(QuoteBatchEditField field);

} // namespace lumora
