// Bytes from a file or a message made fit for a warning: whatever a damaged
// file holds reaches the terminal and the log escaped, never as it is.
#pragma once

#include <cstddef>

#include "exobase/CExoText.h"

// Printable ASCII as it is, a backslash doubled, every other byte as \xNN.
CExoText PrintableBytes(const char* bytes, std::size_t length);
