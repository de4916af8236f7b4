// The category field of the stock filters and searches: leaving it, the typed pinyin initials
// become the first matching consumables category; a quote is refused.
#pragma once

#include "quotecheck.h"

class QComboBox;

namespace lumora {

// ending: the refusal's own ending ("物品分类栏内数值里不能出现引号，" + ending).
void LookUpCategoryOnExit(QComboBox *field, QuoteLookupEnding ending);

} // namespace lumora
