// The level-up family (major 29): the player's choices for its creature's
// next level, checked against the rule tables and applied, and the verdict;
// the refusal of a character sheet (21/2) and the pop-up panels (36).
#include <memory>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSLevelStats.h"
#include "server/rules/CQVSpellTable.h"

namespace {

// Turns one client message into a level record, tests it, hands it to the creature's statistics
// and answers the player. HandleLevelUp reads the whole body first: a malformed body returns false
// with no answer, while a well-formed one with a choice the rules lack is answered with a refusal.
// IsValidLevel sees the finished record before its ownership passes to LevelUp. The remaining
// senders stand apart from that path and each push one notice to a single player.
constexpr std::uint8_t kLevelUpRequest = 0;
constexpr std::uint8_t kLevelUpApplied = 1;
constexpr std::uint8_t kLevelUpRefused = 2;
// The creature can level up once more.
constexpr std::int32_t kFeedbackLevelUpAgain = 11;
// Levels that raise an ability: every fourth.
constexpr std::int32_t kAbilityLevels = 4;
constexpr std::uint8_t kAbilities = 6;
constexpr std::int32_t kSkillMaskBits = 32;
constexpr std::uint8_t kSheetRefused = 2;
constexpr std::uint8_t kPopUpPanel = 1;
constexpr std::uint8_t kPopUpPanelClose = 2;
constexpr std::uint8_t kPopUpName = 3;

// The record's choices are ones the tables have: the class, an ability or
// none, skills of the rules gaining no negative ranks, feats of the feat
// table the creature lacks, powers of the power table.
bool IsValidLevel(const CQVSLevelStats& record, const CQVSCreatureStatistics& stats, const CQVRules& rules)
{
    // Abilities run from 0 to 5, and 6 passes as well to mean none, hence the test with > instead
    // of >=.
    if (rules.GetClass(record.classId) == nullptr || record.ability > kAbilities)
        return false;
    for (const std::int8_t rank : record.skillRanks) {
        if (rank < 0)
            return false;
    }
    for (const std::uint16_t feat : record.feats) {
        if (rules.GetFeat(feat) == nullptr || stats.HasFeat(feat))
            return false;
    }
    // A missing power table refuses only a record that names a power; a level without powers still
    // passes. The count itself is already out of range: with 40 powers, 39 is the last index
    // accepted.
    const CQVSpellTable* const powers = rules.GetSpellTable();
    const auto validPower = [powers](std::uint32_t power) {
        return powers != nullptr && power < static_cast<std::uint32_t>(powers->GetCount());
    };
    for (const std::uint32_t power : record.knownSpellsAdded) {
        if (!validPower(power))
            return false;
    }
    for (const std::uint32_t power : record.knownSpellsRemoved) {
        if (!validPower(power))
            return false;
    }
    return true;
}

} // namespace

// Returns whether the message was well formed, not whether the level was taken. A refused level
// still returns true, and the player learns of it through SendLevelUpResult.
bool CQVSMessage::HandleLevelUp(CQVSPlayer& player, std::uint8_t minor)
{
    CQVSCreature* const creature = FindServerCreature(player.GetControlledObject());
    const CQVRules* const rules = GetRules();
    if (minor != kLevelUpRequest || IsReadPastEnd() || creature == nullptr || rules == nullptr)
        return false;
    CQVSCreatureStatistics& stats = creature->GetStatistics();
    auto record = std::make_unique<CQVSLevelStats>();
    record->classId = ReadUInt8(8);
    // The ability byte is in the body only when the next level is a multiple of four: at total
    // level 3, 3 % 4 is 3, so level 4 brings it. The client must apply the same test, or every
    // later field is read one byte off.
    if (stats.GetTotalLevel(0) % kAbilityLevels == kAbilityLevels - 1)
        record->ability = ReadUInt8(8);
    // The dice come from the class table, never from the message. An unknown class leaves them
    // unset here and is refused later by IsValidLevel.
    if (const CQVClass* const levelClass = rules->GetClass(record->classId)) {
        record->hitDie = levelClass->hitDie;
        record->forceDie = levelClass->forceDie;
    }
    // A skill outside the rules only clears this flag. Reading goes on, so the rest of the body
    // still lines up and the player gets a refusal.
    bool valid = true;
    const std::uint32_t skills = ReadUInt32(32);
    for (std::int32_t skill = 0; skill < kSkillMaskBits && !IsReadPastEnd(); ++skill) {
        // Each set bit announces one rank byte, in rising bit order. A mask of 0x5 is followed by
        // two bytes, for skills 0 and 2; a clear bit has no byte.
        if ((skills & (1u << skill)) == 0)
            continue;
        const std::int8_t rank = ReadInt8(8);
        if (skill >= rules->GetSkillCount())
            valid = false;
        else
            record->SetSkillRank(static_cast<std::uint32_t>(skill), rank);
    }
    record->skillPoints = ReadUInt16(16);
    // Each count stops at the first read past the body's end.
    const std::uint8_t feats = ReadUInt8(8);
    for (std::uint8_t index = 0; index < feats && !IsReadPastEnd(); ++index)
        record->AddFeat(ReadUInt16(16));
    const std::uint8_t learned = ReadUInt8(8);
    for (std::uint8_t index = 0; index < learned && !IsReadPastEnd(); ++index)
        record->knownSpellsAdded.push_back(ReadUInt32(32));
    const std::uint8_t removed = ReadUInt8(8);
    for (std::uint8_t index = 0; index < removed && !IsReadPastEnd(); ++index)
        record->knownSpellsRemoved.push_back(ReadUInt32(32));
    // The body must end exactly here, and nothing has been changed on the creature up to this
    // point.
    if (IsReadPastEnd() || HasUnreadData())
        return false;
    // The order of the && terms matters: IsValidLevel reads the record, and only then is it moved
    // into LevelUp, after which it must not be touched.
    const bool applied = valid && IsValidLevel(*record, stats, *rules) && stats.LevelUp(std::move(record));
    SendLevelUpResult(player.GetPlayerId(), applied);
    // Asked after the attempt, so it reflects the new level when one was applied.
    if (stats.CanLevelUp())
        creature->NotifyFeedback(kFeedbackLevelUpAgain, nullptr);
    return true;
}

bool CQVSMessage::SendLevelUpResult(std::uint32_t playerId, bool applied)
{
    return SendEmpty(playerId, MessageMajor::LevelUp, applied ? kLevelUpApplied : kLevelUpRefused);
}

bool CQVSMessage::SendCharacterSheetRefused(std::uint32_t playerId, ObjectId creature)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(creature);
    return Send(playerId, kMajorGuiCharacterSheet, kSheetRefused);
}

bool CQVSMessage::SendPopUpPanel(ObjectId creatureId, std::int32_t type, bool flagA, bool flagB, std::int32_t value,
                                 const CExoText& text)
{
    const CQVSCreature* const creature = FindServerCreature(creatureId);
    // Only a player character with a player behind it gets a panel; any other creature id ends in
    // a null player and false.
    const CQVSPlayer* const player = creature != nullptr && creature->GetStatistics().IsPC != 0
                                         ? FindPlayerControlling(creatureId)
                                         : nullptr;
    if (player == nullptr || (type != 0 && type != 1))
        return false;
    const std::uint32_t playerId = player->GetPlayerId();
    BeginWrite(16, static_cast<std::int32_t>(playerId), 0);
    // Type 0 carries two flags and a number ahead of the text and goes out as minor 1. Type 1
    // carries the text alone as minor 3, so the minor tells the client which layout to read.
    if (type == 0) {
        WriteBool(flagA ? 1 : 0);
        WriteBool(flagB ? 1 : 0);
        WriteInt32(value, 32);
    }
    WriteText(text, 32);
    return Send(playerId, MessageMajor::PopUpGUIPanel, type == 0 ? kPopUpPanel : kPopUpName);
}

bool CQVSMessage::SendPopUpPanelClose(ObjectId object)
{
    const CQVSPlayer* const player = FindPlayerControlling(object);
    return player != nullptr && SendEmpty(player->GetPlayerId(), MessageMajor::PopUpGUIPanel, kPopUpPanelClose);
}
