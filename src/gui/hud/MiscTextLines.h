// The texts of "data/misc.txt" of the resource folder, two rows per
// language: the notice shown once on old devices (row 0, as written), then
// the question asked before a save is copied to the cloud (row 1, its UTF-8
// folded to Latin-1). Each table is read once, at its first look.
#pragma once

#include <cstdint>
#include <string>

// The row's text in the device's language, without its line end; empty past
// the file's lines and without the file.
std::string GetMiscText(std::int32_t row);
