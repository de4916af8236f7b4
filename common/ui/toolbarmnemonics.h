// A tool bar's buttons show "新增(N)" for an action "新增(&N)", but a tool button made for an
// action takes no mnemonic of its own: this gives every action of the bar, now and later, its
// Alt+letter as the shortcut, within the bar's window.
#pragma once

class QToolBar;

namespace lumora {

void AnswerToolBarMnemonics(QToolBar *toolBar);

} // namespace lumora
