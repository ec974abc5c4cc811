/*
 * Stores script values in four blocks, one per kind, and reaches them through one hash table of
 * names whose slots hold the kind and an index into its block. LoadCatalogue or a file with a
 * catalogue enters the names; getters and setters then go through FindOfKind to the block.
 * WriteFile walks the slots, so values are saved in slot order, not index order. ReadFile matches
 * a file with a catalogue by name, and one without by slot order, which fits only a name table
 * laid out as it was at the time of writing.
 */
#include "server/app/CQVScriptGlobals.h"

#include <bit>
#include <cctype>
#include <vector>

#include "resources/C2DA.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"

namespace {

constexpr std::uint16_t kGffResourceType = 0;
constexpr const char* kFileType = "GVT ";

// kKindNames, kCatalogueLists and kLimits are all indexed by the Kind enum and must keep its
// order: kNumber is 1 and picks "NUMBER", "CatNumber" and 500.
constexpr const char* kKindNames[] = {"BOOLEAN", "NUMBER", "LOCATION", "STRING"};
constexpr const char* kCatalogueLists[] = {"CatBoolean", "CatNumber", "CatLocation", "CatString"};
constinit const CResGFFLabel kValBoolean{"ValBoolean"};
constinit const CResGFFLabel kValNumber{"ValNumber"};
constinit const CResGFFLabel kValLocation{"ValLocation"};
constinit const CResGFFLabel kValString{"ValString"};
constinit const CResGFFLabel kNameLabel{"Name"};
constinit const CResGFFLabel kStringLabel{"String"};

// The limits add up to 900 + 500 + 100 + 5 = 1505 names, fewer than the 1775 slots, so names
// entered within them leave free slots that end a probe early.
constexpr std::int32_t kLimits[] = {CQVScriptGlobals::kMaxBooleans, CQVScriptGlobals::kMaxNumbers,
                                    CQVScriptGlobals::kMaxLocations, CQVScriptGlobals::kMaxStrings};
constexpr std::int32_t kLocationBytes =
    CQVScriptGlobals::kMaxLocations * CQVScriptGlobals::kLocationRecordSize;

bool SameNameNoCase(const char* left, const char* right)
{
    for (; *left != 0 && *right != 0; ++left, ++right) {
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // casts.
        if (std::toupper(static_cast<unsigned char>(*left)) !=
            std::toupper(static_cast<unsigned char>(*right))) {
            return false;
        }
    }
    // At least one name has ended here, so they match only if both have: "AB" against "ABC"
    // compares 0 with 'C' and fails.
    return *left == *right;
}

// Shifts the bits out lowest byte first, so the result does not depend on the machine's byte
// order. 1.0f is 0x3F800000 and becomes 00 00 80 3F.
void PutFloat(std::uint8_t* bytes, float value)
{
    const std::uint32_t word = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 4; ++shift) {
        bytes[shift] = static_cast<std::uint8_t>(word >> (8 * shift));
    }
}

// Reverses PutFloat. Each byte is widened to 32 unsigned bits before the shift, so a top byte of
// 0x80 or more cannot run into a sign bit.
float GetFloat(const std::uint8_t* bytes)
{
    std::uint32_t word = 0;
    for (int shift = 0; shift < 4; ++shift) {
        word |= static_cast<std::uint32_t>(bytes[shift]) << (8 * shift);
    }
    return std::bit_cast<float>(word);
}

// The order of these six values is the record format. GetLocationRecord reads them back at offsets
// 0 to 20 in steps of 4, so the two must change together.
void PutLocation(std::uint8_t* record, const CQVSLocation& location)
{
    const float values[] = {location.position.x,    location.position.y,    location.position.z,
                            location.orientation.x, location.orientation.y, location.orientation.z};
    for (int index = 0; index < 6; ++index) {
        PutFloat(record + 4 * index, values[index]);
    }
}

CQVSLocation GetLocationRecord(const std::uint8_t* record)
{
    CQVSLocation location;
    location.position.x = GetFloat(record);
    location.position.y = GetFloat(record + 4);
    location.position.z = GetFloat(record + 8);
    location.orientation.x = GetFloat(record + 12);
    location.orientation.y = GetFloat(record + 16);
    location.orientation.z = GetFloat(record + 20);
    return location;
}

// The value blocks of a file. Each is read into a zero-filled buffer of the
// store's capacity: bytes past the blob's real length stay zero, and no list
// position can reach beyond the buffer.
struct ValueBlocks {
    std::vector<std::uint8_t> booleans = std::vector<std::uint8_t>(CQVScriptGlobals::kBooleanBytes);
    std::vector<std::uint8_t> numbers = std::vector<std::uint8_t>(CQVScriptGlobals::kMaxNumbers);
    std::vector<std::uint8_t> locations = std::vector<std::uint8_t>(kLocationBytes);
    // Holds only as many texts as the file's list gives, at most kMaxStrings, so String tests the
    // real size.
    std::vector<CExoText> strings;
    // ReadTableWithCat skips a kind whose flag is false; ReadValues does not look at the flags and
    // takes the zeros and empty texts as they are.
    bool hasBooleans = false;
    bool hasNumbers = false;
    bool hasLocations = false;
    bool hasStrings = false;

    void Read(const CResGFF& file, const CResGFFStruct& root)
    {
        file.ReadBinary(root, booleans.data(), static_cast<std::uint32_t>(booleans.size()),
                        kValBoolean, hasBooleans, nullptr);
        file.ReadBinary(root, numbers.data(), static_cast<std::uint32_t>(numbers.size()),
                        kValNumber, hasNumbers, nullptr);
        file.ReadBinary(root, locations.data(), static_cast<std::uint32_t>(locations.size()),
                        kValLocation, hasLocations, nullptr);
        CResGFFList list;
        hasStrings = file.ReadList(list, root, kValString);
        if (!hasStrings) {
            return;
        }
        const std::uint32_t count = file.GetListSize(list);
        for (std::uint32_t element = 0;
             element < count && strings.size() < CQVScriptGlobals::kMaxStrings; ++element) {
            CResGFFStruct item;
            bool found = false;
            // An item that cannot be read still takes its place as an empty text; otherwise the
            // strings after it would move down one position and reach the wrong names.
            strings.push_back(file.GetListItem(item, list, element)
                                  ? file.ReadText(item, kStringLabel, found, CExoText())
                                  : CExoText());
        }
    }

    // The highest bit of a byte comes first: position 10 is byte 1 with mask 0x80 >> 2 = 0x20.
    // Positions can come from the length of a file's catalogue list, so one past the buffer
    // answers false.
    bool Bit(std::uint32_t index) const
    {
        const std::uint32_t byte = index / 8;
        return byte < booleans.size() && (booleans[byte] & (0x80u >> (index % 8))) != 0;
    }
    std::int8_t Number(std::uint32_t index) const
    {
        return index < numbers.size() ? static_cast<std::int8_t>(numbers[index]) : 0;
    }
    CQVSLocation Location(std::uint32_t index) const
    {
        // Tested before the offset is worked out, which keeps it inside the 2400 bytes: the last
        // record, 99, starts at 2376.
        if (index >= CQVScriptGlobals::kMaxLocations) {
            return CQVSLocation();
        }
        return GetLocationRecord(locations.data() + index * CQVScriptGlobals::kLocationRecordSize);
    }
    CExoText String(std::uint32_t index) const
    {
        return index < strings.size() ? strings[index] : CExoText();
    }
};

} // namespace

// Works out in advance, for each of the 256 byte values, the eight shift steps of the reflected
// CRC-32 polynomial, so HomeSlot needs one look-up per character. Entry 1 becomes 0x77073096.
CQVScriptGlobals::CQVScriptGlobals()
{
    for (std::uint32_t entry = 0; entry < m_crcTable.size(); ++entry) {
        std::uint32_t value = entry;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        }
        m_crcTable[entry] = value;
    }
}

// Keeps the newest text only. A successful call does not clear it, so it may describe an earlier
// failure.
void CQVScriptGlobals::Diagnose(const CExoText& text)
{
    m_lastDiagnostic = text;
}

// Upper-casing makes the hash agree with SameNameNoCase: "a" and "A" both give 0x01DB7106, which
// modulo 1775 is slot 184. The hash and kSlotCount also decide the slot order, so changing either
// would make files saved without a catalogue load into the wrong names.
std::uint32_t CQVScriptGlobals::HomeSlot(const char* name) const
{
    // CRC-32 of the upper-cased name without the initial and final inversion.
    std::uint32_t hash = 0;
    for (; *name != 0; ++name) {
        const auto upper = static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(*name)));
        hash = m_crcTable[(upper ^ hash) & 0xFFu] ^ (hash >> 8);
    }
    return hash % kSlotCount;
}

// Probes forward from the home slot, wrapping from 1774 to 0, and gives up at the first free slot,
// because InsertName would have used it. This holds only while used slots are never emptied: a
// removal would cut off names stored further along.
std::int32_t CQVScriptGlobals::FindSlot(const CExoText& name) const
{
    if (name.IsEmpty() || name.Length() > kMaxNameLength) {
        return -1;
    }
    const std::uint32_t home = HomeSlot(name.GetChars());
    std::uint32_t slot = home;
    do {
        const NameSlot& entry = m_names[slot];
        if (!entry.IsUsed()) {
            return -1;
        }
        if (SameNameNoCase(entry.name.data(), name.GetChars())) {
            return static_cast<std::int32_t>(slot);
        }
        slot = (slot + 1) % kSlotCount;
    } while (slot != home);
    // The probe has come back to its home slot, so the table is full and the name is not in it.
    return -1;
}

// Does not look for the name first, so callers ask FindSlot before; a second copy would sit behind
// the first and never be found. It leaves m_counts alone too, and callers raise that once the
// insertion succeeds.
std::int32_t CQVScriptGlobals::InsertName(const CExoText& name, std::uint32_t kind, std::uint32_t index)
{
    // 0x3FFF is the largest index that fits the descriptor's low 14 bits; a larger one would spill
    // into the kind.
    if (name.IsEmpty() || name.Length() > kMaxNameLength || kind >= kKindCount || index > 0x3FFFu) {
        return -1;
    }
    const std::uint32_t home = HomeSlot(name.GetChars());
    std::uint32_t slot = home;
    while (m_names[slot].IsUsed()) {
        slot = (slot + 1) % kSlotCount;
        if (slot == home) {
            return -1;
        }
    }
    NameSlot& entry = m_names[slot];
    // Zeroing the whole field supplies the terminator, even for a 21-character name in its 22
    // bytes.
    entry.name.fill(0);
    std::copy_n(name.GetChars(), name.Length(), entry.name.begin());
    // A string (kind 3) with index 4 is stored as 3 << 14 | 4 = 49156.
    entry.descriptor = static_cast<std::uint16_t>(kind << 14 | index);
    return static_cast<std::int32_t>(slot);
}

std::int32_t CQVScriptGlobals::GetCount(std::uint32_t kind) const
{
    return kind < kKindCount ? m_counts[kind] : 0;
}

// A table that does not load changes nothing, and a row whose name or type cell cannot be got is
// passed over without a diagnostic. Of two rows with the same name, the first one accepted wins.
void CQVScriptGlobals::LoadCatalogue(const CResName& tableName)
{
    C2DA table(tableName, false);
    if (!table.LoadTable()) {
        return;
    }
    const CExoText nameColumn("Name");
    const CExoText typeColumn("Type");
    for (std::int32_t row = 0; row < table.GetRowCount(); ++row) {
        CExoText name;
        if (!table.GetString(row, nameColumn, name)) {
            continue;
        }
        CExoText text;
        if (name.Length() > kMaxNameLength) {
            text.Format("Script var '%s' longer than %d letters!", name.GetChars(), kMaxNameLength);
            Diagnose(text);
            continue;
        }
        CExoText type;
        if (!table.GetString(row, typeColumn, type)) {
            continue;
        }
        if (FindSlot(name) >= 0) {
            text.Format("Script var '%s' duplicated in catalogue!", name.GetChars());
            Diagnose(text);
            continue;
        }
        // kKindCount means no match until a kind's name equals the cell, compared without case.
        std::uint32_t kind = kKindCount;
        for (std::uint32_t candidate = 0; candidate < kKindCount; ++candidate) {
            if (type.EqualsNoCase(kKindNames[candidate])) {
                kind = candidate;
            }
        }
        if (kind == kKindCount) {
            text.Format("Script var '%s' has bad type in catalogue!", name.GetChars());
            Diagnose(text);
            continue;
        }
        // The limit is tested first, so a full kind takes no slot. The count before insertion is
        // the new index: the third accepted number gets index 2. An empty name is also rejected
        // here, by InsertName.
        if (m_counts[kind] >= kLimits[kind] ||
            InsertName(name, kind, static_cast<std::uint32_t>(m_counts[kind])) < 0) {
            text.Format("Script var '%s' '%s' won't fit in table!", kKindNames[kind], name.GetChars());
            Diagnose(text);
            continue;
        }
        // Raised only once the name is in, so rejected rows leave no gaps in the indices.
        ++m_counts[kind];
    }
}

// The kind must be below kKindCount, since it indexes kKindNames and kLimits unchecked. forSet
// affects only the wording of the message for booleans.
std::int32_t CQVScriptGlobals::FindOfKind(const CExoText& name, std::uint32_t kind, bool forSet)
{
    const std::int32_t slot = FindSlot(name);
    CExoText text;
    if (slot < 0) {
        text.Format("Script var %s '%s' not in catalogue!", kKindNames[kind], name.GetChars());
        Diagnose(text);
        return -1;
    }
    const NameSlot& entry = m_names[slot];
    // The index is checked too, so that no descriptor can reach past a block.
    if (entry.Kind() != kind || entry.Index() >= static_cast<std::uint32_t>(kLimits[kind])) {
        if (kind == kBoolean && !forSet) {
            text.Format("Script var '%s' is not BOOLEAN!", name.GetChars());
        } else {
            text.Format("Script var '%s' not a %s!", name.GetChars(), kKindNames[kind]);
        }
        Diagnose(text);
        return -1;
    }
    return slot;
}

bool CQVScriptGlobals::GetBit(std::uint32_t index) const
{
    return (m_booleans[index / 8] & (0x80u >> (index % 8))) != 0;
}

void CQVScriptGlobals::SetBit(std::uint32_t index, bool on)
{
    const auto mask = static_cast<std::uint8_t>(0x80u >> (index % 8));
    if (on) {
        m_booleans[index / 8] |= mask;
    } else {
        m_booleans[index / 8] &= static_cast<std::uint8_t>(~mask);
    }
}

void CQVScriptGlobals::GetBoolean(const CExoText& name, std::int32_t& value)
{
    const std::int32_t slot = FindOfKind(name, kBoolean, false);
    // The slot is tested before it is used, because -1 must not index m_names.
    value = slot >= 0 && GetBit(m_names[slot].Index()) ? 1 : 0;
}

void CQVScriptGlobals::GetNumber(const CExoText& name, std::int8_t& value)
{
    const std::int32_t slot = FindOfKind(name, kNumber, false);
    value = slot >= 0 ? m_numbers[m_names[slot].Index()] : 0;
}

void CQVScriptGlobals::GetLocation(const CExoText& name, CQVSLocation& value)
{
    const std::int32_t slot = FindOfKind(name, kLocation, false);
    if (slot >= 0) {
        value = m_locations[m_names[slot].Index()];
    }
}

void CQVScriptGlobals::GetString(const CExoText& name, CExoText& value)
{
    const std::int32_t slot = FindOfKind(name, kString, false);
    if (slot >= 0) {
        value = m_strings[m_names[slot].Index()];
    }
}

void CQVScriptGlobals::SetBoolean(const CExoText& name, std::int32_t value)
{
    const std::int32_t slot = FindOfKind(name, kBoolean, true);
    if (slot >= 0) {
        // Any non-zero value is stored as true, and GetBoolean gives it back as 1.
        SetBit(m_names[slot].Index(), value != 0);
    }
}

void CQVScriptGlobals::SetNumber(const CExoText& name, std::int32_t value)
{
    const std::int32_t slot = FindOfKind(name, kNumber, true);
    if (slot >= 0) {
        // 200 (0xC8) is kept as -56, 300 (0x12C) as 44, and -1 stays -1.
        m_numbers[m_names[slot].Index()] = static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
    }
}

void CQVScriptGlobals::SetLocation(const CExoText& name, const CQVSLocation& value)
{
    const std::int32_t slot = FindOfKind(name, kLocation, true);
    if (slot >= 0) {
        m_locations[m_names[slot].Index()] = value;
    }
}

void CQVScriptGlobals::SetString(const CExoText& name, const CExoText& value)
{
    const std::int32_t slot = FindOfKind(name, kString, true);
    if (slot >= 0) {
        m_strings[m_names[slot].Index()] = value;
    }
}

// Includes the catalogue, so a later load finds its values by name even if the slot layout has
// changed in between.
bool CQVScriptGlobals::Save(const CExoText& folder)
{
    return WriteFile(folder + CExoText("\\") + CExoText(kResourceName), true);
}

bool CQVScriptGlobals::WriteFile(const CExoText& path, bool withCatalogue)
{
    CResGFF file;
    CResGFFStruct root;
    if (!file.CreateEmpty(root, kFileType)) {
        return false;
    }
    // Each result is combined with the call placed before "&& written", so after one failure the
    // later writes are still tried; the flag only blocks the save at the end.
    bool written = true;
    std::array<CResGFFList, kKindCount> lists{};
    if (withCatalogue) {
        for (std::uint32_t kind = 0; kind < kKindCount; ++kind) {
            written = file.WriteList(lists[kind], root, kCatalogueLists[kind]) && written;
        }
    }

    // Values go out in slot order, each kind packed from its first position.
    std::vector<std::uint8_t> booleans(kBooleanBytes);
    std::vector<std::uint8_t> numbers;
    std::vector<std::uint8_t> locations(kLocationBytes);
    std::vector<CExoText> strings;
    std::int32_t booleanCount = 0;
    std::int32_t locationCount = 0;
    for (const NameSlot& entry : m_names) {
        // ReadValues must skip the same slots as this test, or its positions would no longer line
        // up with the values written here.
        if (!entry.IsUsed() || entry.Index() >= static_cast<std::uint32_t>(kLimits[entry.Kind()])) {
            continue;
        }
        switch (entry.Kind()) {
        case kBoolean:
            if (GetBit(entry.Index())) {
                // The bit is chosen by how many booleans came before, not by the index: the third
                // one met sets 0x20 in byte 0. The count also rises for false values, so every
                // name keeps its own bit.
                booleans[booleanCount / 8] |= static_cast<std::uint8_t>(0x80u >> (booleanCount % 8));
            }
            ++booleanCount;
            break;
        case kNumber:
            numbers.push_back(static_cast<std::uint8_t>(m_numbers[entry.Index()]));
            break;
        case kLocation:
            PutLocation(locations.data() + locationCount * kLocationRecordSize,
                        m_locations[entry.Index()]);
            ++locationCount;
            break;
        default:
            strings.push_back(m_strings[entry.Index()]);
            break;
        }
        // Appending the name in the same pass as its value makes element n of a catalogue list
        // name value n of its block, which ReadTableWithCat relies on.
        if (withCatalogue) {
            CResGFFStruct element;
            written = file.AppendListItem(element, lists[entry.Kind()], 0) &&
                      file.WriteText(element, CExoText(entry.name.data()), kNameLabel) && written;
        }
    }

    // One byte is added to the whole bytes: no booleans give 1 byte, 8 or 10 give 2, and the full
    // 900 give 113, exactly the buffer's size.
    written = file.WriteBinary(root, booleans.data(), static_cast<std::uint32_t>(booleanCount / 8 + 1),
                               kValBoolean) &&
              written;
    written = file.WriteBinary(root, numbers.data(), static_cast<std::uint32_t>(numbers.size()),
                               kValNumber) &&
              written;
    // Goes out at the full 2400 bytes whatever the count, with the unused records zero.
    written = file.WriteBinary(root, locations.data(), kLocationBytes, kValLocation) && written;
    CResGFFList stringList;
    written = file.WriteList(stringList, root, kValString) && written;
    for (const CExoText& value : strings) {
        CResGFFStruct element;
        written = file.AppendListItem(element, stringList, 0) &&
                  file.WriteText(element, value, kStringLabel) && written;
    }
    // A file missing any part is not saved, so the previous one stays.
    return written && file.SaveToFile(path, kGffResourceType);
}

bool CQVScriptGlobals::Load()
{
    return ReadFile(CResName(kResourceName));
}

// The boolean list alone tells the two layouts apart, since WriteFile creates all four lists or
// none. True means the file and its root were read; a missing value block still leads to zeros or
// empty texts.
bool CQVScriptGlobals::ReadFile(const CResName& resourceName)
{
    CResGFF file(kGffResourceType, CExoText(kFileType), resourceName);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return false;
    }
    CResGFFList catalogue;
    if (file.ReadList(catalogue, root, kCatalogueLists[kBoolean])) {
        ReadTableWithCat(file, root);
    } else {
        ReadValues(file, root);
    }
    return true;
}

// Names, descriptors and counts stay, so a name the file says nothing about ends up zero or empty
// but can still be found.
void CQVScriptGlobals::ClearValues()
{
    m_booleans.fill(0);
    m_numbers.fill(0);
    m_locations.fill(CQVSLocation());
    m_strings.fill(CExoText());
}

// The file holds no names, so the nth used slot of a kind takes the nth value of that kind.
// Numbers in slots 7 and 40 take bytes 0 and 1, whatever their indices are.
void CQVScriptGlobals::ReadValues(const CResGFF& file, const CResGFFStruct& root)
{
    ValueBlocks blocks;
    blocks.Read(file, root);
    ClearValues();
    std::array<std::uint32_t, kKindCount> next{};
    for (const NameSlot& entry : m_names) {
        if (!entry.IsUsed() || entry.Index() >= static_cast<std::uint32_t>(kLimits[entry.Kind()])) {
            continue;
        }
        const std::uint32_t position = next[entry.Kind()]++;
        switch (entry.Kind()) {
        case kBoolean:
            SetBit(entry.Index(), blocks.Bit(position));
            break;
        case kNumber:
            m_numbers[entry.Index()] = blocks.Number(position);
            break;
        case kLocation:
            m_locations[entry.Index()] = blocks.Location(position);
            break;
        default:
            m_strings[entry.Index()] = blocks.String(position);
            break;
        }
    }
}

// A name already held under another kind answers -1 without a diagnostic and keeps its kind.
std::int32_t CQVScriptGlobals::FindOrEnter(const CExoText& name, std::uint32_t kind)
{
    std::int32_t slot = FindSlot(name);
    if (slot >= 0) {
        const NameSlot& entry = m_names[slot];
        return entry.Kind() == kind && entry.Index() < static_cast<std::uint32_t>(kLimits[kind]) ? slot
                                                                                                : -1;
    }
    CExoText text;
    if (name.Length() > kMaxNameLength) {
        text.Format("Script var '%s' longer than %d letters!", name.GetChars(), kMaxNameLength);
        Diagnose(text);
        return -1;
    }
    // When the kind is full, slot is still -1 from FindSlot, so the message below serves both a
    // full kind and a failed insertion.
    if (m_counts[kind] < kLimits[kind]) {
        slot = InsertName(name, kind, static_cast<std::uint32_t>(m_counts[kind]));
    }
    if (slot < 0) {
        text.Format("ReadTableWithCat(): %s '%s' won't fit!", kKindNames[kind], name.GetChars());
        Diagnose(text);
        return -1;
    }
    ++m_counts[kind];
    return slot;
}

// Names missing from the table are entered, so a load can raise the counts. If a name comes twice
// under one kind, the later element's value stays.
void CQVScriptGlobals::ReadTableWithCat(const CResGFF& file, const CResGFFStruct& root)
{
    ValueBlocks blocks;
    blocks.Read(file, root);
    ClearValues();
    const bool present[] = {blocks.hasBooleans, blocks.hasNumbers, blocks.hasLocations,
                            blocks.hasStrings};
    for (std::uint32_t kind = 0; kind < kKindCount; ++kind) {
        CResGFFList list;
        // Without its value block a kind is skipped whole: its names are not entered and its
        // values stay as cleared.
        if (!present[kind] || !file.ReadList(list, root, kCatalogueLists[kind])) {
            continue;
        }
        const std::uint32_t count = file.GetListSize(list);
        // element numbers both the name and its value. It moves on for skipped items too, so an
        // unreadable or refused name does not shift the ones after it.
        for (std::uint32_t element = 0; element < count; ++element) {
            CResGFFStruct item;
            bool found = false;
            if (!file.GetListItem(item, list, element)) {
                continue;
            }
            const CExoText name = file.ReadText(item, kNameLabel, found, CExoText());
            if (name.IsEmpty()) {
                continue;
            }
            const std::int32_t slot = FindOrEnter(name, kind);
            if (slot < 0) {
                continue;
            }
            // FindOrEnter has already checked this index against the kind's limit; element is
            // unchecked and relies on the range tests in ValueBlocks.
            const std::uint32_t index = m_names[slot].Index();
            switch (kind) {
            case kBoolean:
                SetBit(index, blocks.Bit(element));
                break;
            case kNumber:
                m_numbers[index] = blocks.Number(element);
                break;
            case kLocation:
                m_locations[index] = blocks.Location(element);
                break;
            default:
                m_strings[index] = blocks.String(element);
                break;
            }
        }
    }
}
