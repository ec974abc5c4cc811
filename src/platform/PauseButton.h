// The mini-game pause icon's hiding value: loads and transitions store 60
// while they hide the icon and 0 to show it again; the GUI draws the icon
// only while the value is below 1.
#pragma once

#include <cstdint>

void SetPauseButtonHidden(std::int32_t value);
std::int32_t GetPauseButtonHidden();
