// The server's music and ambient sound of one area: every change is stored
// and sent to the players whose controlled creature stands in the area. The
// state is saved in the area instance file's "AreaProperties" struct and
// written into the area's description for the client.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/CQVAmbientSound.h"

class CQVMessage;
class CQVSMessage;
class CQVSPlayer;
class CResGFF;
struct CResGFFStruct;

class CQVSAmbientSound final : public CQVAmbientSound {
public:
    // Message minors of the area sound family, one per kind of change.

    explicit CQVSAmbientSound(ObjectId area) { areaId = area; }
    ~CQVSAmbientSound() = default;

    // Switches and tracks. Where a value did not change, some setters send
    // nothing: the delay, the night track, the battle switch and track and
    // the two ambient sounds. The music and ambient switches and the day
    // track are sent every time.
    void PlayMusic(std::int32_t on) override;
    void SetMusicDelay(std::int32_t ms) override;
    void SetMusicDay(std::int32_t track) override;
    void SetMusicNight(std::int32_t track) override;
    void PlayBattleMusic(std::int32_t on) override;
    void SetMusicBattle(std::int32_t track) override;
    void PlayAmbient(std::int32_t on) override;
    void SetAmbientDay(std::int32_t sound) override;
    void SetAmbientNight(std::int32_t sound) override;
    // A volume outside 0..100 is ignored; an unchanged one sends nothing.
    void SetAmbientDayVolume(std::int32_t volume);
    void SetAmbientNightVolume(std::int32_t volume);

    // The connected players whose controlled object is a creature in the
    // area.
    std::vector<CQVSPlayer*> CollectPlayersInArea() const;

    // The eight saved values of "AreaProperties", each defaulting to the
    // current value; the result is whether "AreaProperties"'s last field,
    // "AmbientSndNitVol", was found. The switches are not saved.
    std::int32_t ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct);
    void SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // The whole state, as the area's description carries it.
    void WriteToMessage(CQVMessage& message) const;

private:
    // Sends the change to every player in the area through the setting's
    // own sender.
    void Broadcast(const std::function<void(CQVSMessage&, std::uint32_t playerId)>& send) const;
};
