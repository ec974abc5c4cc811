/*
 * Packs data into one block: the coder properties, then a raw LZMA1 stream. PackLzma settles the
 * options first, because both encoding steps read the same dictionary size and the decoder has to
 * be told the one the stream was made with.
 */
#include "datatools/LzmaPacking.h"

#include <lzma.h>

#include <algorithm>
#include <cstdint>

namespace DataTools {

namespace {

constexpr std::uint32_t kLzmaPreset = 6;
constexpr std::size_t kPropertiesSize = 5;
// The dictionary never needs to be larger than the data; keeping it small
// keeps the encoder's and the engine's decoder's memory small.
constexpr std::uint32_t kMaxDictionarySize = 8u << 20;

std::uint32_t DictionarySizeFor(std::size_t dataSize)
{
    // Doubles from the library's minimum of 4096 until the data fits or the cap is reached: 10000
    // bytes give 16384.
    std::uint32_t size = LZMA_DICT_SIZE_MIN;
    while (size < dataSize && size < kMaxDictionarySize) {
        size *= 2;
    }
    return size;
}

bool EncodeProperties(const lzma_options_lzma& options, std::string& block)
{
    lzma_filter filter{LZMA_FILTER_LZMA1, const_cast<lzma_options_lzma*>(&options)};
    std::uint8_t properties[kPropertiesSize] = {};
    std::uint32_t size = 0;
    // The size is checked before encoding, since the library writes that many bytes into the fixed
    // array.
    if (lzma_properties_size(&size, &filter) != LZMA_OK || size != kPropertiesSize ||
        lzma_properties_encode(&filter, properties) != LZMA_OK) {
        return false;
    }
    block.append(reinterpret_cast<const char*>(properties), kPropertiesSize);
    return true;
}

bool EncodeStream(lzma_options_lzma& options, std::string_view data, std::string& block)
{
    // The extended filter with no flags leaves the end marker out.
    options.ext_flags = 0;
    // The unknown id ends the filter chain; the library reads on until it meets it.
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options},
                                   {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) {
        return false;
    }
    stream.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
    stream.avail_in = data.size();
    std::uint8_t chunk[4096];
    lzma_ret result = LZMA_OK;
    // All input is supplied at once, so each turn only empties the output: 10000 packed bytes
    // arrive as 4096, 4096 and 1808. An error ends the loop as well, hence the check of the last
    // result.
    while (result == LZMA_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        result = lzma_code(&stream, LZMA_FINISH);
        block.append(reinterpret_cast<const char*>(chunk), sizeof(chunk) - stream.avail_out);
    }
    lzma_end(&stream);
    return result == LZMA_STREAM_END;
}

} // namespace

std::string PackLzma(std::string_view data)
{
    lzma_options_lzma options{};
    // This call returns true on failure, unlike the helpers here.
    if (lzma_lzma_preset(&options, kLzmaPreset)) {
        return {};
    }
    options.dict_size = DictionarySizeFor(data.size());
    std::string block;
    if (!EncodeProperties(options, block) || !EncodeStream(options, data, block)) {
        return {};
    }
    return block;
}

} // namespace DataTools
