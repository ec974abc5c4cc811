// The level-up exchange (major 29) and the small families the client reads
// and drops: the timed action's progress (48), the refused character sheet
// (21/2), the quick bar (30) and the pop-up panels (36).
#include <algorithm>
#include <array>

#include "client/CClientExoApp.h"
#include "client/CQVCCreatureStats.h"
#include "client/CQVCMessage.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiInGameDirector.h"
#include "net/MessageMajor.h"

namespace {

constexpr std::uint8_t kLevelUpRequest = 0;
constexpr std::uint8_t kLevelUpApplied = 1;
constexpr std::uint8_t kLevelUpRefused = 2;
// Doubles as the number of abilities and as the value for none: real abilities are 0 to 5, so 6
// cannot be mistaken for one.
constexpr std::uint8_t kNoAbility = 6;
constexpr std::uint8_t kAbilityLevels = 4;
// The changed skills go out as bits of one 32-bit word, so skills from index 32 on are not
// covered.
constexpr std::size_t kSkillMaskBits = 32;
constexpr std::size_t kMaxListed = 255;
// The client options' bit that holds the progress bar back until the
// in-game panels are made.
constexpr std::uint8_t kProgressNeedsPanels = 0x10;
constexpr std::uint8_t kSheetRefused = 2;
constexpr std::uint8_t kQuickbarAll = 1;
constexpr std::uint8_t kQuickbarSlot = 2;
constexpr std::int32_t kQuickbarSlots = 36;
constexpr std::uint8_t kQuickbarNoSlot = 255;
constexpr std::uint8_t kPopUpPanel = 1;
constexpr std::uint8_t kPopUpName = 3;

// The position in this array is the number sent to the server, 0 for Str up to 5 for Cha, so the
// order must not change.
std::array<std::uint8_t, kNoAbility> Abilities(const CQVCCreatureStats& stats)
{
    return {stats.Str, stats.Dex, stats.Con, stats.Int, stats.Wis, stats.Cha};
}

// A skill beyond the list counts as rank 0, so lists of different lengths can be compared.
std::uint8_t RankOf(const CQVCCreatureStats& stats, std::size_t skill)
{
    return skill < stats.SkillRanks.size() ? stats.SkillRanks[skill] : 0;
}

// The powers of one list that the other lacks, at most the count a byte
// carries.
std::vector<std::int32_t> Missing(const std::vector<std::int32_t>& from, const std::vector<std::int32_t>& in)
{
    std::vector<std::int32_t> missing;
    for (const std::int32_t power : from) {
        if (std::find(in.begin(), in.end(), power) == in.end() && missing.size() < kMaxListed)
            missing.push_back(power);
    }
    return missing;
}

} // namespace

// Sends the difference between the two states, in fixed order: class, ability byte on every fourth
// level, skill mask and rank changes, skill points, new feats, powers gained, powers lost. The
// order is the wire layout.
bool CQVCMessage::SendLevelUp(const CQVCCreatureStats& before, const CQVCCreatureStats& after)
{
    BeginWrite(64, 0, 0);
    // The last class slot is taken as the one levelled: ClassCount 2 gives slot 1, and 0 gives
    // slot 0. The clamp below keeps the index inside Classes, which must hold at least one slot.
    const std::uint8_t lastSlot = after.ClassCount > 0 ? static_cast<std::uint8_t>(after.ClassCount - 1) : 0;
    const CQVCCreatureStats::ClassSlot& slot = after.Classes[std::min<std::size_t>(lastSlot, after.Classes.size() - 1)];
    WriteUInt8(slot.ClassId, 8);
    // Every fourth level carries the ability byte, none raised or not.
    if (after.GetTotalLevel() % kAbilityLevels == 0) {
        const auto old = Abilities(before);
        const auto now = Abilities(after);
        // The search ends at the first raised ability, so one at most is reported. Dex going from
        // 14 to 15 sends 1; no raise sends 6.
        std::uint8_t raised = kNoAbility;
        for (std::uint8_t ability = 0; ability < kNoAbility && raised == kNoAbility; ++ability) {
            if (now[ability] > old[ability])
                raised = ability;
        }
        WriteUInt8(raised, 8);
    }
    const std::size_t skills = std::min(after.SkillRanks.size(), kSkillMaskBits);
    std::uint32_t mask = 0;
    for (std::size_t skill = 0; skill < skills; ++skill) {
        if (RankOf(after, skill) != RankOf(before, skill))
            mask |= 1u << skill;
    }
    // The mask goes first because it tells how many change bytes follow. If skills 2 and 5
    // changed, the mask is 4 + 32 = 36 and two bytes follow, skill 2's first.
    WriteUInt32(mask, 32);
    for (std::size_t skill = 0; skill < skills; ++skill) {
        if ((mask & (1u << skill)) != 0)
            WriteInt8(static_cast<std::int8_t>(RankOf(after, skill) - RankOf(before, skill)), 8);
    }
    // This is the value after the level-up, not a difference like the ranks above.
    WriteUInt16(after.SkillPoints, 16);
    std::vector<std::uint16_t> feats;
    for (const std::uint16_t feat : after.FeatList) {
        if (std::find(before.FeatList.begin(), before.FeatList.end(), feat) == before.FeatList.end() &&
            feats.size() < kMaxListed)
            feats.push_back(feat);
    }
    // The count is the list's own length.
    WriteUInt8(static_cast<std::uint8_t>(feats.size()), 8);
    for (const std::uint16_t feat : feats)
        WriteUInt16(feat, 16);
    const auto& known = slot.KnownSpells[0];
    const auto& knownBefore = before.Classes[std::min<std::size_t>(lastSlot, before.Classes.size() - 1)].KnownSpells[0];
    // Gained powers go first, then lost ones, each list behind its own count byte. With 4 and 9
    // known now and 4 and 7 before, this sends 1, 9, 1, 7.
    for (const auto& list : {Missing(known, knownBefore), Missing(knownBefore, known)}) {
        WriteUInt8(static_cast<std::uint8_t>(list.size()), 8);
        for (const std::int32_t power : list)
            WriteUInt32(static_cast<std::uint32_t>(power), 32);
    }
    return Send(MessageMajor::LevelUp, kLevelUpRequest);
}

bool CQVCMessage::HandleLevelUpResult(std::uint8_t minor)
{
    CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // A refusal leaves the availability as it was.
    if (minor == kLevelUpApplied && director != nullptr)
        director->SetLevelUpAvailable(false);
    // The level-up's copy of the character goes with the answer; a refusal
    // puts the character back as it was before the level-up.
    if ((minor == kLevelUpApplied || minor == kLevelUpRefused) && director != nullptr)
        director->EndLevelUpRequest(minor == kLevelUpApplied);
    return !IsReadPastEnd() && !HasUnreadData();
}

bool CQVCMessage::HandleActionProgress(std::uint8_t)
{
    // The number and the byte are present only when the leading flag is set; both are dropped.
    if (ReadBool()) {
        ReadUInt32(32);
        ReadUInt8(8);
    }
    if (IsReadPastEnd())
        return false;
    const CQVClientOptions* const options = m_app.GetOptions();
    // With this option on, the result depends on the panels being created; with it off, or without
    // options, a fully read message is enough.
    if (options != nullptr && options->IsGameplayFlagOn(kProgressNeedsPanels)) {
        const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
        return director != nullptr && director->ArePanelsCreated();
    }
    return true;
}

bool CQVCMessage::HandleGUICharacterSheet(std::uint8_t minor)
{
    if (minor == kSheetRefused)
        ReadUInt64();
    return !IsReadPastEnd() && !HasUnreadData();
}

bool CQVCMessage::HandleGuiQuickbar(std::uint8_t minor)
{
    // The first byte is the entry's type and decides how much follows. Nothing is kept, but the
    // sizes must be exact, or the next entry's type would be read from the middle of this one.
    // Type 2, for instance, has 1 + 4 + 1 + 1 = 7 bytes after it; an unlisted type has none.
    const auto readEntry = [this] {
        switch (ReadUInt8(8)) {
        case 2:
            ReadUInt8(8);
            ReadUInt32(32);
            ReadUInt8(8);
            ReadUInt8(8);
            break;
        case 3:
        case 4:
        case 8:
        case 10:
        case 37:
        case 42:
            ReadInt32(32);
            break;
        case 18:
            ReadText(32);
            ReadText(32);
            break;
        case 44:
            ReadUInt32(32);
            ReadUInt8(8);
            break;
        default:
            break;
        }
    };
    if (minor == kQuickbarAll) {
        // The entries stop at the first read past the end.
        for (std::int32_t entry = 0; entry < kQuickbarSlots && !IsReadPastEnd(); ++entry)
            readEntry();
    } else if (minor == kQuickbarSlot) {
        // Slot 255 means no slot, and no entry is read after it.
        if (ReadUInt8(8) != kQuickbarNoSlot && !IsReadPastEnd())
            readEntry();
    }
    return !IsReadPastEnd();
}

bool CQVCMessage::HandlePopUpGUIPanel(std::uint8_t minor)
{
    // Only this minor is held to its exact length; the others return true at the end.
    if (minor == kPopUpPanel) {
        ReadBool();
        ReadBool();
        ReadInt32(32);
        ReadText(32);
        return !IsReadPastEnd() && !HasUnreadData();
    }
    if (minor == kPopUpName)
        ReadText(32);
    return true;
}
