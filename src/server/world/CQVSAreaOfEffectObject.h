// A server area of effect: a lingering region a spell or a script leaves in
// an area. Effects it applies are credited to the object that made it.
#pragma once

#include <cstdint>

#include "server/world/CQVSObject.h"

class CQVSAreaOfEffectObject : public CQVSObject {
public:
    // kInvalidObjectId asks for a fresh id.
    explicit CQVSAreaOfEffectObject(ObjectId id = kInvalidObjectId);

    CQVSAreaOfEffectObject* AsServerAreaOfEffect() override { return this; }

    void RunAiTick() override;
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    std::int32_t GetSpellId() const override { return m_spellId; }
    void SetSpellId(std::int32_t spellId) override { m_spellId = spellId; }

    // The object that made the area.
    ObjectId GetCreatorId() const { return m_creatorId; }
    void SetCreatorId(ObjectId creator) { m_creatorId = creator; }

private:
    ObjectId m_creatorId = kInvalidObjectId;
    std::int32_t m_spellId = -1;
};
