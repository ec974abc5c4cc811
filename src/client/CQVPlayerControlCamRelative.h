// The camera-relative player control: the sticks, keys and touch drags the
// input dispatch hands it walk the player's creature along the module
// camera's forward on the ground plane, or back toward the camera; turning
// is the camera's. Each frame it turns its two smoothed inputs into a
// heading and queues the server creature's direct move along it, and at
// rest it asks the server to stop.
//
// The inputs, each -1..1: primary is the pull toward the camera (the touch
// drag and the stick read down, toward the player, as positive), secondary
// the push along the camera's forward (the keys); the creature goes forward
// by their difference. A push takes effect at once and a release eases out
// (the input falls back at kFallPerSecond), so that a short hold the
// dispatch lets through between held-back frames still reads as moving.
//
// The camera's forward is taken when a move starts from rest and kept while
// it goes on: the follow camera swings round behind a creature that turns
// back toward it, and a view taken anew every frame would turn it again.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "render/scene/SafePointer.h"

class CClientExoApp;
class Camera;
class CQVSCreature;
class CVorObject;

class CQVPlayerControlCamRelative {
public:
    // Inputs fall back toward a smaller value at this rate a second.
    static constexpr float kFallPerSecond = 4.0f;
    // A movement shorter than this is rest; one longer than kRunShare runs
    // unless walking.
    static constexpr float kRestLength = 0.1f;
    static constexpr float kRunShare = 0.5f;
    // Movement bits of the direct move: forward, and with backward too run.
    static constexpr std::int32_t kBitForward = 0x1;
    static constexpr std::int32_t kBitRun = 0x2;
    // The steps (400 ms of walking each) one direct move goes on for while
    // the heading holds.
    static constexpr std::int32_t kRepeatSteps = 1000;
    // A heading that moves by less than this many tenths of a degree keeps
    // the move under way.
    static constexpr std::int32_t kHeadingTolerance = 20;

    CQVPlayerControlCamRelative(CClientExoApp& client, ObjectId creatureId, Camera* camera);
    virtual ~CQVPlayerControlCamRelative();

    // The creature steered, by client id.
    void Bind(ObjectId creatureId);
    ObjectId GetCreatureId() const { return m_creatureId; }
    // The camera whose view the pushes are seen from (null: the creature's
    // own facing).
    void SetCamera(Camera* camera);
    Camera* GetCamera() const;
    // Inputs, walk and the move under way are forgotten; a move under way
    // is stopped first.
    void Reset();

    // -1..1, clamped; a value that is not finite is 0.
    virtual void SetPrimaryInput(float value);
    virtual void SetSecondaryInput(float value);
    // While set the movement is halved: the creature walks.
    virtual void SetWalk(std::int32_t on);
    // The larger magnitude of the two smoothed inputs.
    virtual float GetSpeed() const;
    // One frame: the inputs are smoothed by the seconds, then the creature
    // is steered or stopped.
    virtual void Update(float seconds);
    virtual void SetActive(std::int32_t on);
    std::int32_t IsActive() const { return m_active; }

    // Whether a move is under way, its heading in tenths of a degree and
    // its movement bits.
    bool IsMoving() const { return m_moving; }
    std::int32_t GetHeading() const { return m_heading; }
    std::int32_t GetBits() const { return m_bits; }

private:
    CQVSCreature* FindServerCreature() const;
    // The camera's forward on the ground plane, else the creature's facing.
    Vector ViewForward() const;
    void Steer(const Vector& move);
    void Stop();

    CClientExoApp& m_client;
    ObjectId m_creatureId;
    SafePointer<CVorObject> m_camera;
    std::int32_t m_active = 0;
    std::int32_t m_walk = 0;
    float m_primary = 0.0f;
    float m_secondary = 0.0f;
    float m_smoothedPrimary = 0.0f;
    float m_smoothedSecondary = 0.0f;
    // The move under way: the view forward it was started with, its heading
    // and bits, and the count that stamps each command.
    bool m_moving = false;
    Vector m_forward{0.0f, 1.0f, 0.0f};
    std::int32_t m_heading = 0;
    std::int32_t m_bits = 0;
    std::int32_t m_commandCount = 0;
};
