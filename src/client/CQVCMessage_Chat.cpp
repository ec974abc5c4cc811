// What the server's objects say ('P' 9): the line shown over its speaker,
// prefixed by the name of a trigger, placeable or door, the voice it plays,
// and sounds played at a speaker; and the creatures' sound-set lines ('P'
// 26).
#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "client/CQVCObject.h"
#include "gui/CQVGuiInGameDirector.h"
#include "resources/CQVTlkTable.h"
#include "resources/CTlkTable.h"

namespace {

// These values are the minor byte of the message and must match what the server sends. They decide
// both how the body is read and how the line is shown.
constexpr std::uint8_t kTalk = 1;
constexpr std::uint8_t kShout = 2;
constexpr std::uint8_t kWhisper = 3;
constexpr std::uint8_t kTell = 4;
constexpr std::uint8_t kServerText = 5;
constexpr std::uint8_t kParty = 6;
constexpr std::uint8_t kSoundAtSpeaker = 7;
constexpr std::uint8_t kTalkStringRef = 8;
constexpr std::uint8_t kShoutStringRef = 9;
constexpr std::uint8_t kWhisperStringRef = 10;
constexpr std::uint8_t kBark = 11;
constexpr std::uint8_t kBarkListed = 12;
constexpr std::uint8_t kSilentStringRef = 15;

// The name of a speaker the client knows nothing of.
constexpr std::uint32_t kUnknownSpeakerStrRef = 1360;
// The sound system's group of sounds played at a speaker.
constexpr std::int32_t kSpeakerSoundGroup = 10;
constexpr std::uint8_t kVoiceChatEntry = 1;

bool IsStringRefMinor(std::uint8_t minor)
{
    return minor == kTalkStringRef || minor == kShoutStringRef || minor == kWhisperStringRef ||
           minor == kSilentStringRef;
}

// Barks have the longest body: speaker, owner, localized text, sound, the object to silence and
// the skip value.
bool IsBarkMinor(std::uint8_t minor)
{
    return minor == kBark || minor == kBarkListed;
}

// The minors that bring their speaker's names with them.
bool IsNamedMinor(std::uint8_t minor)
{
    return minor == kShout || minor == kTell || minor == kParty;
}


// The line's tokens expanded with the object as the talk table's context.
void ExpandWithContext(CExoText& line, CGameObject* context)
{
    CTlkTable* const table = GetTlkTable();
    if (table == nullptr) {
        return;
    }
    auto* const engineTable = dynamic_cast<CQVTlkTable*>(table);
    // The object attached before is kept and put back after the expansion, so this line's context
    // does not leak into later ones. A table of another type expands the line without a context.
    CGameObject* const previous = engineTable != nullptr ? engineTable->GetAttachedObject() : nullptr;
    if (engineTable != nullptr) {
        engineTable->SetAttachedObject(context);
    }
    table->ExpandTokens(line);
    if (engineTable != nullptr) {
        engineTable->SetAttachedObject(previous);
    }
}

} // namespace

// Reads the whole body first, then finds the speaker and its name, and last shows or plays the
// line. A body that is too short or too long is refused before anything changes.
bool CQVCMessage::HandleChat(std::uint8_t minor)
{
    if (IsReadPastEnd()) {
        return false;
    }
    ObjectId speakerId = kInvalidObjectId;
    CExoText line;
    CExoText messageName;
    CResName sound;
    float soundLength = 0.0f;
    ObjectId owner = kInvalidObjectId;
    ObjectId soundObject = kInvalidObjectId;
    std::int32_t skip = 0;
    // Server text has no speaker in its body, so speakerId stays invalid.
    if (minor == kServerText) {
        line = ReadText(32);
    } else {
        speakerId = static_cast<ObjectId>(ReadUInt64());
        if (IsStringRefMinor(minor)) {
            const std::uint32_t stringRef = ReadUInt32(32);
            // No string reference, or a short body, leaves the line empty; the short body is
            // refused further down.
            if (stringRef != kTlkNoStringRef && !IsReadPastEnd()) {
                line = GetTalkTableText(stringRef);
            }
        } else if (IsBarkMinor(minor)) {
            owner = static_cast<ObjectId>(ReadUInt64());
            CResName lineSound;
            line = ReadLocTextFull(lineSound, &soundLength);
            sound = ReadResName(16);
            // The sound named in the message goes first; the one that belongs to the text is the
            // fallback. soundLength comes from the text in both cases.
            if (!sound.IsSet()) {
                sound = lineSound;
            }
            soundObject = static_cast<ObjectId>(ReadUInt64());
            skip = ReadInt32(32);
        } else {
            line = ReadText(32);
            if (IsNamedMinor(minor)) {
                // The vector has no use here, but it must be read to reach the names behind it.
                ReadVector();
                const CExoText first = ReadLocText();
                const CExoText last = ReadLocText();
                messageName = first + " " + last;
            }
        }
    }
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    if (IsBarkMinor(minor)) {
        // The sound object stops what it is saying.
        CGameObject* const playing = m_app.GetGameObject(soundObject);
        if (CQVCObject* const object = playing != nullptr ? playing->AsClientObject() : nullptr) {
            object->StopVoice();
        }
        // With skip set to 1 an empty line ends here: the other object has been silenced and
        // nothing new is played, not even a sound that was sent. The test comes before the tokens
        // are expanded, so it sees the text as it was sent.
        if (skip == 1 && line.IsEmpty()) {
            return true;
        }
        CGameObject* const context = m_app.GetGameObject(owner);
        ExpandWithContext(line, context);
    }

    const bool silent = minor == kServerText || minor == kSilentStringRef;
    CGameObject* const found = silent ? nullptr : m_app.GetGameObject(speakerId);
    CQVCObject* const speaker = found != nullptr ? found->AsClientObject() : nullptr;
    // Shouts, tells, party lines and barks may come from a speaker the client does not have. The
    // other minors that are not silent need one and fail without it.
    if (!silent && speaker == nullptr && !IsNamedMinor(minor) && !IsBarkMinor(minor)) {
        return false;
    }
    CExoText name = messageName;
    // Shouts, tells and party lines keep the names they brought. For the rest the creature's full
    // name comes first, then the object's display name, then the text for an unknown speaker.
    if (!silent && !IsNamedMinor(minor)) {
        if (const CQVCCreature* const creature = speaker != nullptr ? speaker->AsClientCreature() : nullptr) {
            name = creature->GetStats().GetFullName();
        } else if (!m_app.GetObjectDisplayName(speakerId, name)) {
            name = GetTalkTableText(kUnknownSpeakerStrRef);
        }
    }

    // Lines are shown only once the module's interface is set up. A bark has already stopped the
    // other voice by this point.
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    if (director == nullptr || !director->IsSetUpForModule()) {
        return false;
    }
    switch (minor) {
    case kServerText:
    case kSilentStringRef:
        return true;
    case kBark:
    case kBarkListed:
        // The second argument of PlayVoice is true when the player's own creature speaks.
        if (speaker != nullptr && sound.IsSet()) {
            speaker->PlayVoice(sound, speakerId == m_app.GetPlayerCreatureId());
            m_app.GetInGameGuiDirector()->SetLastSpeaker(speakerId);
        }
        // A listed bark is heard but gets no floating text; a plain one goes on to be shown.
        if (minor == kBarkListed) {
            return true;
        }
        break;
    case kSoundAtSpeaker: {
        // The line names the sound; only a plain resource name is played.
        CExoSoundSystem* const sounds = GetSoundSystem();
        if (sounds != nullptr && CQVCObject::IsResourceName(line)) {
            if (speaker != nullptr) {
                sounds->PlaySoundOneShot3D(line, kSpeakerSoundGroup, 0, 0, speaker->GetPosition(), 0.0f);
            } else {
                sounds->PlaySoundOneShot(line, kSpeakerSoundGroup);
            }
        }
        return true;
    }
    case kTalk:
    case kShout:
    case kWhisper:
    case kTell:
    case kParty:
    case kTalkStringRef:
    case kShoutStringRef:
    case kWhisperStringRef:
        break;
    default:
        return false;
    }
    // Without a speaker object there is nothing to hang the text over, and the message still
    // counts as handled.
    if (speaker != nullptr) {
        const std::uint8_t type = speaker->GetObjectType();
        // Triggers, placeables and doors show their name: a door named Gate saying Locked gives
        // "[Gate]: Locked". Other types show the bare line. soundLength is 0 except for barks.
        const bool prefixed =
            type == kObjectTypeTrigger || type == kObjectTypePlaceable || type == kObjectTypeDoor;
        speaker->ShowFloatingText(prefixed ? CExoText("[") + name + "]: " + line : line, 1.0f, soundLength);
    }
    return true;
}

bool CQVCMessage::HandleVoiceChat(std::uint8_t minor)
{
    // Other minors are accepted without reading their body.
    if (minor != kVoiceChatEntry) {
        return true;
    }
    const auto id = static_cast<ObjectId>(ReadUInt64());
    const std::uint8_t entry = ReadUInt8(8);
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    // A creature the client does not have is no error: the body was read in full and there is
    // nobody to speak.
    if (CQVCCreature* const creature = m_app.GetCreatureById(id)) {
        creature->PlaySoundSetEntry(entry, true);
    }
    return true;
}
