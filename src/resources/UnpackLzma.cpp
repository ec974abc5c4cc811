#include "resources/UnpackLzma.h"

#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kPropertiesSize = 5;

// Reads the coder properties. The dictionary only ever holds bytes already
// decoded, so it never needs to be larger than the output: capping it there
// keeps a dictionary size taken from the file from allocating more memory
// than the caller's own buffer.
lzma_ret DecodeProperties(const std::uint8_t* properties, std::size_t outputSize,
                          lzma_options_lzma& options)
{
    lzma_filter filter{LZMA_FILTER_LZMA1, nullptr};
    const lzma_ret result = lzma_properties_decode(&filter, nullptr, properties, kPropertiesSize);
    if (result != LZMA_OK) {
        return result;
    }
    options = *static_cast<const lzma_options_lzma*>(filter.options);
    std::free(filter.options);
    const std::uint64_t needed = std::max<std::uint64_t>(outputSize, LZMA_DICT_SIZE_MIN);
    options.dict_size = static_cast<std::uint32_t>(std::min<std::uint64_t>(options.dict_size, needed));
    options.dict_size = std::max<std::uint32_t>(options.dict_size, LZMA_DICT_SIZE_MIN);
    return LZMA_OK;
}

lzma_ret Decode(std::uint8_t* output, std::size_t outputSize, const std::uint8_t* input,
                std::size_t inputSize, std::size_t unpackedSize)
{
    if (inputSize < kPropertiesSize || outputSize > unpackedSize) {
        return LZMA_DATA_ERROR;
    }
    lzma_options_lzma options{};
    lzma_ret result = DecodeProperties(input, outputSize, options);
    if (result != LZMA_OK) {
        return result;
    }
    // The archive records the unpacked size; an end marker right after it
    // is allowed, as some encoders write one anyway.
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(options, static_cast<std::uint64_t>(unpackedSize));
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    result = lzma_raw_decoder(&stream, filters);
    if (result != LZMA_OK) {
        return result;
    }
    stream.next_in = input + kPropertiesSize;
    stream.avail_in = inputSize - kPropertiesSize;
    stream.next_out = output;
    stream.avail_out = outputSize;
    const bool wholeEntry = outputSize == unpackedSize;
    do {
        result = lzma_code(&stream, LZMA_FINISH);
    } while (result == LZMA_OK && (wholeEntry || stream.avail_out != 0));
    const bool complete = stream.avail_out == 0;
    lzma_end(&stream);
    if (!complete && (result == LZMA_OK || result == LZMA_STREAM_END)) {
        return LZMA_DATA_ERROR;
    }
    return result == LZMA_STREAM_END ? LZMA_OK : result;
}

} // namespace

bool UnpackLzma(void* output, std::size_t outputSize, const void* input, std::size_t inputSize,
                std::size_t unpackedSize)
{
    if (output == nullptr || input == nullptr) {
        return false;
    }
    const lzma_ret result = Decode(static_cast<std::uint8_t*>(output), outputSize,
                                   static_cast<const std::uint8_t*>(input), inputSize, unpackedSize);
    if (result != LZMA_OK) {
        std::printf("error %d\n", static_cast<int>(result));
        return false;
    }
    return true;
}
