// The player's character record ('I') of the object update stream: the
// controlled creature's sheet values, skills, feats, powers, state,
// perception, abilities, portrait, hit and force points and status list,
// each group present when its flag is set. Every group is read whether or
// not the client has the creature, so that the records after it stay in
// step; only a creature the client has takes the values. Counts come from
// the message and bound nothing but the reads: a count past the body's end
// fails the record at the first field it lacks.
#include <algorithm>
#include <array>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/rules/CQVRules.h"

namespace {

// This flag carries no data of its own: it empties the feats, known powers, status list and
// perception entries before the groups of the same record are read, so those groups fill empty
// lists.
constexpr std::uint32_t kReset = 0x1000;
// This number and 0xFFFF announce a resource name after the portrait number; a lower number stands
// alone in the message.
constexpr std::uint16_t kCustomPortrait = 0xFFFE;

// The modes of the state word with the events a change posts (set,
// cleared); the index is the bit's position, as the creature keeps them.
struct ModeBit {
    // A mask, not a position: the row with 0x40 has index 6.
    std::uint16_t bit;
    int index;
    std::int32_t setEvent;
    std::int32_t clearEvent;
};
// The row order is the order in which events are posted when one word changes several modes, so
// 0x40 comes before 0x20. Position 1 (0x2) has no row, and a change in it posts nothing.
constexpr std::array<ModeBit, 6> kModeBits{{{0x1, 0, 83, 84},
                                            {0x4, 2, 87, 88},
                                            {0x8, 3, 89, 90},
                                            {0x10, 4, 91, 92},
                                            {0x40, 6, 166, 167},
                                            {0x20, 5, 168, 169}}};

// The state word's creature flags.
constexpr std::array<std::pair<std::uint16_t, CQVCCreature::StateFlag>, 4> kStateFlags{
    {{0x80, CQVCCreature::kStateFlagA},
     {0x400, CQVCCreature::kStateDisguised},
     {0x800, CQVCCreature::kStateFlagC},
     {0x1000, CQVCCreature::kStateFlagD}}};
// Kept out of kStateFlags because the creature takes it through a setter of its own.
constexpr std::uint16_t kDriverFlagBit = 0x100;

// The skills whose usability group 0x2 carries, with their bits.
constexpr std::array<std::pair<std::uint32_t, std::uint16_t>, 3> kUsabilitySkills{{{1, 0x2}, {2, 0x10}, {6, 0x20}}};

// The result decides how many rank bytes the skill loops take from the message, so it has to agree
// with the count the sender used. Without rules it is 0 and those loops read nothing.
std::uint32_t SkillCount()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetSkillCount() : 0;
}

// Adding through this search leaves at most one copy of a feat, which is why RemoveFeat can stop
// at the first match.
void AddOnce(std::vector<std::uint16_t>& list, std::uint16_t feat)
{
    if (std::find(list.begin(), list.end(), feat) == list.end()) {
        list.push_back(feat);
    }
}

// A feat that is not listed changes nothing; the test is needed because erasing the end iterator
// is undefined.
void RemoveFeat(std::vector<std::uint16_t>& list, std::uint16_t feat)
{
    const auto found = std::find(list.begin(), list.end(), feat);
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

// The groups are read in the order the blocks stand here, which is not the order of their bits:
// 0x4 comes after 0x40, and 0x800 before 0x200. Moving a block would make it read another group's
// bytes. Values are applied group by group, so a record that fails halfway keeps what its earlier
// groups changed.
bool CQVCMessage::HandlePlayerCharacterInfo()
{
    const auto id = static_cast<ObjectId>(ReadUInt64());
    const std::uint32_t flags = ReadUInt32(32);
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCCreature* const creature = m_app.GetCreatureById(id);
    // Null exactly when the creature is, so the blocks below may test either one before using
    // both.
    CQVCCreatureStats* const stats = creature != nullptr ? &creature->GetStats() : nullptr;
    const std::uint32_t skills = SkillCount();

    if ((flags & kReset) != 0 && creature != nullptr) {
        stats->ClearFeatLists();
        for (std::uint8_t slot = 0; slot < CQVCCreatureStats::kClassSlotCount; ++slot) {
            stats->ClearKnownSpells(slot);
        }
        creature->FreeStatusList();
        creature->GetPerceptionEntries().clear();
    }
    // The flag is tested first because the call consumes bytes; with the operands swapped, a
    // record without the group would lose the start of its next one.
    if ((flags & 0x1) != 0 && !ReadCharacterSheet(creature, skills)) {
        return false;
    }
    if ((flags & 0x2) != 0) {
        const std::uint16_t usable = ReadUInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        for (const auto& [skill, bit] : kUsabilitySkills) {
            // Both limits are checked because the rules' count and the length of the rank list are
            // separate values; a skill outside either is passed over.
            if (stats == nullptr || skill >= skills || skill >= stats->SkillRanks.size()) {
                continue;
            }
            // A usable skill counts at least one rank, an unusable none.
            const std::uint8_t rank = stats->SkillRanks[skill];
            // With 0x12, skills 1 and 2 are usable and 6 is not: ranks 0, 5 and 3 become 1, 5 and
            // 0. A rank that already agrees with its bit is left as it is.
            if ((usable & bit) != 0 && rank < 1) {
                stats->SetSkillRank(skill, 1);
            } else if ((usable & bit) == 0 && rank > 0) {
                stats->SetSkillRank(skill, 0);
            }
        }
    }
    if ((flags & 0x8) != 0) {
        const std::uint16_t word = ReadUInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        // Applied after the end check, so a word that was cut off posts no events.
        if (creature != nullptr) {
            ApplyStateWord(*creature, word);
        }
    }
    if ((flags & 0x80) != 0) {
        // A per-class list the client has no use for.
        const std::uint8_t count = ReadUInt8(8);
        for (std::uint8_t n = 0; n < count && !IsReadPastEnd(); ++n) {
            ReadUInt8(8);
            ReadUInt16(16);
        }
        if (IsReadPastEnd()) {
            return false;
        }
    }
    if ((flags & 0x10) != 0) {
        // Every class slot carries both of its counts, even when they are zero, so the slot count
        // is part of the message's layout.
        for (std::uint8_t slot = 0; slot < CQVCCreatureStats::kClassSlotCount; ++slot) {
            // Removals come before additions: a power named in both lists of a slot ends up known.
            for (const bool add : {false, true}) {
                const std::uint16_t count = ReadUInt16(16);
                for (std::uint16_t n = 0; n < count && !IsReadPastEnd(); ++n) {
                    const auto power = static_cast<std::int32_t>(ReadUInt32(32));
                    // Without statistics the loop still runs through the entries, since their
                    // bytes must be consumed.
                    if (IsReadPastEnd() || stats == nullptr) {
                        continue;
                    }
                    if (add) {
                        stats->AddKnownSpell(slot, power);
                    } else {
                        stats->RemoveKnownSpell(slot, power);
                    }
                }
                if (IsReadPastEnd()) {
                    return false;
                }
            }
        }
    }
    if ((flags & 0x20) != 0) {
        // Four lists the client has no use for.
        for (int list = 0; list < 4; ++list) {
            const std::uint16_t count = ReadUInt16(16);
            for (std::uint16_t n = 0; n < count && !IsReadPastEnd(); ++n) {
                // The first and third lists have entries of two bytes; the second and fourth have
                // the longer entry with two booleans. The widths must stay as they are although
                // the values are dropped.
                if (list % 2 == 0) {
                    ReadUInt8(8);
                    ReadUInt8(8);
                } else {
                    ReadUInt32(32);
                    ReadUInt8(8);
                    ReadUInt8(8);
                    ReadBool();
                    ReadBool();
                    ReadUInt8(8);
                }
            }
            if (IsReadPastEnd()) {
                return false;
            }
        }
    }
    if ((flags & 0x40) != 0) {
        // The caster values of the spellcaster classes: not kept.
        const std::uint8_t count = ReadUInt8(8);
        for (std::uint8_t n = 0; n < count && !IsReadPastEnd(); ++n) {
            ReadUInt8(8);
            // The word's low bit tells whether one more byte belongs to the entry, so the word has
            // to be looked at even though it is not kept.
            if ((ReadUInt16(16) & 1) != 0) {
                ReadUInt8(8);
            }
        }
        if (IsReadPastEnd()) {
            return false;
        }
    }
    if ((flags & 0x4) != 0 && !ReadFeatChanges(stats)) {
        return false;
    }
    if ((flags & 0x100) != 0 && !SkipActionSlotChanges()) {
        return false;
    }
    if ((flags & 0x2000) != 0 && !ReadPerceptionChanges(creature)) {
        return false;
    }
    if ((flags & 0x800) != 0) {
        // The group has a presence bit of its own: the flag may be set and no values follow it.
        const bool present = ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        if (present) {
            // All fifteen values go into locals and the end is checked once after them, so a group
            // that is cut short leaves the creature's scores and saves untouched.
            std::array<std::uint8_t, 12> abilities{};
            for (std::uint8_t& value : abilities) {
                value = ReadUInt8(8);
            }
            const std::int8_t will = ReadInt8(8);
            const std::int8_t reflex = ReadInt8(8);
            const std::int8_t fortitude = ReadInt8(8);
            if (IsReadPastEnd()) {
                return false;
            }
            if (stats != nullptr) {
                // Base scores, then current ones.
                std::uint8_t* const scores[] = {&stats->Str,         &stats->Dex,         &stats->Con,
                                                &stats->Int,         &stats->Wis,         &stats->Cha,
                                                &stats->AdjustedStr, &stats->AdjustedDex, &stats->AdjustedCon,
                                                &stats->AdjustedInt, &stats->AdjustedWis, &stats->AdjustedCha};
                // The table above is in message order: the seventh byte, index 6, goes to
                // AdjustedStr.
                for (std::size_t n = 0; n < abilities.size(); ++n) {
                    *scores[n] = abilities[n];
                }
                stats->Will = will;
                stats->Reflex = reflex;
                stats->Fortitude = fortitude;
            }
        }
    }
    if ((flags & 0x8000) != 0 && skills != 0) {
        // Per skill its base rank and its rank.
        for (std::uint32_t skill = 0; skill < skills; ++skill) {
            const std::int8_t base = ReadInt8(8);
            const std::int8_t rank = ReadInt8(8);
            if (IsReadPastEnd()) {
                return false;
            }
            // The test guards the store and not the reads: ranks beyond the list are still taken
            // from the message.
            if (stats != nullptr && skill < stats->BaseSkillRanks.size()) {
                stats->BaseSkillRanks[skill] = static_cast<std::uint8_t>(base);
                // This comes after group 0x2, so when a record has both, the rank sent here
                // replaces the one adjusted for usability.
                stats->SetSkillRank(skill, static_cast<std::uint8_t>(rank));
            }
        }
    }
    if ((flags & 0x10000) != 0) {
        const std::uint16_t portrait = ReadUInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        if (portrait >= kCustomPortrait) {
            const CResName name = ReadResName(16);
            if (IsReadPastEnd()) {
                return false;
            }
            if (creature != nullptr) {
                creature->SetPortrait(name.GetText());
            }
        }
    }
    // Shared by the hit point and force point groups; the single end check after the four reads
    // covers them all, and the callers store nothing when it fails.
    const auto readFour = [this](std::array<std::int16_t, 4>& values) {
        for (std::int16_t& value : values) {
            value = ReadInt16(16);
        }
        return !IsReadPastEnd();
    };
    if ((flags & 0x200) != 0) {
        // Base, current, base current, most.
        std::array<std::int16_t, 4> points{};
        if (!readFour(points)) {
            return false;
        }
        if (stats != nullptr) {
            // The setter takes the current value before the base, the reverse of the message: 30,
            // 25, 28, 35 is passed as 25, 30, 28, 35.
            stats->SetHitPoints(points[1], points[0], points[2], points[3]);
        }
    }
    if ((flags & 0x20000) != 0) {
        // Base, current, bonus, most.
        std::array<std::int16_t, 4> points{};
        if (!readFour(points)) {
            return false;
        }
        if (stats != nullptr) {
            // The first two values change places as for the hit points; the third is the bonus
            // here.
            stats->SetForcePoints(points[1], points[0], points[2], points[3]);
        }
    }
    if ((flags & 0x4000) != 0 && !ReadStatusListChanges(creature)) {
        return false;
    }
    // Reached when each flagged group was read whole, so the creature already has its new values.
    // The player's present creature needs no change, and a running mini game holds it back.
    if (creature != nullptr && id != m_app.GetPlayerCreatureId() && GetMiniGameKind() == 0) {
        HandleControlledCreature(id);
    }
    // A record for a creature the client lacks also succeeds, because its bytes were consumed and
    // the next record can be read.
    return true;
}

// Reads a fixed head, then a tail that is there when the level-up bit is set. The head is stored
// before the tail is read, so a failure in the tail leaves the head's values in place.
bool CQVCMessage::ReadCharacterSheet(CQVCCreature* creature, std::uint32_t skills)
{
    CQVCCreatureStats* const stats = creature != nullptr ? &creature->GetStats() : nullptr;
    const std::int16_t armourClass = ReadInt16(16);
    const std::uint32_t gold = ReadUInt32(32);
    const std::int32_t reserved = ReadInt32(32);
    const bool canLevelUp = ReadBool();
    const std::uint32_t experience = ReadUInt32(32);
    if (IsReadPastEnd()) {
        return false;
    }
    if (creature != nullptr) {
        stats->ArmorClass = armourClass;
        stats->Experience = experience;
        creature->SetGold(static_cast<std::int32_t>(gold));
        creature->SetReservedValue(reserved);
    }
    // The director is told even when the creature is missing; the level-up bit does not depend on
    // having it.
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetLevelUpAvailable(canLevelUp);
    }
    // Nothing more belongs to the sheet in this case; reading on would take the next group's
    // bytes.
    if (!canLevelUp) {
        return true;
    }
    const std::uint16_t points = ReadUInt16(16);
    if (IsReadPastEnd()) {
        return false;
    }
    if (stats != nullptr) {
        stats->SkillPoints = points;
    }
    for (std::uint32_t skill = 0; skill < skills; ++skill) {
        const std::int8_t rank = ReadInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        if (stats != nullptr && skill < stats->BaseSkillRanks.size()) {
            // The base rank alone changes here; SkillRanks is left to groups 0x2 and 0x8000.
            stats->BaseSkillRanks[skill] = static_cast<std::uint8_t>(rank);
        }
    }
    const std::uint8_t package = ReadUInt8(8);
    // The class count less one, which the client takes from the classes.
    ReadUInt8(8);
    // The package is stored once the byte after it was read too.
    if (IsReadPastEnd()) {
        return false;
    }
    if (stats != nullptr) {
        stats->StartingPackage = package;
    }
    return true;
}

// Modes are compared with what the creature has, so that a repeated word posts no events; the
// other flags have no events and are simply written.
void CQVCMessage::ApplyStateWord(CQVCCreature& creature, std::uint16_t word)
{
    for (const ModeBit& mode : kModeBits) {
        const bool on = (word & mode.bit) != 0;
        // With mode 0 already set, the word 0x5 leaves it alone, sets mode 2 and posts 87; a
        // following 0x1 clears mode 2 and posts 88.
        if (creature.GetModeFlag(mode.index) != on) {
            // Stored before the event is posted, so that a handler asking the creature finds the
            // new mode.
            creature.SetModeFlag(mode.index, on);
            m_app.PostClientEvent(on ? mode.setEvent : mode.clearEvent);
        }
    }
    for (const auto& [bit, flag] : kStateFlags) {
        creature.SetStateFlag(flag, (word & bit) != 0);
    }
    creature.SetDriverFlag((word & kDriverFlagBit) != 0);
}

// Two counted lists follow each other: feats gained or lost, then uses left. Null statistics make
// it read both lists and keep nothing.
bool CQVCMessage::ReadFeatChanges(CQVCCreatureStats* stats)
{
    const std::uint16_t changes = ReadUInt16(16);
    for (std::uint16_t n = 0; n < changes; ++n) {
        const std::int8_t letter = ReadInt8(8);
        const std::uint16_t feat = ReadUInt16(16);
        // Checked for each entry, which ends a count larger than the body at the first missing
        // field and keeps a half-read entry from being applied.
        if (IsReadPastEnd()) {
            return false;
        }
        if (stats == nullptr) {
            continue;
        }
        switch (letter) {
        case 'A':
            AddOnce(stats->FeatList, feat);
            break;
        case 'B':
            AddOnce(stats->BonusFeatList, feat);
            break;
        case 'X':
            RemoveFeat(stats->BonusFeatList, feat);
            break;
        // Whatever letter is not A, B or X removes from the ordinary list.
        default:
            RemoveFeat(stats->FeatList, feat);
            break;
        }
    }
    const std::uint16_t uses = ReadUInt16(16);
    for (std::uint16_t n = 0; n < uses; ++n) {
        const std::uint16_t feat = ReadUInt16(16);
        const std::uint8_t left = ReadUInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        if (stats != nullptr) {
            // The uses come after the list changes, so a feat added by this same group is already
            // listed here.
            stats->SetFeatUses(feat, left);
        }
    }
    // Catches a missing count when neither loop ran to notice it.
    return !IsReadPastEnd();
}

// An entry's length depends on its letter and, for 'A', on its kind, so the entries must be walked
// field by field to find where the next group starts.
bool CQVCMessage::SkipActionSlotChanges()
{
    // The action slots are the server's to show: read and not kept.
    const std::uint8_t changes = ReadUInt8(8);
    for (std::uint8_t n = 0; n < changes && !IsReadPastEnd(); ++n) {
        switch (ReadInt8(8)) {
        case 'A': {
            const std::uint16_t kind = ReadUInt16(16);
            ReadUInt16(16);
            // Kind 4 has the 64-bit value, the vector and the 32-bit value; kind 12 the first two;
            // kinds 0 and 2 the vector alone; a kind such as 5 the 64-bit value alone.
            if (kind != 0 && kind != 2) {
                ReadUInt64();
            }
            if (kind == 0 || kind == 2 || kind == 4 || kind == 12 || kind == 19) {
                ReadVector();
            }
            if (kind == 4 || kind == 19) {
                ReadUInt32(32);
            }
            break;
        }
        case 'D':
            ReadUInt16(16);
            ReadUInt16(16);
            break;
        case 'S':
        case 'U':
            ReadUInt16(16);
            ReadUInt16(16);
            ReadUInt64();
            break;
        // Any other letter is taken as an entry of one byte.
        default:
            break;
        }
    }
    return !IsReadPastEnd();
}

// Removals are applied before changes, so an object in both lists loses its old flags and starts
// again with a new entry.
bool CQVCMessage::ReadPerceptionChanges(CQVCCreature* creature)
{
    using Entry = CQVCCreature::PerceptionEntry;
    const std::uint32_t removals = ReadUInt32(32);
    if (IsReadPastEnd()) {
        return false;
    }
    for (std::uint32_t n = 0; n < removals; ++n) {
        const auto object = static_cast<ObjectId>(ReadUInt64());
        // The count has 32 bits, and this test is what stops the loop when the body is shorter
        // than the count claims.
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            std::erase_if(creature->GetPerceptionEntries(), [object](const Entry& entry) { return entry.id == object; });
        }
    }
    const std::uint32_t changes = ReadUInt32(32);
    if (IsReadPastEnd()) {
        return false;
    }
    for (std::uint32_t n = 0; n < changes; ++n) {
        const auto object = static_cast<ObjectId>(ReadUInt64());
        const bool seen = ReadBool();
        const bool heard = ReadBool();
        const bool marked = ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature == nullptr) {
            continue;
        }
        Entry* entry = creature->FindPerceptionEntry(object);
        if (entry == nullptr) {
            creature->GetPerceptionEntries().push_back(Entry{object, 0});
            // Fetched after the push, because growing the vector may move its entries.
            entry = &creature->GetPerceptionEntries().back();
            // Seen implies heard: an object sent as seen but not heard gets both flags.
            entry->flags = seen ? CQVCCreature::kPerceptionSeen | CQVCCreature::kPerceptionHeard
                                : (heard ? CQVCCreature::kPerceptionHeard : 0);
        } else if (seen) {
            // Other bits of the entry stay; the marked bit is settled below for all three
            // branches.
            entry->flags |= CQVCCreature::kPerceptionSeen | CQVCCreature::kPerceptionHeard;
        } else {
            // Out of sight: heard or not, as for a new entry.
            entry->flags = static_cast<std::uint8_t>(
                (entry->flags & ~(CQVCCreature::kPerceptionSeen | CQVCCreature::kPerceptionHeard)) |
                (heard ? CQVCCreature::kPerceptionHeard : 0));
        }
        // Set or cleared from the message each time, so an old mark does not outlast an update
        // without one.
        entry->flags = static_cast<std::uint8_t>((entry->flags & ~CQVCCreature::kPerceptionMarked) |
                                                 (marked ? CQVCCreature::kPerceptionMarked : 0));
        // Done last, when the entry's flags are complete. The entry stays in the list even if the
        // client has no creature with that id.
        if (CQVCCreature* const perceived = m_app.GetCreatureById(object)) {
            perceived->ApplyPerceptionEntry(*entry);
        }
    }
    return true;
}

// Changes take effect in message order, so an 'S' settles which indices the 'U' entries after it
// may use. A letter other than these two takes up just its own byte.
bool CQVCMessage::ReadStatusListChanges(CQVCCreature* creature)
{
    const std::uint16_t changes = ReadUInt16(16);
    for (std::uint16_t n = 0; n < changes; ++n) {
        const std::uint8_t letter = ReadUInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        if (letter == 'S') {
            const std::uint16_t length = ReadUInt16(16);
            if (IsReadPastEnd()) {
                return false;
            }
            if (creature != nullptr) {
                creature->ResizeStatusList(length);
            }
        } else if (letter == 'U') {
            const std::uint16_t index = ReadUInt16(16);
            // The fields arrive as value2, value3, value1, while the entry is built as value1,
            // value2, value3; the reads must keep the message's order.
            const bool value2 = ReadBool();
            const std::uint8_t value3 = ReadUInt8(8);
            const std::uint16_t value1 = ReadUInt16(16);
            if (IsReadPastEnd()) {
                return false;
            }
            // An index outside the list (or a creature without one) changes
            // nothing.
            std::vector<CQVCCreature::StatusEntry>* const list =
                creature != nullptr ? creature->GetStatusList() : nullptr;
            // After a resize to 3, index 2 is the last one stored and index 3 is dropped, though
            // its fields were read.
            if (list != nullptr && index < list->size()) {
                (*list)[index] = CQVCCreature::StatusEntry{value1, value2 ? 1 : 0, value3};
            }
        }
    }
    return true;
}
