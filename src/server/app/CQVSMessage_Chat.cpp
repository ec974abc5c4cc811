// Chat: what the server's objects say to the players (talk, shouts,
// whispers, tells, party lines, the server's own text, sounds at a speaker,
// lines by string reference and barks), the lines a player's client says,
// quick chat and voice chat.
#include <algorithm>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSObject.h"

namespace {

// How far around the speaker the listening objects hear each type.
constexpr float kTalkHearing = 1000.0f;
// These distances go to HearSpokenText as they are and concern listening objects only. Which
// players receive a line is decided apart from them, by the squared ranges given to
// SendToPlayersInRange.
constexpr float kShoutHearing = 250.0f;
constexpr float kWhisperHearing = 3.0f;
constexpr float kHeardNearbyHearing = 35.0f;
constexpr float kHeardFarHearing = 1000.0f;

// The minors a player's client may say, as bits over the minor: talk,
// shout, whisper, tell, party and 14.
constexpr std::uint32_t kClientChatTypes = 0x405E;

// Calls send for each player whose controlled object stands in the
// speaker's area within the squared range, until a send fails; the combined
// result. A speaker in no area reaches nobody.
template <typename Send>
bool SendToPlayersInRange(const CQVSObject& speaker, float rangeSquared, Send send)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    // Having nobody to reach counts as success, so callers that treat a missing speaker as a
    // failure must test for it themselves before calling.
    if (server == nullptr || core == nullptr || speaker.GetAreaId() == kInvalidObjectId) {
        return true;
    }
    for (const auto& player : core->GetPlayers()) {
        // Players who control no object yet are passed over. The area is compared before the
        // distance because positions in different areas share no common origin. The limit itself
        // is within range: with a squared range of 100, a hearer 6 and 8 away on two axes gives 36
        // + 64 = 100 and still hears.
        const CQVSObject* const hearer = server->FindServerObject(player->GetControlledObject());
        if (hearer == nullptr || hearer->GetAreaId() != speaker.GetAreaId() ||
            DistanceSquared(hearer->GetPosition(), speaker.GetPosition()) > rangeSquared) {
            continue;
        }
        // A failed send ends the walk: players earlier in the list keep what they got, later ones
        // get nothing.
        if (!send(player->GetPlayerId())) {
            return false;
        }
    }
    return true;
}

// A line a player's client says is printable text of a sensible length.
bool IsSayableLine(const CExoText& line)
{
    // An empty line passes both this test and the scan below, since none_of is true for an empty
    // range.
    if (line.Length() > CQVSMessage::kMaxClientChatLength) {
        return false;
    }
    const char* const chars = line.GetChars();
    return std::none_of(chars, chars + line.Length(), [](char c) {
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
        // hence below 0x20, and refuse accented letters. As written, 0xE9 passes, while tab (0x09)
        // and line feed (0x0A) are refused.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace

bool CQVSMessage::SendTalk(std::uint32_t playerId, ObjectId speaker, const CExoText& line)
{
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(speaker);
    WriteText(line, 32);
    return Send(playerId, kMajorChat, kChatTalk);
}

bool CQVSMessage::SendWhisper(std::uint32_t playerId, ObjectId speaker, const CExoText& line)
{
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(speaker);
    WriteText(line, 32);
    return Send(playerId, kMajorChat, kChatWhisper);
}

// Shout, tell and party lines share this body and differ only in the minor, so a change to the
// order of fields here changes all three for the client.
bool CQVSMessage::SendNamedLine(std::uint32_t playerId, std::uint8_t minor, ObjectId speaker, const CExoText& line,
                                const Vector& position, const CExoLocText& firstName, const CExoLocText& lastName)
{
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(speaker);
    WriteText(line, 32);
    WriteVector(position);
    WriteLocStringForPlayer(firstName, 0);
    WriteLocStringForPlayer(lastName, 0);
    return Send(playerId, kMajorChat, minor);
}

// Unlike a tell or a party line, a shout needs no creature behind it. If speakerId is not a
// creature, the line still goes out with the invalid object id, a default position and a string
// reference as the first name, even when some other object has that id.
bool CQVSMessage::SendShout(std::uint32_t playerId, ObjectId speakerId, const CExoText& line)
{
    if (const CQVSCreature* const speaker = FindServerCreature(speakerId)) {
        const CQVSCreatureStatistics& stats = speaker->GetStatistics();
        return SendNamedLine(playerId, kChatShout, speakerId, line, speaker->GetPosition(), stats.FirstName,
                             stats.LastName);
    }
    CExoLocText unknown;
    unknown.SetStringRef(kUnknownShouterStringRef);
    return SendNamedLine(playerId, kChatShout, kInvalidObjectId, line, Vector{}, unknown, CExoLocText());
}

bool CQVSMessage::SendTell(std::uint32_t playerId, ObjectId speakerId, const CExoText& line)
{
    const CQVSCreature* const speaker = FindServerCreature(speakerId);
    // The position and both names come from the creature, so without one there is nothing to fill
    // the body with and the tell fails.
    if (speaker == nullptr) {
        return false;
    }
    const CQVSCreatureStatistics& stats = speaker->GetStatistics();
    return SendNamedLine(playerId, kChatTell, speakerId, line, speaker->GetPosition(), stats.FirstName,
                         stats.LastName);
}

// Reaches one player only; choosing the party's members is left to the faction, which
// SendChatMessageByType calls on for a party line.
bool CQVSMessage::SendPartyChat(std::uint32_t playerId, ObjectId speakerId, const CExoText& line)
{
    const CQVSCreature* const speaker = FindServerCreature(speakerId);
    if (speaker == nullptr) {
        return false;
    }
    const CQVSCreatureStatistics& stats = speaker->GetStatistics();
    return SendNamedLine(playerId, kChatParty, speakerId, line, speaker->GetPosition(), stats.FirstName,
                         stats.LastName);
}

// The body is the text alone, with no speaker id before it, so it cannot be read with the layout
// of the other chat lines.
bool CQVSMessage::SendServerText(std::uint32_t playerId, const CExoText& line)
{
    BeginWrite(32, static_cast<std::int32_t>(playerId), 0);
    WriteText(line, 32);
    return Send(playerId, kMajorChat, kChatServerText);
}

bool CQVSMessage::SendSoundAtSpeaker(std::uint32_t playerId, ObjectId speaker, const CExoText& sound)
{
    // The client plays the name as a resource: nothing else goes out.
    if (sound.IsEmpty() || !CResName::IsPlainName(sound)) {
        return false;
    }
    BeginWrite(32, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(speaker);
    WriteText(sound, 32);
    return Send(playerId, kMajorChat, kChatSoundAtSpeaker);
}

bool CQVSMessage::SendStringRefChat(std::uint32_t playerId, std::uint8_t minor, ObjectId speaker,
                                    std::uint32_t stringRef)
{
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(speaker);
    WriteUInt32(stringRef, 32);
    return Send(playerId, kMajorChat, minor);
}

// The volume is also the minor that is sent. It therefore has to be one of the three string
// reference types, and any other value is refused before a message is written.
bool CQVSMessage::SendStringRefChatByVolume(std::uint8_t volume, ObjectId speakerId, std::uint32_t stringRef)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    if (server == nullptr || core == nullptr) {
        return false;
    }
    const auto send = [&](std::uint32_t playerId) { return SendStringRefChat(playerId, volume, speakerId, stringRef); };
    // A shout goes to every player whatever their area or distance, and the speaker is not even
    // looked up. Talk and whisper below need its position and area.
    if (volume == kChatShoutStringRef) {
        for (const auto& player : core->GetPlayers()) {
            if (!send(player->GetPlayerId())) {
                return false;
            }
        }
        return true;
    }
    if (volume != kChatTalkStringRef && volume != kChatWhisperStringRef) {
        return false;
    }
    const CQVSObject* const speaker = server->FindServerObject(speakerId);
    // A speaker that cannot be found has no hearers, which is reported as success here.
    if (speaker == nullptr) {
        return true;
    }
    return SendToPlayersInRange(*speaker, volume == kChatTalkStringRef ? kTalkRangeSquared : kWhisperRangeSquared,
                                send);
}

bool CQVSMessage::SendSoundAtSpeakerNearby(ObjectId speakerId, const CExoText& sound)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const speaker = server != nullptr ? server->FindServerObject(speakerId) : nullptr;
    if (speaker == nullptr) {
        return false;
    }
    // The sound's name is checked inside SendSoundAtSpeaker, once per hearer. An unfit name thus
    // fails at the first player in range, and with nobody in range the result is true whatever the
    // name.
    return SendToPlayersInRange(*speaker, kTalkRangeSquared,
                                [&](std::uint32_t playerId) { return SendSoundAtSpeaker(playerId, speakerId, sound); });
}

// An unfit sound name is replaced by an empty one instead of refusing the bark: the text still
// arrives and the fields keep their places.
bool CQVSMessage::SendBark(std::uint32_t playerId, std::uint8_t minor, const Bark& bark, std::int32_t skip)
{
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(bark.speaker);
    WriteObjectId(bark.owner);
    WriteLocStringForPlayer(bark.line, bark.gender);
    // The client plays the sound by name: only a plain one goes out.
    WriteResName(CResName::IsPlainName(bark.sound.GetText()) ? bark.sound : CResName(), 16);
    WriteObjectId(bark.soundObject);
    WriteInt32(skip, 32);
    return Send(playerId, kMajorChat, minor);
}

bool CQVSMessage::SendBarkNearby(std::uint8_t type, const Bark& bark, const std::vector<std::uint32_t>& listed,
                                 std::int32_t exclusive)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const speaker = server != nullptr ? server->FindServerObject(bark.speaker) : nullptr;
    // The area is tested here although SendToPlayersInRange does so too, because that function
    // reports true for a speaker in no area and a bark must report false.
    if (type != kChatTalkStringRef || speaker == nullptr || speaker->GetAreaId() == kInvalidObjectId) {
        return false;
    }
    return SendToPlayersInRange(*speaker, kTalkRangeSquared, [&](std::uint32_t playerId) {
        // With players 3 and 5 in range and 3 listed, player 3 gets kChatBarkListed in either
        // case. Player 5 gets kChatBark when exclusive is 0 and nothing otherwise. Being listed
        // does not extend the range.
        const bool singled = std::find(listed.begin(), listed.end(), playerId) != listed.end();
        if (!singled && exclusive != 0) {
            // True means skipped here; false would stop the walk and rob the remaining players of
            // the bark.
            return true;
        }
        return SendBark(playerId, singled ? kChatBarkListed : kChatBark, bark, 0);
    });
}

// Each type has its own rule for a missing speaker: talk and whisper fail, a shout goes out
// without a name, and the heard types do nothing yet report true. The target matters to tells and
// server text only.
bool CQVSMessage::SendChatMessageByType(std::uint8_t type, ObjectId speakerId, const CExoText& line,
                                        std::int32_t target, const CExoText&)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    if (server == nullptr || core == nullptr) {
        return false;
    }
    CQVSObject* const speaker = server->FindServerObject(speakerId);
    // The cast keeps the bits, so an id that HandleChat passed as a signed number comes back
    // unchanged. The -1 it passes for other types becomes 0xFFFFFFFF, which those types do not
    // use.
    const auto targetPlayer = static_cast<std::uint32_t>(target);
    switch (type) {
    case kChatTalk: {
        if (speaker == nullptr) {
            return false;
        }
        speaker->HearSpokenText(line, 0, kTalkHearing);
        return SendToPlayersInRange(*speaker, kTalkRangeSquared,
                                    [&](std::uint32_t playerId) { return SendTalk(playerId, speakerId, line); });
    }
    case kChatShout: {
        // The result is kept until the end so that nearby objects hear the shout even when sending
        // to the players failed.
        const bool sent = SendShout(PLAYERID_ALL_PLAYERS, speakerId, line);
        if (speaker != nullptr) {
            speaker->HearSpokenText(line, 0, kShoutHearing);
        }
        return sent;
    }
    case kChatWhisper: {
        // Only a creature whispers; anything else reaches nobody.
        if (speaker == nullptr || speaker->AsServerCreature() == nullptr) {
            return false;
        }
        speaker->HearSpokenText(line, 1, kWhisperHearing);
        return SendToPlayersInRange(*speaker, kWhisperRangeSquared,
                                    [&](std::uint32_t playerId) { return SendWhisper(playerId, speakerId, line); });
    }
    case kChatTell: {
        // The target comes first, then the speaking player gets a copy of its own line. There is
        // no copy if the first send failed, nor if the player tells itself something, which would
        // show the line twice.
        bool sent = SendTell(targetPlayer, speakerId, line);
        const CQVSPlayer* const own = FindPlayerControlling(speakerId);
        if (sent && own != nullptr && own->GetPlayerId() != targetPlayer) {
            sent = SendTell(own->GetPlayerId(), speakerId, line);
        }
        return sent;
    }
    case kChatServerText:
        // The result of the send is dropped: server text reports true even when it did not go out.
        SendServerText(targetPlayer, line);
        return true;
    case kChatParty: {
        // The faction of the creature the speaking player plays.
        const CQVSPlayer* const own = FindPlayerControlling(speakerId);
        // When a player controls the speaker, the creature is looked up through that player; a
        // speaker without a player is taken as the creature itself.
        const CQVSCreature* const creature =
            own != nullptr ? server->FindCreature(own->GetControlledObject()) : FindServerCreature(speakerId);
        CQVSFactionRegistry* const registry = server->GetFactionRegistry();
        const CQVSFaction* const faction =
            creature != nullptr && registry != nullptr ? registry->GetFactionById(creature->GetFactionId()) : nullptr;
        // No creature, no registry or no faction means no members to tell, which still counts as
        // handled.
        if (faction != nullptr) {
            faction->SendChatToMembers(speakerId, line);
        }
        return true;
    }
    case kChatHeardNearby:
    case kChatHeardFar:
        // Nothing is sent to players for these two types; only objects around the speaker hear the
        // line.
        if (speaker != nullptr) {
            speaker->HearSpokenText(line, type == kChatHeardNearby ? 1 : 0,
                                    type == kChatHeardNearby ? kHeardNearbyHearing : kHeardFarHearing);
        }
        return true;
    default:
        return false;
    }
}

// A tell starts with a flag and then either a name or a player id; every other type starts with
// the line itself. The minor therefore has to steer the reading before it is checked for being
// allowed.
bool CQVSMessage::HandleChat(CQVSPlayer& player, std::uint8_t minor)
{
    std::uint32_t target = 0xFFFFFFFF;
    bool byName = false;
    CExoText targetName;
    if (minor == kChatTell) {
        byName = ReadBool();
        if (byName) {
            targetName = ReadText(32);
        } else {
            target = ReadUInt32(32);
        }
    }
    const CExoText line = ReadText(32);
    // The test against 32 must stand before the shift, as shifting a 32-bit value by 32 or more is
    // undefined. Minor 14 shifts 0x405E down to 1, whose low bit lets it through; minor 5 gives
    // 0x202, whose low bit is clear, so it is refused.
    if (IsReadPastEnd() || HasUnreadData() || minor >= 32 || ((kClientChatTypes >> minor) & 1) == 0) {
        return false;
    }
    // The message carries no speaker id: a client speaks as the object its player controls, and
    // without such an object nothing is said.
    const ObjectId speaker = player.GetControlledObject();
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->FindServerObject(speaker) == nullptr || !IsSayableLine(line)) {
        return false;
    }
    if (byName) {
        target = server->GetCore()->FindPlayerIdByName(targetName);
        // The name search gives back an id, so whether it found somebody is settled by looking
        // that id up among the players.
        if (server->GetCore()->FindPlayer(target) == nullptr) {
            return false;
        }
    }
    return SendChatMessageByType(minor, speaker, line, minor == kChatTell ? static_cast<std::int32_t>(target) : -1,
                                 CExoText());
}

bool CQVSMessage::SendQuickChat(std::uint32_t playerId, ObjectId speaker, std::uint16_t quickChat)
{
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(speaker);
    WriteUInt16(quickChat, 16);
    return Send(playerId, kMajorQuickChat, 0);
}

// Quick chat has the same reach as talk, being sent with the same squared range, but it is not
// passed to HearSpokenText, so listening objects get nothing from it here.
bool CQVSMessage::SendQuickChatNearby(ObjectId speakerId, std::uint16_t quickChat)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const speaker = server != nullptr ? server->FindServerObject(speakerId) : nullptr;
    if (speaker == nullptr) {
        return false;
    }
    return SendToPlayersInRange(*speaker, kTalkRangeSquared,
                                [&](std::uint32_t playerId) { return SendQuickChat(playerId, speakerId, quickChat); });
}

// The minor is ignored, and the body must be exactly one 16-bit number. The speaker is again the
// player's controlled object, which SendQuickChatNearby needs for its area and position.
bool CQVSMessage::HandleQuickChat(CQVSPlayer& player, std::uint8_t)
{
    const std::uint16_t quickChat = ReadUInt16(16);
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    CServerExoApp* const server = GetServerExoApp();
    const ObjectId speaker = player.GetControlledObject();
    if (server == nullptr || server->FindServerObject(speaker) == nullptr) {
        return false;
    }
    return SendQuickChatNearby(speaker, quickChat);
}

// Sends to one player without looking the creature up or checking range, so both are up to the
// caller.
bool CQVSMessage::SendVoiceChat(std::uint32_t playerId, ObjectId creature, std::uint8_t entry)
{
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(creature);
    WriteUInt8(entry, 8);
    return Send(playerId, kMajorVoiceChat, 1);
}
