// The player's character record ('I') of an update pass: the controlled
// creature's sheet values, skills, feats, powers, state, action slots,
// perception and status list, each group compared with what the player's
// snapshot (and, for the abilities, skills, portrait, hit and force points,
// the creature's own sent-object record) says was last sent, so that only
// the groups that changed go. A fresh snapshot sends every group.
//
// The hit and force points are shared with the creature's 'U' record, which
// stores the current values without temporary hit points or bonus force
// points while 'I' stores them with: while a creature has either, both
// records go in every pass.
#include <algorithm>
#include <array>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/ObjectUpdateState.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

using namespace ObjectUpdate;

namespace {

using Snapshot = CQVSLastUpdateCreature;

// Used for a fresh snapshot. It also holds bits that ComparePlayerCharacter never sets, among them
// 0x20 and 0x80, so those two parts of the record go only when the whole sheet is sent.
constexpr std::uint32_t kEveryGroup = 0xFFFFFFFFu;
// The perception bits the snapshot keeps: seen, heard and bit 4.
constexpr std::uint8_t kPerceptionBits =
    CQVSPerceptionEntry::kSeen | CQVSPerceptionEntry::kHeard | CQVSPerceptionEntry::kHidden;
// The skills whose usability the record tells apart, with their bits.
constexpr std::array<std::pair<std::uint32_t, std::uint16_t>, 3> kUsabilitySkills{{{1, 0x2}, {2, 0x10}, {6, 0x20}}};
// Action kinds that carry no target, a location, a parameter.
constexpr std::uint16_t kActionKindMove = 0;
constexpr std::uint16_t kActionKindMoveTo = 2;

// Without rules the count is zero, and SkillRanksOf then gives an empty list instead of failing.
std::uint32_t SkillCount()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetSkillCount() : 0;
}

// Packs the usable skills into the bits of kUsabilitySkills. If skills 1 and 6 can be used and 2
// cannot, the result is 0x2 | 0x20 = 0x22.
std::uint16_t SkillUsabilityOf(const CQVSCreatureStatistics& statistics)
{
    std::uint16_t bits = 0;
    for (const auto& [skill, bit] : kUsabilitySkills) {
        if (statistics.CanUseSkill(skill)) {
            bits |= bit;
        }
    }
    return bits;
}

// The low seven bits come from the shared state bits; the mask keeps anything higher in them from
// mixing with the bits added here. With no low bits set, a creature with walkOnly 1 and combatMode
// 4 gives 0x80 | 0x200 = 0x280.
std::uint16_t StateWordOf(const CQVSCreature& creature)
{
    std::uint16_t word = StateBitsOf(creature) & 0x7F;
    word |= creature.walkOnly == 1 ? 0x80 : 0;
    word |= creature.clientDisplayByte != 0 ? 0x100 : 0;
    word |= creature.combatMode == 4 ? 0x200 : 0;
    word |= creature.isDisguised != 0 ? 0x400 : 0;
    // Bit 0x800 stays clear: no object state of this engine sets it.
    word |= creature.excitedTime != 0 ? 0x1000 : 0;
    return word;
}

// The caster value of a class slot: its level in the class.
std::uint8_t CasterValueOf(const CQVSCreatureStatistics& statistics, std::int32_t slot)
{
    return statistics.GetClassLevel(slot, 0);
}

// The slot is checked against the class count first, so a slot the creature does not have counts
// as no spellcaster and its class id is never asked for.
bool IsSpellcasterSlot(const CQVSCreatureStatistics& statistics, std::int32_t slot)
{
    return slot < statistics.ClassCount && IsSpellcasterClassId(statistics.GetClassId(slot));
}

// Keeps each live slot at the same index, since the snapshot is later compared index by index. The
// second value is kept twice: cut to 16 bits as the sub kind and whole as the parameter.
std::array<Snapshot::ActionSlot, Snapshot::kActionSlots> ActionSlotsOf(const CQVSCreature& creature)
{
    std::array<Snapshot::ActionSlot, Snapshot::kActionSlots> slots{};
    for (std::size_t n = 0; n < slots.size(); ++n) {
        const CQVSCreature::ActionSummarySlot& live = creature.actionSummary[n];
        Snapshot::ActionSlot& slot = slots[n];
        slot.actionId = live.groupId;
        slot.kind = static_cast<std::uint16_t>(live.kind);
        slot.subKind = static_cast<std::uint16_t>(live.secondValue);
        // The step through a signed integer keeps negative coordinates negative: the bits
        // 0xFFFFFFFF become -1.0 and not a value above four billion.
        slot.location = Vector{static_cast<float>(static_cast<std::int32_t>(live.parameters[0])),
                               static_cast<float>(static_cast<std::int32_t>(live.parameters[1])),
                               static_cast<float>(static_cast<std::int32_t>(live.parameters[2]))};
        slot.parameter = static_cast<std::uint32_t>(live.secondValue);
        slot.target = live.target;
    }
    return slots;
}

std::vector<Snapshot::PerceptionEntry> PerceptionListOf(const CQVSCreature& creature)
{
    std::vector<Snapshot::PerceptionEntry> list;
    list.reserve(creature.GetPerceptionList().size());
    for (const CQVSPerceptionEntry& entry : creature.GetPerceptionList()) {
        // Other perception bits are masked off, so a change in one of them alone does not send the
        // group.
        list.push_back({entry.objectId, static_cast<std::uint8_t>(entry.flags & kPerceptionBits)});
    }
    return list;
}

// Looks up by object id because the live and stored lists need not be in the same order. The
// pointer leads into the given list and holds only while that list is unchanged; null means the
// object is not in it.
const Snapshot::PerceptionEntry* FindPerceived(const std::vector<Snapshot::PerceptionEntry>& list, ObjectId id)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [id](const Snapshot::PerceptionEntry& entry) { return entry.object == id; });
    return found != list.end() ? &*found : nullptr;
}

// The status list as the record sends it. Its length and indexes are 16
// bits, and its change count counts the new length as one change besides
// one per entry: a longer list is cut so that they all fit.
constexpr std::size_t kMaxStatusEntries = 0xFFFE;

std::vector<Snapshot::StatusEntry> StatusListOf(const CQVSCreature& creature)
{
    std::vector<Snapshot::StatusEntry> list;
    // At the limit of 0xFFFE entries, all of them changed plus the new length make 0xFFFF changes,
    // the most a 16-bit count can hold.
    const std::size_t count = std::min(creature.statusIcons.size(), kMaxStatusEntries);
    list.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        const CQVSStatusIcon& icon = creature.statusIcons[n];
        // The priority goes out in one byte, so it is held to 0 to 255 first: 300 becomes 255 and
        // -1 becomes 0, where a plain cast would give 44 and 255.
        list.push_back({icon.row, icon.good != 0 ? 1 : 0,
                        static_cast<std::uint8_t>(std::clamp(icon.priority, 0, 255))});
    }
    return list;
}

// Keeps the order of the statistics' list. FeatListsChanged compares these entries in order, so a
// reordered list counts as changed too.
std::vector<Snapshot::FeatUse> FeatUsesOf(const CQVSCreatureStatistics& statistics)
{
    std::vector<Snapshot::FeatUse> uses;
    uses.reserve(statistics.FeatUses.size());
    for (const auto& use : statistics.FeatUses) {
        uses.push_back({use->featId, statistics.GetRemainingFeatUses(use->featId)});
    }
    return uses;
}

// Tests one direction only and ignores order: entries of the second list that are missing from the
// first go unnoticed. FeatListsChanged therefore compares the sizes as well.
bool HoldsAll(const std::vector<std::uint16_t>& feats, const std::vector<std::uint16_t>& in)
{
    return std::all_of(feats.begin(), feats.end(),
                       [&in](std::uint16_t feat) { return std::find(in.begin(), in.end(), feat) != in.end(); });
}

// The hit and force points as the creature's sent record keeps them:
// current, base, base current, maximum; current, base, bonus, maximum.
// 'I' counts temporary hit points and bonus force points in the current.
std::array<std::int32_t, 4> CharacterHitPointsOf(const CQVSCreature& creature)
{
    return {creature.GetHitPointsLeft(0), creature.maxHitPoints, creature.hitPoints, creature.GetHitPointsMax(1)};
}

// Starts from the values shared with the 'U' record and raises only the current points by the
// bonus; base, bonus and maximum stay the same in both.
std::array<std::int32_t, 4> CharacterForcePointsOf(const CQVSCreature& creature)
{
    std::array<std::int32_t, 4> points = ForcePointsOf(creature);
    points[0] += creature.GetStatistics().ForcePointsBonus;
    return points;
}

std::array<std::uint8_t, 6> BaseAbilitiesOf(const CQVSCreatureStatistics& statistics)
{
    return {statistics.Str, statistics.Dex, statistics.Con, statistics.Int, statistics.Wis, statistics.Cha};
}

std::array<std::uint8_t, 6> CurrentAbilitiesOf(const CQVSCreatureStatistics& statistics)
{
    return {statistics.GetStrength(),     statistics.GetDexterity(), statistics.GetConstitution(),
            statistics.GetIntelligence(), statistics.GetWisdom(),    statistics.GetCharisma()};
}

// One pair for each skill, indexed by skill id: first the rank asked for with a last argument of
// 1, then with 0. Both go in the skill group, but the sheet group of a creature that can level up
// sends only the first.
std::vector<std::array<std::uint8_t, 2>> SkillRanksOf(const CQVSCreatureStatistics& statistics)
{
    std::vector<std::array<std::uint8_t, 2>> ranks(SkillCount());
    for (std::size_t skill = 0; skill < ranks.size(); ++skill) {
        const auto id = static_cast<std::uint8_t>(skill);
        ranks[skill] = {static_cast<std::uint8_t>(statistics.GetSkillRank(id, nullptr, 1)),
                        static_cast<std::uint8_t>(statistics.GetSkillRank(id, nullptr, 0))};
    }
    return ranks;
}

// The parameter is not compared by itself; a change in it shows through the sub kind, which holds
// the low 16 bits of the same value. The comparison, WriteActionSlotChanges and the flag must
// agree on what counts as a change, so they share this test.
bool SameActionSlot(const Snapshot::ActionSlot& a, const Snapshot::ActionSlot& b)
{
    return a.kind == b.kind && a.actionId == b.actionId && a.subKind == b.subKind && a.target == b.target &&
           a.location == b.location;
}

bool CarriesTarget(std::uint16_t kind)
{
    return kind != kActionKindMove && kind != kActionKindMoveTo;
}

// Together with its two neighbours this fixes what follows an added action: kinds 0 and 2 carry
// only a location, 12 a target and a location, 4 and 19 a target, a location and a parameter, and
// other kinds only a target.
bool CarriesLocation(std::uint16_t kind)
{
    return kind == kActionKindMove || kind == kActionKindMoveTo || kind == 4 || kind == 12 || kind == 19;
}

bool CarriesParameter(std::uint16_t kind)
{
    return kind == 4 || kind == 19;
}

} // namespace

// Reads the creature's values once for the pass, so that comparing, writing and storing work from
// the same numbers and the snapshot ends up holding what was written.
CQVSPlayerCharacterValues::CQVSPlayerCharacterValues(const CQVSCreature& creature)
    : gold(creature.GetGoldHeld()),
      armorClass(creature.ComputeArmorClass()),
      canLevelUp(creature.GetStatistics().CanLevelUp()),
      totalLevel(creature.GetStatistics().GetTotalLevel(0)),
      skillUsability(SkillUsabilityOf(creature.GetStatistics())),
      stateWord(StateWordOf(creature)),
      actionSlots(ActionSlotsOf(creature)),
      perceptionList(PerceptionListOf(creature)),
      featUses(FeatUsesOf(creature.GetStatistics())),
      baseAbilities(BaseAbilitiesOf(creature.GetStatistics())),
      currentAbilities(CurrentAbilitiesOf(creature.GetStatistics())),
      skillRanks(SkillRanksOf(creature.GetStatistics())),
      hitPoints(CharacterHitPointsOf(creature)),
      forcePoints(CharacterForcePointsOf(creature)),
      statusList(StatusListOf(creature))
{
}

// Fills the snapshot's pending lists with the known powers lost and gained since the last send,
// without touching the stored powers themselves. For each class slot the removals lie at index
// slot * 2 and the additions at slot * 2 + 1. WritePlayerCharacter sends these lists, so this has
// to run before it.
bool CollectKnownPowerChanges(const CQVSCreature& creature, CQVSLastUpdateCreature& snapshot)
{
    snapshot.ClearPendingPowerChanges();
    bool any = false;
    for (std::size_t slot = 0; slot < snapshot.knownPowers.size(); ++slot) {
        const std::vector<std::uint32_t>& current = creature.GetStatistics().Classes[slot].KnownSpells[0];
        std::vector<std::uint32_t>& removed = snapshot.pendingPowerChanges[slot * 2];
        std::vector<std::uint32_t>& added = snapshot.pendingPowerChanges[slot * 2 + 1];
        std::size_t position = 0;
        // Walks the stored list while keeping a position in the current one. Stored {1, 2, 3}
        // against current {1, 3, 4}: 1 matches, 2 is removed, 3 matches, and the remaining 4 is
        // added. Order matters: {1, 2} turned into {2, 1} gives 1 as both removed and added.
        for (const std::uint32_t stored : snapshot.knownPowers[slot]) {
            if (position < current.size() && current[position] == stored) {
                ++position;
            } else {
                removed.push_back(stored);
            }
        }
        // Whatever the walk did not match is the tail of the current list, and all of it counts as
        // added. An empty stored list therefore gives the whole current list.
        added.assign(current.begin() + static_cast<std::ptrdiff_t>(position), current.end());
        any = any || !removed.empty() || !added.empty();
    }
    return any;
}

// Sizes are compared first; with equal sizes, an exchanged feat is found by HoldsAll. The uses
// come from the caller's gathered values, so the test sees the same numbers that are written
// later.
bool FeatListsChanged(const CQVSCreature& creature, const std::vector<CQVSLastUpdateCreature::FeatUse>& uses,
                      const CQVSLastUpdateCreature& snapshot)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    return statistics.FeatList.size() != snapshot.featList.size() ||
           statistics.BonusFeatList.size() != snapshot.bonusFeatList.size() ||
           !HoldsAll(statistics.FeatList, snapshot.featList) ||
           !HoldsAll(statistics.BonusFeatList, snapshot.bonusFeatList) || uses != snapshot.featUses;
}

void GrowStatusListSnapshot(std::vector<CQVSLastUpdateCreature::StatusEntry>& list, std::size_t length)
{
    if (list.size() < length) {
        list.resize(length);
    }
}

// Returns the bits of the groups to send and leaves the stored values alone; only the snapshot's
// pending power lists are refilled on the way. Both records must be passed in as they were after
// the last send, since part of the values is kept in the creature's sent-object record.
std::uint32_t ComparePlayerCharacter(CQVSPlayer& player, CQVSLastUpdateCreature& snapshot,
                                     const CQVSLastUpdateObject& sent, const CQVSPlayerCharacterValues& live)
{
    CQVSCreature* const creature = ControlledCreatureOf(player);
    if (creature == nullptr) {
        return 0;
    }
    const CQVSCreatureStatistics& statistics = creature->GetStatistics();
    std::uint32_t flags = 0;
    // The first argument is worked out whether or not the bit ends up set, so the power lists are
    // collected on each comparison.
    const auto set = [&flags](bool differs, std::uint32_t bit) {
        if (differs) {
            flags |= bit;
        }
    };
    set(live.skillUsability != snapshot.skillUsability, 0x2);
    set(live.stateWord != snapshot.stateWord, 0x8);
    set(CollectKnownPowerChanges(*creature, snapshot), 0x10);
    bool casterChanged = false;
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        // Only the first two class slots are looked at, and only if they hold a spellcaster class.
        // A level gained in another class does not set this bit.
        casterChanged = casterChanged || (IsSpellcasterSlot(statistics, slot) &&
                                          CasterValueOf(statistics, slot) != snapshot.GetCasterValue(slot));
    }
    set(casterChanged, 0x40);
    bool actionsChanged = false;
    for (std::size_t n = 0; n < live.actionSlots.size(); ++n) {
        actionsChanged = actionsChanged || !SameActionSlot(live.actionSlots[n], snapshot.actionSlots[n]);
    }
    set(actionsChanged, 0x100);
    // The size catches an object that has only gone. If one went and another came, the sizes are
    // equal, but the new one has no stored entry and the loop finds it.
    bool perceptionChanged = live.perceptionList.size() != snapshot.perceptionList.size();
    for (const Snapshot::PerceptionEntry& entry : live.perceptionList) {
        const Snapshot::PerceptionEntry* const stored = FindPerceived(snapshot.perceptionList, entry.object);
        perceptionChanged = perceptionChanged || stored == nullptr || stored->flags != entry.flags;
    }
    set(perceptionChanged, 0x2000);
    set(FeatListsChanged(*creature, live.featUses, snapshot), 0x4);
    set(live.gold != snapshot.gold || live.armorClass != snapshot.armorClass || snapshot.reservedValue != 0 ||
            creature->characterSheetPending != 0 || statistics.Experience != snapshot.experience ||
            (live.canLevelUp ? 1 : 0) != snapshot.canLevelUp || live.totalLevel != snapshot.totalLevel,
        0x1);
    set(live.baseAbilities != sent.abilities || live.currentAbilities != sent.effectiveAbilities, 0x800);
    set(live.skillRanks != sent.skillRanks, 0x8000);
    set(IsSentPortraitChanged(*creature, sent), 0x10000);
    set(live.hitPoints != sent.hitPoints, 0x200);
    set(live.forcePoints != sent.forcePoints, 0x20000);
    set(live.statusList != snapshot.statusList, 0x4000);
    return flags;
}

// Brings the snapshot and the sent record up to date for the groups in the flags. It must run
// after WritePlayerCharacter: several groups are written as differences from the snapshot, and
// storing first would leave those differences empty.
void StorePlayerCharacter(CQVSPlayer& player, CQVSLastUpdateCreature& snapshot, CQVSLastUpdateObject& sent,
                          const CQVSPlayerCharacterValues& live, std::uint32_t flags)
{
    CQVSCreature* const creature = ControlledCreatureOf(player);
    if (creature == nullptr) {
        return;
    }
    const CQVSCreatureStatistics& statistics = creature->GetStatistics();
    if ((flags & 0x1) != 0) {
        snapshot.gold = live.gold;
        snapshot.armorClass = live.armorClass;
        snapshot.reservedValue = 0;
        snapshot.canLevelUp = live.canLevelUp ? 1 : 0;
        snapshot.totalLevel = live.totalLevel;
        snapshot.experience = statistics.Experience;
        // Clears the request for a new sheet on the creature itself; left set, it would send the
        // sheet group again in each pass.
        creature->characterSheetPending = 0;
    }
    if ((flags & 0x2) != 0) {
        snapshot.skillUsability = live.skillUsability;
    }
    if ((flags & 0x4) != 0) {
        snapshot.featList = statistics.FeatList;
        snapshot.bonusFeatList = statistics.BonusFeatList;
        snapshot.featUses = live.featUses;
    }
    if ((flags & 0x8) != 0) {
        snapshot.stateWord = live.stateWord;
    }
    if ((flags & 0x10) != 0) {
        for (std::size_t slot = 0; slot < snapshot.knownPowers.size(); ++slot) {
            // Takes over the full current list instead of applying the pending changes, so the
            // next comparison starts from the creature's own order.
            snapshot.knownPowers[slot] = statistics.Classes[slot].KnownSpells[0];
        }
    }
    if ((flags & 0x40) != 0) {
        for (std::int32_t slot = 0; slot < 2; ++slot) {
            // The same slots are stored as are compared; the value of a slot without a spellcaster
            // class keeps what it held.
            if (IsSpellcasterSlot(statistics, slot)) {
                snapshot.SetCasterValue(slot, CasterValueOf(statistics, slot));
            }
        }
    }
    if ((flags & 0x100) != 0) {
        snapshot.actionSlots = live.actionSlots;
    }
    if ((flags & 0x2000) != 0) {
        snapshot.perceptionList = live.perceptionList;
    }
    if ((flags & 0x800) != 0) {
        sent.abilities = live.baseAbilities;
        sent.effectiveAbilities = live.currentAbilities;
    }
    if ((flags & 0x8000) != 0) {
        sent.skillRanks = live.skillRanks;
    }
    if ((flags & 0x10000) != 0) {
        StoreSentPortrait(*creature, sent);
    }
    if ((flags & 0x200) != 0) {
        sent.hitPoints = live.hitPoints;
    }
    if ((flags & 0x20000) != 0) {
        sent.forcePoints = live.forcePoints;
    }
    if ((flags & 0x4000) != 0) {
        GrowStatusListSnapshot(snapshot.statusList, live.statusList.size());
        snapshot.statusList.resize(live.statusList.size());
        std::copy(live.statusList.begin(), live.statusList.end(), snapshot.statusList.begin());
    }
}

// Writes the flag word and then the groups it names. Their order below is part of the format and
// does not follow the bits: 0x4, for instance, comes after 0x40. The snapshot must still hold the
// old values, because the feats, actions, perception, status list and caster levels are written as
// differences from it.
void CQVSMessage::WritePlayerCharacter(CQVSPlayer& player, CQVSLastUpdateCreature& snapshot,
                                       const CQVSPlayerCharacterValues& live, std::uint32_t flags)
{
    CQVSCreature* const creature = ControlledCreatureOf(player);
    if (creature == nullptr) {
        return;
    }
    const CQVSCreatureStatistics& statistics = creature->GetStatistics();
    WriteUInt8('I', 8);
    WriteObjectId(creature->GetId());
    WriteUInt32(flags, 32);
    if ((flags & 0x1) != 0) {
        WriteInt16(live.armorClass, 16);
        WriteUInt32(static_cast<std::uint32_t>(live.gold), 32);
        WriteInt32(0, 32);
        WriteBool(live.canLevelUp ? 1 : 0);
        WriteUInt32(statistics.Experience, 32);
        // The level-up part follows only when the bool before it is set, so the reader can tell
        // whether to expect it.
        if (live.canLevelUp) {
            WriteUInt16(statistics.SkillPoints, 16);
            // No count goes before the ranks; the reader has to know the number of skills from the
            // rules. The same holds for the skill group further down.
            for (const auto& ranks : live.skillRanks) {
                WriteInt8(static_cast<std::int8_t>(ranks[0]), 8);
            }
            WriteUInt8(statistics.StartingPackage, 8);
            // Sends the index of the last class slot, not the count: a creature with two classes
            // sends 1.
            WriteUInt8(static_cast<std::uint8_t>(statistics.ClassCount - 1), 8);
        }
    }
    if ((flags & 0x2) != 0) {
        WriteUInt16(live.skillUsability, 16);
    }
    if ((flags & 0x8) != 0) {
        WriteUInt16(live.stateWord, 16);
    }
    if ((flags & 0x80) != 0) {
        // The per-class list is always empty.
        WriteUInt8(0, 8);
    }
    if ((flags & 0x10) != 0) {
        // The lists follow one another as removed, then added, for each class slot. Their number
        // is not written, but each begins with its own count.
        for (const std::vector<std::uint32_t>& list : snapshot.pendingPowerChanges) {
            // The count is limited to what 16 bits hold, and the loop uses the limited count, so
            // the number announced and the entries that follow agree.
            const std::size_t count = CappedCount(list.size(), 0xFFFF, "power changes");
            WriteUInt16(static_cast<std::uint16_t>(count), 16);
            for (std::size_t n = 0; n < count; ++n) {
                WriteUInt32(list[n], 32);
            }
        }
    }
    if ((flags & 0x20) != 0) {
        for (int n = 0; n < 4; ++n) {
            WriteUInt16(0, 16);
        }
    }
    if ((flags & 0x40) != 0) {
        // Picks the slots by the same test as ComparePlayerCharacter. They are gathered first
        // because their number goes out before them.
        std::vector<std::int32_t> changed;
        for (std::int32_t slot = 0; slot < 2; ++slot) {
            if (IsSpellcasterSlot(statistics, slot) &&
                CasterValueOf(statistics, slot) != snapshot.GetCasterValue(slot)) {
                changed.push_back(slot);
            }
        }
        WriteUInt8(static_cast<std::uint8_t>(changed.size()), 8);
        for (const std::int32_t slot : changed) {
            WriteUInt8(static_cast<std::uint8_t>(slot), 8);
            WriteUInt16(1, 16);
            WriteUInt8(CasterValueOf(statistics, slot), 8);
        }
    }
    if ((flags & 0x4) != 0) {
        WriteFeatChanges(*creature, live, snapshot);
    }
    if ((flags & 0x100) != 0) {
        WriteActionSlotChanges(live, snapshot);
    }
    if ((flags & 0x2000) != 0) {
        WritePerceptionChanges(live, snapshot);
    }
    if ((flags & 0x800) != 0) {
        WriteBool(1);
        for (const std::uint8_t value : live.baseAbilities) {
            WriteUInt8(value, 8);
        }
        for (const std::uint8_t value : live.currentAbilities) {
            WriteUInt8(value, 8);
        }
        WriteInt8(statistics.GetWillSave(0), 8);
        WriteInt8(statistics.GetReflexSave(0), 8);
        WriteInt8(statistics.GetFortitudeSave(0), 8);
    }
    if ((flags & 0x8000) != 0) {
        for (const auto& ranks : live.skillRanks) {
            WriteInt8(static_cast<std::int8_t>(ranks[0]), 8);
            WriteInt8(static_cast<std::int8_t>(ranks[1]), 8);
        }
    }
    if ((flags & 0x10000) != 0) {
        const std::uint16_t portrait = creature->GetPortraitId();
        WriteUInt16(portrait, 16);
        // The picture's name goes along only for ids from kCustomPortrait upwards; below that the
        // id alone is sent, and the reader must make the same test.
        if (portrait >= kCustomPortrait) {
            WriteResName(creature->GetPortraitResName(), 16);
        }
    }
    // Each value goes out in 16 bits, so only the low half of the 32-bit number reaches the
    // client.
    const auto writeFour = [this](std::array<std::int32_t, 4> values) {
        for (const std::int32_t value : values) {
            WriteInt16(static_cast<std::int16_t>(value), 16);
        }
    };
    if ((flags & 0x200) != 0) {
        const std::array<std::int32_t, 4>& points = live.hitPoints;
        // The stored order starts with the current points, the record's with the base. Stored {30,
        // 40, 28, 45} goes out as 40, 30, 28, 45. The force points below swap the same two places.
        writeFour({points[1], points[0], points[2], points[3]});
    }
    if ((flags & 0x20000) != 0) {
        const std::array<std::int32_t, 4>& points = live.forcePoints;
        writeFour({points[1], points[0], points[2], points[3]});
    }
    if ((flags & 0x4000) != 0) {
        WriteStatusListChanges(*creature, live, snapshot);
    }
}

// Sends the feats as lettered changes and then the uses as a whole list. 'A' and 'D' are feats
// gained and lost, 'B' and 'X' the same for bonus feats. With stored feats {1, 2} and current {2,
// 3}, the changes are 'A' 3 and 'D' 1.
void CQVSMessage::WriteFeatChanges(const CQVSCreature& creature, const CQVSPlayerCharacterValues& live,
                                   const CQVSLastUpdateCreature& snapshot)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    struct Change {
        std::int8_t letter;
        std::uint16_t feat;
    };
    std::vector<Change> changes;
    const auto collect = [&changes](std::int8_t letter, const std::vector<std::uint16_t>& from,
                                    const std::vector<std::uint16_t>& notIn) {
        for (const std::uint16_t feat : from) {
            if (std::find(notIn.begin(), notIn.end(), feat) == notIn.end()) {
                changes.push_back({letter, feat});
            }
        }
    };
    collect('A', statistics.FeatList, snapshot.featList);
    collect('D', snapshot.featList, statistics.FeatList);
    collect('B', statistics.BonusFeatList, snapshot.bonusFeatList);
    collect('X', snapshot.bonusFeatList, statistics.BonusFeatList);
    const std::size_t count = CappedCount(changes.size(), 0xFFFF, "feat changes");
    WriteUInt16(static_cast<std::uint16_t>(count), 16);
    for (std::size_t n = 0; n < count; ++n) {
        WriteInt8(changes[n].letter, 8);
        WriteUInt16(changes[n].feat, 16);
    }
    // The uses are not sent as differences: the full list follows even when only a feat was gained
    // or lost, and an empty list still sends its count of zero.
    const std::vector<Snapshot::FeatUse>& uses = live.featUses;
    const std::size_t useCount = CappedCount(uses.size(), 0xFFFF, "feat uses");
    WriteUInt16(static_cast<std::uint16_t>(useCount), 16);
    for (std::size_t n = 0; n < useCount; ++n) {
        WriteUInt16(uses[n].feat, 16);
        WriteUInt8(uses[n].uses, 8);
    }
}

// Sends each changed slot in one of three forms: 'D' for a slot now empty, 'S' when only its sub
// kind or target differ, 'A' for the rest. The slot's index is not written; an entry names the
// action by its id and a kind or sub kind.
void CQVSMessage::WriteActionSlotChanges(const CQVSPlayerCharacterValues& live,
                                         const CQVSLastUpdateCreature& snapshot)
{
    const auto& slots = live.actionSlots;
    std::vector<std::size_t> changed;
    for (std::size_t n = 0; n < slots.size(); ++n) {
        if (!SameActionSlot(slots[n], snapshot.actionSlots[n])) {
            changed.push_back(n);
        }
    }
    WriteUInt8(static_cast<std::uint8_t>(changed.size()), 8);
    for (const std::size_t n : changed) {
        const Snapshot::ActionSlot& live = slots[n];
        const Snapshot::ActionSlot& stored = snapshot.actionSlots[n];
        // Tested first, since an emptied slot has nothing of its own left to send. The entry is
        // built from the stored slot, so the client is told which action ended; a stored slot of
        // kind kNoAction is named by its sub kind instead.
        if (live.IsEmpty()) {
            WriteInt8('D', 8);
            WriteUInt16(stored.kind == Snapshot::kNoAction ? stored.subKind : stored.kind, 16);
            WriteUInt16(stored.actionId, 16);
        } else if (live.kind == stored.kind && live.actionId == stored.actionId && live.location == stored.location) {
            WriteInt8('S', 8);
            WriteUInt16(live.subKind, 16);
            WriteUInt16(live.actionId, 16);
            WriteObjectId(live.target);
        } else {
            WriteInt8('A', 8);
            WriteUInt16(live.kind, 16);
            WriteUInt16(live.actionId, 16);
            // The kind written above tells the reader which of the three parts follow. They keep
            // the order target, location, parameter; kind 19 sends all three, kind 0 the location
            // alone.
            if (CarriesTarget(live.kind)) {
                WriteObjectId(live.target);
            }
            if (CarriesLocation(live.kind)) {
                WriteVector(live.location);
            }
            if (CarriesParameter(live.kind)) {
                WriteUInt32(live.parameter, 32);
            }
        }
    }
}

// Sends the objects no longer perceived first, then those that are new or whose bits changed.
// Stored A (seen) and B against live A (heard) and C gives B as gone, then A and C with their
// bits.
void CQVSMessage::WritePerceptionChanges(const CQVSPlayerCharacterValues& values,
                                         const CQVSLastUpdateCreature& snapshot)
{
    const std::vector<Snapshot::PerceptionEntry>& live = values.perceptionList;
    std::vector<ObjectId> gone;
    for (const Snapshot::PerceptionEntry& entry : snapshot.perceptionList) {
        if (FindPerceived(live, entry.object) == nullptr) {
            gone.push_back(entry.object);
        }
    }
    WriteUInt32(static_cast<std::uint32_t>(gone.size()), 32);
    for (const ObjectId id : gone) {
        WriteObjectId(id);
    }
    // Holds pointers into the live list, which stays unchanged until they are written. They are
    // gathered first because the count precedes the entries.
    std::vector<const Snapshot::PerceptionEntry*> changed;
    for (const Snapshot::PerceptionEntry& entry : live) {
        const Snapshot::PerceptionEntry* const stored = FindPerceived(snapshot.perceptionList, entry.object);
        if (stored == nullptr || stored->flags != entry.flags) {
            changed.push_back(&entry);
        }
    }
    WriteUInt32(static_cast<std::uint32_t>(changed.size()), 32);
    for (const Snapshot::PerceptionEntry* const entry : changed) {
        WriteObjectId(entry->object);
        WriteBool((entry->flags & CQVSPerceptionEntry::kSeen) != 0 ? 1 : 0);
        WriteBool((entry->flags & CQVSPerceptionEntry::kHeard) != 0 ? 1 : 0);
        WriteBool((entry->flags & CQVSPerceptionEntry::kHidden) != 0 ? 1 : 0);
    }
}

// Sends the new length, if it changed, and then the entries that differ, each with its index.
// Entries cut off at the end are not listed one by one; the shorter length alone says that they
// are gone.
void CQVSMessage::WriteStatusListChanges(const CQVSCreature& creature, const CQVSPlayerCharacterValues& values,
                                         const CQVSLastUpdateCreature& snapshot)
{
    CappedCount(creature.statusIcons.size(), kMaxStatusEntries, "status list");
    const std::vector<Snapshot::StatusEntry>& live = values.statusList;
    const bool resized = live.size() != snapshot.statusList.size();
    std::vector<std::size_t> changed;
    const Snapshot::StatusEntry fresh;
    for (std::size_t n = 0; n < live.size(); ++n) {
        // An entry beyond the stored list is compared with a default one. A new entry equal to the
        // default is therefore not listed, and only the new length tells of it.
        const Snapshot::StatusEntry& stored = n < snapshot.statusList.size() ? snapshot.statusList[n] : fresh;
        if (!(live[n] == stored)) {
            changed.push_back(n);
        }
    }
    // The new length counts as a change of its own. Growing from 3 to 5 entries, with both new
    // ones and the first one differing, gives 3 + 1 = 4; losing just the last entry gives 1.
    WriteUInt16(static_cast<std::uint16_t>(changed.size() + (resized ? 1 : 0)), 16);
    if (resized) {
        // The length goes before the entries, so that the indexes after it fall within a list that
        // already has its new size.
        WriteUInt8('S', 8);
        WriteUInt16(static_cast<std::uint16_t>(live.size()), 16);
    }
    for (const std::size_t n : changed) {
        const Snapshot::StatusEntry& entry = live[n];
        WriteUInt8('U', 8);
        WriteUInt16(static_cast<std::uint16_t>(n), 16);
        WriteBool(entry.value2);
        WriteUInt8(entry.value3, 8);
        WriteUInt16(static_cast<std::uint16_t>(entry.value1), 16);
    }
}

// Runs the pass for the controlled creature: gather the live values, compare or take all groups,
// write, then store. Nothing is sent while the creature has no sent-object record, since part of
// the comparison rests on it.
void CQVSMessage::WriteCharacterRecord(CQVSPlayer& player)
{
    CQVSCreature* const creature = ControlledCreatureOf(player);
    CQVSLastUpdateObject* const sent = creature != nullptr ? player.FindSentObjectState(creature->GetId()) : nullptr;
    if (sent == nullptr) {
        return;
    }
    const CQVSPlayerCharacterValues live(*creature);
    std::uint32_t flags = kEveryGroup;
    CQVSLastUpdateCreature* snapshot = player.GetCharacterSnapshot();
    if (snapshot != nullptr) {
        flags = ComparePlayerCharacter(player, *snapshot, *sent, live);
    } else {
        snapshot = &player.ResetCharacterSnapshot();
        // ComparePlayerCharacter, which otherwise collects the power changes, is skipped on this
        // path. Without this call the power group would be written from lists that nobody had
        // filled.
        CollectKnownPowerChanges(*creature, *snapshot);
    }
    if (flags != 0) {
        WritePlayerCharacter(player, *snapshot, live, flags);
        StorePlayerCharacter(player, *snapshot, *sent, live, flags);
    }
    // The pending lists serve this pass only and are emptied even when nothing was sent. The
    // stored powers are already up to date by now if the group went out.
    snapshot->ClearPendingPowerChanges();
}
