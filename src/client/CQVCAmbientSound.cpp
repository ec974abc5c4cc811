/*
 * Runs an area's two sound channels, a looping ambient sound and looping music, from settings for
 * day, night and battle. Changing a track stores its row, then brings the channel into line
 * through StartLoop or StartMusic. StartMusic compares the row wanted now with the one playing, so
 * it can be called after any change. Neither channel sounds until Start sets m_playing.
 */
#include "client/CQVCAmbientSound.h"

#include "resources/C2DA.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The "Resource" of a row of the rules' table; the empty name when the
// table, the row or its cell is missing, or the cell is no plain resource
// name.
CResName TrackName(CQVRulesTableSet::Slot tableId, std::int32_t row)
{
    const CQVRules* const rules = GetRules();
    const C2DA* const table = rules != nullptr && rules->GetTableSet() != nullptr
                                  ? rules->GetTableSet()->GetTable(tableId)
                                  : nullptr;
    CExoText name;
    if (table == nullptr || row < 0 || !table->GetString(row, "Resource", name) || !CResName::IsPlainName(name)) {
        return CResName();
    }
    return CResName(name.GetChars());
}

CResName AmbientSoundName(std::int32_t row)
{
    return TrackName(CQVRulesTableSet::AmbientSound, row);
}

} // namespace

CQVCAmbientSound::CQVCAmbientSound()
{
    m_loop.SetLooping(true);
    m_music.SetLooping(true);
}

void CQVCAmbientSound::PlayMusic(std::int32_t on)
{
    musicPlaying = on;
    if (on == 0) {
        // With the row forgotten, switching the music on again starts the track afresh even while
        // this fade is running.
        m_musicRow = -1;
        m_music.FadeOut(kMusicFadeMs);
    } else {
        StartMusic();
    }
}

void CQVCAmbientSound::SetMusicDelay(std::int32_t ms)
{
    if (ms > 0) {
        musicDelay = ms;
    }
}

void CQVCAmbientSound::SetMusicDay(std::int32_t track)
{
    musicDay = track;
    StartMusic();
}

void CQVCAmbientSound::SetMusicNight(std::int32_t track)
{
    musicNight = track;
    StartMusic();
}

void CQVCAmbientSound::PlayBattleMusic(std::int32_t on)
{
    battleMusicPlaying = on;
    StartMusic();
}

void CQVCAmbientSound::SetMusicBattle(std::int32_t track)
{
    musicBattle = track;
    StartMusic();
}

void CQVCAmbientSound::PlayAmbient(std::int32_t on)
{
    ambientPlaying = on;
    if (on == 0) {
        // Cleared at once although the fade goes on, so a new ambient row set meanwhile doesn't
        // start the loop again.
        m_ambientOn = false;
        // A repeated switch-on leaves a running loop alone. Before Start only the setting is
        // stored, and Start acts on it.
        m_loop.FadeOut(kAmbientFadeMs);
    } else if (m_playing && !m_ambientOn) {
        StartLoop();
    }
}

void CQVCAmbientSound::SetAmbientDay(std::int32_t sound)
{
    ambientSndDay = sound;
    ReplaceLoopIfPlaying(false);
}

void CQVCAmbientSound::SetAmbientNight(std::int32_t sound)
{
    ambientSndNight = sound;
    ReplaceLoopIfPlaying(true);
}

void CQVCAmbientSound::SetDayAmbientVolume(std::int32_t volume)
{
    // The cast keeps the low eight bits, so the volume has to be 0 to 255: 300 would be stored as
    // 44.
    ambientSndDayVol = static_cast<std::uint8_t>(volume);
    // At night the new value is only stored; StartLoop applies it when day comes.
    if (!m_night) {
        m_loop.SetVolume(ambientSndDayVol);
    }
}

void CQVCAmbientSound::SetNightAmbientVolume(std::int32_t volume)
{
    ambientSndNitVol = static_cast<std::uint8_t>(volume);
    if (m_night) {
        m_loop.SetVolume(ambientSndNitVol);
    }
}

void CQVCAmbientSound::CopySettings(const Settings& settings)
{
    musicPlaying = settings.musicPlaying;
    musicDelay = settings.musicDelay;
    musicDay = settings.musicDay;
    musicNight = settings.musicNight;
    battleMusicPlaying = settings.battleMusicPlaying;
    musicBattle = settings.musicBattle;
    ambientPlaying = settings.ambientPlaying;
    ambientSndDay = settings.ambientSndDay;
    ambientSndNight = settings.ambientSndNight;
    ambientSndDayVol = settings.ambientSndDayVol;
    ambientSndNitVol = settings.ambientSndNitVol;
    if (m_ambientOn) {
        // StartLoop reads the copied ambientPlaying, so this also silences a running loop when the
        // new settings switch it off.
        StartLoop();
    }
    StartMusic();
}

void CQVCAmbientSound::Start()
{
    m_playing = true;
    StartLoop();
    StartMusic();
}

void CQVCAmbientSound::Stop(bool fullStop)
{
    m_ambientOn = false;
    m_loop.Stop();
    StopMusic();
    // Without a full stop m_playing stays set and Restart can bring both channels back. After a
    // full stop Restart does nothing until Start is called.
    if (fullStop) {
        m_playing = false;
    }
}

void CQVCAmbientSound::Restart()
{
    if (m_playing) {
        StartLoop();
        StartMusic();
    }
}

void CQVCAmbientSound::SetNight(bool night)
{
    if (night == m_night) {
        return;
    }
    // Has to change before the restarts below, which choose their row and volume by it.
    m_night = night;
    if (m_ambientOn) {
        StartLoop();
    }
    StartMusic();
}

std::int32_t CQVCAmbientSound::CurrentRow() const
{
    return m_night ? ambientSndNight : ambientSndDay;
}

std::uint8_t CQVCAmbientSound::CurrentVolume() const
{
    return m_night ? ambientSndNitVol : ambientSndDayVol;
}

void CQVCAmbientSound::StartLoop()
{
    // The old loop ends first, so it is gone even when the ambient sound is switched off and
    // nothing replaces it.
    m_loop.Stop();
    m_ambientOn = ambientPlaying != 0;
    if (!m_ambientOn) {
        return;
    }
    m_loop.SetResName(AmbientSoundName(CurrentRow()));
    m_loop.SetVolume(CurrentVolume());
    m_loop.Play();
}

void CQVCAmbientSound::ReplaceLoopIfPlaying(bool night)
{
    // A change to the row for the other time of day is kept for later and doesn't interrupt the
    // loop now playing.
    if (m_ambientOn && night == m_night) {
        StartLoop();
    }
}

std::int32_t CQVCAmbientSound::WantedMusicRow() const
{
    if (!m_playing) {
        return -1;
    }
    // Battle music comes before the musicPlaying check: with musicPlaying 0, battleMusicPlaying 1
    // and musicBattle 7, the answer is 7.
    if (battleMusicPlaying != 0) {
        return musicBattle;
    }
    if (musicPlaying == 0) {
        return -1;
    }
    return m_night ? musicNight : musicDay;
}

void CQVCAmbientSound::StartMusic()
{
    const std::int32_t row = WantedMusicRow();
    // The same track still playing is left to run on, while one that has ended is started again.
    // When no music is wanted and none is recorded, there is nothing to do.
    if (row == m_musicRow && (row < 0 || m_music.IsPlaying())) {
        return;
    }
    StopMusic();
    if (row < 0) {
        return;
    }
    const CResName name = TrackName(CQVRulesTableSet::AmbientMusic, row);
    if (!name.IsSet()) {
        return;
    }
    // The row is recorded only once the stream has started. After a failure it stays -1, so the
    // next StartMusic call tries again.
    if (m_music.Play(name.GetText(), CExoSoundStream::kTypeMp3, 0, 1) != 0) {
        m_musicRow = row;
    }
}

void CQVCAmbientSound::StopMusic()
{
    m_music.Stop();
    m_musicRow = -1;
}
