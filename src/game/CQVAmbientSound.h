// An area's background music and ambient sound loop, as the server keeps it
// and the client plays it: the day, night and battle tracks with the delay
// between tracks, the day and night ambient sounds with their volumes, and
// the on and off switches. Each side derives its own class: the server's
// forwards every change to its players, the client's plays it.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

class CQVAmbientSound {
public:
    static constexpr std::int32_t kMaxVolume = 100;

    CQVAmbientSound() = default;
    CQVAmbientSound(const CQVAmbientSound&) = delete;
    CQVAmbientSound& operator=(const CQVAmbientSound&) = delete;

    virtual void PlayMusic(std::int32_t on) = 0;
    virtual void SetMusicDelay(std::int32_t ms) = 0;
    virtual void SetMusicDay(std::int32_t track) = 0;
    virtual void SetMusicNight(std::int32_t track) = 0;
    virtual void PlayBattleMusic(std::int32_t on) = 0;
    virtual void SetMusicBattle(std::int32_t track) = 0;
    virtual void PlayAmbient(std::int32_t on) = 0;
    virtual void SetAmbientDay(std::int32_t sound) = 0;
    virtual void SetAmbientNight(std::int32_t sound) = 0;

    std::int32_t musicPlaying = 1;
    std::int32_t musicDelay = 5000;
    std::int32_t musicDay = 2;
    std::int32_t musicNight = 3;
    std::int32_t battleMusicPlaying = 0;
    std::int32_t musicBattle = 1;
    std::int32_t ambientPlaying = 1;
    std::int32_t ambientSndDay = 1;
    std::int32_t ambientSndNight = 2;
    std::uint8_t ambientSndDayVol = 0;
    std::uint8_t ambientSndNitVol = 0;
    ObjectId areaId = kInvalidObjectId;

protected:
    ~CQVAmbientSound() = default;
};
