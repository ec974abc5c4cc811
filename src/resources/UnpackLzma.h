// Unpacking one entry of a compressed archive (the packed DAK and ERF
// variants). Each entry is one block: 5 bytes of LZMA coder properties (the
// properties byte and the 32-bit dictionary size) and the raw LZMA1 stream,
// whose unpacked size the archive's table records.
#pragma once

#include <cstddef>

// Decodes the first outputSize bytes of a block that unpacks to unpackedSize
// bytes into output; outputSize may be smaller than unpackedSize when the
// caller wants only the start of the entry. True only when every byte asked
// for was decoded and, when the whole entry was asked for, the stream ended
// exactly there. A decoder failure prints "error %d\n" with the decoder's
// result and answers false, so that a damaged entry is never taken for data.
bool UnpackLzma(void* output, std::size_t outputSize, const void* input, std::size_t inputSize,
                std::size_t unpackedSize);
