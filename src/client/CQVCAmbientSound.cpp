#include "client/CQVCAmbientSound.h"

#include "resources/C2DA.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The sound of a row of "AmbientSound"; the empty name when the table, the
// row or its cell is missing, or the cell is no plain resource name.
CResName AmbientSoundName(std::int32_t row)
{
    const CQVRules* const rules = GetRules();
    const C2DA* const table = rules != nullptr && rules->GetTableSet() != nullptr
                                  ? rules->GetTableSet()->GetTable(CQVRulesTableSet::AmbientSound)
                                  : nullptr;
    CExoText name;
    if (table == nullptr || row < 0 || !table->GetString(row, "Resource", name) || !CResName::IsPlainName(name)) {
        return CResName();
    }
    return CResName(name.GetChars());
}

} // namespace

CQVCAmbientSound::CQVCAmbientSound()
{
    m_loop.SetLooping(true);
}

void CQVCAmbientSound::PlayMusic(std::int32_t on)
{
    musicPlaying = on;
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
}

void CQVCAmbientSound::SetMusicNight(std::int32_t track)
{
    musicNight = track;
}

void CQVCAmbientSound::PlayBattleMusic(std::int32_t on)
{
    battleMusicPlaying = on;
}

void CQVCAmbientSound::SetMusicBattle(std::int32_t track)
{
    musicBattle = track;
}

void CQVCAmbientSound::PlayAmbient(std::int32_t on)
{
    ambientPlaying = on;
    if (on == 0) {
        m_ambientOn = false;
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
    ambientSndDayVol = static_cast<std::uint8_t>(volume);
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
        StartLoop();
    }
}

void CQVCAmbientSound::Start()
{
    m_playing = true;
    StartLoop();
}

void CQVCAmbientSound::Stop(bool fullStop)
{
    m_ambientOn = false;
    m_loop.Stop();
    if (fullStop) {
        m_playing = false;
    }
}

void CQVCAmbientSound::Restart()
{
    if (m_playing) {
        StartLoop();
    }
}

void CQVCAmbientSound::SetNight(bool night)
{
    if (night == m_night) {
        return;
    }
    m_night = night;
    if (m_ambientOn) {
        StartLoop();
    }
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
    if (m_ambientOn && night == m_night) {
        StartLoop();
    }
}
