/*
 * Ends the process through one routine whose three parts (a test hook, the data module's cleanup
 * and the single-instance lock) are set beforehand and kept in function-local statics.
 */
#include "endprogram.h"

#include "singleinstance.h"

#include <cstdio>
#include <cstdlib>

namespace lumora {

namespace {
std::function<void(int)> &hook()
{
    static std::function<void(int)> endHook;
    return endHook;
}

std::function<void()> &cleanup()
{
    static std::function<void()> dataModuleCleanup;
    return dataModuleCleanup;
}

SingleInstance *&runningInstance()
{
    static SingleInstance *instance = nullptr;
    return instance;
}
} // namespace

void EndProgram(int exitCode)
{
    // A set hook takes over the whole ending: no cleanup runs, the lock is kept and the function
    // returns.
    if (hook()) {
        hook()(exitCode);
        return;
    }
    if (cleanup())
        cleanup()();
    if (SingleInstance *instance = runningInstance())
        instance->release();
    // _Exit is not required to flush C streams, so all of them are flushed first.
    std::fflush(nullptr);
    // Nested modal loops would otherwise run on after an exit request; end here and now.
    std::_Exit(exitCode);
}

void SetEndProgramInstance(SingleInstance *instance)
{
    runningInstance() = instance;
}

void SetEndProgramCleanup(std::function<void()> dataModuleCleanup)
{
    cleanup() = std::move(dataModuleCleanup);
}

void SetEndProgramHook(std::function<void(int)> endHook)
{
    hook() = std::move(endHook);
}

} // namespace lumora
