// The server's sound messages: its placed sound objects started, stopped
// and moved (23), and the current area's music and ambient settings (40),
// which the area's ambient object takes in the server's order.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCAmbientSound.h"
#include "client/CQVCArea.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCSoundObject.h"

namespace {

constexpr std::uint8_t kSoundObjectPlay = 2;
constexpr std::uint8_t kSoundObjectStop = 3;
constexpr std::uint8_t kSoundObjectPosition = 5;

// The values run without a gap from 1 to 8. HandleAmbient's range test relies on the first and
// last names staying at the ends.
enum AmbientMinor : std::uint8_t {
    kMusicPlay = 1,
    kMusicDelay,
    kMusicTrack,
    kBattleMusicPlay,
    kBattleMusicTrack,
    kAmbientPlay,
    kAmbientTrack,
    kAmbientVolume,
};

} // namespace

// Reads the whole body before looking for the sound, so a malformed message changes nothing. A
// sound the client does not have is not an error and gives true.
bool CQVCMessage::HandleSound(std::uint8_t minor)
{
    if (minor != kSoundObjectPlay && minor != kSoundObjectStop && minor != kSoundObjectPosition) {
        return false;
    }
    const auto id = static_cast<ObjectId>(ReadUInt64());
    // Only the move carries a position. Reading one for the other minors would run past their end.
    const Vector position = minor == kSoundObjectPosition ? ReadVector() : Vector{};
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    CQVCSoundObject* const sound = m_app.GetSoundObjectById(id);
    if (sound == nullptr) {
        return true;
    }
    if (minor == kSoundObjectPlay) {
        sound->Start();
    } else if (minor == kSoundObjectStop) {
        sound->Stop();
    } else if (position.IsFinite()) {
        // A place that is no number leaves the sound where it was.
        sound->SetPosition(position);
    }
    return true;
}

bool CQVCMessage::HandleAmbient(std::uint8_t minor)
{
    // An unknown minor must stop here, because the field tests below would take it for one with
    // both fields.
    if (minor < kMusicPlay || minor > kAmbientVolume || IsReadPastEnd()) {
        return false;
    }
    // Minors 1, 4 and 6 carry a switch, 2 and 5 a value, 3, 7 and 8 both.
    const bool hasFlag = minor != kMusicDelay && minor != kBattleMusicTrack;
    const bool hasValue = minor != kMusicPlay && minor != kBattleMusicPlay && minor != kAmbientPlay;
    // When a minor has both fields the switch comes first, so these two reads must keep their
    // order.
    const std::int32_t flag = hasFlag ? (ReadBool() ? 1 : 0) : 0;
    const std::int32_t value = hasValue ? ReadInt32(32) : 0;
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    const CQVCModule* const module = m_app.GetModule();
    CQVCArea* const area = module != nullptr ? module->GetArea() : nullptr;
    // Without a module or an area there is nothing to set, but the message was well formed, hence
    // true.
    if (area == nullptr) {
        return true;
    }
    CQVCAmbientSound& ambient = area->GetAmbientSound();
    switch (minor) {
    case kMusicPlay: ambient.PlayMusic(flag); break;
    case kMusicDelay: ambient.SetMusicDelay(value); break;
    // Here the switch does not turn anything on: 1 picks the day track and 0 the night track. The
    // ambient track and the volume work the same way.
    case kMusicTrack: flag != 0 ? ambient.SetMusicDay(value) : ambient.SetMusicNight(value); break;
    case kBattleMusicPlay: ambient.PlayBattleMusic(flag); break;
    case kBattleMusicTrack: ambient.SetMusicBattle(value); break;
    case kAmbientPlay: ambient.PlayAmbient(flag); break;
    case kAmbientTrack: flag != 0 ? ambient.SetAmbientDay(value) : ambient.SetAmbientNight(value); break;
    // Only minor 8 gets this far, since the range test has removed the rest.
    default: flag != 0 ? ambient.SetDayAmbientVolume(value) : ambient.SetNightAmbientVolume(value); break;
    }
    return true;
}
