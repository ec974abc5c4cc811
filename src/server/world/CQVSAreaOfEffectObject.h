// A server area of effect: a lingering region a spell or a script leaves in
// an area. Effects it applies are credited to the object that made it. For
// now it keeps what the area sets as it places one: its creator, its row of
// the effect table, its duration, spell and scripts.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "server/world/CQVSObject.h"

class CQVSArea;

class CQVSAreaOfEffectObject : public CQVSObject {
public:
    // kInvalidObjectId asks for a fresh id.
    explicit CQVSAreaOfEffectObject(ObjectId id = kInvalidObjectId);

    CQVSAreaOfEffectObject* AsServerAreaOfEffect() override { return this; }

    void RunAiTick() override;
    // The object frees the payload of every event it receives.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    std::int32_t GetCastSpellId() const override { return m_spellId; }
    void SetCastSpellId(std::int32_t spellId) override { m_spellId = spellId; }

    // The object that made the area.
    ObjectId GetCreatorId() const { return m_creatorId; }
    void SetCreatorId(ObjectId creator) { m_creatorId = creator; }
    void SetAreaEffectId(std::int32_t id) { m_areaEffectId = id; }
    std::int32_t GetAreaEffectId() const { return m_areaEffectId; }
    void SetDuration(std::int32_t durationType, float duration);
    std::int32_t GetDurationType() const { return m_durationType; }
    float GetDuration() const { return m_duration; }
    // Places the object in the area at the position and files it there.
    void AddToArea(CQVSArea* area, std::int32_t notify, const Vector& position);
    // Leaves its area's object list; nothing when it is in none.
    void RemoveFromArea();

    CExoText enterScript;
    CExoText heartbeatScript;
    CExoText exitScript;

private:
    ObjectId m_creatorId = kInvalidObjectId;
    std::int32_t m_spellId = -1;
    std::int32_t m_areaEffectId = 0;
    std::int32_t m_durationType = 0;
    float m_duration = 0.0f;
};
