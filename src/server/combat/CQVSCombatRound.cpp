/*
 * Runs one creature's combat round: starts it against a target, advances its clocks, holds it for
 * pauses, works out which weapon kind an attack uses and stores the round in a save.
 * InitializeNewRound resets the counters and, for an engaged master, ties the target's round to
 * this one. IncrementTimer and DecrementPauseTimer then move time on, and call EndCombatRound when
 * the round has run out or its master is gone. Paired rounds find each other by object id through
 * masterId and slaveId, and the master's round writes straight into the slave's, so a change to
 * pairing, pausing or ending touches two creatures.
 */
#include "server/combat/CQVSCombatRound.h"

#include <algorithm>
#include <cstdarg>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffListIo.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/WeaponRows.h"
#include "server/world/CQVInventory.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAdditAttacks{"AdditAttacks"};
constinit const CResGFFLabel kLabelAttackGroup{"AttackGroup"};
constinit const CResGFFLabel kLabelAttackID{"AttackID"};
constinit const CResGFFLabel kLabelAttackList{"AttackList"};
constinit const CResGFFLabel kLabelBleedTimer{"BleedTimer"};
constinit const CResGFFLabel kLabelCurrentAttack{"CurrentAttack"};
constinit const CResGFFLabel kLabelDeflectArrow{"DeflectArrow"};
constinit const CResGFFLabel kLabelDodgeTarget{"DodgeTarget"};
constinit const CResGFFLabel kLabelEngaged{"Engaged"};
constinit const CResGFFLabel kLabelExtraTaken{"ExtraTaken"};
constinit const CResGFFLabel kLabelMaster{"Master"};
constinit const CResGFFLabel kLabelMasterID{"MasterID"};
constinit const CResGFFLabel kLabelNewAttackTarget{"NewAttackTarget"};
constinit const CResGFFLabel kLabelNumAOOs{"NumAOOs"};
constinit const CResGFFLabel kLabelNumCleaves{"NumCleaves"};
constinit const CResGFFLabel kLabelOffHandAttacks{"OffHandAttacks"};
constinit const CResGFFLabel kLabelOffHandTaken{"OffHandTaken"};
constinit const CResGFFLabel kLabelOnHandAttacks{"OnHandAttacks"};
constinit const CResGFFLabel kLabelOverlapAmount{"OverlapAmount"};
constinit const CResGFFLabel kLabelParryActions{"ParryActions"};
constinit const CResGFFLabel kLabelParryIndex{"ParryIndex"};
constinit const CResGFFLabel kLabelPauseTimer{"PauseTimer"};
constinit const CResGFFLabel kLabelRoundLength{"RoundLength"};
constinit const CResGFFLabel kLabelRoundPaused{"RoundPaused"};
constinit const CResGFFLabel kLabelRoundPausedBy{"RoundPausedBy"};
constinit const CResGFFLabel kLabelRoundStarted{"RoundStarted"};
constinit const CResGFFLabel kLabelSchedActionList{"SchedActionList"};
constinit const CResGFFLabel kLabelSpecAttackIdList{"SpecAttackIdList"};
constinit const CResGFFLabel kLabelSpecAttackList{"SpecAttackList"};
constinit const CResGFFLabel kLabelSpecialAttack{"SpecialAttack"};
constinit const CResGFFLabel kLabelSpecialAttackId{"SpecialAttackId"};
constinit const CResGFFLabel kLabelSpellCastRound{"SpellCastRound"};
constinit const CResGFFLabel kLabelTimer{"Timer"};
constinit const CResGFFLabel kLabelWeaponSucks{"WeaponSucks"};

// Ids written with the list elements of a saved round. Load goes by the list labels and does not
// compare these ids.
constexpr std::uint32_t kAttackStructId = 0xAAEE;
constexpr std::uint32_t kSpecialAttackStructId = 0xDAEE;
constexpr std::uint32_t kSpecialAttackIdStructId = 0xDAAE;
constexpr std::uint32_t kRoundActionStructId = 0xDAEA;

// Equipment slots the attack kinds strike with.
constexpr std::uint32_t kSlotUnarmed = 0x8;
constexpr std::uint32_t kSlotOnHand = 0x10;
constexpr std::uint32_t kSlotOffHand = 0x20;
constexpr std::uint32_t kSlotCreatureWeapon1 = 0x4000;
constexpr std::uint32_t kSlotCreatureWeapon2 = 0x8000;
constexpr std::uint32_t kSlotCreatureWeapon3 = 0x10000;

// Special attacks that give the round one more on-hand attack.
constexpr std::int32_t kExtraAttackSpecials[] = {11, 26, 30, 53, 91, 92};

// Reads one id from each list element. An element without the field still adds a 0, so the result
// has as many entries as the list has elements.
std::vector<std::uint16_t> LoadIds(const CResGFF& file, const CResGFFStruct& parent, CResGFFLabelRef listLabel,
                                   CResGFFLabelRef fieldLabel)
{
    std::vector<std::uint16_t> ids;
    ReadGffList(file, parent, listLabel, [&](const CResGFFStruct& element, std::size_t) {
        bool found = false;
        ids.push_back(file.ReadUInt16(element, fieldLabel, found, 0));
    });
    return ids;
}

// Counterpart of LoadIds. The ids go out in order, one struct per id; if the list itself cannot be
// created nothing is written, and an element that cannot be appended is skipped.
void SaveIds(CResGFF& file, const CResGFFStruct& parent, CResGFFLabelRef listLabel, CResGFFLabelRef fieldLabel,
             std::uint32_t structId, const std::vector<std::uint16_t>& ids)
{
    CResGFFList list;
    if (!file.WriteList(list, parent, listLabel)) {
        return;
    }
    for (std::uint16_t id : ids) {
        CResGFFStruct element;
        if (file.AppendListItem(element, list, structId)) {
            file.WriteUInt16(element, id, fieldLabel);
        }
    }
}

} // namespace

// The owner is held as a plain pointer and may be null: the weapon queries below test for that
// before they reach for its inventory. Both partner ids start as the invalid id, not 0, because
// the lookups and resets in this code treat that value as "nobody".
CQVSCombatRound::CQVSCombatRound(CQVSCreature* roundOwner) : owner(roundOwner)
{
    masterId = kInvalidObjectId;
    slaveId = kInvalidObjectId;
}

CQVSCombatRound::~CQVSCombatRound() = default;

// Formats like printf, so the arguments must match the format in number and type. The text is cut
// at 511 characters plus the terminator. The line and file passed on are those of this function,
// not of the caller, which is why the messages carry the calling method's name in their text.
void CQVSCombatRound::ReportReset(const char* format, ...) const
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    ReportServerWarning(__LINE__, __FILE__, CExoText(text));
}

// An index outside the records gives record 0 instead of failing, so the reference can be used in
// any case, but a caller with a bad index reads and changes the first attack.
CQVSAttackRecord& CQVSCombatRound::GetAttackRecord(std::int32_t index)
{
    return attackRecords[index >= 0 && index < kAttackRecordCount ? index : 0];
}

std::int32_t CQVSCombatRound::GetAttackKind()
{
    return GetCurrentAttackRecord().weaponAttackType;
}

// Turns an attack kind into the item that strikes. Kind 0 means the kind stored in the current
// attack record; if that is 0 too, or the kind is unknown, the result is null. Null also comes
// back for an empty slot, so callers must be ready for it.
CQVSItem* CQVSCombatRound::GetAttackWeapon(std::int32_t kind)
{
    if (owner == nullptr) {
        return nullptr;
    }
    if (kind == 0) {
        kind = GetAttackKind();
    }
    const CQVInventory& inventory = owner->GetInventory();
    switch (kind) {
    case 1:
    case 6: return inventory.GetEquippedItem(kSlotOnHand);
    case 2: {
        CQVSItem* const onHand = inventory.GetEquippedItem(kSlotOnHand);
        // A weapon that fills both hands also makes the off-hand strikes, so it is returned before
        // the off-hand slot is looked at.
        if (WeaponRows::FillsBothHands(onHand)) {
            return onHand;
        }
        return inventory.GetEquippedItem(kSlotOffHand);
    }
    case 3: return inventory.GetEquippedItem(kSlotCreatureWeapon1);
    case 4: return inventory.GetEquippedItem(kSlotCreatureWeapon2);
    case 5: return inventory.GetEquippedItem(kSlotCreatureWeapon3);
    case 7:
    case 8: return inventory.GetEquippedItem(kSlotUnarmed);
    default: return nullptr;
    }
}

std::int32_t CQVSCombatRound::GetAttackCount() const
{
    // The sum is cut to its low byte: 3 and 2 give 5, but 250 and 10 give 4. The result is
    // therefore never negative and never above 255, whatever counts were loaded.
    return (onHandAttacks + offHandAttacks) & 0xFF;
}

void CQVSCombatRound::ClearAttackRecords()
{
    for (int i = 0; i < kSavedAttackRecords; ++i) {
        attackRecords[i].Reset();
    }
}

// Cancels what has not been played yet: records from the current attack up to the attack count
// lose their attack type, while earlier ones keep theirs. With currentAttack 2 and four attacks,
// records 2 and 3 are cleared. Only the type is zeroed, not the rest of the record.
void CQVSCombatRound::ClearPendingAttacks()
{
    // However large the counts a save gave, the walk stays within the
    // records.
    const std::int32_t end = std::min(GetAttackCount(), kAttackRecordCount);
    for (std::int32_t i = currentAttack; i < end; ++i) {
        attackRecords[i].attackType = 0;
    }
    specialAttacks.clear();
    specialAttacks.shrink_to_fit();
}

// Lifting the pause also drops the endless flag, since DecrementPauseTimer would otherwise refuse
// to end the next pause. The pause timer itself is left as it stands.
void CQVSCombatRound::SetPaused(std::int32_t paused, ObjectId by)
{
    roundPaused = paused;
    roundPausedBy = by;
    if (paused == 0) {
        infinitePause = 0;
    }
}

// Sets how long a pause lasts, but does not pause the round; SetPaused does that. An endless pause
// replaces the time, a finite one is added to what is still running (500 left plus 300 gives 800),
// and a finite 0 clears it.
void CQVSCombatRound::AddPauseTime(std::int32_t ms, std::int32_t infinite)
{
    infinitePause = infinite;
    if (infinite != 0) {
        pauseTimer = ms;
    } else if (ms == 0) {
        pauseTimer = 0;
    } else if (pauseTimer > 0) {
        pauseTimer += ms;
    } else {
        // Reached when no pause time is left. The timer can be below zero here, because
        // DecrementPauseTimer keeps counting down through an endless pause, so adding to it would
        // make the new pause too short.
        pauseTimer = ms;
    }
}

// Takes duration out of the round and squeezes the clock and the scheduled actions into what
// remains, so that they keep their relative places. With a length of 3000 and a duration of 1000,
// an action at 1500 moves to 1000, a timer of 600 becomes 400 and the length becomes 2000.
void CQVSCombatRound::ShortenRound(std::int32_t duration, std::int32_t allowOverrun)
{
    if (roundStarted == 0) {
        return;
    }
    // The duration is longer than the round. If the excess fits in the allowance not yet used up
    // by the overlap, the round is stretched to one more than the duration, so it ends with length
    // 1: a length of 500 and a duration of 800 give 801, then 1. Failing that, allowOverrun
    // stretches it to exactly the duration and nothing remains.
    if (roundLength < duration) {
        if (kOverrunAllowance - overlapAmount >= duration - roundLength) {
            roundLength = duration + 1;
        } else if (allowOverrun != 0) {
            roundLength = duration;
        }
    }
    const std::int32_t remaining = roundLength - duration;
    // This must run before roundLength is changed at the end, because the old length is the
    // divisor. The division is done in double: in whole numbers 1500 / 3000 would be 0 and the
    // action would lose its place. A length below 1 puts the actions at 0 and avoids dividing by
    // zero.
    for (const auto& action : scheduledActions) {
        action->actionTimer = roundLength < 1 ? 0
                                              : static_cast<std::int32_t>(static_cast<double>(action->actionTimer) /
                                                                          roundLength * remaining);
    }
    const double ratio = roundLength == 0 ? 1.0 : static_cast<double>(timer) / roundLength;
    timer = static_cast<std::int32_t>(ratio * remaining);
    // Taking the larger of the two keeps the new length from going below 0 when the round was
    // shorter than the duration and was not stretched.
    roundLength = std::max(roundLength, duration) - duration;
}

// Tells whether a reaction of the given length, starting after delay, still fits in the round. A
// pause set by someone else rules it out if it outlasts the delay; the creature that set the pause
// is not held back by it. A round that has not started has room for anything.
std::int32_t CQVSCombatRound::CanFitReaction(ObjectId attacker, std::int32_t length, std::int32_t delay) const
{
    if (roundPaused == 1 && attacker != roundPausedBy && delay < pauseTimer) {
        return 0;
    }
    if (roundStarted != 1) {
        return 1;
    }
    // With a length of 3000, a timer of 1000, a delay of 500 and no overlap, 1500 is left; the
    // reaction fits if it is no longer than 1500 plus the allowance.
    return roundLength - delay - timer - overlapAmount + kOverrunAllowance >= length ? 1 : 0;
}

// A round that is not running writes nothing at all, not even its started flag. The flags are
// stored as single bytes, so only their low eight bits survive. Labels here must stay the same as
// the kLabel constants Load reads with.
void CQVSCombatRound::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    if (roundStarted == 0) {
        return;
    }
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(roundStarted), "RoundStarted");
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(spellCastRound), "SpellCastRound");
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(deflectArrow), "DeflectArrow");
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(weaponSucks), "WeaponSucks");
    file.WriteUInt32(gffStruct, dodgeTarget, "DodgeTarget");
    file.WriteUInt32(gffStruct, newAttackTarget, "NewAttackTarget");
    file.WriteInt32(gffStruct, engaged, "Engaged");
    file.WriteInt32(gffStruct, master, "Master");
    file.WriteUInt32(gffStruct, masterId, "MasterID");
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(roundPaused), "RoundPaused");
    file.WriteUInt32(gffStruct, roundPausedBy, "RoundPausedBy");
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(infinitePause), "InfinitePause");
    file.WriteInt32(gffStruct, pauseTimer, "PauseTimer");
    file.WriteInt32(gffStruct, timer, "Timer");
    file.WriteInt32(gffStruct, roundLength, "RoundLength");
    file.WriteInt32(gffStruct, overlapAmount, "OverlapAmount");
    file.WriteInt32(gffStruct, bleedTimer, "BleedTimer");
    file.WriteUInt8(gffStruct, currentAttack, "CurrentAttack");
    file.WriteUInt16(gffStruct, attackId, "AttackID");
    file.WriteUInt8(gffStruct, attackGroup, "AttackGroup");
    file.WriteInt32(gffStruct, parryIndex, "ParryIndex");
    file.WriteInt32(gffStruct, numAOOs, "NumAOOs");
    file.WriteInt32(gffStruct, numCleaves, "NumCleaves");
    file.WriteInt32(gffStruct, onHandAttacks, "OnHandAttacks");
    file.WriteInt32(gffStruct, offHandAttacks, "OffHandAttacks");
    file.WriteInt32(gffStruct, additAttacks, "AdditAttacks");
    file.WriteInt32(gffStruct, effectAttacks, "EffectAttacks");
    file.WriteUInt8(gffStruct, parryActions, "ParryActions");
    file.WriteInt32(gffStruct, offHandTaken, "OffHandTaken");
    file.WriteInt32(gffStruct, extraTaken, "ExtraTaken");
    CResGFFList attacks;
    if (file.WriteList(attacks, gffStruct, "AttackList")) {
        for (int i = 0; i < kSavedAttackRecords; ++i) {
            CResGFFStruct element;
            if (file.AppendListItem(element, attacks, kAttackStructId)) {
                attackRecords[i].Save(file, element);
            }
        }
    }
    SaveIds(file, gffStruct, "SpecAttackList", "SpecialAttack", kSpecialAttackStructId, specialAttacks);
    SaveIds(file, gffStruct, "SpecAttackIdList", "SpecialAttackId", kSpecialAttackIdStructId, specialAttackIds);
    CResGFFList actions;
    if (file.WriteList(actions, gffStruct, "SchedActionList")) {
        for (const auto& action : scheduledActions) {
            CResGFFStruct element;
            if (file.AppendListItem(element, actions, kRoundActionStructId)) {
                action->Save(file, element);
            }
        }
    }
}

// Reads the started flag first and stops if the round was not running, leaving the other fields
// untouched. Most missing fields keep the value the object already has, but engaged, master and
// masterId fall back to 0, 0 and nobody, so a save without them never yields a half-made pairing.
void CQVSCombatRound::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    roundStarted = file.ReadUInt8(gffStruct, kLabelRoundStarted, found, static_cast<std::uint8_t>(roundStarted));
    if (roundStarted == 0) {
        return;
    }
    const auto readFlag = [&](CResGFFLabelRef label, std::int32_t current) {
        return static_cast<std::int32_t>(file.ReadUInt8(gffStruct, label, found, static_cast<std::uint8_t>(current)));
    };
    spellCastRound = readFlag(kLabelSpellCastRound, spellCastRound);
    deflectArrow = readFlag(kLabelDeflectArrow, deflectArrow);
    weaponSucks = readFlag(kLabelWeaponSucks, weaponSucks);
    dodgeTarget = file.ReadUInt32(gffStruct, kLabelDodgeTarget, found, dodgeTarget);
    newAttackTarget = file.ReadUInt32(gffStruct, kLabelNewAttackTarget, found, newAttackTarget);
    engaged = file.ReadInt32(gffStruct, kLabelEngaged, found, 0);
    master = file.ReadInt32(gffStruct, kLabelMaster, found, 0);
    masterId = file.ReadUInt32(gffStruct, kLabelMasterID, found, kInvalidObjectId);
    roundPaused = readFlag(kLabelRoundPaused, roundPaused);
    roundPausedBy = file.ReadUInt32(gffStruct, kLabelRoundPausedBy, found, roundPausedBy);
    pauseTimer = file.ReadInt32(gffStruct, kLabelPauseTimer, found, pauseTimer);
    timer = file.ReadInt32(gffStruct, kLabelTimer, found, timer);
    roundLength = file.ReadInt32(gffStruct, kLabelRoundLength, found, roundLength);
    overlapAmount = file.ReadInt32(gffStruct, kLabelOverlapAmount, found, overlapAmount);
    bleedTimer = file.ReadInt32(gffStruct, kLabelBleedTimer, found, bleedTimer);
    currentAttack = file.ReadUInt8(gffStruct, kLabelCurrentAttack, found, currentAttack);
    // The record in use must be one of the seven.
    if (currentAttack >= kAttackRecordCount) {
        currentAttack = 0;
    }
    attackId = file.ReadUInt16(gffStruct, kLabelAttackID, found, attackId);
    attackGroup = file.ReadUInt8(gffStruct, kLabelAttackGroup, found, attackGroup);
    parryIndex = file.ReadInt32(gffStruct, kLabelParryIndex, found, parryIndex);
    numAOOs = file.ReadInt32(gffStruct, kLabelNumAOOs, found, numAOOs);
    numCleaves = file.ReadInt32(gffStruct, kLabelNumCleaves, found, numCleaves);
    onHandAttacks = file.ReadInt32(gffStruct, kLabelOnHandAttacks, found, onHandAttacks);
    offHandAttacks = file.ReadInt32(gffStruct, kLabelOffHandAttacks, found, offHandAttacks);
    additAttacks = file.ReadInt32(gffStruct, kLabelAdditAttacks, found, additAttacks);
    parryActions = file.ReadUInt8(gffStruct, kLabelParryActions, found, parryActions);
    offHandTaken = file.ReadInt32(gffStruct, kLabelOffHandTaken, found, offHandTaken);
    extraTaken = file.ReadInt32(gffStruct, kLabelExtraTaken, found, extraTaken);
    // A loaded round never holds an endless pause or effect attacks: the
    // effects that grant them are applied again with the creature.
    infinitePause = 0;
    effectAttacks = 0;

    ReadGffList(file, gffStruct, kLabelAttackList, [&](const CResGFFStruct& element, std::size_t i) {
        // Elements beyond the saved record count are ignored, which keeps a longer list in the
        // file from writing past the records.
        if (i < static_cast<std::size_t>(kSavedAttackRecords)) {
            attackRecords[i].Load(file, element);
        }
    });
    specialAttacks = LoadIds(file, gffStruct, kLabelSpecAttackList, kLabelSpecialAttack);
    specialAttackIds = LoadIds(file, gffStruct, kLabelSpecAttackIdList, kLabelSpecialAttackId);
    ReadGffList(file, gffStruct, kLabelSchedActionList, [&](const CResGFFStruct& element, std::size_t) {
        auto action = std::make_unique<CQVSRoundAction>();
        action->Load(file, element);
        // Loaded actions are added behind those the round already holds, whereas the two id lists
        // above are replaced as a whole.
        scheduledActions.push_back(std::move(action));
    });
}

// Starts a round against target. A master records itself as masterId and, when engaged, enters
// itself in the target's round too; anyone else takes the target as master. The target's round is
// only paired and its timer set to 0 here, not started.
void CQVSCombatRound::InitializeNewRound(ObjectId target, std::int32_t isEngaged, std::int32_t isMaster,
                                         std::int32_t specialAttack, std::int32_t scripted)
{
    engaged = isEngaged;
    master = isMaster;
    // A creature joining as slave first closes the round it was in. This has to come before the
    // resets below, because EndCombatRound clears the started flag and the length. The master flag
    // is already 0 by now, so the call does not release a former slave.
    if (isEngaged != 0 && isMaster == 0) {
        EndCombatRound(roundStarted);
    }
    if (isMaster != 0) {
        masterId = OwnerId();
        if (isEngaged != 0) {
            slaveId = target;
            if (CQVSCombatRound* slaveRound = RoundOf(target)) {
                slaveRound->masterId = masterId;
                slaveRound->slaveId = slaveId;
                slaveRound->timer = 0;
            }
        }
    } else {
        masterId = target;
    }

    timer = 0;
    roundPaused = 0;
    pauseTimer = 0;
    roundPausedBy = kInvalidObjectId;
    roundStarted = 1;
    spellCastRound = 0;
    spellCastFlag = 0;
    scriptedAttackRound = scripted;
    roundLength = kRoundLength;
    ClearAttackRecords();

    // For example, 2 base attacks, 1 from effects and special attack 53 give 4 on-hand attacks.
    // The count is built afresh for each round, so the extra one does not carry over.
    onHandAttacks = effectAttacks + OwnerBaseAttacks();
    if (std::find(std::begin(kExtraAttackSpecials), std::end(kExtraAttackSpecials), specialAttack) !=
        std::end(kExtraAttackSpecials)) {
        ++onHandAttacks;
    }
    ComputeOffHandAttacks();
    offHandTaken = 0;
    extraTaken = 0;
    // A creature that targets itself gets no round target, though dodgeTarget still takes the id
    // as given.
    roundTarget = IsOwner(target) ? kInvalidObjectId : target;
    dodgeTarget = target;
    deflectArrow = 1;
    weaponSucks = 0;
    StartOwnerRound(target);
}

// Call this after InitializeNewRound, which sets both spell fields back to 0. The mark lets
// IncrementTimer hold the round open past its length while the owner is still casting.
void CQVSCombatRound::StartSpellCastRound(std::int32_t spellId, std::int32_t flag)
{
    spellCastRound = 1;
    spellCastFlag = flag;
    MarkOwnerSpellRound(spellId);
}

// Moves the round's clock and ends the round when it has run its length. A spell round waits until
// the casting is over, and an unengaged or master round ends at once. The other branches repair
// states that should not last: an engaged slave left to expire, a timer below zero and a slave
// that is its own master.
void CQVSCombatRound::IncrementTimer(std::int32_t elapsed)
{
    timer += elapsed;
    if (roundStarted != 0 && timer >= roundLength) {
        if (spellCastRound != 0) {
            if (!OwnerIsCasting()) {
                EndCombatRound(1);
            }
        } else if (engaged == 0 || master != 0) {
            EndCombatRound(1);
        } else {
            // An engaged slave is normally let go by its master's EndCombatRound, which clears
            // engaged and masterId. Getting here means that did not happen in time, so the round
            // is reported, cut loose from the master and ended on its own.
            if (ObjectExists(masterId)) {
                ReportReset("CQVSCombatRound::IncrementTimer - %s Master IS found (%x) and round has expired (%d %d); "
                            "Resetting",
                            OwnerTag(), masterId, timer, roundLength);
            } else {
                ReportReset("CQVSCombatRound::IncrementTimer - %s Master cannot be found and round has expired; "
                            "Resetting",
                            OwnerTag());
            }
            masterId = kInvalidObjectId;
            EndCombatRound(1);
        }
    } else if (timer < 0) {
        ReportReset("CQVSCombatRound::IncrementTimer - %s Timer is negative at %d; Ending combat round and resetting",
                    OwnerTag(), timer);
        // A negative clock would make the round last longer than its length, so it is ended
        // instead of being corrected. This branch is also taken when no round is started.
        EndCombatRound(1);
    } else if (engaged != 0 && master == 0 && IsOwner(masterId)) {
        // Nobody else would ever release a slave whose master is itself, so the pairing is dropped
        // and the round goes on as an unengaged one.
        engaged = 0;
        masterId = kInvalidObjectId;
    }
}

// Checks the master before counting: without one the whole round is ended, not just the pause, and
// the elapsed time is not used.
void CQVSCombatRound::DecrementPauseTimer(std::int32_t elapsed)
{
    if (!ObjectExists(masterId)) {
        ReportReset("CQVSCombatRound::DecrementPauseTimer - %s Master cannot be found expire the round; Resetting",
                    OwnerTag());
        masterId = kInvalidObjectId;
        EndCombatRound(1);
        return;
    }
    pauseTimer -= elapsed;
    // An endless pause keeps the round paused even when the timer has passed zero; it takes
    // SetPaused with 0, a finite AddPauseTime or the master's EndCombatRound to let it finish.
    if (pauseTimer <= 0 && infinitePause == 0) {
        pauseTimer = 0;
        roundPaused = 0;
        roundPausedBy = kInvalidObjectId;
    }
}

// Clears the clocks, the pause and the extra attacks, frees the slave if this round is the master,
// then lets the owner finish. It leaves engaged, master, masterId and effectAttacks alone, so
// IncrementTimer and DecrementPauseTimer drop a lost masterId themselves before calling.
void CQVSCombatRound::EndCombatRound(std::int32_t runEndActions)
{
    roundStarted = 0;
    timer = 0;
    roundLength = 0;
    roundPaused = 0;
    roundPausedBy = kInvalidObjectId;
    pauseTimer = 0;
    dodgeTarget = kInvalidObjectId;
    additAttacks = 0;
    actionsThisRound = 0;
    RefillOwnerForcePoints();

    if (master != 0) {
        // The slave is unpaused and unpaired, but its own round is not ended: no longer engaged,
        // it runs out through the plain branch of its IncrementTimer. Without this it would stay
        // engaged to a finished round until it expired and was reported.
        if (CQVSCombatRound* slaveRound = RoundOf(slaveId)) {
            slaveRound->roundPaused = 0;
            slaveRound->roundPausedBy = kInvalidObjectId;
            slaveRound->pauseTimer = 0;
            slaveRound->infinitePause = 0;
            slaveRound->engaged = 0;
            slaveRound->masterId = kInvalidObjectId;
        } else {
            ReportReset("CQVSCombatRound::EndCombatRound - %x Combat Slave (%x) not found!", OwnerId(), slaveId);
        }
    }
    ClearRoundTargetIfGone();
    ClearAttackRecords();
    FinishOwnerRound(runEndActions);
    // The allowances for the next round are refilled here, at the end of this one;
    // InitializeNewRound does not set them.
    numAOOs = 1;
    numCleaves = 1;
}

// Any item in either hand makes this 0, whatever the creature slots hold. With empty hands, one
// filled creature slot is enough for 1.
std::int32_t CQVSCombatRound::HasOnlyCreatureWeapons() const
{
    if (owner == nullptr) {
        return 0;
    }
    const CQVInventory& inventory = owner->GetInventory();
    if (inventory.GetEquippedItem(kSlotOnHand) != nullptr || inventory.GetEquippedItem(kSlotOffHand) != nullptr) {
        return 0;
    }
    return inventory.GetEquippedItem(kSlotCreatureWeapon1) != nullptr ||
                   inventory.GetEquippedItem(kSlotCreatureWeapon2) != nullptr ||
                   inventory.GetEquippedItem(kSlotCreatureWeapon3) != nullptr
               ? 1
               : 0;
}

// Picks the attack kind in the numbering GetAttackWeapon understands: 1 and 6 for the on-hand
// weapon, 2 for the off hand, 3 for the first creature weapon, 7 and 8 for unarmed. The order of
// the tests matters, since creature weapons win over an off-hand strike and that wins over the
// extra attacks.
std::int32_t CQVSCombatRound::GetWeaponAttackType() const
{
    if (owner == nullptr) {
        return 7;
    }
    const CQVInventory& inventory = owner->GetInventory();
    const bool armed = inventory.GetEquippedItem(kSlotOnHand) != nullptr;
    if (HasOnlyCreatureWeapons() != 0) {
        // With creature weapons only in the second or third slot the result is 0, which
        // GetAttackWeapon takes as "use the current record's kind".
        return inventory.GetEquippedItem(kSlotCreatureWeapon1) != nullptr ? 3 : 0;
    }
    if (offHandStrike != 0) {
        return 2;
    }
    // Attacks past the on-hand count are extra ones and get their own kind. With 2 on-hand attacks
    // and 1 additional, attacks 0 and 1 are kind 1 for an armed creature and attack 2 is kind 6;
    // unarmed they are 7 and 8.
    if ((additAttacks != 0 || effectAttacks != 0) && currentAttack >= onHandAttacks) {
        return armed ? 6 : 8;
    }
    return armed ? 1 : 7;
}

// Both creatures must be found and both must pass the same test on their on-hand weapon. A weapon
// without a base item row fails it, and off-hand and creature weapons are not considered.
std::int32_t CQVSCombatRound::BothWieldMeleeWeapons(ObjectId target) const
{
    const auto wieldsMelee = [](const CQVSCreature& creature) {
        const CQVSItem* const weapon = creature.GetInventory().GetEquippedItem(kSlotOnHand);
        const CQVBaseItemEntry* const row = WeaponRows::BaseItemOf(weapon);
        return row != nullptr && row->RangedWeapon == 0 && row->WeaponWield != 1 && row->WeaponWield != 8;
    };
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const other = server != nullptr ? server->FindCreature(target) : nullptr;
    return owner != nullptr && other != nullptr && wieldsMelee(*owner) && wieldsMelee(*other) ? 1 : 0;
}
