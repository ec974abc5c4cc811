// The client's copy of an area of effect: a lingering effect on the ground
// of a "VFX_Persistent" row, made by a creature, that the server ends.
#pragma once

#include <cstdint>

#include "client/CQVCObject.h"
#include "exobase/CExoText.h"

class CQVCAreaOfEffectObject : public CQVCObject {
public:
    CQVCAreaOfEffectObject();

    CQVCAreaOfEffectObject* AsClientAreaOfEffect() override { return this; }

    // Takes the row's shape and sounds; false for a row the table lacks.
    bool LoadFromRow(std::int32_t row);
    std::int32_t GetRow() const { return m_row; }
    const CExoText& GetShape() const { return m_shape; }
    void SetCreatorId(ObjectId id) { m_creator = id; }
    ObjectId GetCreatorId() const { return m_creator; }

    // The effect ends: its "SoundCessation" plays where it stands, its
    // looping sound stops and its visual effects are told to end.
    void End();
    bool HasEnded() const { return m_ended; }

private:
    std::int32_t m_row = -1;
    CExoText m_shape;
    CExoText m_cessationSound;
    ObjectId m_creator = kInvalidObjectId;
    bool m_ended = false;
};
