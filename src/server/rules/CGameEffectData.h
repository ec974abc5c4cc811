// A game effect: a typed change to a server object (a bonus, a penalty, a
// condition, damage, a visual) with its identity, duration, creator and
// parameters. Script commands build effects and hold them as engine
// structure 0 of the script machine; objects keep the effects applied to
// them in their effect lists and save them in this record's GFF form.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

// The duration types an effect's sub-type holds in its low bits.
inline constexpr std::int32_t kDurationInstant = 0;
inline constexpr std::int32_t kDurationTemporary = 1;
inline constexpr std::int32_t kDurationPermanent = 2;
inline constexpr std::int32_t kDurationEquipped = 3;
inline constexpr std::int32_t kDurationInnate = 4;

// Aligned to a cache line, so that what an object's tick reads of each of
// its effects lies in one (see the integers).
class alignas(64) CGameEffectData {
public:
    static constexpr std::int32_t kDefaultIntCount = 8;
    static constexpr int kFloatCount = 4;
    static constexpr int kTextCount = 6;
    static constexpr int kObjectCount = 4;
    // No effect type keeps more integers than this; a saved count above it
    // is cut down to it.
    static constexpr std::int32_t kMaxIntCount = 64;

    // With exposed 1 the effect takes the next id of the global counter and
    // is visible to scripts; otherwise its id is 0.
    explicit CGameEffectData(std::int32_t exposed);
    // A companion of parent: its id, duration, sub-type, expiry, creator and
    // spell, as many zeroed integers as the parent has, type 0, not exposed,
    // caster level 0. The caller sets the type and the parameters.
    explicit CGameEffectData(const CGameEffectData* parent);
    ~CGameEffectData();
    CGameEffectData(const CGameEffectData&) = delete;
    CGameEffectData& operator=(const CGameEffectData&) = delete;

    // Duration type (bits 0-2 of the sub-type) and category (bits 3-4).
    std::int32_t GetDurationType() const { return subType & 0x7; }
    void SetDurationType(std::int32_t durationType);
    std::int32_t GetCategory() const { return subType & 0x18; }
    void SetCategory(std::int32_t category);

    void SetExpiry(std::uint32_t day, std::uint32_t time);
    void GetExpiry(std::uint32_t& day, std::uint32_t& time) const;

    // Stores the creator; a server object that exists gives its current
    // spell, and an area of effect passes the credit on to the object that
    // made it.
    void SetCreator(ObjectId creator);

    // The two children of a link, owned by this effect; null where none.
    // Setting them propagates this effect's values into them; two nulls
    // detach the children without destroying them.
    void SetLinkedEffects(CGameEffectData* first, CGameEffectData* second);
    CGameEffectData* GetLinkedEffect(std::int32_t which) const;
    // Passes the category, creator, duration, expiry, spell and id down the
    // tree of linked effects.
    void PropagateToLinked();

    // The number scripts see for this effect's type; 0 for types scripts do
    // not know.
    std::int32_t GetScriptEffectType() const;

    // Copies every field, keeping this effect's id unless it is 0. With
    // headerOnly the parameters are left zero and empty. Null does nothing.
    void CopyFrom(const CGameEffectData* source, bool headerOnly);

    void SetIntCount(std::int32_t count);
    std::int32_t GetIntCount() const { return m_intCount; }
    // Indexes outside the parameters read as 0 (or empty, or no object) and
    // are not written.
    std::int32_t GetInt(std::int32_t index) const
    {
        return index >= 0 && index < m_intCount ? m_ints[static_cast<std::size_t>(index)] : 0;
    }
    void SetInt(std::int32_t index, std::int32_t value)
    {
        if (index >= 0 && index < m_intCount) {
            m_ints[static_cast<std::size_t>(index)] = value;
        }
    }
    float GetFloat(std::int32_t index) const;
    void SetFloat(std::int32_t index, float value);
    ObjectId GetObjectId(std::int32_t index) const;
    void SetObjectId(std::int32_t index, ObjectId value);
    CExoText GetText(std::int32_t index) const;
    void SetText(std::int32_t index, const CExoText& value);

    void Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    void Load(const CResGFF& file, const CResGFFStruct& gffStruct);

    // The global counter of effect ids; the module saves and restores it
    // as "Mod_Effect_NxtId". Restoring from a struct without the field keeps
    // the counter.
    static std::uint64_t GetNextId();
    static void SetNextId(std::uint64_t id);
    static void SaveNextId(CResGFF& file, const CResGFFStruct& gffStruct);
    static void LoadNextId(const CResGFF& file, const CResGFFStruct& gffStruct);

    std::uint64_t id = 0;
    std::uint16_t type = 0;
    std::uint16_t subType = 0;
    float duration = 0.0f;
    std::uint32_t expireDay = 0;
    std::uint32_t expireTime = 0;

private:
    // The integers follow the expiry: an object's tick reads the type,
    // sub-type and expiry of every effect it carries with the first few
    // integers, and the first nine share that cache line. The count in use
    // is at most kMaxIntCount; those past it stay 0.
    std::int32_t m_intCount = kDefaultIntCount;
    std::array<std::int32_t, kMaxIntCount> m_ints{};

public:
    ObjectId creatorId = kInvalidObjectId;
    std::int32_t spellId = -1;
    std::int32_t isExposed = 0;
    std::int32_t casterLevel = -1;
    std::uint8_t skipOnLoad = 0;
    // The value of the event whose script applied the effect; -1 when
    // none. Not saved.
    std::int32_t eventSource = -1;

private:
    // Loads the integers of a poison or damage effect saved with fewer than
    // its 21 positions.
    void LoadShortDamageInts(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t savedCount);

    std::array<std::unique_ptr<CGameEffectData>, 2> m_linked;
    std::array<float, kFloatCount> m_floats{};
    std::array<CExoText, kTextCount> m_texts;
    std::array<ObjectId, kObjectCount> m_objects{};
};
