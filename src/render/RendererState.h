// The renderer's picture of the current scene for a saved game.
#pragma once

#include <cstdint>

// Saves a picture of the game view as a width x width 24-bit TGA image under
// the file name (".tga" added when it lacks it): the window's drawing as it
// stands, resampled. False when there is no GL context to read it from or
// the file cannot be written.
bool Snapshot(const char* fileName, std::int32_t width, std::int32_t flag1, std::int32_t flag2);
