// The folder of the running program, where its settings file and data files live.
#pragma once

#include <QString>

namespace lumora {

// The executable's folder with a trailing "/".
QString ProgramFolder();

} // namespace lumora
