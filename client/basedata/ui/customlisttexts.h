// The texts of the custom lists window that differ from list to list: the tab caption (also the
// entry dialog's label and the export's file name) and the refusals of an empty list. The entry
// dialog's own refusals come with the list's member (CustomListMember).
#pragma once

#include "dictionarymembers.h"

#include <QString>

namespace lumora {

struct CustomListTexts {
    QString caption;         // "自定义列表一"
    QString nothingToModify;
    QString nothingToDelete;
    QString deleteQuestion;  // the value and "〗吗？" follow
    QString nothingToExport;
};

// List n, 1 to 4.
const CustomListTexts &CustomListTextsOf(int n);

} // namespace lumora
