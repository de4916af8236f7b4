// Asks for the built-in administrator's password before a guarded server command.
#pragma once

#include <QString>

class QWidget;

namespace lumora {

// True when the typed password is right; a wrong one shows refusal, an empty one nothing.
bool AdminPasswordCheck(QWidget *parent, const QString &refusal);

} // namespace lumora
