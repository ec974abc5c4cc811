/*
 * Holds one process-wide number that the setter overwrites and the getter returns unchanged.
 */
#include "platform/PauseButton.h"

namespace {

std::int32_t g_pauseButtonHidden = 0;

} // namespace

void SetPauseButtonHidden(std::int32_t value)
{
    g_pauseButtonHidden = value;
}

std::int32_t GetPauseButtonHidden()
{
    return g_pauseButtonHidden;
}
