// Fuzzes the talk-table reader with its token table. An input is a selector
// byte, whose bit 0 also publishes the talk table as its own "F" companion,
// the "StringTokens" 2DA and a text (each a part with its length), and the
// talk-table file. The table opens as the engine's does, with its tokens;
// whatever opens is fetched entry by entry in both variants, and each
// fetched text and the input's text are expanded, so that every offset and
// length the readers let through and every token the 2DA defines is used.
#include <cstdint>
#include <string>

#include "FormatReaderFuzzing.h"
#include "FuzzInput.h"
#include "resources/CQVTlkTable.h"

namespace {

// Entries are fetched up to this reference, and a few beyond any count.
constexpr std::uint32_t kMaxFetchedRef = 512;
constexpr std::uint32_t kFarRefs[] = {0x00FFFFFF, 0xFF000000, 0xFFFFFFFF};
constexpr const char* kTokenTableFile = "stringtokens.2da";

void Write(const std::string& name, const std::string& bytes)
{
    ArchiveFuzzing::Write(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t selector = input.TakeByte();
    const std::string tokens = input.TakePart();
    CExoText text(input.TakePart().c_str());
    const std::string file = input.TakeRest();
    // The token table is written first, so that the folder lists it when
    // it becomes a source.
    ArchiveFuzzing::WriteOnly(kTokenTableFile, reinterpret_cast<const std::uint8_t*>(tokens.data()),
                              tokens.size());
    if ((selector & 1) != 0) {
        Write("inputf.tlk", file);
    }
    FormatReaderFuzzing::UseInput("tlk", reinterpret_cast<const std::uint8_t*>(file.data()),
                                  file.size(), false);
    CQVTlkTable table;
    if (!table.Open("FUZZ:input")) {
        return 0;
    }
    table.StoreCustomToken(1, "one");
    table.StoreCustomToken(2, "<CUSTOM1> and <CUSTOM2>");
    table.ExpandTokens(text);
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
