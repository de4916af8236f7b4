#include "endprogram.h"

#include "singleinstance.h"
#include "tdm.h"

#include <cstdio>
#include <cstdlib>

namespace lumora {

namespace {
std::function<void(int)> &hook()
{
    static std::function<void(int)> endHook;
    return endHook;
}

SingleInstance *&runningInstance()
{
    static SingleInstance *instance = nullptr;
    return instance;
}
} // namespace

void EndProgram(int exitCode)
{
    if (hook()) {
        hook()(exitCode);
        return;
    }
    if (TDM *dm = TDM::instance()) {
        dm->CSKClient->flush();
        dm->DataModuleDestroy();
    }
    if (SingleInstance *instance = runningInstance())
        instance->release();
    std::fflush(nullptr);
    // Nested modal loops would otherwise run on after an exit request; end here and now.
    std::_Exit(exitCode);
}

void SetEndProgramInstance(SingleInstance *instance)
{
    runningInstance() = instance;
}

void SetEndProgramHook(std::function<void(int)> endHook)
{
    hook() = std::move(endHook);
}

} // namespace lumora
