// The search code of an entry dialog follows its name field: every change of the name refills it
// with the upper-case pinyin initials; an emptied name leaves it alone, and it may be overtyped.
#pragma once

class QLineEdit;

namespace lumora {

// Connects name to pinyin for as long as both live.
void FillPinyinCode(QLineEdit *name, QLineEdit *pinyin);

} // namespace lumora
