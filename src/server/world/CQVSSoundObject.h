// A placed sound emitter: which sounds it plays, whether it is positional,
// looping or continuous, its volume, pitch and distances, and at which hours
// it plays. The server keeps and saves the settings and forwards changes;
// the client's copy of the object (the same id with bit 31 set) plays them.
// Sound objects come from "UTS " templates and the instance file's
// "SoundList".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "resources/CResName.h"
#include "server/world/CQVSObject.h"

class CQVSArea;
class CQVSMessage;
class CResGFF;
struct CResGFFStruct;

class CQVSSoundObject : public CQVSObject {
public:
    static constexpr std::uint16_t kResourceType = 2035;
    static constexpr const char* kFileType = "UTS ";
    static constexpr std::uint32_t kGitStructId = 6;
    static constexpr std::int32_t kMaxVolume = 127;
    // The message carries the number of sounds in 16 bits.
    static constexpr std::size_t kMaxSentSounds = 0xFFFF;

    // kInvalidObjectId asks for a fresh id.
    explicit CQVSSoundObject(ObjectId id = kInvalidObjectId);
    ~CQVSSoundObject() override;

    CQVSSoundObject* AsServerSoundObject() override { return this; }
    // A sound object has no behaviour of its own.
    void RunAiTick() override {}
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // The "UTS " template of the name: 0 when there is none, else the
    // reader's result.
    std::int32_t ReadTemplate(const CResName& name);
    // Every field but the position keeps its value when absent. The found
    // flag of the last field read: the last "Sound" when the "Sounds" list
    // exists, else "ZPosition".
    std::int32_t ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct);
    // 1 when every field was written.
    std::int32_t SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Leaves its area and joins the area (none for null); the position
    // stays.
    void AddToArea(CQVSArea* area, std::int32_t notify);
    void RemoveFromArea();
    // The object's settings as the area's description sends them.
    void WriteToMessage(CQVSMessage& message) const;

    // Play and stop go to every player whose controlled object is a
    // creature; the fade, volume, pitch and variance go to the client's copy.
    void Play();
    void Stop();
    void FadeOut(std::int32_t milliseconds);
    void SetVolume(std::int32_t value);
    void SetPitchVariation(float value);
    void SetFixedVariance(float value);
    // The pitch scripts set, which the client's copy plays at; not saved.
    void SetPitch(float value);
    void SetPositionAndNotify(const Vector& position);

    std::int32_t active = 1;
    std::int32_t positional = 1;
    std::int32_t looping = 0;
    std::int32_t volume = kMaxVolume;
    std::int32_t volumeVrtn = 0;
    std::int32_t times = 3;
    float pitchVariation = 0.0f;
    std::uint32_t hours = 0;
    float fixedVariance = 1.0f;
    float pitch = 1.0f;
    std::uint8_t generatedType = 0;
    std::int32_t randomPosition = 0;
    float randomRangeX = 0.0f;
    float randomRangeY = 0.0f;
    std::vector<CResName> sounds;
    std::uint32_t interval = 0;
    std::uint32_t intervalVrtn = 0;
    float minDistance = 10.0f;
    float maxDistance = 20.0f;
    std::int32_t continuous = 0;
    std::int32_t random = 0;

private:
    // Sends the play, stop or move to the players whose controlled object
    // is a creature.
    void SendToPlayers(const std::function<void(CQVSMessage&, std::uint32_t playerId)>& send) const;
    ObjectId ClientId() const;
};
