// One running copy per user: a lock file, and a local server through which a second copy asks
// the first to bring its window to the front.
#pragma once

#include <QString>

#include <functional>

namespace lumora {

class SingleInstance {
public:
    // True when this is the only copy; otherwise the running copy has been asked to raise its
    // window. name: the program file's name without extension.
    static bool CheckSingleInstance(const QString &name);
    // What the first copy does when a second one starts.
    static void setRaiseHandler(std::function<void()> handler);
    // Gives up the lock (the process is ending).
    static void release();
};

} // namespace lumora
