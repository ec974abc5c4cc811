// Program-wide switches and values of the renderer that the entry sets: the
// packed clear colour, the write-only vertex-buffer switch, and the per-frame
// housekeeping.
#pragma once

#include <cstdint>

// Stores four 0-1 floats as one packed 8-bit-per-channel RGBA value.
void SetPackedRGBAColor(float red, float green, float blue, float alpha);
std::uint32_t GetPackedRGBAColor();

void DisableWriteOnlyVBO();
void EnableWriteOnlyVBO();
bool IsWriteOnlyVBOEnabled();

// Per-frame renderer housekeeping (memory statistics, texture service).
void RenderFrameHousekeeping();

// Saves a picture of the current scene as a TGA image of the given width;
// false when there is no scene to take it from.
bool Snapshot(const char* fileName, std::int32_t width, std::int32_t flag1, std::int32_t flag2);
