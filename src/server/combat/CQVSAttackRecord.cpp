/*
 * Holds the working state of one attack and a queue of strikes taken from it. The result fields
 * and damage list are filled first; a push then copies them into a queue entry and clears the
 * damage for the next strike. Later the front entry is tested against the animation time, restored
 * into the same fields and popped, restoring and popping being separate steps. In the damage list
 * -1 marks an untouched entry, and the last entry collects an untyped total. Save and Load cover
 * the attack's own fields and its damage list, not the queue, events or messages.
 */
#include "server/combat/CQVSAttackRecord.h"

#include <algorithm>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/Log_Base2.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAmmoItem{"AmmoItem"};
constinit const CResGFFLabel kLabelAnimationLength{"AnimationLength"};
constinit const CResGFFLabel kLabelAttackDebugText{"AttackDebugText"};
constinit const CResGFFLabel kLabelAttackDeflected{"AttackDeflected"};
constinit const CResGFFLabel kLabelAttackGroup{"AttackGroup"};
constinit const CResGFFLabel kLabelAttackMode{"AttackMode"};
constinit const CResGFFLabel kLabelAttackResult{"AttackResult"};
constinit const CResGFFLabel kLabelAttackType{"AttackType"};
constinit const CResGFFLabel kLabelConcealment{"Concealment"};
constinit const CResGFFLabel kLabelCoupDeGrace{"CoupDeGrace"};
constinit const CResGFFLabel kLabelCriticalThreat{"CriticalThreat"};
constinit const CResGFFLabel kLabelDamageDebugText{"DamageDebugText"};
constinit const CResGFFLabel kLabelDamageList{"DamageList"};
constinit const CResGFFLabel kLabelDamageValue{"DamageValue"};
constinit const CResGFFLabel kLabelKillingBlow{"KillingBlow"};
constinit const CResGFFLabel kLabelMissedBy{"MissedBy"};
constinit const CResGFFLabel kLabelRangedAttack{"RangedAttack"};
constinit const CResGFFLabel kLabelRangedTargetX{"RangedTargetX"};
constinit const CResGFFLabel kLabelRangedTargetY{"RangedTargetY"};
constinit const CResGFFLabel kLabelRangedTargetZ{"RangedTargetZ"};
constinit const CResGFFLabel kLabelReactObject{"ReactObject"};
constinit const CResGFFLabel kLabelReaxnAnimLength{"ReaxnAnimLength"};
constinit const CResGFFLabel kLabelReaxnAnimation{"ReaxnAnimation"};
constinit const CResGFFLabel kLabelReaxnDelay{"ReaxnDelay"};
constinit const CResGFFLabel kLabelSneakAttack{"SneakAttack"};
constinit const CResGFFLabel kLabelWeaponAttackType{"WeaponAttackType"};

// The struct id of each saved damage entry.
constexpr std::uint32_t kDamageStructId = 0xDAEE;
// The reaction animation of an attack nobody reacted to yet.
constexpr std::uint16_t kNoReaction = 10001;
// The damage list's entry of the untyped total.
constexpr std::size_t kTotalDamageEntry = kDamageListSize - 1;

// The entries are 16-bit: sums saturate rather than wrap.
std::int16_t ToDamageEntry(std::int32_t value)
{
    // A sum of 40000 is stored as 32767, where a plain cast would turn it negative.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

} // namespace

void CQVSStrikeDetails::Reset()
{
    *this = CQVSStrikeDetails();
    // The -1 marks have to follow the assignment of a fresh object, which would otherwise
    // overwrite them.
    saveResult = -1;
    armourBreakdown.fill(-1);
    damageBreakdown.fill(-1);
}

CQVSAttackRecord::CQVSAttackRecord() = default;
CQVSAttackRecord::~CQVSAttackRecord() = default;

// Adds to the entry numbered by the flag's bit and, when asked, to the untyped total as well. A
// flag for which Log_Base2 gives a negative result can touch only the total.
void CQVSAttackRecord::AddDamage(std::int32_t damageFlag, std::int32_t amount, std::int32_t addToTotal)
{
    const std::int32_t bucket = Log_Base2(damageFlag);
    if (bucket >= 0) {
        std::int16_t& entry = damage[static_cast<std::size_t>(bucket)];
        // The first amount replaces an entry of 0 or less and is floored at 0. Later amounts add
        // to it, and the entry then stays at 1 or more. So 5 followed by -8 leaves 1, while -8 on
        // an untouched entry leaves 0.
        entry = entry <= 0 ? ToDamageEntry(std::max(amount, 0)) : ToDamageEntry(std::max(entry + amount, 1));
    }
    if (addToTotal != 0) {
        std::int16_t& total = damage[kTotalDamageEntry];
        // A negative total counts as empty and is replaced, so the -1 mark is not added in: 6 on
        // an untouched total gives 6, not 5.
        total = total < 0 ? ToDamageEntry(amount) : ToDamageEntry(total + amount);
    }
}

// Answers with one entry, not a sum: the first set bit in priority order wins. Flags 0x11 hold
// bits 0 and 4, and since 4 comes earlier in the list, damage[4] is returned, even when it is
// still -1.
std::int32_t CQVSAttackRecord::GetDamageOfFlags(std::uint32_t flags) const
{
    // Lists each of the bits 0 to 13 once. Higher bits in the flags are passed over, and flags
    // with none of the listed bits give 0.
    static constexpr int kPriority[] = {4, 5, 6, 7, 8, 3, 9, 10, 11, 12, 0, 1, 2, 13};
    for (const int bit : kPriority) {
        if ((flags & (1u << bit)) != 0) {
            return damage[static_cast<std::size_t>(bit)];
        }
    }
    return 0;
}

void CQVSAttackRecord::AddBaseDamage(std::int32_t amount)
{
    // Flag 0 names no typed entry, so only the untyped total changes.
    AddDamage(0, amount, 1);
}

void CQVSAttackRecord::SetDamageOfType(std::uint32_t damageFlag, std::int32_t amount)
{
    // A flag outside the fourteen damage types (0 among them) names no
    // entry and changes nothing.
    const std::int32_t bucket = Log_Base2(static_cast<std::int32_t>(damageFlag));
    if (bucket >= 0 && bucket < static_cast<std::int32_t>(kTotalDamageEntry)) {
        // Replaces the entry instead of adding to it, stores a negative amount as 0 and leaves the
        // untyped total alone.
        damage[static_cast<std::size_t>(bucket)] = ToDamageEntry(std::max(amount, 0));
    }
}

// Sums the typed entries and leaves out the untyped total, so damage from AddBaseDamage does not
// show here. Negative entries count as 0: entries of 4, -1 and 7 add up to 11.
std::int32_t CQVSAttackRecord::GetTotalDamage() const
{
    std::int32_t total = 0;
    for (std::size_t entry = 0; entry < kTotalDamageEntry; ++entry) {
        total += std::max<std::int32_t>(damage[entry], 0);
    }
    return total;
}

void CQVSAttackRecord::Reset()
{
    attackGroup = 255;
    strikeIsAttack = 0;
    animationLength = 0;
    missedBy = 0;
    attackResult = 0;
    attackType = 0;
    weaponAttackType = 0;
    attackMode = 0;
    concealment = 0;
    rangedAttack = 0;
    sneakAttack = 0;
    killingBlow = 0;
    coupDeGrace = 0;
    criticalThreat = 0;
    attackDeflected = 0;
    conditionInflicted = 0;
    reactionDelay = 0;
    reactionAnimLength = 0;
    rangedTargetX = rangedTargetY = rangedTargetZ = 0.0f;
    reactionAnimation = kNoReaction;
    reactObject = kInvalidObjectId;
    ammoItem = kInvalidObjectId;
    // The value -1 keeps an untouched entry apart from one whose damage came to 0.
    damage.fill(-1);
    attackDebugText = CExoText();
    damageDebugText = CExoText();
    effectsOnTarget.clear();
    selfEvents.clear();
    pendingMessages.clear();
    strikeQueue.clear();
    strikeDetails.Reset();
    damageNotes.clear();
}

namespace {

// Serves as the front of an empty queue, with the same -1 marks in its damage and details as a
// reset record has.
CQVSStrikeEntry DefaultStrike()
{
    CQVSStrikeEntry entry;
    entry.damage.fill(-1);
    entry.details.Reset();
    return entry;
}

} // namespace

// Goes through the ranged push, including its clearing of the damage list, and then corrects the
// flag in the entry just added. The attack, hit and switch values stay 0 for a melee strike.
void CQVSAttackRecord::PushMeleeStrike(std::int32_t index, std::int32_t timeOffset)
{
    PushRangedShot(index, timeOffset, 0, 0, 0);
    CQVSStrikeEntry& entry = strikeQueue.back();
    entry.ranged = 0;
}

// Takes a snapshot of the record, so the result, target point, reaction delay, damage and details
// must be set before the call.
void CQVSAttackRecord::PushRangedShot(std::int32_t index, std::int32_t timeOffset, std::int32_t isAttack,
                                      std::int32_t hit, std::int32_t switchMask)
{
    CQVSStrikeEntry entry;
    entry.strikeIndex = index;
    entry.attackResult = attackResult;
    entry.attackType = attackType;
    entry.weaponAttackType = weaponAttackType;
    entry.timeOffset = timeOffset;
    entry.isAttack = isAttack;
    entry.hitOrDeflected = hit;
    entry.ranged = 1;
    entry.reactionDelay = reactionDelay;
    entry.rangedTargetX = rangedTargetX;
    entry.rangedTargetY = rangedTargetY;
    entry.rangedTargetZ = rangedTargetZ;
    entry.switchMask = switchMask;
    entry.damage = damage;
    entry.details = strikeDetails;
    // Cleared only after the copy above, so that the next strike starts without damage. The other
    // fields, strikeDetails among them, keep their values and go into the next entry too unless
    // they are set again.
    damage.fill(-1);
    strikeQueue.push_back(entry);
}

// Returns a copy, which stays valid after PopStrike, and spares the caller a special case for an
// empty queue.
CQVSStrikeEntry CQVSAttackRecord::PeekStrike() const
{
    return strikeQueue.empty() ? DefaultStrike() : strikeQueue.front();
}

void CQVSAttackRecord::PopStrike()
{
    if (!strikeQueue.empty()) {
        // Strikes leave in the order they were pushed, since pushes add at the back.
        strikeQueue.erase(strikeQueue.begin());
    }
}

// Writes the front strike over the record's fields without removing it, so whatever damage and
// details the record held are lost. An empty queue restores the default strike, with every damage
// entry at -1.
void CQVSAttackRecord::RestoreStrike()
{
    const CQVSStrikeEntry entry = PeekStrike();
    attackResult = entry.attackResult;
    attackType = entry.attackType;
    weaponAttackType = entry.weaponAttackType;
    rangedTargetX = entry.rangedTargetX;
    rangedTargetY = entry.rangedTargetY;
    rangedTargetZ = entry.rangedTargetZ;
    // Narrows the delay back to the 16 bits of the record's field, from which the push took it.
    reactionDelay = static_cast<std::uint16_t>(entry.reactionDelay);
    strikeIsAttack = entry.isAttack;
    damage = entry.damage;
    strikeDetails = entry.details;
}

// The time passed is the animation length less the remaining pause. With a length of 1500 and 900
// remaining, 600 have passed, so a strike at 500 is due and one at 600 is not yet.
bool CQVSAttackRecord::IsStrikeDue(std::int32_t remainingPause) const
{
    // An empty queue is tested as a strike at moment 0, so the answer can be true with nothing
    // queued.
    const std::int32_t moment = strikeQueue.empty() ? 0 : strikeQueue.front().timeOffset;
    return moment < static_cast<std::int32_t>(animationLength) - remainingPause;
}

void CQVSAttackRecord::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    // Each label here has to match the constant Load reads it by, or the field comes back as its
    // default.
    file.WriteUInt8(gffStruct, attackGroup, "AttackGroup");
    file.WriteUInt16(gffStruct, animationLength, "AnimationLength");
    file.WriteUInt32(gffStruct, missedBy, "MissedBy");
    file.WriteUInt8(gffStruct, attackResult, "AttackResult");
    file.WriteUInt32(gffStruct, reactObject, "ReactObject");
    file.WriteUInt16(gffStruct, reactionDelay, "ReaxnDelay");
    file.WriteUInt16(gffStruct, reactionAnimation, "ReaxnAnimation");
    file.WriteUInt16(gffStruct, reactionAnimLength, "ReaxnAnimLength");
    file.WriteUInt8(gffStruct, concealment, "Concealment");
    file.WriteUInt16(gffStruct, attackType, "AttackType");
    file.WriteUInt8(gffStruct, attackMode, "AttackMode");
    file.WriteInt32(gffStruct, rangedAttack, "RangedAttack");
    file.WriteInt32(gffStruct, sneakAttack, "SneakAttack");
    file.WriteUInt8(gffStruct, weaponAttackType, "WeaponAttackType");
    file.WriteFloat(gffStruct, rangedTargetX, "RangedTargetX");
    file.WriteFloat(gffStruct, rangedTargetY, "RangedTargetY");
    file.WriteFloat(gffStruct, rangedTargetZ, "RangedTargetZ");
    CResGFFList list;
    if (file.WriteList(list, gffStruct, "DamageList")) {
        // Every entry is written, untouched ones as -1, because Load puts the values back by their
        // place in the list.
        for (std::int16_t value : damage) {
            CResGFFStruct element;
            if (file.AppendListItem(element, list, kDamageStructId)) {
                file.WriteInt16(element, value, "DamageValue");
            }
        }
    }
    // This field and the next three are cut to one byte, so only their low 8 bits are saved.
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(killingBlow), "KillingBlow");
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(coupDeGrace), "CoupDeGrace");
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(criticalThreat), "CriticalThreat");
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(attackDeflected), "AttackDeflected");
    file.WriteUInt32(gffStruct, ammoItem, "AmmoItem");
    file.WriteText(gffStruct, attackDebugText, "AttackDebugText");
    file.WriteText(gffStruct, damageDebugText, "DamageDebugText");
}

// A missing field loads as 0, also where Reset gives another value, as for attackGroup. The strike
// queue, events and messages are not touched, so old ones survive unless the record is reset
// first.
void CQVSAttackRecord::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    // The read calls need this flag, but its value is not looked at, since the defaults settle
    // missing fields.
    bool found = false;
    attackGroup = file.ReadUInt8(gffStruct, kLabelAttackGroup, found, 0);
    animationLength = file.ReadUInt16(gffStruct, kLabelAnimationLength, found, 0);
    missedBy = file.ReadUInt32(gffStruct, kLabelMissedBy, found, 0);
    attackResult = file.ReadUInt8(gffStruct, kLabelAttackResult, found, 0);
    reactObject = file.ReadUInt32(gffStruct, kLabelReactObject, found, 0);
    reactionDelay = file.ReadUInt16(gffStruct, kLabelReaxnDelay, found, 0);
    reactionAnimation = file.ReadUInt16(gffStruct, kLabelReaxnAnimation, found, 0);
    reactionAnimLength = file.ReadUInt16(gffStruct, kLabelReaxnAnimLength, found, 0);
    concealment = file.ReadUInt8(gffStruct, kLabelConcealment, found, 0);
    attackType = file.ReadUInt16(gffStruct, kLabelAttackType, found, 0);
    attackMode = file.ReadUInt8(gffStruct, kLabelAttackMode, found, 0);
    rangedAttack = file.ReadInt32(gffStruct, kLabelRangedAttack, found, 0);
    sneakAttack = file.ReadInt32(gffStruct, kLabelSneakAttack, found, 0);
    weaponAttackType = file.ReadUInt8(gffStruct, kLabelWeaponAttackType, found, 0);
    rangedTargetX = file.ReadFloat(gffStruct, kLabelRangedTargetX, found, 0.0f);
    rangedTargetY = file.ReadFloat(gffStruct, kLabelRangedTargetY, found, 0.0f);
    rangedTargetZ = file.ReadFloat(gffStruct, kLabelRangedTargetZ, found, 0.0f);
    CResGFFList list;
    // Without the list the damage entries keep their earlier values, and so do the entries past
    // the end of a shorter list.
    if (file.ReadList(list, gffStruct, kLabelDamageList)) {
        // The record has fifteen entries; a longer saved list is cut there.
        const std::uint32_t count = std::min<std::uint32_t>(file.GetListSize(list), kDamageListSize);
        for (std::uint32_t i = 0; i < count; ++i) {
            CResGFFStruct element;
            if (file.GetListItem(element, list, i)) {
                damage[i] = file.ReadInt16(element, kLabelDamageValue, found, 0);
            }
        }
    }
    killingBlow = file.ReadUInt8(gffStruct, kLabelKillingBlow, found, 0);
    coupDeGrace = file.ReadUInt8(gffStruct, kLabelCoupDeGrace, found, 0);
    criticalThreat = file.ReadUInt8(gffStruct, kLabelCriticalThreat, found, 0);
    attackDeflected = file.ReadUInt8(gffStruct, kLabelAttackDeflected, found, 0);
    ammoItem = file.ReadUInt32(gffStruct, kLabelAmmoItem, found, 0);
    attackDebugText = file.ReadText(gffStruct, kLabelAttackDebugText, found, CExoText());
    damageDebugText = file.ReadText(gffStruct, kLabelDamageDebugText, found, CExoText());
}
