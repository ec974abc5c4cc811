// The renderer's picture of the current scene for a saved game.
#pragma once

#include <cstdint>

// Saves a picture of the current scene as a TGA image of the given width;
// false when there is no scene to take it from.
bool Snapshot(const char* fileName, std::int32_t width, std::int32_t flag1, std::int32_t flag2);
