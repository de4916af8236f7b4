// Search boxes whose text is usually replaced: a click selects the whole text, so typing starts
// afresh without clearing it first.
#pragma once

class QLineEdit;

namespace lumora {

void SelectAllOnClick(QLineEdit *field);

} // namespace lumora
