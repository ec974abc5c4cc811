// The ambient sound of a client area: the client's side of the area's music
// and ambient settings (CQVAmbientSound), kept as the server sends them, and
// the day or night ambient loop that plays from them once the area's sounds
// start, with the day or night music (or the battle music while it is on)
// streamed from "STREAMMUSIC". Tracks are rows of the rules' "AmbientSound"
// and "AmbientMusic" tables; a row the table lacks plays nothing. The movie queue stops it entirely before a list of movies
// plays; a save or a load screen stops it and restarts it after.
#pragma once

#include <cstdint>

#include "audio/CExoSoundSource.h"
#include "audio/CExoSoundStream.h"
#include "game/CQVAmbientSound.h"

class CQVCAmbientSound final : public CQVAmbientSound {
public:
    // An area's music and ambient settings as the area description carries
    // them: the switches, the tracks and sounds (rows of "AmbientMusic" and
    // "AmbientSound"), the delay and the two volumes.
    struct Settings {
        std::int32_t musicPlaying = 1;
        std::int32_t battleMusicPlaying = 0;
        std::int32_t ambientPlaying = 1;
        std::int32_t musicDelay = 5000;
        std::int32_t musicDay = 2;
        std::int32_t musicNight = 3;
        std::int32_t musicBattle = 1;
        std::int32_t ambientSndDay = 1;
        std::int32_t ambientSndNight = 2;
        std::uint8_t ambientSndDayVol = 0;
        std::uint8_t ambientSndNitVol = 0;
    };

    // The fades of an ambient loop and of the music switched off.
    static constexpr std::uint32_t kAmbientFadeMs = 6000;
    static constexpr std::uint32_t kMusicFadeMs = 800;

    CQVCAmbientSound();
    ~CQVCAmbientSound() = default;

    // The server's settings, in its order. Switched off, the music and the
    // ambient loop fade out; switched on, they start again; a new track or
    // sound of the time of day replaces the one playing, a new battle track
    // the battle music playing.
    void PlayMusic(std::int32_t on) override;
    // Only delays above 0 are kept.
    void SetMusicDelay(std::int32_t ms) override;
    void SetMusicDay(std::int32_t track) override;
    void SetMusicNight(std::int32_t track) override;
    void PlayBattleMusic(std::int32_t on) override;
    void SetMusicBattle(std::int32_t track) override;
    void PlayAmbient(std::int32_t on) override;
    void SetAmbientDay(std::int32_t sound) override;
    void SetAmbientNight(std::int32_t sound) override;
    // The low 8 bits are kept; the loop playing takes the new volume.
    void SetDayAmbientVolume(std::int32_t volume);
    void SetNightAmbientVolume(std::int32_t volume);

    // Takes every value of an area's settings at once, as an area
    // description carries them; a loop already playing follows them.
    void CopySettings(const Settings& settings);

    // The area's sounds start: the loop of the time of day plays when the
    // ambient switch is on.
    void Start();
    // Stops the loop; a full stop also clears the playing state (and with
    // it the music's), so that nothing resumes by itself.
    void Stop(bool fullStop);
    // Starts the loop again after a partial stop; after a full stop nothing
    // restarts.
    void Restart();
    // Night plays the night sound at the night volume.
    void SetNight(bool night);

    // Whether the area's sounds have started and not been stopped entirely.
    bool IsPlaying() const { return m_playing; }
    // Whether the ambient loop is on (it sounds when its row names a sound
    // and a sound device plays).
    bool IsAmbientOn() const { return m_ambientOn; }
    const CExoSoundSource& GetLoop() const { return m_loop; }
    const CExoSoundStream& GetMusic() const { return m_music; }
    // The "AmbientMusic" row the music stream plays; -1 while none plays.
    std::int32_t GetMusicRow() const { return m_musicRow; }

private:
    std::int32_t CurrentRow() const;
    std::uint8_t CurrentVolume() const;
    // Starts the loop of the time of day from its beginning.
    void StartLoop();
    void ReplaceLoopIfPlaying(bool night);
    // The row the music plays now: the battle track while battle music is
    // on, else the track of the time of day; -1 while the music is off.
    std::int32_t WantedMusicRow() const;
    // Plays the wanted row from its beginning (nothing for a row without a
    // stream), in place of the one playing; the row playing goes on, and
    // with no row wanted a fade goes on.
    void StartMusic();
    void StopMusic();

    CExoSoundSource m_loop;
    CExoSoundStream m_music;
    std::int32_t m_musicRow = -1;
    bool m_playing = false;
    bool m_ambientOn = false;
    bool m_night = false;
};
