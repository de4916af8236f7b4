// The client's road from start to the logged-in main window.
#pragma once

class QApplication;

namespace lumora {

// Single instance, data module, login, main window, event loop. Returns the exit code.
int RunClient(QApplication &app);

} // namespace lumora
