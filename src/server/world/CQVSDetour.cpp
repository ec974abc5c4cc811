#include "server/world/CQVSDetour.h"

std::int32_t CQVSDetour::GoAroundCreature(CQVSCreature&, CQVSCreature&)
{
    return kNoDetour;
}
