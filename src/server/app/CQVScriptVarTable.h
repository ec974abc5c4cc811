// The named local variables of a server object, area or module: ints,
// floats, strings, object ids and locations, the same name allowed once per
// type. Scripts read and write them; the owner saves them as the GFF list
// "VarTable".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "server/commands/CQVSLocation.h"

class CQVSCreature;
class CResGFF;
struct CResGFFStruct;

struct CQVScriptVarEntry {
    static constexpr std::uint32_t kInt = 1;
    static constexpr std::uint32_t kFloat = 2;
    static constexpr std::uint32_t kString = 3;
    static constexpr std::uint32_t kObject = 4;
    static constexpr std::uint32_t kLocation = 5;

    CExoText name;
    std::uint32_t type = 0;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    CExoText stringValue;
    ObjectId objectValue = 0;
    CQVSLocation locationValue;
};

class CQVScriptVarTable {
public:
    // The first entry of that type and name; when absent and create is set,
    // a new entry with an empty value.
    CQVScriptVarEntry* FindOrAdd(const CExoText& name, std::uint32_t type, bool create);

    std::int32_t GetInt(const CExoText& name) const;
    float GetFloat(const CExoText& name) const;
    CExoText GetString(const CExoText& name) const;
    ObjectId GetObject(const CExoText& name) const;
    // On a creature's table an int named "ZB_JOURNAL", one more character,
    // then 'E' (state), 'D' (date), 'T' (time) or 'P' (picture) and the
    // quest's tag also sets that of the quest in the party's journal; quiet
    // keeps the client from announcing it.
    void SetInt(const CExoText& name, std::int32_t value, bool quiet = false);
    void SetFloat(const CExoText& name, float value);
    void SetString(const CExoText& name, const CExoText& value);
    void SetObject(const CExoText& name, ObjectId value);
    void DeleteFloat(const CExoText& name);
    void DeleteString(const CExoText& name);
    void DeleteObject(const CExoText& name);

    // Always writes the list, empty or not; false when a field could not be
    // written.
    bool SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Loaded values replace variables of the same type and name and add the
    // others; elements of an unknown type are skipped.
    void LoadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct);

    // Room for that many variables, the entries and their order kept.
    void Reserve(std::size_t capacity) { m_entries.reserve(capacity); }
    const std::vector<CQVScriptVarEntry>& GetEntries() const { return m_entries; }
    // The creature whose table this is; null for every other owner.
    void SetOwner(const CQVSCreature* owner) { m_owner = owner; }

private:
    void UpdateJournal(const CExoText& name, std::int32_t value, bool quiet) const;
    const CQVScriptVarEntry* Find(const CExoText& name, std::uint32_t type) const;
    void Delete(const CExoText& name, std::uint32_t type);

    std::vector<CQVScriptVarEntry> m_entries;
    const CQVSCreature* m_owner = nullptr;
};
