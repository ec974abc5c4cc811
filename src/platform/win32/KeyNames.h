// The names of keys for the key-binding screens: GetKeyNameTextW looks a key
// message's scan code up in the localised string tables as "ScanCode_<n>".
// The DirectInput keyboard answers its key-name queries through it.
#pragma once

#include "platform/WinTypes.h"

// Writes the name of the key whose scan code (bits 16-23) and extended bit
// (bit 24) lParam carries into buffer, cut to size characters including the
// terminator, and returns its length in characters; 0 when the key has no
// name. A scan code with its top bit set and no name of its own falls back
// to the name of the code without that bit.
int GetKeyNameTextW(LONG lParam, wchar_t* buffer, int size);
