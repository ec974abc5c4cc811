// Fuzzes the talk-table reader. An input is a selector byte, whose bit 0
// also publishes the file as its own "F" companion, and the talk-table
// file. Whatever opens is fetched entry by entry in both variants, and each
// fetched text is expanded, so that every offset and length the reader let
// through is used.
#include <cstdint>

#include "ArchiveFuzzing.h"
#include "resources/CQVTlkTable.h"

namespace {

// Entries are fetched up to this reference, and a few beyond any count.
constexpr std::uint32_t kMaxFetchedRef = 512;
constexpr std::uint32_t kFarRefs[] = {0x00FFFFFF, 0xFF000000, 0xFFFFFFFF};

} // namespace

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    ArchiveFuzzing::WriteOnly("input.tlk", data + 1, size - 1);
    if ((data[0] & 1) != 0) {
        ArchiveFuzzing::Write("inputf.tlk", data + 1, size - 1);
    }
    CQVTlkTable table;
    if (!table.OpenFile("FUZZ:input", 0)) {
        return 0;
    }
    table.StoreCustomToken(1, "one");
    CTlkEntry entry;
    for (std::uint32_t stringRef = 0; stringRef < kMaxFetchedRef; ++stringRef) {
        for (std::uint8_t variant = 0; variant < 2; ++variant) {
            table.FetchVariant(stringRef, entry, variant);
            table.ExpandTokens(entry.text);
        }
    }
    for (const std::uint32_t stringRef : kFarRefs) {
        table.FetchVariant(stringRef, entry, 1);
    }
    return 0;
}
