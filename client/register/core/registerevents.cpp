/*
 * Returns the one process-wide RegisterEvents, created on first use.
 */
#include "registerevents.h"

namespace lumora {

RegisterEvents &RegisterEvents::instance()
{
    static RegisterEvents events;
    return events;
}

} // namespace lumora
