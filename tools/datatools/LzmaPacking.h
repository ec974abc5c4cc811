// Packs the entries of compressed archives the way the engine unpacks them:
// one LZMA block per entry, the 5 bytes of coder properties (properties byte,
// 32-bit dictionary size) and then the raw LZMA1 stream, without an end
// marker because the archive records the unpacked size.
#pragma once

#include <string>
#include <string_view>

namespace DataTools {

// The packed block of data; the empty string only when the encoder fails.
std::string PackLzma(std::string_view data);

} // namespace DataTools
