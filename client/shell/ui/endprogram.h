// The one way the client ends, from any window and whether or not the event loop runs yet.
#pragma once

#include <functional>

namespace lumora {

class SingleInstance;

// Lets pending socket output (a "Close") leave, closes the data module's connections and
// ends the process. Returns only when a test has replaced it.
void EndProgram(int exitCode = 0);

// The lock that keeps this the only running copy, given up on the way out; nullptr for none.
void SetEndProgramInstance(SingleInstance *instance);

// What the data module does on the way out (socket flushed so a pending "Close" leaves,
// connections closed); an empty one for none.
void SetEndProgramCleanup(std::function<void()> dataModuleCleanup);

// Tests record the ending instead; an empty hook restores the real one.
void SetEndProgramHook(std::function<void(int)> hook);

} // namespace lumora
