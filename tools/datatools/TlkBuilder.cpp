/*
 * Serializes talk tables: a 20-byte header, fixed-size entry records, then the texts run together.
 * BuildTlk writes a TlkFileSpec, and RecordSize decides the record length both for it and for
 * TlkRecordOffset, so the two agree on where a record starts. BuildDemoTalkTable reads the
 * tab-separated source into a map ordered by reference, spreads it over a dense entry list and
 * hands that to BuildTlk and WriteDataFile.
 */
#include "datatools/TlkBuilder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "datatools/ByteWriter.h"
#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

constexpr const char* kFileType = "TLK ";
constexpr const char* kVersionV30 = "V3.0";
constexpr std::size_t kSoundNameLength = 16;
// A demo reference is at most this large, so that a typing slip cannot make
// a file of millions of absent entries.
constexpr unsigned long kMaxDemoStringRef = 1'000'000;

std::size_t RecordSize(const TlkFileSpec& spec)
{
    return spec.version == kVersionV30 ? TlkLayout::kRecordSizeV30 : TlkLayout::kRecordSizeOther;
}

// The bits combine freely: a text with a sound length gives 0x0005, and an absent entry that still
// holds a text gives 0x8001.
std::uint32_t FlagsOf(const TlkEntry& entry)
{
    std::uint32_t flags = entry.absent ? TlkLayout::kFlagAbsent : 0;
    if (!entry.text.empty()) {
        flags |= TlkLayout::kFlagText;
    }
    if (!entry.soundName.empty()) {
        flags |= TlkLayout::kFlagSoundName;
    }
    if (entry.soundLength != 0.0f) {
        flags |= TlkLayout::kFlagSoundLength;
    }
    return flags;
}

} // namespace

std::string BuildTlk(const TlkFileSpec& spec)
{
    const std::size_t recordSize = RecordSize(spec);
    ByteWriter writer;
    writer.PutFixedText(kFileType, 4);
    writer.PutFixedText(spec.version, 4);
    writer.PutU32(spec.languageId);
    writer.PutU32(static_cast<std::uint32_t>(spec.entries.size()));
    // The string data starts right after the last record; two "V3.0" entries give 20 + 2 * 40 =
    // 100.
    writer.PutU32(static_cast<std::uint32_t>(TlkLayout::kHeaderSize +
                                             spec.entries.size() * recordSize));
    std::string strings;
    for (const TlkEntry& entry : spec.entries) {
        writer.PutU32(FlagsOf(entry));
        writer.PutFixedText(entry.soundName, kSoundNameLength);
        // These two words fill bytes 20 to 27 of the record, which puts the text offset at 28 as
        // TlkLayout states.
        writer.PutU32(0);
        writer.PutU32(0);
        // The offset counts from the start of the string data and must be taken before the text is
        // appended. Texts "ab" and "cde" get offsets 0 and 2; no terminator is stored, so the
        // length alone ends a text.
        writer.PutU32(static_cast<std::uint32_t>(strings.size()));
        writer.PutU32(static_cast<std::uint32_t>(entry.text.size()));
        if (recordSize == TlkLayout::kRecordSizeV30) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &entry.soundLength, sizeof bits);
            writer.PutU32(bits);
        }
        strings += entry.text;
    }
    writer.PutBytes(strings);
    return writer.Take();
}

void SetTlkString(TlkFileSpec& spec, std::uint32_t reference, const std::string& text)
{
    // Resizing only when the table is too short keeps the entries beyond reference.
    if (spec.entries.size() <= reference)
        spec.entries.resize(static_cast<std::size_t>(reference) + 1, TlkEntry{.absent = true});
    // The whole entry is replaced, so an earlier sound name, sound length or absent mark goes too.
    spec.entries[reference] = TlkEntry{.text = text};
}

TlkFileSpec TokenPrintingTlk(std::uint32_t count)
{
    TlkFileSpec spec;
    spec.entries.reserve(count);
    for (std::uint32_t n = 0; n < count; ++n)
        spec.entries.push_back({.text = std::to_string(n) + "[<CUSTOM0>|<CUSTOM1>|<CUSTOM2>|<CUSTOM3>]"});
    return spec;
}

std::size_t TlkRecordOffset(const TlkFileSpec& spec, std::size_t index)
{
    return TlkLayout::kHeaderSize + index * RecordSize(spec);
}

bool BuildDemoTalkTable(const std::filesystem::path& sourcePath,
                        const std::filesystem::path& outPath, std::string* error,
                        const std::map<std::uint32_t, std::string>& further)
{
    std::ifstream source(sourcePath);
    if (!source) {
        *error = "cannot read " + sourcePath.string();
        return false;
    }
    std::map<unsigned long, std::string> texts;
    std::string line;
    for (int lineNumber = 1; std::getline(source, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t tab = line.find('\t');
        char* end = nullptr;
        const unsigned long reference = std::strtoul(line.c_str(), &end, 10);
        // The number must run right up to the first tab: "12 <TAB>Hi" fails because parsing stops
        // at the blank. The test for tab 0 catches a line without a number, where strtoul stops at
        // the line's start and so at the tab itself.
        if (tab == std::string::npos || end != line.c_str() + tab || tab == 0 ||
            reference > kMaxDemoStringRef) {
            *error = sourcePath.string() + ":" + std::to_string(lineNumber) +
                     ": expected \"reference<TAB>text\"";
            return false;
        }
        // A reference given twice keeps its last text.
        texts[reference] = UnescapeLineFeeds(line.substr(tab + 1));
    }
    for (const auto& [reference, text] : further) {
        // emplace leaves an existing key alone, so the source's text wins over a further one.
        texts.emplace(reference, text);
    }
    TlkFileSpec spec;
    if (!texts.empty()) {
        // The map's last key is the largest reference: texts for 0 and 3 make four entries, with 1
        // and 2 absent. An empty map has no last key, hence the check.
        spec.entries.resize(texts.rbegin()->first + 1, TlkEntry{.absent = true});
    }
    for (const auto& [reference, text] : texts) {
        spec.entries[reference] = TlkEntry{.text = text};
    }
    return WriteDataFile(outPath, BuildTlk(spec), error);
}

std::string UnescapeLineFeeds(const std::string& text)
{
    std::string result;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\\' && index + 1 < text.size() && text[index + 1] == 'n') {
            result += '\n';
            ++index;
        } else {
            result += text[index];
        }
    }
    return result;
}

} // namespace DataTools
