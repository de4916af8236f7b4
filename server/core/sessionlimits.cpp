/*
 * Takes connection limits from the configuration, keeping the defaults for values not above zero,
 * and raises the open-file soft limit.
 */
#include "sessionlimits.h"

#include "lumoraconfig.h"

#include <sys/resource.h>

namespace lumora {

SessionLimits SessionLimits::fromConfig(const LumoraConfig &config)
{
    SessionLimits limits;
    if (config.sessionsPerAddress > 0)
        limits.perAddress = config.sessionsPerAddress;
    if (config.sessionsOverall > 0)
        limits.overall = config.sessionsOverall;
    return limits;
}

void RaiseOpenFileLimit()
{
    rlimit limit{};
    // Stops if the query fails or no headroom remains.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace lumora
