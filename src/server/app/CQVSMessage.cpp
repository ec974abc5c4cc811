/*
 * Builds the server's messages to one client and passes them to the net layer. A typical sender
 * opens a message with BeginWrite, appends its body through the Write calls and ends in Send,
 * which closes the buffer, stamps the message's major and minor numbers and transmits it. The
 * order and width of the Write calls are the wire format, so a change here has to be matched by
 * the reader on the client. Localised texts are resolved on the way in the receiving player's
 * language or sent as a talk-table reference. Administrative status texts skip this path and go to
 * the net layer as plain character records.
 */
#include "server/app/CQVSMessage.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "exobase/CExoArray.h"
#include "exobase/FloatConversions.h"
#include "exobase/CExoSystem.h"
#include "net/CNetLayer.h"
#include "net/FeedbackFields.h"
#include "resources/CExoLocText.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVJournalEntry.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/BeamVisualEffects.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/LoadScreenTable.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"

// Closes the message that BeginWrite opened and transmits it. False means there was no net layer,
// the buffer could not be finished, or the net layer answered with something other than 1. The net
// layer is tested first, so without one FinishWrite is not called.
bool CQVSMessage::Send(std::uint32_t playerId, std::uint8_t major, std::uint8_t minor)
{
    std::uint8_t* buffer = nullptr;
    std::uint32_t length = 0;
    if (m_netLayer == nullptr || !FinishWrite(buffer, length)) {
        return false;
    }
    // The first three bytes of the finished buffer belong to this header. The senders' Write calls
    // cover the body alone, and the header can be stamped only here, since the buffer's address is
    // not known before FinishWrite returns it.
    buffer[0] = kServerToClient;
    buffer[1] = major;
    buffer[2] = minor;
    return m_netLayer->SendMessageToPlayer(playerId, buffer, length) == 1;
}

namespace {

// The modifier lists of a combat record are counted in a byte.
constexpr std::size_t kMaxListedModifiers = 255;

// An area transition's description of a whole area runs to kilobytes.
constexpr std::int32_t kAreaTransitionSize = 65536;
// The player's loading screens that leave the area's own: none set, and the
// custom-named screen, whose name the transition does not carry.
constexpr std::uint16_t kNoTransitionScreen = 0;
constexpr std::uint16_t kCustomTransitionScreen = 1;

// The loading-screen row the player's area transition shows: the screen a
// door, trigger or script set for it, else the area's own; the player's
// screen is spent by the transition.
std::int32_t TakeTransitionLoadScreen(CQVSPlayer* player, const CQVSArea& area)
{
    // A missing player counts as one with no screen set, so the area's own screen is taken.
    std::int32_t screen = player != nullptr ? player->transitionLoadScreenId : kNoTransitionScreen;
    if (screen == kNoTransitionScreen || screen == kCustomTransitionScreen) {
        screen = area.GetLoadScreenId();
    }
    if (player != nullptr) {
        // The value was copied above before this reset. Without the reset, a screen set for one
        // door would also show on later transitions that set none.
        player->SetAreaTransitionScreen(kNoTransitionScreen, CExoText());
    }
    return ChooseLoadScreenRow(screen, GetLoadScreenRowCount());
}

// The player's language: 0 without a server or such a player.
std::int32_t PlayerLanguage(std::int32_t playerId)
{
    const CServerExoApp* const server = GetServerExoApp();
    // The sign is tested before the cast: a player id of -1 would otherwise be looked up as
    // 4294967295.
    return server != nullptr && playerId >= 0 ? server->GetPlayerLanguage(static_cast<std::uint32_t>(playerId)) : 0;
}

// The local entry a player of the language reads: its own language, else
// language 0, else the first entry of any language.
bool FindLocalEntry(const CExoLocText& text, std::int32_t language, std::int32_t gender, CExoText& plain)
{
    // The first two lookups respect the requested gender. Evaluation stops at the first hit, so a
    // later lookup cannot overwrite the text already in plain, and language 0 is not searched
    // twice when it is the player's own.
    bool found = text.GetLocalString(language, plain, gender) ||
                 (language != 0 && text.GetLocalString(0, plain, gender));
    // The last resort takes the first entry that can be read, whatever its language or gender;
    // both are received only because the call returns them, and are then dropped.
    for (int index = 0; !found && index < text.GetStringCount(); ++index) {
        int entryLanguage = 0;
        int entryGender = 0;
        found = text.GetStringByIndex(index, entryLanguage, plain, entryGender);
    }
    return found;
}

} // namespace

// Writes one of two forms, told apart by a leading flag: 0 and the text itself, or 1, the gender
// and a string reference. A text with the local entry "Door" goes out as 0, "Door"; one with no
// local entry and reference 5000 goes out as 1, gender, 5000. A reader has to take the flag first
// to know what follows.
void CQVSMessage::WriteLocStringForPlayer(const CExoLocText& text, std::int32_t gender)
{
    // Without a local text the client resolves the string reference in its
    // own talk table. Most texts of the object updates have none: they need
    // not look for the player's language.
    if (text.GetStringCount() == 0 && text.GetStringRef() == CExoLocText::kNoStringRef) {
        WriteBool(0);
        WriteText(CExoText(), 32);
        return;
    }
    CExoText plain;
    // The count is tested first, so a text that has just a reference costs no language lookup.
    const bool found =
        text.GetStringCount() != 0 && FindLocalEntry(text, PlayerLanguage(GetPlayerId()), gender, plain);
    // A local entry wins over the reference. The reference is sent only where no entry was found.
    if (found || text.GetStringRef() == CExoLocText::kNoStringRef) {
        WriteBool(0);
        WriteText(plain, 32);
        return;
    }
    WriteBool(1);
    // The gender goes along with the reference because a talk-table fetch takes one as well, as
    // FetchVariant does in GetLocStringForPlayer. The text form has no need of it: gender was
    // already used to pick the entry.
    WriteUInt8(static_cast<std::uint8_t>(gender), 8);
    WriteUInt32(text.GetStringRef(), 32);
}

// Tells whether WriteLocStringForPlayer would have an entry or a reference to send, looking
// entries up with gender 0. A reference counts by being set; it is not looked up, so true does not
// prove that the talk table holds a text for it.
bool CQVSMessage::HasTextForPlayer(const CExoLocText& text)
{
    CExoText plain;
    return FindLocalEntry(text, PlayerLanguage(GetPlayerId()), 0, plain) ||
           text.GetStringRef() != CExoLocText::kNoStringRef;
}

// Resolves a text on the server instead of leaving the reference to the client. Both outputs are
// cleared first, so a caller never sees stale values. The result is 0 only without a server; it is
// 1 even when no text was found, so callers that care must look at the text itself.
std::int32_t GetLocStringForPlayer(std::int32_t playerId, const CExoLocText& text, CExoText& out, float& seconds,
                                   std::int32_t gender)
{
    out = CExoText();
    seconds = 0.0f;
    if (GetServerExoApp() == nullptr) {
        return 0;
    }
    // Local entries carry no sound length, so seconds stays 0 on this way out.
    if (FindLocalEntry(text, PlayerLanguage(playerId), gender, out) ||
        text.GetStringRef() == CExoLocText::kNoStringRef) {
        return 1;
    }
    CTlkTable* const talkTable = GetTlkTable();
    CTlkEntry entry;
    // A missing talk table or a failed fetch is not reported: the function still returns 1, with
    // seconds at 0.
    if (talkTable != nullptr && talkTable->FetchVariant(text.GetStringRef(), entry, static_cast<std::uint8_t>(gender))) {
        out = entry.text;
        seconds += entry.soundLength;
    }
    return 1;
}

// Sends a record made of the letter S and the characters of the text, without the three-byte
// header that Send stamps and without a terminating zero. The text "Idle" makes a record of 5
// bytes. It uses its own buffer, so it does not touch a message being written through BeginWrite.
bool CQVSMessage::SendAdminText(std::uint32_t playerId, const CExoText& text)
{
    if (m_netLayer == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> record;
    record.reserve(static_cast<std::size_t>(text.Length()) + 1);
    record.push_back('S');
    record.insert(record.end(), text.GetChars(), text.GetChars() + text.Length());
    return m_netLayer->SendMessageToPlayer(playerId, record.data(), static_cast<std::uint32_t>(record.size())) == 1;
}

bool CQVSMessage::SendServerStatus(std::uint32_t playerId, std::int32_t sessionState, const CExoText& moduleName)
{
    CExoText text;
    if (sessionState == 1 || sessionState == 2) {
        text.Format("%s.%s %s", "ServerStatus", sessionState == 1 ? "ModuleLoaded" : "ModuleRunning",
                    moduleName.GetChars());
    } else {
        text.Format("%s.%s", "ServerStatus", "Idle");
    }
    return SendAdminText(playerId, text);
}

bool CQVSMessage::SendPlayerList(std::uint32_t playerId, const CExoText& statusText)
{
    CExoText text;
    // The trailing space parts the keyword from the status text. That text is appended afterwards
    // rather than formatted, so its length and any percent signs in it do not pass through Format.
    text.Format("%s.%s ", "ServerStatus", "PlayerList");
    return SendAdminText(playerId, text + statusText);
}

// Sends the number of modules on the first line and then one line per module, made of the name, a
// colon, and folder and name joined with nothing between them. A single module "b" in folder "a/"
// gives "ServerStatus.ModuleList 1", a line break and "b:a/b". With no modules the first line goes
// out alone, ending in 0.
bool CQVSMessage::SendModuleList(std::uint32_t playerId)
{
    const std::vector<CServerAppCore::ListedModule> modules = CServerAppCore::ListModules();
    std::string text = "ServerStatus.ModuleList " + std::to_string(modules.size());
    for (const CServerAppCore::ListedModule& module : modules) {
        text += "\n" + module.name + ":" + module.folder + module.name;
    }
    return SendAdminText(playerId, CExoText(text.c_str()));
}

bool CQVSMessage::SendShutDownServer(std::uint32_t playerId, std::uint32_t seconds)
{
    // The first argument follows the size of the body: 4 bytes for one 32-bit value here, 8 for
    // the two in SendLoadBarProgress. Senders whose texts have no fixed length pass a round figure
    // instead.
    BeginWrite(4, static_cast<std::int32_t>(playerId), 0);
    WriteUInt32(seconds, 32);
    return Send(playerId, kMajorShutDownServer, 0);
}

// Opens the load-bar sequence that SendLoadBarProgress and SendLoadBarEnd continue. The kind is
// sent at the start and again at the end, but a progress message has just step and total, so
// nothing in it says which bar it belongs to.
bool CQVSMessage::SendLoadBarStart(std::uint32_t playerId, std::uint32_t kind)
{
    BeginWrite(4, static_cast<std::int32_t>(playerId), 0);
    WriteUInt32(kind, 32);
    return Send(playerId, kMajorLoadBar, kLoadBarStart);
}

bool CQVSMessage::SendLoadBarProgress(std::uint32_t playerId, std::uint32_t step, std::uint32_t total)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteUInt32(step, 32);
    WriteUInt32(total, 32);
    return Send(playerId, kMajorLoadBar, kLoadBarProgress);
}

bool CQVSMessage::SendLoadBarEnd(std::uint32_t playerId, std::uint32_t kind, std::uint32_t result)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteUInt32(kind, 32);
    WriteUInt32(result, 32);
    return Send(playerId, kMajorLoadBar, kLoadBarEnd);
}

bool CQVSMessage::SendSaveProgress(std::uint32_t playerId, std::uint8_t ended)
{
    BeginWrite(1, static_cast<std::int32_t>(playerId), 0);
    WriteUInt8(ended, 8);
    return Send(playerId, kMajorModule, kModuleSaveProgress);
}

bool CQVSMessage::SendModuleUnloaded(std::uint32_t playerId)
{
    // With an empty body, the major and minor numbers are the whole message.
    BeginWrite(0, static_cast<std::int32_t>(playerId), 0);
    return Send(playerId, kMajorModule, kModuleUnloaded);
}

bool CQVSMessage::SendModuleChangeStarted(std::uint32_t playerId)
{
    BeginWrite(0, static_cast<std::int32_t>(playerId), 0);
    return Send(playerId, kMajorModule, kModuleChangeStarted);
}

// Operation and reason are passed on as given; the one byte and the 32-bit value make up the 5
// bytes asked for.
bool CQVSMessage::SendSaveLoadError(std::uint32_t playerId, std::uint8_t operation, std::uint32_t reason)
{
    BeginWrite(5, static_cast<std::int32_t>(playerId), 0);
    WriteUInt8(operation, 8);
    WriteUInt32(reason, 32);
    return Send(playerId, kMajorSaveLoad, kSaveLoadError);
}

// Sends a whole journal entry. Name and text are resolved for the receiving player, so the bytes
// for the same entry can differ from one player to another, while the tag goes out as it stands
// and is what SendJournalRemoveEntry later names the entry by.
bool CQVSMessage::SendJournalEntry(std::uint32_t playerId, const CQVJournalEntry& entry)
{
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteLocStringForPlayer(entry.name, 0);
    WriteLocStringForPlayer(entry.text, 0);
    WriteUInt32(entry.date, 32);
    WriteUInt32(entry.time, 32);
    WriteText(entry.tag, 32);
    WriteInt32(entry.state, 32);
    WriteUInt32(entry.priority, 32);
    // Only the low 16 bits of the picture are sent; a value above 65535 would arrive as a
    // different number.
    WriteUInt16(static_cast<std::uint16_t>(entry.picture), 16);
    WriteBool(entry.end);
    WriteInt32(entry.plotIndex, 32);
    WriteInt32(entry.planetId, 32);
    WriteInt32(entry.xp, 32);
    return Send(playerId, kMajorJournal, kJournalEntry);
}

// Carries the name and two flags but none of the entry's other fields, so it cannot stand in for
// SendJournalEntry, which has a minor number of its own.
bool CQVSMessage::SendJournalNotice(std::uint32_t playerId, const CExoLocText& name, std::int32_t queueable,
                                    std::int32_t end)
{
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    WriteLocStringForPlayer(name, 0);
    WriteBool(queueable);
    WriteBool(end);
    return Send(playerId, kMajorJournal, kJournalNotice);
}

bool CQVSMessage::SendJournalRemoveEntry(std::uint32_t playerId, const CExoText& tag)
{
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    WriteText(tag, 32);
    return Send(playerId, kMajorJournal, kJournalRemove);
}

// Adds a note made of two ready texts, sent as they are with no language lookup. Text notes and
// number notes have separate minor numbers for adding and for removing, so a note added here is
// taken back with SendTextJournalRemove, and one from SendTextJournalAddStrRef with
// SendTextJournalRemoveStrRef.
bool CQVSMessage::SendTextJournalAdd(std::uint32_t playerId, std::int32_t id, const CExoText& first,
                                      const CExoText& second, std::uint32_t day, std::uint32_t time)
{
    BeginWrite(32, static_cast<std::int32_t>(playerId), 0);
    WriteInt32(id, 32);
    WriteText(first, 32);
    WriteText(second, 32);
    WriteUInt32(day, 32);
    WriteUInt32(time, 32);
    return Send(playerId, kMajorJournal, kJournalTextNoteAdded);
}

bool CQVSMessage::SendTextJournalAddStrRef(std::uint32_t playerId, std::int32_t id, std::uint32_t number,
                                        std::uint32_t day, std::uint32_t time)
{
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    // The cast keeps the bit pattern: an id of -1 travels as 0xFFFFFFFF. The matching remove call
    // writes the id the same way, so the two agree.
    WriteUInt32(static_cast<std::uint32_t>(id), 32);
    WriteUInt32(number, 32);
    WriteUInt32(day, 32);
    WriteUInt32(time, 32);
    return Send(playerId, kMajorJournal, kJournalNumberNoteAdded);
}

bool CQVSMessage::SendTextJournalRemove(std::uint32_t playerId, std::int32_t id)
{
    BeginWrite(4, static_cast<std::int32_t>(playerId), 0);
    WriteInt32(id, 32);
    return Send(playerId, kMajorJournal, kJournalTextNoteRemoved);
}

bool CQVSMessage::SendTextJournalRemoveStrRef(std::uint32_t playerId, std::int32_t id)
{
    BeginWrite(4, static_cast<std::int32_t>(playerId), 0);
    WriteUInt32(static_cast<std::uint32_t>(id), 32);
    return Send(playerId, kMajorJournal, kJournalNumberNoteRemoved);
}

// The body is one constant byte; unlike the remove calls, it names no note.
bool CQVSMessage::SendTextJournalClear(std::uint32_t playerId)
{
    BeginWrite(1, static_cast<std::int32_t>(playerId), 0);
    WriteUInt8(1, 8);
    return Send(playerId, kMajorJournal, kJournalNotesCleared);
}

bool CQVSMessage::SendCharacterDownload(std::uint32_t playerId, const CExoLocText& firstName,
                                        const CExoLocText& lastName, const std::vector<std::uint8_t>& file)
{
    return SendNamedCharacterFile(playerId, kMajorCharacterDownload, kCharacterDownloadFile, firstName, lastName,
                                  file);
}

// Sends the two names, the file's length and then its bytes. The length comes first so that the
// reader knows where the file ends. An oversized file is refused before BeginWrite, so no
// half-written message is left behind; an empty file is sent with length 0.
bool CQVSMessage::SendNamedCharacterFile(std::uint32_t playerId, std::uint8_t major, std::uint8_t minor,
                                         const CExoLocText& firstName, const CExoLocText& lastName,
                                         const std::vector<std::uint8_t>& file)
{
    // A record this large would hold the transport's ring for nothing a
    // client could use; no character file comes near it.
    if (file.size() > kMaxCharacterFileBytes) {
        return false;
    }
    // The extra 64 bytes allow for the names and the length in front of the file: a file of 1000
    // bytes asks for 1064.
    BeginWrite(static_cast<std::int32_t>(file.size()) + 64, static_cast<std::int32_t>(playerId), 0);
    WriteLocStringForPlayer(firstName, 0);
    WriteLocStringForPlayer(lastName, 0);
    WriteUInt32(static_cast<std::uint32_t>(file.size()), 32);
    WriteBytes(file.data(), static_cast<std::uint32_t>(file.size()));
    return Send(playerId, major, minor);
}

// Sends the parts of the calendar that flags selects. The flags byte leads, so the reader can tell
// which values follow. Their order is state, hour, day, month, year, which is not the order of the
// parameters. With just the hour and day flags set, hour 13 and day 5 give a body of three bytes:
// the flags, 13 and 5.
bool CQVSMessage::SendWorldTime(std::uint32_t playerId, std::uint8_t flags, std::uint32_t year, std::uint32_t month,
                                std::uint32_t day, std::uint32_t hour, std::uint8_t state, std::uint32_t transition)
{
    // Each flag is followed by its value, in flag order.
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    WriteUInt8(flags, 8);
    if ((flags & CQVSModule::kCalendarState) != 0) {
        WriteUInt8(state, 8);
        // The transition value exists on the wire for dawn and dusk alone, so a reader must look
        // at the state before it knows whether the hour comes next.
        if (state == CQVSModule::kDawn || state == CQVSModule::kDusk) {
            WriteUInt32(transition, 32);
        }
    }
    if ((flags & CQVSModule::kCalendarHour) != 0) {
        WriteUInt8(static_cast<std::uint8_t>(hour), 8);
    }
    if ((flags & CQVSModule::kCalendarDay) != 0) {
        WriteUInt8(static_cast<std::uint8_t>(day), 8);
    }
    if ((flags & CQVSModule::kCalendarMonth) != 0) {
        WriteUInt8(static_cast<std::uint8_t>(month), 8);
    }
    if ((flags & CQVSModule::kCalendarYear) != 0) {
        // The year takes 32 bits because it can outgrow a byte; the other calendar numbers are cut
        // to 8.
        WriteUInt32(year, 32);
    }
    return Send(playerId, kMajorModule, kModuleWorldTime);
}

// Appends the changed parts of a watched creature's sheet to a message that the caller has already
// opened and will send. The groups bits are written first and decide which sections follow, in the
// fixed order of the tests below. Group bits passed in must therefore be the very ones written, or
// the reader loses its place.
void CQVSMessage::WriteCombatSheet(const CQVSPlayer& player, std::uint32_t groups)
{
    using Watch = CharacterSheetWatch;
    CServerExoApp* const server = GetServerExoApp();
    const CharacterSheetWatch& watch = player.sheetWatch;
    CQVSCreature* const creature = server != nullptr ? server->FindCreature(watch.watchedCreature) : nullptr;
    // Checked before the first write, so the block is either complete or wholly absent. The
    // snapshot is needed further down for the skill bits.
    if (creature == nullptr || !watch.snapshot) {
        return;
    }
    const CQVSCreatureStatistics& statistics = creature->GetStatistics();
    // The second argument asks for the armour class only when its group is going out.
    const CharacterSheetFigures figures =
        CharacterSheetFigures::Of(*creature, (groups & Watch::kArmourClassChanged) != 0);
    // Two marker bytes open the block, ahead of the creature's id and the group bits.
    WriteUInt8('G', 8);
    WriteUInt8('S', 8);
    WriteObjectId(creature->GetId());
    WriteUInt32(groups, 32);
    if ((groups & Watch::kAbilitiesChanged) != 0) {
        for (const std::uint8_t ability : figures.effectiveAbilities) {
            WriteUInt8(ability, 8);
        }
        for (const std::uint8_t bonus : figures.abilityEffectBonuses) {
            // Bonuses are held in unsigned bytes but are sent as signed ones: a stored 254 goes
            // out as -2.
            WriteInt8(static_cast<std::int8_t>(bonus), 8);
        }
        for (const std::uint8_t ability : figures.baseAbilities) {
            WriteInt8(static_cast<std::int8_t>(ability), 8);
        }
        WriteInt8(figures.dexterityArmourCut, 8);
    }
    // The saves go out as fortitude, will, reflex, and that order is part of the format. A save
    // whose bit is clear is left out with no filler.
    for (const auto& [group, save] : {std::pair{Watch::kFortitudeChanged, figures.fortitude},
                                      std::pair{Watch::kWillChanged, figures.will},
                                      std::pair{Watch::kReflexChanged, figures.reflex}}) {
        if ((groups & group) != 0) {
            WriteInt8(static_cast<std::int8_t>(save), 8);
        }
    }
    if ((groups & Watch::kExperienceChanged) != 0) {
        WriteUInt32(static_cast<std::uint32_t>(figures.experience), 32);
    }
    if ((groups & Watch::kAttackBonusChanged) != 0) {
        WriteUInt8(figures.baseAttackBonus, 8);
        WriteBool(figures.secondAttackFlag);
    }
    if ((groups & Watch::kCombatInfoChanged) != 0) {
        // The group is reported only for a creature with its record.
        static const CQVCombatInfoData none;
        // Once the bit is in the written groups the reader expects a full record here, so a
        // default one is sent if the creature has none; leaving it out would shift the sections
        // after it.
        WriteCombatInfo(statistics.CombatInfo ? *statistics.CombatInfo : none);
    }
    if ((groups & Watch::kArmourClassChanged) != 0) {
        WriteInt16(static_cast<std::int16_t>(figures.armourClass), 16);
    }
    if ((groups & Watch::kSkillsChanged) != 0) {
        // The snapshot says which skills changed, while the rank and the usable flag are read
        // fresh from the statistics. Bits 0b101 announce skills 0 and 2, so two pairs follow the
        // 32 bits. The bits are one 32-bit word, so the loop's limit must not exceed 32.
        const std::uint32_t skills = watch.snapshot->skillChangeBits;
        WriteUInt32(skills, 32);
        for (std::uint32_t skill = 0; skill < Watch::kMaxFlaggedSkills; ++skill) {
            if ((skills & (1u << skill)) != 0) {
                WriteInt8(statistics.GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 0), 8);
                WriteBool(statistics.CanUseSkill(skill) ? 1 : 0);
            }
        }
    }
    if ((groups & Watch::kFeatsChanged) != 0) {
        // Both lists are sent in full rather than as differences, each led by its own count. An
        // empty list is a count of 0.
        for (const std::vector<std::uint16_t>* const feats : {&statistics.FeatList, &statistics.BonusFeatList}) {
            // Counted in 16 bits.
            const std::size_t count = std::min<std::size_t>(feats->size(), 0xFFFF);
            WriteUInt16(static_cast<std::uint16_t>(count), 16);
            for (std::size_t index = 0; index < count; ++index) {
                WriteUInt16((*feats)[index], 16);
            }
        }
    }
}

// Writes a combat record as a fixed head, an optional off-hand part behind a flag, and two
// modifier lists that each start with a one-byte count. WriteCombatSheet uses it as one section of
// its block.
void CQVSMessage::WriteCombatInfo(const CQVCombatInfoData& info)
{
    WriteUInt8(info.numAttacks, 8);
    WriteInt8(info.onHandAttackMod, 8);
    WriteInt8(info.onHandDamageMod, 8);
    WriteInt8(static_cast<std::int8_t>(info.forceResistance), 8);
    // Six unsigned bytes in exactly this order; reordering the list changes the format without any
    // compiler complaint.
    for (const std::uint8_t value : {info.arcaneSpellFail, info.armorCheckPen, info.unarmedDamDice,
                                     info.unarmedDamDie, info.onHandCritRng, info.onHandCritMult}) {
        WriteUInt8(value, 8);
    }
    WriteBool(info.offHandWeaponEq != 0 ? 1 : 0);
    // The off-hand figures are left out altogether when no off-hand weapon is equipped, so the
    // flag above decides whether the modifier lists start at once.
    if (info.offHandWeaponEq != 0) {
        WriteInt8(info.offHandAttackMod, 8);
        WriteInt8(info.offHandDamageMod, 8);
        WriteUInt8(info.offHandCritRng, 8);
        WriteUInt8(info.offHandCritMult, 8);
    }
    // The number of racial types itself stands for any race. With 7 types, an entry with
    // versusRace 7 is sent as a lone 0 flag and one with versusRace 3 as 1, 3. Without rules the
    // number is 0, so race 0 counts as any.
    const std::uint8_t anyRace = GetRules() != nullptr ? GetRules()->GetRacialTypeCount() : 0;
    // An entry's conditions: a race other than any, an alignment other than
    // any, each flagged before its value.
    const auto writeConditions = [this, anyRace](const CQVCombatModifierData& entry) {
        WriteBool(entry.versusRace != anyRace ? 1 : 0);
        if (entry.versusRace != anyRace) {
            WriteUInt8(entry.versusRace, 8);
        }
        WriteBool(entry.versusGoodEvil != 0 ? 1 : 0);
        if (entry.versusGoodEvil != 0) {
            WriteUInt8(entry.versusGoodEvil, 8);
        }
    };
    const auto& attacks = info.GetAttackModifiers();
    const auto& damages = info.GetDamageModifiers();
    // Both counts are limited to what a byte can hold, and the loops run to the limited count.
    // Without that, 300 entries would be announced as 44 and the reader would take the rest for
    // other fields.
    const std::size_t attackCount = CapListCount(attacks.size(), kMaxListedModifiers, "Sheet attack entries");
    const std::size_t damageCount = CapListCount(damages.size(), kMaxListedModifiers, "Sheet damage entries");
    WriteUInt8(static_cast<std::uint8_t>(attackCount), 8);
    for (std::size_t index = 0; index < attackCount; ++index) {
        WriteInt8(attacks[index]->modifier, 8);
        WriteUInt8(attacks[index]->weaponWield, 8);
        writeConditions(*attacks[index]);
    }
    WriteUInt8(static_cast<std::uint8_t>(damageCount), 8);
    for (std::size_t index = 0; index < damageCount; ++index) {
        WriteInt8(damages[index]->modifier, 8);
        // Damage entries have a type byte between modifier and wield that attack entries lack, so
        // the two lists cannot share one reader loop.
        WriteUInt8(damages[index]->modifierType, 8);
        WriteUInt8(damages[index]->weaponWield, 8);
        writeConditions(*damages[index]);
    }
}

bool CQVSMessage::SendControlledObject(std::uint32_t playerId, ObjectId object)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(object);
    return Send(playerId, kMajorGameObject, kGameObjectControlled);
}

bool CQVSMessage::SendAreaWeather(std::uint32_t playerId, std::uint8_t type, std::int32_t on)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteUInt8(type, 8);
    WriteBool(on);
    return Send(playerId, kMajorArea, kAreaWeather);
}

bool CQVSMessage::SendLocationEffect(std::uint32_t playerId, std::uint16_t visualEffect, const Vector& position)
{
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    WriteUInt16(visualEffect, 16);
    WriteFloat(32, position.x);
    WriteFloat(32, position.y);
    WriteFloat(32, position.z);
    return Send(playerId, kMajorArea, kAreaVisualEffect);
}

// Writes the loading screen, the place and the facing of the arriving player, and then lets the
// area add its description. An unknown area gives false before anything is written. A player that
// is not found is no error here: the area's own loading screen is then used.
bool CQVSMessage::SendAreaDescription(std::uint32_t playerId, ObjectId areaId, const Vector& orientation,
                                      const Vector& position, bool atModuleEntry)
{
    // The client builds its copy of the area from the description that
    // follows the leading fields: without the area there is nothing to send.
    CServerExoApp* const server = GetServerExoApp();
    CQVSArea* const area = server != nullptr ? server->FindArea(areaId) : nullptr;
    if (area == nullptr) {
        return false;
    }
    CQVSPlayer* const player = server->GetCore() != nullptr ? server->GetCore()->FindPlayer(playerId) : nullptr;
    BeginWrite(kAreaTransitionSize, static_cast<std::int32_t>(playerId), 0);
    // This call also clears the player's chosen screen, so sending the description a second time
    // would show the area's own. The row is cut to one byte.
    WriteUInt8(static_cast<std::uint8_t>(TakeTransitionLoadScreen(player, *area)), 8);
    WriteFloat(32, position.x);
    WriteFloat(32, position.y);
    WriteFloat(32, position.z);
    // The facing vector is turned into an angle in radians about the vertical axis: (1, 0) gives 0
    // and (0, 1) gives about 1.5708. The z part is ignored, and the vector need not have unit
    // length.
    WriteFloat(32, std::atan2(orientation.y, orientation.x));
    WriteBool(atModuleEntry ? 1 : 0);
    // On failure the begun message is given up: Send is not reached, so the client receives
    // nothing. The player's chosen screen has been spent by then.
    if (area->WriteDescription(player) == 0) {
        return false;
    }
    return Send(playerId, kMajorArea, kAreaTransition);
}

// Shared by the three sound-object senders. The position is written for the position minor alone;
// play and stop pass a default vector just to fill the parameter.
bool CQVSMessage::SendSoundObjectChange(std::uint32_t playerId, std::uint8_t minor, ObjectId object,
                                        const Vector& position)
{
    BeginWrite(24, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(object);
    if (minor == kSoundObjectPosition) {
        WriteVector(position);
    }
    return Send(playerId, kMajorSoundObject, minor);
}

bool CQVSMessage::SendSoundObjectPlay(std::uint32_t playerId, ObjectId object)
{
    return SendSoundObjectChange(playerId, kSoundObjectPlay, object, Vector{});
}

bool CQVSMessage::SendSoundObjectStop(std::uint32_t playerId, ObjectId object)
{
    return SendSoundObjectChange(playerId, kSoundObjectStop, object, Vector{});
}

bool CQVSMessage::SendSoundObjectPosition(std::uint32_t playerId, ObjectId object, const Vector& position)
{
    return SendSoundObjectChange(playerId, kSoundObjectPosition, object, position);
}

bool CQVSMessage::SendAmbientMusicPlay(std::uint32_t playerId, bool on)
{
    return SendAreaSound(playerId, kAmbientMusicPlay, true, on, false, 0);
}

bool CQVSMessage::SendAmbientMusicDelay(std::uint32_t playerId, std::int32_t delay)
{
    // There is no flag in this message; the 0 fills the unused argument.
    return SendAreaSound(playerId, kAmbientMusicDelay, false, 0, true, delay);
}

bool CQVSMessage::SendAmbientMusicTrack(std::uint32_t playerId, bool day, std::int32_t track)
{
    // The flag here is not on or off but tells the day track from the night one, as in
    // SendAmbientSoundTrack and SendAmbientSoundVolume.
    return SendAreaSound(playerId, kAmbientMusicTrack, true, day, true, track);
}

bool CQVSMessage::SendBattleMusicPlay(std::uint32_t playerId, bool on)
{
    return SendAreaSound(playerId, kBattleMusicPlay, true, on, false, 0);
}

bool CQVSMessage::SendBattleMusicTrack(std::uint32_t playerId, std::int32_t track)
{
    // Battle music has no day and night tracks, so the track number goes out without a flag in
    // front.
    return SendAreaSound(playerId, kBattleMusicTrack, false, 0, true, track);
}

bool CQVSMessage::SendAmbientSoundPlay(std::uint32_t playerId, bool on)
{
    return SendAreaSound(playerId, kAmbientSoundPlay, true, on, false, 0);
}

bool CQVSMessage::SendAmbientSoundTrack(std::uint32_t playerId, bool day, std::int32_t sound)
{
    return SendAreaSound(playerId, kAmbientSoundTrack, true, day, true, sound);
}

bool CQVSMessage::SendAmbientSoundVolume(std::uint32_t playerId, bool day, std::int32_t volume)
{
    return SendAreaSound(playerId, kAmbientSoundVolume, true, day, true, volume);
}

// Writes an optional flag and then an optional 32-bit value. hasFlag and hasValue are not sent, so
// the reader must know from the minor number which parts to expect; the pairings in the callers
// above are therefore part of the format. A battle track is just the value, an ambient track is
// the day flag and then the value.
bool CQVSMessage::SendAreaSound(std::uint32_t playerId, std::uint8_t minor, bool hasFlag, std::int32_t flag,
                                bool hasValue, std::int32_t value)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    if (hasFlag) {
        WriteBool(flag);
    }
    if (hasValue) {
        WriteInt32(value, 32);
    }
    return Send(playerId, kMajorAreaSound, minor);
}

// Sends just the view values that flags selects: bits 1, 2 and 4 stand for the three floats in
// turn and bit 8 for the byte, which comes last. With flags 10, that is 2 + 8, the body is the
// flags, floats[1] and the byte.
bool CQVSMessage::SendCameraView(std::uint32_t playerId, std::uint8_t flags, std::uint8_t byte,
                                        const std::array<float, 3>& floats)
{
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    WriteUInt8(flags, 8);
    // One bit per float, so this table must keep as many entries as the array has floats.
    constexpr std::uint8_t kFloatBits[] = {1, 2, 4};
    for (std::size_t i = 0; i < floats.size(); ++i) {
        if ((flags & kFloatBits[i]) != 0) {
            WriteFloat(32, floats[i]);
        }
    }
    if ((flags & 8) != 0) {
        WriteUInt8(byte, 8);
    }
    return Send(playerId, kMajorCamera, kCameraView);
}

bool CQVSMessage::SendCameraMode(std::uint32_t playerId, std::uint8_t mode)
{
    BeginWrite(1, static_cast<std::int32_t>(playerId), 0);
    WriteUInt8(mode, 8);
    return Send(playerId, kMajorCamera, kCameraMode);
}

// Object ids are turned into the client's form and take 64 bits on the wire. Senders of object ids
// should go through here rather than write the number themselves, or the client would see the
// server's form.
void CQVSMessage::WriteObjectId(ObjectId id)
{
    WriteUInt64(ServerToClientObjectId(id));
}

// Takes an id sent by a client back to the server's form by clearing bit 31: 0x80000005 becomes 5,
// and 5 stays 5. The result is not checked to name an existing object.
ObjectId CQVSMessage::ReadObjectId()
{
    constexpr std::uint64_t kClientBit = 0x80000000u;
    return static_cast<ObjectId>(ReadUInt64() & ~kClientBit);
}

namespace {

// Null stands alike for no server, the invalid id and an id that names no item; the callers turn
// it into a 0 flag on the wire.
const CQVSItem* FindNamedItem(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && id != kInvalidObjectId ? server->FindItem(id) : nullptr;
}

} // namespace

// Picks the body's layout by the minor number. A few kinds are written right here, other specific
// kinds go to WriteCreatureReportBody, and the general kind is driven by the FeedbackFields table.
// Integers, object ids, floats and texts are numbered separately in the data, so integer slot 0
// and object slot 0 are different values. The unnamed last parameter is not used.
bool CQVSMessage::SendFeedbackMessage(std::uint32_t playerId, std::uint8_t minor, const CQVMessageData* data,
                                      std::int32_t)
{
    if (data == nullptr) {
        return false;
    }
    if (minor == kFeedbackAttackRoll || minor == kFeedbackAttackRollWithFeat) {
        // No rules code fills an attack roll; the client reads its body
        // from other servers' builds only, so the header goes out bare.
        BeginWrite(0, static_cast<std::int32_t>(playerId), 0);
        return Send(playerId, kMajorClientSideMessage, minor);
    }
    if (minor == kFeedbackSavingThrow) {
        BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
        // Slots 3 and 4 are written as signed bytes so that negative numbers survive; the other
        // small values are unsigned.
        WriteUInt8(static_cast<std::uint8_t>(data->GetInt(0)), 8);
        WriteUInt8(static_cast<std::uint8_t>(data->GetInt(1)), 8);
        WriteUInt8(static_cast<std::uint8_t>(data->GetInt(2)), 8);
        WriteInt8(static_cast<std::int8_t>(data->GetInt(3)), 8);
        WriteInt8(static_cast<std::int8_t>(data->GetInt(4)), 8);
        WriteUInt8(static_cast<std::uint8_t>(data->GetInt(5)), 8);
        // The saving creature's id travels in an integer slot.
        WriteObjectId(static_cast<ObjectId>(data->GetInt(6)));
        return Send(playerId, kMajorClientSideMessage, minor);
    }
    if (minor == kFeedbackSpellCast) {
        // Object slot 1 names an item and is not sent as an id: the client gets the item's name,
        // or a 0 flag when there is none. The ids sent are those of slots 0 and 2.
        const CQVSItem* const item = FindNamedItem(data->GetObjectId(1));
        BeginWrite(32, static_cast<std::int32_t>(playerId), 0);
        WriteObjectId(data->GetObjectId(0));
        WriteObjectId(data->GetObjectId(2));
        WriteInt32(data->GetInt(0), 32);
        WriteBool(item != nullptr ? 1 : 0);
        if (item != nullptr) {
            WriteLocStringForPlayer(item->name, 0);
        }
        WriteInt32(data->GetInt(1), 32);
        WriteInt32(data->GetInt(2), 32);
        WriteInt32(data->GetInt(3), 32);
        return Send(playerId, kMajorClientSideMessage, minor);
    }
    if (minor == kFeedbackSkillCheck) {
        // The skill check: the creature, the object, the skill's string,
        // roll, modifier, difficulty, the taking-20 flag, the outcome kind
        // and the second string.
        BeginWrite(48, static_cast<std::int32_t>(playerId), 0);
        WriteObjectId(data->GetObjectId(0));
        WriteObjectId(data->GetObjectId(1));
        WriteUInt32(static_cast<std::uint32_t>(data->GetInt(0)), 32);
        WriteUInt8(static_cast<std::uint8_t>(data->GetInt(1)), 8);
        WriteInt8(static_cast<std::int8_t>(data->GetInt(2)), 8);
        WriteUInt8(static_cast<std::uint8_t>(data->GetInt(3)), 8);
        WriteBool(data->GetInt(4) != 0 ? 1 : 0);
        WriteUInt8(static_cast<std::uint8_t>(data->GetInt(5)), 8);
        WriteUInt32(static_cast<std::uint32_t>(data->GetInt(6)), 32);
        return Send(playerId, kMajorClientSideMessage, minor);
    }
    // A zero in slot 2 means there is nothing to report. That counts as success, so the caller
    // gets true although no message went out.
    if (minor == kFeedbackOpposedValues && data->GetInt(2) == 0) {
        return true;
    }
    if (minor != kFeedbackGeneral) {
        BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
        // The body has to succeed first: for a minor without a layout it returns false, and the
        // begun message is not sent.
        return WriteCreatureReportBody(minor, *data) && Send(playerId, kMajorClientSideMessage, minor);
    }
    const std::int32_t id = data->GetInt(9);
    BeginWrite(32, static_cast<std::int32_t>(playerId), 0);
    // The feedback id from integer slot 9 leads the body because the fields after it depend on it.
    WriteUInt16(static_cast<std::uint16_t>(id), 16);
    // The table gives the kind and the source slot of each field for this id: a Text field with
    // senderSlot 1 sends GetText(1). A newly added kind needs a case here, since one without a
    // case would write nothing and shift the fields after it.
    for (const FeedbackFields::Field& field : FeedbackFields::ForId(id)) {
        switch (field.kind) {
        case FeedbackFields::Kind::ObjectId: WriteObjectId(data->GetObjectId(field.senderSlot)); break;
        case FeedbackFields::Kind::Int32: WriteInt32(data->GetInt(field.senderSlot), 32); break;
        case FeedbackFields::Kind::Float: WriteFloat(32, data->GetFloat(field.senderSlot)); break;
        case FeedbackFields::Kind::Text: WriteText(data->GetText(field.senderSlot), 32); break;
        case FeedbackFields::Kind::ItemName: WriteItemName(data->GetObjectId(field.senderSlot)); break;
        }
    }
    return Send(playerId, kMajorClientSideMessage, minor);
}

// Unlike the spell message, a missing item is followed by a filler byte, so a value comes after
// the flag in both cases.
void CQVSMessage::WriteItemName(ObjectId itemId)
{
    const CQVSItem* const item = FindNamedItem(itemId);
    WriteBool(item != nullptr ? 1 : 0);
    if (item != nullptr) {
        WriteLocStringForPlayer(item->name, 0);
    } else {
        WriteUInt8(FeedbackFields::kNoBaseItem, 8);
    }
}

// Sends one projectile flight; the tail depends on kind. Kind 6 adds the spell id, kind 7 the
// spell id and the path, and any other kind the path, the shooter's right-hand base item and a
// zero byte. The reader therefore has to use the kind it read earlier to know the length of the
// rest.
bool CQVSMessage::SendSafeProjectile(std::uint32_t playerId, ObjectId source, ObjectId target, const Vector& start,
                                     const Vector& end, std::uint32_t flightMs, std::uint8_t kind, std::uint32_t value,
                                     std::uint32_t spellId, std::uint8_t pathKind)
{
    constexpr std::uint8_t kKindSpell = 6;
    constexpr std::uint8_t kKindSpellWithPath = 7;
    BeginWrite(57, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(source);
    WriteObjectId(target);
    WriteVector(start);
    WriteVector(end);
    WriteUInt32(flightMs, 32);
    WriteUInt8(kind, 8);
    WriteUInt32(value, 32);
    // A constant field that holds its place; dropping it would move all that follows by four
    // bytes.
    WriteInt32(0, 32);
    if (kind == kKindSpell || kind == kKindSpellWithPath) {
        WriteUInt32(spellId, 32);
        if (kind == kKindSpellWithPath) {
            WriteUInt8(pathKind, 8);
        }
    } else {
        WriteUInt8(pathKind, 8);
        WriteUInt8(RightHandBaseItem(source), 8);
        WriteUInt8(0, 8);
    }
    return Send(playerId, kMajorSafeProjectile, 1);
}

// Gives 255 for an unknown creature, an empty right hand, and also a base item that does not fit
// below 255. Without that last test, base item 256 would be cut to 0 and pass for a real one.
std::uint8_t CQVSMessage::RightHandBaseItem(ObjectId source)
{
    constexpr std::uint8_t kNoWeapon = 255;
    const CQVSCreature* const creature = FindServerCreature(source);
    const CQVSItem* const weapon =
        creature != nullptr ? creature->GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand) : nullptr;
    if (weapon == nullptr || weapon->baseItem < 0 || weapon->baseItem >= kNoWeapon) {
        return kNoWeapon;
    }
    return static_cast<std::uint8_t>(weapon->baseItem);
}

// Shares the major number of SendSafeProjectile but has minor 2 and a fixed layout: all of the
// shot's fields written here go out unconditionally, whatever their values.
bool CQVSMessage::SendSafeProjectileVolley(std::uint32_t playerId, const ProjectileShot& shot)
{
    BeginWrite(55, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(shot.shooter);
    WriteObjectId(shot.target);
    WriteVector(shot.origin);
    WriteVector(shot.end);
    WriteUInt32(shot.flightMs, 32);
    WriteUInt8(shot.pathKind, 8);
    WriteInt32(shot.muzzle, 32);
    WriteUInt8(shot.ammunition, 8);
    WriteUInt8(shot.variant, 8);
    WriteInt32(shot.extra, 32);
    return Send(playerId, kMajorSafeProjectile, 2);
}

// Sends a visual effect at a target or at a bare point. Source, extra, both nodes and the duration
// are written for beam effects alone, so the reader has to know from the row whether they follow;
// for other effects these arguments are ignored.
bool CQVSMessage::SendVisualEffect(std::uint32_t playerId, std::uint16_t row, ObjectId target, ObjectId source,
                                   ObjectId extra, std::uint8_t sourceNode, std::uint8_t targetNode,
                                   const Vector& point, float duration)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const carrier = server != nullptr ? server->FindServerObject(target) : nullptr;
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(target);
    WriteUInt16(row, 16);
    // The target's present position wins over the point passed in, which serves effects that have
    // no object to sit on.
    WriteVector(carrier != nullptr ? carrier->GetPosition() : point);
    if (IsBeamVisualEffect(row) != 0) {
        const CQVSObject* const from = server != nullptr ? server->FindServerObject(source) : nullptr;
        WriteObjectId(source);
        WriteObjectId(extra);
        WriteUInt8(sourceNode, 8);
        WriteUInt8(targetNode, 8);
        // A source that cannot be found still needs its place in the body, so the origin of the
        // area's coordinates is sent for it.
        WriteVector(from != nullptr ? from->GetPosition() : Vector{0.0f, 0.0f, 0.0f});
        // The duration follows only when the beam has no target object; the reader decides this by
        // the target id at the start of the body.
        if (target == kInvalidObjectId) {
            WriteFloat(32, duration);
        }
    }
    return Send(playerId, kMajorGameObject, kGameObjectVisualEffect);
}

// With flag 0 the flag is the whole body. Otherwise the duration comes before the code, the
// reverse of the parameters. SendActionProgress lays out its body the same way.
bool CQVSMessage::SendTimedEffect(std::uint32_t playerId, std::int32_t flag, std::uint8_t code,
                                  std::uint32_t duration)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteBool(flag);
    if (flag != 0) {
        WriteUInt32(duration, 32);
        WriteUInt8(code, 8);
    }
    return Send(playerId, kMajorTimedEffect, 1);
}

bool CQVSMessage::SendDestroyItem(std::uint32_t playerId, ObjectId item)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(item);
    return Send(playerId, kMajorGameObject, kGameObjectDestroyItem);
}

// Sends the counts whose bits are set in changeFlags, lowest bit first. Flags 0x05 are followed by
// counts[0] and counts[2]. The array must reach to the highest set bit; entries at clear bits are
// not read.
bool CQVSMessage::SendItemProperties(std::uint32_t playerId, ObjectId item, std::uint8_t usableMask,
                               std::uint8_t changeFlags, const std::uint8_t* counts)
{
    // The largest body: 8 bytes of id, two mask bytes and eight counts make 18.
    BeginWrite(18, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(item);
    WriteUInt8(usableMask, 8);
    WriteUInt8(changeFlags, 8);
    for (int bit = 0; bit < 8; ++bit) {
        if ((changeFlags & (1u << bit)) != 0) {
            WriteUInt8(counts[bit], 8);
        }
    }
    return Send(playerId, kMajorItemUses, kItemUsesUpdate);
}

bool CQVSMessage::SendGuiContainerOpen(std::uint32_t playerId, ObjectId container, bool hasItems)
{
    BeginWrite(9, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(container);
    // The client reads the has-items value as 32 bits.
    WriteInt32(hasItems ? 1 : 0, 32);
    return Send(playerId, kMajorContainer, kContainerOpen);
}

// Joins the two names in the player's language. "Kit" and "Vale" give "Kit Vale", while a missing
// part leaves the other without a stray space. The text is cleared first, so it is empty when 0 is
// returned for want of a server; two empty names still give 1.
std::int32_t ComposeFullName(std::int32_t playerId, const CExoLocText& firstName, const CExoLocText& lastName,
                             CExoText& text, std::int32_t gender)
{
    text = CExoText();
    if (GetServerExoApp() == nullptr) {
        return 0;
    }
    const std::int32_t language = PlayerLanguage(playerId);
    CExoText first;
    CExoText last;
    firstName.GetStringNoCache(language, first, gender);
    lastName.GetStringNoCache(language, last, gender);
    if (first.IsEmpty() || last.IsEmpty()) {
        text = first + last;
    } else {
        text = first + CExoText(" ") + last;
    }
    return 1;
}

bool CQVSMessage::SendTrapExamination(std::uint32_t playerId, ObjectId object, bool success, bool trapFields,
                                      std::uint8_t trapType, std::uint8_t grade)
{
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(object);
    WriteBool(success ? 1 : 0);
    // trapFields decides whether type and grade are appended, but it is not itself written to the
    // message.
    if (trapFields) {
        WriteUInt8(trapType, 8);
        WriteUInt8(grade, 8);
    }
    return Send(playerId, kMajorGuiInfoPopup, kGuiInfoTrap);
}

bool CQVSMessage::SendActionProgress(std::uint32_t playerId, bool on, std::uint8_t kind, std::uint32_t ms)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteBool(on ? 1 : 0);
    if (on) {
        WriteUInt32(ms, 32);
        WriteUInt8(kind, 8);
    }
    return Send(playerId, kMajorActionProgress, 1);
}

// Writes the body for one minor number into the message that SendFeedbackMessage has opened and
// will send. False means the minor has no layout here. Slots are read in a fixed pattern per case,
// so the code filling the data must use the same slot numbers.
bool CQVSMessage::WriteCreatureReportBody(std::uint8_t minor, const CQVMessageData& data)
{
    // The arguments are a first slot and a count, not a last slot: int32s(2, 7) writes slots 2 to
    // 8.
    const auto int32s = [this, &data](std::int32_t first, std::int32_t count) {
        for (std::int32_t slot = first; slot < first + count; ++slot) {
            WriteInt32(data.GetInt(slot), 32);
        }
    };
    const auto int16s = [this, &data](std::int32_t first, std::int32_t count) {
        for (std::int32_t slot = first; slot < first + count; ++slot) {
            WriteInt16(static_cast<std::int16_t>(data.GetInt(slot)), 16);
        }
    };
    switch (minor) {
    case 2:
    case 3: {
        constexpr std::int32_t kDamageEntries = 15;
        WriteObjectId(data.GetObjectId(0));
        // The two kinds share the damage list; kind 3 adds a second object id in front of it and
        // an optional text behind it.
        if (minor == 3) {
            WriteObjectId(data.GetObjectId(1));
        }
        for (std::int32_t slot = 0; slot < kDamageEntries; ++slot) {
            const std::int32_t amount = data.GetInt(slot);
            // A negative amount means no entry and is sent as a lone 0 flag, while an amount of 0
            // is a real entry. Large amounts are held at the 16-bit limit, so 70000 arrives as
            // 65535 rather than wrapping to 4464.
            WriteBool(amount >= 0 ? 1 : 0);
            if (amount >= 0) {
                WriteUInt16(static_cast<std::uint16_t>(std::min(amount, 0xFFFF)), 16);
            }
        }
        if (minor == 3) {
            const CExoText debug = data.GetText(0);
            WriteBool(debug.IsEmpty() ? 0 : 1);
            if (!debug.IsEmpty()) {
                WriteText(debug, 32);
            }
        }
        return true;
    }
    case 1:
        WriteObjectId(data.GetObjectId(0));
        WriteUInt32(static_cast<std::uint32_t>(data.GetInt(0)), 32);
        return true;
    case 4:
        WriteObjectId(data.GetObjectId(0));
        WriteObjectId(data.GetObjectId(1));
        int32s(0, 1);
        return true;
    case 12:
        WriteText(data.GetText(0), 32);
        int32s(0, 3);
        return true;
    case 14:
        WriteObjectId(data.GetObjectId(0));
        WriteUInt8(static_cast<std::uint8_t>(data.GetInt(0)), 8);
        WriteInt8(static_cast<std::int8_t>(data.GetInt(1)), 8);
        return true;
    case kFeedbackEffectsRemoved: {
        // Slot 0 is the number of effects and the effects themselves start at slot 1, hence the
        // loop from 1 up to and including count. The count is cut to a byte before use, so the
        // written number and the loop agree.
        const std::uint8_t count = static_cast<std::uint8_t>(data.GetInt(0));
        WriteObjectId(data.GetObjectId(0));
        WriteUInt8(count, 8);
        for (std::int32_t slot = 1; slot <= count; ++slot) {
            WriteUInt16(static_cast<std::uint16_t>(data.GetInt(slot)), 16);
        }
        return true;
    }
    case kFeedbackOpposedOutcome:
        WriteObjectId(data.GetObjectId(0));
        WriteUInt8(static_cast<std::uint8_t>(data.GetInt(0)), 8);
        return true;
    case kFeedbackTouchAttack: {
        const std::int32_t threat = data.GetInt(4);
        WriteObjectId(data.GetObjectId(0));
        WriteObjectId(data.GetObjectId(1));
        WriteInt8(static_cast<std::int8_t>(data.GetInt(0)), 8);
        WriteUInt8(static_cast<std::uint8_t>(data.GetInt(1)), 8);
        WriteUInt8(static_cast<std::uint8_t>(data.GetInt(2)), 8);
        WriteBool(data.GetInt(3) != 0 ? 1 : 0);
        // A threat of 1 or more is sent behind a 1 flag; 0 and negative values send just the 0
        // flag.
        WriteBool(threat >= 1 ? 1 : 0);
        if (threat >= 1) {
            WriteUInt8(static_cast<std::uint8_t>(threat), 8);
        }
        return true;
    }
    // SendFeedbackMessage has already dropped the reports whose slot 2 is 0, so by that route the
    // third byte comes from a nonzero slot.
    case kFeedbackOpposedValues:
        WriteObjectId(data.GetObjectId(0));
        WriteObjectId(data.GetObjectId(1));
        for (std::int32_t slot = 0; slot < 3; ++slot) {
            WriteUInt8(static_cast<std::uint8_t>(data.GetInt(slot)), 8);
        }
        return true;
    case 16:
        WriteObjectId(data.GetObjectId(0));
        WriteObjectId(data.GetObjectId(1));
        WriteBool(data.GetInt(0) != 0 ? 1 : 0);
        int16s(1, 10);
        return true;
    case 18:
        WriteObjectId(data.GetObjectId(0));
        WriteObjectId(data.GetObjectId(1));
        // Slots 0 to 11 are sent in order but in mixed widths: slot 1 takes 16 bits in the midst
        // of 32-bit values, and slots 9 to 11 are reduced to flags.
        int32s(0, 1);
        WriteUInt16(static_cast<std::uint16_t>(data.GetInt(1)), 16);
        int32s(2, 7);
        for (std::int32_t slot = 9; slot < 12; ++slot) {
            WriteBool(data.GetInt(slot) != 0 ? 1 : 0);
        }
        return true;
    case 19:
        WriteObjectId(data.GetObjectId(0));
        WriteObjectId(data.GetObjectId(1));
        int16s(0, 3);
        return true;
    // This kind and the next three are plain runs of 32-bit integers from slot 0, with no object
    // id in front.
    case 20: int32s(0, 21); return true;
    case 21: int32s(0, 7); return true;
    case 22: int32s(0, 9); return true;
    case 23: int32s(0, 28); return true;
    case 25:
    case 26:
        WriteObjectId(data.GetObjectId(0));
        int32s(0, 9);
        return true;
    case 27:
        WriteObjectId(data.GetObjectId(0));
        int32s(0, 1);
        return true;
    default:
        return false;
    }
}

// The numbered form of the status: the state picks the minor and the body is empty. An unknown
// state sends nothing and gives false, whereas the overload that takes a module name would report
// it as idle.
bool CQVSMessage::SendServerStatus(std::uint32_t playerId, std::int32_t gameState)
{
    std::uint8_t minor = 0;
    switch (gameState) {
    case 0: minor = kServerStatusIdle; break;
    case 1: minor = kServerStatusLoaded; break;
    case 2: minor = kServerStatusRunning; break;
    default: return false;
    }
    BeginWrite(0, static_cast<std::int32_t>(playerId), 0);
    return Send(playerId, kMajorServerStatus, minor);
}

bool CQVSMessage::SendLoginAccepted(std::uint32_t playerId)
{
    BeginWrite(0, static_cast<std::int32_t>(playerId), 0);
    return Send(playerId, kMajorLogin, kLoginAccepted);
}

bool CQVSMessage::SendModuleDescription(std::uint32_t playerId, const CQVSModule& module)
{
    BeginWrite(96, static_cast<std::int32_t>(playerId), 0);
    // The module writes its own fields into this message, so the layout of the body is decided
    // there and not here.
    module.WriteModuleInfo(*this);
    return Send(playerId, kMajorModule, kModuleDescription);
}

bool CQVSMessage::SendModuleRunning(std::uint32_t playerId)
{
    BeginWrite(4, static_cast<std::int32_t>(playerId), 0);
    WriteBool(1);
    return Send(playerId, kMajorModule, kModuleRunning);
}

bool CQVSMessage::SendPlayerListEntry(std::uint32_t playerId, std::uint8_t count, const std::int32_t* classes,
                                      const std::uint8_t* levels, std::uint32_t experience)
{
    // One count byte and four bytes of experience, plus five per class for its 32-bit id and its
    // level: two classes make 15. Both arrays must hold at least count entries.
    BeginWrite(5 + 5 * count, static_cast<std::int32_t>(playerId), 0);
    WriteUInt8(count, 8);
    for (std::uint8_t index = 0; index < count; ++index) {
        WriteInt32(classes[index], 32);
        WriteUInt8(levels[index], 8);
    }
    WriteUInt32(experience, 32);
    return Send(playerId, kMajorLogin, kLoginPlayerListEntry);
}

// Tells the client about one character. A null creature is allowed: the message then holds a 0
// flag and the id and ends there.
bool CQVSMessage::SendCharacterSummary(std::uint32_t playerId, ObjectId creatureId, const CQVSCreature* creature)
{
    // Past the numbered portraits the portrait goes by its name.
    constexpr std::uint16_t kLastNumberedPortrait = 0xFFFD;
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteBool(creature != nullptr ? 1 : 0);
    // Here the id goes out as a plain 32-bit number, not in the 64-bit client form that
    // WriteObjectId gives.
    WriteUInt32(creatureId, 32);
    if (creature != nullptr) {
        const CQVSCreatureStatistics& statistics = creature->GetStatistics();
        WriteLocStringForPlayer(statistics.FirstName, 0);
        WriteLocStringForPlayer(statistics.LastName, 0);
        const std::uint16_t portrait = creature->GetPortraitId();
        WriteUInt16(portrait, 16);
        // Portrait numbers 0xFFFE and 0xFFFF are followed by the name; with 0xFFFD or less the
        // class count comes next.
        if (portrait > kLastNumberedPortrait) {
            WriteResName(statistics.Portrait, 16);
        }
        // The count is limited to the number of class slots, so the loop cannot ask for a slot
        // that does not exist, and the written count matches the pairs that follow.
        const std::uint8_t count =
            std::min(statistics.ClassCount, static_cast<std::uint8_t>(CQVSCreatureStatistics::kClassSlots));
        WriteUInt8(count, 8);
        for (std::uint8_t slot = 0; slot < count; ++slot) {
            WriteUInt8(statistics.GetClassId(slot), 8);
            WriteUInt8(statistics.GetClassLevel(slot, 0), 8);
        }
    }
    return Send(playerId, kMajorPlayModuleCharacterList, kCharacterSummary);
}

// The first id is the player who is told, the second the player who left.
bool CQVSMessage::SendPlayerListRemove(std::uint32_t playerId, std::uint32_t leftPlayerId)
{
    BeginWrite(4, static_cast<std::int32_t>(playerId), 0);
    WriteUInt32(leftPlayerId, 32);
    return Send(playerId, kMajorPlayerList, kPlayerListRemove);
}

bool CQVSMessage::SendCustomTokens(std::uint32_t playerId, const std::vector<CTlkCustomToken>& tokens)
{
    // One test serves both the count and the loop below. Were the two to differ, the announced
    // number would not match the tokens written. Tokens numbered below the limit are left out.
    const auto sent = [](const CTlkCustomToken& token) { return token.number >= kFirstSentCustomToken; };
    const auto count = std::count_if(tokens.begin(), tokens.end(), sent);
    // Without a token to tell there is no message.
    if (count == 0) {
        return true;
    }
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteUInt32(static_cast<std::uint32_t>(count), 32);
    for (const CTlkCustomToken& token : tokens) {
        if (sent(token)) {
            WriteInt32(token.number, 32);
            WriteText(token.value, 32);
        }
    }
    return Send(playerId, kMajorCustomToken, kCustomTokenAll);
}

// Sends one token whatever its number; the lower limit that SendCustomTokens applies is not
// checked here.
bool CQVSMessage::SendCustomToken(std::uint32_t playerId, std::int32_t number, const CExoText& text)
{
    BeginWrite(32, static_cast<std::int32_t>(playerId), 0);
    WriteInt32(number, 32);
    WriteText(text, 32);
    return Send(playerId, kMajorCustomToken, kCustomTokenOne);
}

bool CQVSMessage::SendMapPinEnabled(std::uint32_t playerId, ObjectId waypoint, bool enabled)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(waypoint);
    WriteBool(enabled ? 1 : 0);
    return Send(playerId, kMajorMapPin, kMapPinEnabled);
}
