// Builders of talk-table files ("TLK "): the header, one entry record per
// string reference and the string data. Tests, fuzz seeds and the demo data
// describe the entries; the builder sets each record's flags from what the
// entry holds. The demo talk table is built from a readable source of one
// "reference<TAB>text" per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace DataTools {

namespace TlkLayout {
inline constexpr std::size_t kHeaderSize = 20;
inline constexpr std::size_t kStringCountOffset = 12;
inline constexpr std::size_t kStringDataOffsetOffset = 16;
// "V3.0" records end with the sound length; other versions' do not.
inline constexpr std::size_t kRecordSizeV30 = 40;
inline constexpr std::size_t kRecordSizeOther = 36;
inline constexpr std::size_t kRecordFlagsOffset = 0;
inline constexpr std::size_t kRecordTextOffsetOffset = 28;
inline constexpr std::size_t kRecordTextLengthOffset = 32;
inline constexpr std::uint32_t kFlagText = 0x0001;
inline constexpr std::uint32_t kFlagSoundName = 0x0002;
inline constexpr std::uint32_t kFlagSoundLength = 0x0004;
inline constexpr std::uint32_t kFlagAbsent = 0x8000;
} // namespace TlkLayout

struct TlkEntry {
    std::string text{};
    // At most 16 characters; flagged when not empty.
    std::string soundName{};
    // Flagged when not 0 (stored only in "V3.0" records).
    float soundLength = 0.0f;
    // Marks the entry as absent from this file.
    bool absent = false;
};

struct TlkFileSpec {
    std::string version = "V3.0";
    std::uint32_t languageId = 0;
    // Entry i answers string reference i.
    std::vector<TlkEntry> entries{};
};

std::string BuildTlk(const TlkFileSpec& spec);

// Entry reference holds the text; the table grows to it, the new entries
// absent.
void SetTlkString(TlkFileSpec& spec, std::uint32_t reference, const std::string& text);

// A table of `count` entries in which entry n reads "n[" and custom tokens
// 0 to 3 between bars, then "]": a test reads off which string a line took
// and what each token held.
TlkFileSpec TokenPrintingTlk(std::uint32_t count);

// Where entry i's record starts in a file built from spec.
std::size_t TlkRecordOffset(const TlkFileSpec& spec, std::size_t index);

// Builds a "V3.0" talk table from a source of lines "reference<TAB>text";
// empty lines and lines starting with "#" are skipped, "\n" in a text is a
// line break, and references without a line are absent. False with a
// message in error when the source cannot be read or a line is malformed.
// The further texts fill the references the source leaves out.
bool BuildDemoTalkTable(const std::filesystem::path& sourcePath,
                        const std::filesystem::path& outPath, std::string* error,
                        const std::map<std::uint32_t, std::string>& further = {});

// A text of the demo's sources with each "\n" a line feed.
std::string UnescapeLineFeeds(const std::string& text);

} // namespace DataTools
