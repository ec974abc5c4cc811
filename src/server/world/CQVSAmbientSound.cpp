/*
 * Keeps one area's music and ambient sound settings and passes changes on to the players who are
 * there. A setter stores the new value, then hands Broadcast a small function that sends the
 * matching message; Broadcast calls it once for each player whose controlled creature has this
 * object's areaId. Loading reads the tracks, delay and volumes into the same fields and sends
 * nothing, so players learn of loaded values only from a later message. Saving writes those same
 * values, while WriteToMessage puts the three on/off switches in front of them.
 */
#include "server/world/CQVSAmbientSound.h"

#include "net/CQVMessage.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAmbientSndDay{"AmbientSndDay"};
constinit const CResGFFLabel kLabelAmbientSndDayVol{"AmbientSndDayVol"};
constinit const CResGFFLabel kLabelAmbientSndNight{"AmbientSndNight"};
constinit const CResGFFLabel kLabelAmbientSndNitVol{"AmbientSndNitVol"};
constinit const CResGFFLabel kLabelMusicBattle{"MusicBattle"};
constinit const CResGFFLabel kLabelMusicDay{"MusicDay"};
constinit const CResGFFLabel kLabelMusicDelay{"MusicDelay"};
constinit const CResGFFLabel kLabelMusicNight{"MusicNight"};

// The casts to unsigned fold both bounds into one comparison: -1 becomes 4294967295 and fails like
// any value above kMaxVolume, while 0 and kMaxVolume itself pass.
bool IsVolume(std::int32_t volume)
{
    return static_cast<std::uint32_t>(volume) <= static_cast<std::uint32_t>(CQVAmbientSound::kMaxVolume);
}

} // namespace

std::vector<CQVSPlayer*> CQVSAmbientSound::CollectPlayersInArea() const
{
    std::vector<CQVSPlayer*> players;
    CServerExoApp* const server = GetServerExoApp();
    // Without a server or its core the list stays empty, so a caller's loop simply does nothing
    // and needs no test of its own.
    if (server == nullptr || server->GetCore() == nullptr) {
        return players;
    }
    for (const auto& player : server->GetCore()->GetPlayers()) {
        const CQVSCreature* const creature = server->FindCreature(player->GetControlledObject());
        if (creature != nullptr && creature->GetAreaId() == areaId) {
            // The pointer is borrowed from the core's player list, so the result is for use at
            // once and must not be kept across ticks.
            players.push_back(player.get());
        }
    }
    return players;
}

void CQVSAmbientSound::Broadcast(const std::function<void(CQVSMessage&, std::uint32_t playerId)>& send) const
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSMessage* const message =
        server != nullptr && server->GetCore() != nullptr ? server->GetCore()->GetMessageObject() : nullptr;
    // With no message object the change is still stored by the setter; it just reaches nobody.
    if (message == nullptr) {
        return;
    }
    // The players are collected anew for each change, because creatures come and go between two
    // calls and nothing here tracks them.
    for (CQVSPlayer* player : CollectPlayersInArea()) {
        send(*message, player->GetPlayerId());
    }
}

void CQVSAmbientSound::PlayMusic(std::int32_t on)
{
    // The value is stored as given but sent as a flag: 5 is kept as 5 and goes out as true.
    musicPlaying = on;
    Broadcast([on](CQVSMessage& message, std::uint32_t player) { message.SendAmbientMusicPlay(player, on != 0); });
}

void CQVSAmbientSound::SetMusicDelay(std::int32_t ms)
{
    if (ms != musicDelay) {
        musicDelay = ms;
        Broadcast([ms](CQVSMessage& message, std::uint32_t player) { message.SendAmbientMusicDelay(player, ms); });
    }
}

void CQVSAmbientSound::SetMusicDay(std::int32_t track)
{
    musicDay = track;
    Broadcast([track](CQVSMessage& message, std::uint32_t player) { message.SendAmbientMusicTrack(player, true, track); });
}

void CQVSAmbientSound::SetMusicNight(std::int32_t track)
{
    if (track != musicNight) {
        musicNight = track;
        Broadcast([track](CQVSMessage& message, std::uint32_t player) { message.SendAmbientMusicTrack(player, false, track); });
    }
}

void CQVSAmbientSound::PlayBattleMusic(std::int32_t on)
{
    // The raw numbers are compared, not their truth: going from 1 to 2 counts as a change and
    // sends true once more.
    if (on != battleMusicPlaying) {
        battleMusicPlaying = on;
        Broadcast([on](CQVSMessage& message, std::uint32_t player) { message.SendBattleMusicPlay(player, on != 0); });
    }
}

void CQVSAmbientSound::SetMusicBattle(std::int32_t track)
{
    if (track != musicBattle) {
        musicBattle = track;
        Broadcast([track](CQVSMessage& message, std::uint32_t player) { message.SendBattleMusicTrack(player, track); });
    }
}

void CQVSAmbientSound::PlayAmbient(std::int32_t on)
{
    ambientPlaying = on;
    Broadcast([on](CQVSMessage& message, std::uint32_t player) { message.SendAmbientSoundPlay(player, on != 0); });
}

void CQVSAmbientSound::SetAmbientDay(std::int32_t sound)
{
    if (sound != ambientSndDay) {
        ambientSndDay = sound;
        Broadcast([sound](CQVSMessage& message, std::uint32_t player) { message.SendAmbientSoundTrack(player, true, sound); });
    }
}

void CQVSAmbientSound::SetAmbientNight(std::int32_t sound)
{
    if (sound != ambientSndNight) {
        ambientSndNight = sound;
        Broadcast([sound](CQVSMessage& message, std::uint32_t player) { message.SendAmbientSoundTrack(player, false, sound); });
    }
}

void CQVSAmbientSound::SetAmbientDayVolume(std::int32_t volume)
{
    // The range test has to come before the narrowing to eight bits; without it a volume of 300
    // would be stored as 44 while the message carried 300.
    if (IsVolume(volume) && volume != ambientSndDayVol) {
        ambientSndDayVol = static_cast<std::uint8_t>(volume);
        Broadcast([volume](CQVSMessage& message, std::uint32_t player) { message.SendAmbientSoundVolume(player, true, volume); });
    }
}

void CQVSAmbientSound::SetAmbientNightVolume(std::int32_t volume)
{
    if (IsVolume(volume) && volume != ambientSndNitVol) {
        ambientSndNitVol = static_cast<std::uint8_t>(volume);
        Broadcast([volume](CQVSMessage& message, std::uint32_t player) { message.SendAmbientSoundVolume(player, false, volume); });
    }
}

std::int32_t CQVSAmbientSound::ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    // One flag serves all the reads and the last one decides the result, so the night volume has
    // to stay at the end.
    bool found = false;
    musicDelay = file.ReadInt32(gffStruct, kLabelMusicDelay, found, musicDelay);
    musicDay = file.ReadInt32(gffStruct, kLabelMusicDay, found, musicDay);
    musicNight = file.ReadInt32(gffStruct, kLabelMusicNight, found, musicNight);
    musicBattle = file.ReadInt32(gffStruct, kLabelMusicBattle, found, musicBattle);
    ambientSndDay = file.ReadInt32(gffStruct, kLabelAmbientSndDay, found, ambientSndDay);
    ambientSndNight = file.ReadInt32(gffStruct, kLabelAmbientSndNight, found, ambientSndNight);
    ambientSndDayVol = static_cast<std::uint8_t>(file.ReadInt32(gffStruct, kLabelAmbientSndDayVol, found, ambientSndDayVol));
    ambientSndNitVol = static_cast<std::uint8_t>(file.ReadInt32(gffStruct, kLabelAmbientSndNitVol, found, ambientSndNitVol));
    return found ? 1 : 0;
}

void CQVSAmbientSound::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    // The names must match the label constants at the top letter for letter; a field saved under
    // another spelling would not be found on loading, and the value would stay as it was. The
    // volumes are widened to 32 bits here because ReadFields reads them back as such.
    file.WriteInt32(gffStruct, musicDelay, "MusicDelay");
    file.WriteInt32(gffStruct, musicDay, "MusicDay");
    file.WriteInt32(gffStruct, musicNight, "MusicNight");
    file.WriteInt32(gffStruct, musicBattle, "MusicBattle");
    file.WriteInt32(gffStruct, ambientSndDay, "AmbientSndDay");
    file.WriteInt32(gffStruct, ambientSndNight, "AmbientSndNight");
    file.WriteInt32(gffStruct, ambientSndDayVol, "AmbientSndDayVol");
    file.WriteInt32(gffStruct, ambientSndNitVol, "AmbientSndNitVol");
}

void CQVSAmbientSound::WriteToMessage(CQVMessage& message) const
{
    // The order and widths are the layout the receiver has to follow: three flags, six 32-bit
    // numbers, then two 8-bit volumes. A field added or moved here has to change on the reading
    // side too.
    message.WriteBool(musicPlaying);
    message.WriteBool(battleMusicPlaying);
    message.WriteBool(ambientPlaying);
    message.WriteInt32(musicDelay, 32);
    message.WriteInt32(musicDay, 32);
    message.WriteInt32(musicNight, 32);
    message.WriteInt32(musicBattle, 32);
    message.WriteInt32(ambientSndDay, 32);
    message.WriteInt32(ambientSndNight, 32);
    message.WriteUInt8(ambientSndDayVol, 8);
    message.WriteUInt8(ambientSndNitVol, 8);
}
