/*
 * Both readings pick their clock anew on each call, through one shared lookup.
 */
#include "server/app/ServerTime.h"

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"

namespace {

const CExoClock& ProgramClock()
{
    if (const CExoSystem* system = GetExoSystem()) {
        return system->GetClock();
    }
    // Static because a reference to it leaves the function.
    static const CExoClock fallback;
    return fallback;
}

} // namespace

std::uint64_t ServerMicroseconds()
{
    return ProgramClock().GetMicroseconds();
}

std::uint32_t ServerMilliseconds()
{
    return ProgramClock().GetMilliseconds();
}
