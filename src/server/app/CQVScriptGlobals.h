// The campaign's global script variables: named booleans, signed 8-bit
// numbers, locations and strings that every module's scripts share and every
// save carries. The names are fixed by the catalogue table "globalcat" ("Name",
// "Type"), read once when the server starts; scripts get and set values by
// name and never add one. The store is a fixed open-addressing hash table of
// names over packed value blocks, saved as the field file "GLOBALVARS"
// ("GVT "), in which values follow the name table's slot order.
#pragma once

#include <array>
#include <cstdint>

#include "exobase/CExoText.h"
#include "resources/CResName.h"
#include "server/commands/CQVSLocation.h"

class CResGFF;
struct CResGFFStruct;

class CQVScriptGlobals {
public:
    enum Kind : std::uint32_t { kBoolean = 0, kNumber = 1, kLocation = 2, kString = 3, kKindCount };

    static constexpr std::int32_t kSlotCount = 1775;
    static constexpr std::int32_t kMaxNameLength = 21;
    static constexpr std::int32_t kMaxBooleans = 900;
    static constexpr std::int32_t kMaxNumbers = 500;
    static constexpr std::int32_t kMaxLocations = 100;
    static constexpr std::int32_t kMaxStrings = 5;
    static constexpr std::int32_t kBooleanBytes = 113;
    // Six little-endian floats per location: position, then orientation.
    static constexpr std::int32_t kLocationRecordSize = 24;
    static constexpr const char* kResourceName = "GLOBALVARS";
    static constexpr const char* kCatalogueName = "globalcat";

    // Everything empty and zero, the hash's byte table built.
    CQVScriptGlobals();

    // Enters the catalogue's names in row order, each kind's indices
    // following its rows; rejected rows only leave a diagnostic. The names
    // already entered stay.
    void LoadCatalogue(const CResName& tableName);

    // The slot holding the name (compared without case); -1 when absent.
    std::int32_t FindSlot(const CExoText& name) const;
    // Puts the name into the first free slot from its home slot on and
    // answers the slot; -1 for an empty or over-long name or a full table.
    std::int32_t InsertName(const CExoText& name, std::uint32_t kind, std::uint32_t index);

    // Names absent or of another kind answer 0 (booleans, numbers) or leave
    // the output as it was (locations, strings).
    void GetBoolean(const CExoText& name, std::int32_t& value);
    void GetNumber(const CExoText& name, std::int8_t& value);
    void GetLocation(const CExoText& name, CQVSLocation& value);
    void GetString(const CExoText& name, CExoText& value);
    // Names absent or of another kind change nothing. A number keeps its low
    // 8 bits.
    void SetBoolean(const CExoText& name, std::int32_t value);
    void SetNumber(const CExoText& name, std::int32_t value);
    void SetLocation(const CExoText& name, const CQVSLocation& value);
    void SetString(const CExoText& name, const CExoText& value);

    // Writes folder + "\GLOBALVARS" with its catalogue; false when the file
    // was not written, the previous one then left as it was.
    bool Save(const CExoText& folder);
    bool WriteFile(const CExoText& path, bool withCatalogue);
    // Reads the resource "GLOBALVARS"; false when it cannot be loaded.
    bool Load();
    bool ReadFile(const CResName& resourceName);

    // How many names of the kind were entered.
    std::int32_t GetCount(std::uint32_t kind) const;
    // The last rejection or look-up failure, for the debug log and tests.
    const CExoText& GetLastDiagnostic() const { return m_lastDiagnostic; }

private:
    struct NameSlot {
        // Up to 21 characters and a terminator; a first character 0 marks a
        // free slot.
        std::array<char, kMaxNameLength + 1> name{};
        // kind << 14 | index.
        std::uint16_t descriptor = 0;
        bool IsUsed() const { return name[0] != 0; }
        std::uint32_t Kind() const { return descriptor >> 14; }
        std::uint32_t Index() const { return descriptor & 0x3FFFu; }
    };

    std::uint32_t HomeSlot(const char* name) const;
    // The slot of the name when it holds a name of the kind; otherwise -1,
    // with the diagnostic of a get (or a set) of that kind.
    std::int32_t FindOfKind(const CExoText& name, std::uint32_t kind, bool forSet);
    // Finds the name or enters it as the next of its kind; -1 when it does
    // not fit, with the reader's diagnostic.
    std::int32_t FindOrEnter(const CExoText& name, std::uint32_t kind);
    void ClearValues();
    void ReadValues(const CResGFF& file, const CResGFFStruct& root);
    void ReadTableWithCat(const CResGFF& file, const CResGFFStruct& root);
    void Diagnose(const CExoText& text);

    bool GetBit(std::uint32_t index) const;
    void SetBit(std::uint32_t index, bool on);

    std::array<NameSlot, kSlotCount> m_names{};
    std::array<std::uint8_t, kBooleanBytes> m_booleans{};
    std::array<std::int8_t, kMaxNumbers> m_numbers{};
    std::array<CQVSLocation, kMaxLocations> m_locations{};
    std::array<CExoText, kMaxStrings> m_strings{};
    std::array<std::int32_t, kKindCount> m_counts{};
    std::array<std::uint32_t, 256> m_crcTable{};
    CExoText m_lastDiagnostic;
};
