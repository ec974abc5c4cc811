// The client's copy of the area the player is in. This form holds the shared
// area base and the wind that the area's wind power gives its scene; the
// scene keeps the wind here until the scene graph takes it.
#pragma once

#include <cstdint>

#include "client/CQVCAmbientSound.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "game/CQVArea.h"

class CQVCArea : public CQVArea, public CGameObject {
public:
    // Wind powers 0 (calm), 1 and 2 (strongest).
    static constexpr std::uint8_t kMaxWindPower = 2;

    // Client areas are given their id when the area message arrives.
    CQVCArea();
    ~CQVCArea() override;

    // For powers 0 to kMaxWindPower sets the scene's wind for that power,
    // stores the power and returns 1; any other power returns 0 and changes
    // nothing.
    std::int32_t SetWindPower(std::uint8_t windPower) override;

    // The scene's wind: its direction, with the strength as its length.
    const Vector& GetSceneWind() const { return m_sceneWind; }

    // The id the area message brings; the base leaves the id alone.
    void AssignId(ObjectId id) override;

    CQVCArea* AsClientArea() override { return this; }

    // The area's background sound and music.
    CQVCAmbientSound& GetAmbientSound() { return m_ambientSound; }
    // After a save or a load screen: the sound mode pushed for it is popped
    // and the area's background sound starts again.
    void ResumeSounds();

private:
    CQVCAmbientSound m_ambientSound;
    Vector m_sceneWind;
};
