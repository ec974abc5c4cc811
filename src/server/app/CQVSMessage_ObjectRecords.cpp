// The records of the object update stream (major 5, minor 1): an object
// added ('A'), changed ('U'), its looks and visible equipment ('P'),
// dropped ('D'), and the pass's progress ('W'). Each writes exactly the
// fields the client reads, in its order; a count narrower than its list is
// capped, with the entries written agreeing with it.
#include <algorithm>
#include <cmath>

#include <string>

#include "exobase/CExoSystem.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ObjectUpdateState.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/BeamVisualEffects.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

using namespace ObjectUpdate;

namespace {

// Writes what one player's client must be told about objects, and keeps the player's sent-object
// records that later changes are measured against. WriteObjectAdd creates such a record and
// returns the flags with which WriteObjectUpdate then fills in the rest. An update puts a
// creature's appearance first, then the fields shared by all objects, then the creature groups.
// The removal methods write the drop from the record and then delete it. Flags, counts and type
// bytes are the reader's only guide, so a field and its condition must change together on both
// sides.
constexpr std::uint8_t kTrapCursor = 10;
constexpr std::uint8_t kConditionModeTargeted = 2;
// The condition mode that is followed by a target id.
constexpr std::uint32_t kTalentFromItem = 49;
constexpr std::uint32_t kTalentItemSlot = 0x10;

// Both ends belong to the range.
bool InRange(std::int32_t animation, std::int32_t low, std::int32_t high)
{
    return animation >= low && animation <= high;
}

// The animations that are followed by a talent id and an item id.
bool CarriesTalent(std::int32_t animation)
{
    return InRange(animation, 10015, 10020) || animation == 10061 || animation == 10401 || animation == 11000;
}

// A subset of CarriesTalent: 10015, 10016 and 11000 carry a talent but no target, so their
// arguments stop after the item id.
bool CarriesTalentTarget(std::int32_t animation)
{
    return InRange(animation, 10017, 10020) || animation == 10061 || animation == 10401;
}

} // namespace

// Writes the first news of an object and registers it as sent to this player. The flags come back
// through the two reference parameters, for the update that completes the picture; appearanceFlags
// stays 0 for anything but a creature.
CQVSLastUpdateObject& CQVSMessage::WriteObjectAdd(CQVSPlayer& player, CQVSObject& object, std::uint32_t& updateFlags,
                                                  std::uint32_t& appearanceFlags)
{
    CQVSLastUpdateObject& record = player.AddSentObjectState(object.GetId());
    record.objectType = object.GetObjectType();
    appearanceFlags = 0;
    if (CQVSCreature* const creature = object.AsServerCreature()) {
        CQVSSentCreatureValues& sent = record.CreatureValues();
        // The record takes the live appearance at once, so a comparison with it would find no
        // change. The all-ones flags make WriteCreatureAppearance list the equipment without
        // comparing.
        sent.appearanceBlock = AppearanceBlockOf(*creature);
        sent.soundSet = creature->soundSetId;
        appearanceFlags = 0xFFFFFFFFu;
    }
    updateFlags = InitialUpdateFlags(object.GetObjectType());

    WriteUInt8('A', 8);
    WriteUInt8(object.GetObjectType(), 8);
    WriteObjectId(object.GetId());
    // The type byte selects the layout the client reads next. A type without a case here consists
    // of the letter, type and id alone.
    switch (object.GetObjectType()) {
    case kObjectTypeCreature: {
        const CQVSCreature& creature = *object.AsServerCreature();
        WriteUInt8(creature.playerControlled != 0 ? 1 : 0, 8);
        WriteVector(creature.GetPosition());
        WriteVector(creature.GetOrientation());
        WriteUInt16(static_cast<std::uint16_t>(creature.GetAnimation()), 16);
        break;
    }
    case kObjectTypeItem: {
        const CQVSItem& item = *object.AsServerItem();
        WriteItemHead(item);
        // The detail is written for the creature this player controls, which may be null.
        WriteItemDetail(item, FindServerCreature(player.GetControlledObject()));
        break;
    }
    case kObjectTypeTrigger: {
        const CQVSTrigger& trigger = *object.AsServerTrigger();
        const bool trap = trigger.isTrap != 0;
        WriteLocStringForPlayer(trigger.name, 0);
        WriteBool(trap ? 1 : 0);
        WriteBool(trigger.isTransition != 0 ? 1 : 0);
        // A trap shows cursor 10 whatever cursor the trigger itself holds. The trap flag written
        // above also announces the two extra fields that follow the cursor.
        WriteUInt8(trap ? kTrapCursor : trigger.cursor, 8);
        if (trap) {
            WriteBool(HostilityOf(trigger, player));
            WriteUInt8(trigger.trap.trapType, 8);
        }
        WriteFloat(32, trigger.highlightHeight);
        WriteLocStringForPlayer(trigger.transitionDestination, 0);
        WriteTriggerGeometry(trigger);
        break;
    }
    case kObjectTypePlaceable: {
        const CQVSPlaceable& placeable = *object.AsServerPlaceable();
        WriteLocStringForPlayer(placeable.name, 0);
        WriteBool(HostilityOf(placeable, player));
        WritePlaceableDetail(placeable);
        break;
    }
    case kObjectTypeDoor: {
        const CQVSDoor& door = *object.AsServerDoor();
        WriteBool(door.isStatic != 0 ? 1 : 0);
        WriteUInt8(door.appearance, 8);
        // Appearance 0 means the door is described by its generic type, which is sent only then;
        // any other appearance is complete by itself.
        if (door.appearance == 0) {
            WriteUInt8(door.genericType, 8);
        }
        WriteLocStringForPlayer(door.name, 0);
        WriteBool(HostilityOf(door, player));
        WriteUInt16(static_cast<std::uint16_t>(door.GetAnimation()), 16);
        WriteBool(door.lock.locked != 0 ? 1 : 0);
        WriteBool(door.lock.lockable != 0 ? 1 : 0);
        WriteBool(door.plot != 0 ? 1 : 0);
        WriteBool(door.IsAreaTransition() != 0 ? 1 : 0);
        WriteLocStringForPlayer(door.transitionDestination, 0);
        break;
    }
    case kObjectTypeAreaOfEffect: {
        const CQVSAreaOfEffectObject& effect = *object.AsServerAreaOfEffect();
        WriteInt32(effect.GetAreaEffectId(), 32);
        WriteObjectId(effect.GetCreatorId());
        break;
    }
    default:
        break;
    }
    return record;
}

// Part of the placeable's add record, following its name and hostility. The fields have no flags
// of their own, so all of them are written each time and their order is the format.
void CQVSMessage::WritePlaceableDetail(const CQVSPlaceable& placeable)
{
    WriteUInt8(placeable.appearance, 8);
    WriteUInt16(static_cast<std::uint16_t>(placeable.GetAnimation()), 16);
    // A static placeable is reported in the same bit as a plot one, so the client cannot tell the
    // two apart by it.
    WriteBool(placeable.plot != 0 || placeable.isStatic != 0 ? 1 : 0);
    WriteBool(placeable.useable != 0 ? 1 : 0);
    WriteBool(placeable.trap.trapDisarmable != 0 ? 1 : 0);
    WriteBool(placeable.lock.lockable != 0 ? 1 : 0);
    WriteBool(placeable.lock.locked != 0 ? 1 : 0);
    WriteBool(0);
    // Only whether the composed name has any text is sent, not the text itself.
    CExoText fullName;
    ComposeFullName(-1, placeable.name, CExoLocText(), fullName, 0);
    WriteBool(fullName.IsEmpty() ? 0 : 1);
}

void CQVSMessage::WriteTriggerGeometry(const CQVSTrigger& trigger)
{
    // The count is a byte. A trigger with 300 points is written as 255 and its first 255 vertices,
    // so the reader never expects more than it gets.
    const std::size_t count = CappedCount(trigger.points.size(), 255, "trigger vertices");
    WriteUInt8(static_cast<std::uint8_t>(count), 8);
    for (std::size_t n = 0; n < count; ++n) {
        WriteVector(trigger.points[n]);
    }
}

// The flags word goes first and each set bit adds its group. The groups do not follow the order of
// the bits: 0x20 is written between 0x2 and 0x4, so a new one has to be placed where the client
// reads it.
void CQVSMessage::WriteObjectUpdate(CQVSPlayer& player, CQVSObject& object, const CQVSLastUpdateObject* record,
                                    std::uint32_t flags, std::uint32_t appearanceFlags)
{
    CQVSCreature* const creature = object.AsServerCreature();
    // An appearance record has a letter of its own and must be complete before the update's letter
    // is written. Without a sent record there is nothing to compare with, and it is left out.
    if (creature != nullptr && record != nullptr && appearanceFlags != 0) {
        WriteCreatureAppearance(*creature, *record, appearanceFlags);
    }
    WriteUInt8('U', 8);
    WriteUInt8(object.GetObjectType(), 8);
    WriteObjectId(object.GetId());
    WriteUInt32(flags, 32);
    if ((flags & 0x1) != 0) {
        WriteVector(object.GetPosition());
    }
    if ((flags & 0x2) != 0) {
        WriteVector(object.GetOrientation());
        if (creature != nullptr) {
            // Only creatures have this part: a byte saying whether they attend to something, then
            // the id when they do. Other objects stop after the orientation.
            const ObjectId target = creature->GetAttentionTargetId();
            WriteUInt8(target == kInvalidObjectId ? 0 : 1, 8);
            if (target != kInvalidObjectId) {
                WriteObjectId(target);
            }
        }
    }
    if ((flags & 0x20) != 0) {
        const std::uint16_t portrait = object.GetPortraitId();
        WriteUInt16(portrait, 16);
        if (portrait >= kCustomPortrait) {
            WriteResName(object.GetPortraitResName(), 16);
        }
    }
    if ((flags & 0x4) != 0) {
        WriteFloat(32, object.animationParameter);
        const std::int32_t animation = object.GetAnimation();
        WriteUInt16(static_cast<std::uint16_t>(animation), 16);
        // For a creature this bit brings the animation's arguments here and, further on in
        // WriteCreatureGroups, its remaining path.
        if (creature != nullptr) {
            WriteAnimationArguments(*creature);
        }
    }
    if ((flags & 0x8) != 0) {
        WriteVisualEffectChanges(object, record);
    }
    if ((flags & 0x10) != 0) {
        // What this bit adds depends on the object: one flag for a trapped trigger, nothing for
        // any other trigger, four flags for a door or placeable. Other types write nothing under
        // it.
        if (const CQVSTrigger* const trigger = object.AsServerTrigger()) {
            if (trigger->isTrap != 0) {
                WriteBool(HostilityOf(object, player));
            }
        } else if (object.GetObjectType() == kObjectTypeDoor || object.GetObjectType() == kObjectTypePlaceable) {
            const std::int32_t locked = object.AsServerDoor() != nullptr ? object.AsServerDoor()->lock.locked
                                                                         : object.AsServerPlaceable()->lock.locked;
            WriteBool(HostilityOf(object, player));
            WriteBool(RevealedTrapFlagOf(object, player) != 0 ? 1 : 0);
            WriteBool(locked == 1 ? 1 : 0);
            WriteBool(object.plot == 1 ? 1 : 0);
        }
    }
    // The remaining bits describe creatures only.
    if (creature == nullptr) {
        return;
    }
    WriteCreatureGroups(player, *creature, flags);
}

// The arguments depend on the animation just written, and no count or flag announces them. Attack
// animations list the round's attacks, talent animations name the talent, and the rest write
// nothing.
void CQVSMessage::WriteAnimationArguments(CQVSCreature& creature)
{
    const std::int32_t animation = creature.GetAnimation();
    if (animation == 10009 || animation == 10109) {
        CQVSCombatRound& round = creature.GetCombatRound();
        // The count from the round is taken as one less than the number of records: 0 gives one
        // attack, -1 gives none. The clamp keeps the loop inside the round's fixed set of records.
        const std::int32_t attacks =
            std::clamp(round.GetAttackCount() + 1, 0, static_cast<std::int32_t>(CQVSCombatRound::kAttackRecordCount));
        WriteUInt8(static_cast<std::uint8_t>(attacks), 8);
        for (std::int32_t n = 0; n < attacks; ++n) {
            const CQVSAttackRecord& attack = round.GetAttackRecord(n);
            // The target is the creature's current one and so is the same in every entry of the
            // list.
            WriteObjectId(creature.GetAttackTarget());
            WriteUInt16(attack.attackResult, 16);
            WriteUInt16(static_cast<std::uint16_t>(attack.GetTotalDamage()), 16);
            WriteUInt16(attack.attackType, 16);
            // Only the low four bits go out, here and for the attack mode: 0x13 is sent as 3.
            WriteUInt8(static_cast<std::uint8_t>(attack.weaponAttackType & 0xF), 8);
            WriteUInt16(attack.animationLength, 16);
            WriteUInt16(attack.reactionAnimation, 16);
            WriteBool(attack.killingBlow != 0 ? 1 : 0);
            WriteBool(attack.criticalThreat != 0 ? 1 : 0);
            WriteUInt8(static_cast<std::uint8_t>(attack.attackMode & 0xF), 8);
        }
        return;
    }
    if (!CarriesTalent(animation)) {
        return;
    }
    const std::uint32_t talent = static_cast<std::uint32_t>(creature.castSpellId);
    WriteUInt32(talent, 32);
    // Talent 49 takes its item from the equipped slot instead of usedItemId. An empty slot is sent
    // as the invalid id, so the field is always there.
    if (talent == kTalentFromItem) {
        const CQVSItem* const item = creature.GetInventory().GetEquippedItem(kTalentItemSlot);
        WriteObjectId(item != nullptr ? item->GetId() : kInvalidObjectId);
    } else {
        WriteObjectId(creature.usedItemId);
    }
    if (!CarriesTalentTarget(animation)) {
        return;
    }
    // The byte tells the forms apart: 2 is followed by a place, 1 by an object id.
    if (creature.spellTargetId == kInvalidObjectId) {
        WriteUInt8(2, 8);
        WriteVector(creature.castTargetLocation);
    } else {
        WriteUInt8(1, 8);
        WriteObjectId(creature.spellTargetId);
    }
    // Closes the arguments of a talent with a target; those without one have already returned.
    WriteUInt32(0, 32);
}

// Compares the effects on the object now with those the client was last sent. What is gone becomes
// a drop, what is new an add, and what is in both is not mentioned. The record is only read, so
// the new list has to be stored in it elsewhere.
void CQVSMessage::WriteVisualEffectChanges(const CQVSObject& object, const CQVSLastUpdateObject* record)
{
    const std::vector<CQVSSentVisualEffect> live = VisualEffectsOf(object);
    // Stands in when there is no record, so that every live effect counts as new. It is static so
    // that the reference below has a lasting object to bind to and no list is copied.
    static const std::vector<CQVSSentVisualEffect> kNone;
    const std::vector<CQVSSentVisualEffect>& sent = record != nullptr ? record->visualEffects : kNone;
    struct Change {
        std::uint8_t letter;
        CQVSSentVisualEffect effect;
    };
    std::vector<Change> changes;
    // Drops are gathered before adds. An effect whose entry changed is therefore first removed and
    // then added in its new form.
    for (const CQVSSentVisualEffect& entry : sent) {
        if (std::find(live.begin(), live.end(), entry) == live.end()) {
            changes.push_back({'D', entry});
        }
    }
    for (const CQVSSentVisualEffect& entry : live) {
        if (std::find(sent.begin(), sent.end(), entry) == sent.end()) {
            changes.push_back({'A', entry});
        }
    }
    const std::size_t count = CappedCount(changes.size(), 65535, "visual effect changes");
    WriteUInt16(static_cast<std::uint16_t>(count), 16);
    for (std::size_t n = 0; n < count; ++n) {
        WriteUInt8(changes[n].letter, 8);
        WriteUInt16(changes[n].effect.effect, 16);
        // A beam alone carries its target and node. No flag says so, which means the client has to
        // reach the same verdict from the effect number.
        if (IsBeamVisualEffect(changes[n].effect.effect) != 0) {
            WriteObjectId(changes[n].effect.beamTarget);
            WriteUInt8(changes[n].effect.node, 8);
        }
    }
}

// Continues the update after the shared fields, driven by the same flags word that
// WriteObjectUpdate has already written. As there, the order of the blocks is the format and
// differs from the order of the bits: 0x40000 comes before 0x200, and 0x1000 is last.
void CQVSMessage::WriteCreatureGroups(CQVSPlayer& player, CQVSCreature& creature, std::uint32_t flags)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    if ((flags & 0x4) != 0) {
        // No creature here walks under a movement kind of its own, nor
        // with a speed of its own: the client walks the points at the
        // speeds the creature is sent with.
        WriteUInt8(0, 8);
        const std::span<const float> path = RemainingPathOf(creature);
        // The path is a flat run of x and y values, so 6 floats are 3 points. Each is written as
        // three floats with the last one 0.
        const std::size_t count = CappedCount(path.size() / 2, 65535, "path points");
        WriteUInt16(static_cast<std::uint16_t>(count), 16);
        // The flag before the points exists only when there is at least one; an empty path is just
        // the count 0.
        if (count != 0) {
            WriteBool(0);
            for (std::size_t n = 0; n < count; ++n) {
                WriteFloat(32, path[2 * n]);
                WriteFloat(32, path[2 * n + 1]);
                WriteFloat(32, 0.0f);
            }
        }
    }
    if ((flags & 0x40) != 0) {
        const CQVSConditionValues values = ConditionValuesOf(creature, player);
        WriteUInt16(values.word, 16);
        WriteUInt8(values.mode, 8);
        WriteUInt16(values.modeFlags, 16);
        WriteUInt8(values.attitude, 8);
        WriteUInt8(values.stealthMode, 8);
        WriteBool(values.stealthArgument);
        WriteBool(values.inCombat);
        // The target id is present only in mode 2, which the reader knows from the mode byte
        // above.
        if (values.mode == kConditionModeTargeted) {
            WriteObjectId(values.target);
        }
    }
    if ((flags & 0x100) != 0) {
        const std::array<float, 2> speeds = SpeedsOf(creature);
        WriteFloat(32, speeds[0]);
        WriteFloat(32, speeds[1]);
    }
    if ((flags & 0x40000) != 0) {
        WriteObjectId(creature.GetAreaId());
    }
    if ((flags & 0x200) != 0) {
        // Drops the fraction, so 12.9 becomes 12 and -3.7 becomes -3. Infinite, undefined or huge
        // values become 0, because converting a float outside the integer's range has no defined
        // result.
        const auto whole = [](float value) {
            return std::isfinite(value) && std::fabs(value) < 2.0e9f ? static_cast<std::int32_t>(value) : 0;
        };
        WriteInt32(whole(creature.GetPosition().x), 32);
        WriteInt32(whole(creature.GetPosition().y), 32);
    }
    // Writes four values as 16-bit numbers, for hit points and force points alike; the higher bits
    // of each are cut off.
    const auto writeFour = [this](const std::array<std::int32_t, 4>& values) {
        for (const std::int32_t value : values) {
            WriteInt16(static_cast<std::int16_t>(value), 16);
        }
    };
    if ((flags & 0x400) != 0) {
        writeFour(HitPointsOf(creature));
    }
    if ((flags & 0x80000) != 0) {
        writeFour(ForcePointsOf(creature));
    }
    if ((flags & 0x10000) != 0) {
        WriteLocStringForPlayer(statistics.FirstName, 0);
        WriteLocStringForPlayer(statistics.LastName, 0);
    }
    if ((flags & 0x4000) != 0) {
        const std::array<std::int32_t, 5> party = PartyStateOf(creature);
        for (std::size_t n = 0; n < 4; ++n) {
            WriteBool(party[n]);
        }
        // No creature of this engine links another.
        WriteBool(0);
        WriteBool(0);
        WriteBool(0);
    }
    if ((flags & 0x8000) != 0 && ControlledCreatureOf(player) != nullptr) {
        for (const std::int32_t value : PerceptionOf(creature, player)) {
            WriteBool(value);
        }
    }
    if ((flags & 0x20000) != 0) {
        WriteUInt8(StateBitsOf(creature), 8);
    }
    if ((flags & 0x800) != 0) {
        WriteUInt8(static_cast<std::uint8_t>(creature.GetHealthBand()), 8);
    }
    if ((flags & 0x1000) != 0) {
        const CQVSCharacterValues values = CharacterValuesOf(creature);
        WriteUInt16(values.race, 16);
        WriteText(values.subrace, 32);
        WriteUInt8(values.subraceIndex, 8);
        WriteUInt8(values.gender, 8);
        WriteInt16(values.goodEvil, 16);
        WriteBool(values.selectableWhenDead != 0 ? 1 : 0);
        // The class count leads, then two bytes for each class, so the reader knows where the list
        // ends.
        WriteUInt8(static_cast<std::uint8_t>(values.classes.size()), 8);
        for (const auto& entry : values.classes) {
            WriteUInt8(entry[0], 8);
            WriteUInt8(entry[1], 8);
        }
    }
}

// Writes the looks and, under bit 0x200, the equipment as drops and adds against the record's
// block. The record is const here: bringing it up to date is left to the caller, and must wait
// until this has compared against it.
void CQVSMessage::WriteCreatureAppearance(CQVSCreature& creature, const CQVSLastUpdateObject& record,
                                          std::uint32_t flags)
{
    const CQVSAppearanceBlock block = AppearanceBlockOf(creature);
    WriteUInt8('P', 8);
    WriteUInt8(kObjectTypeCreature, 8);
    WriteObjectId(creature.GetId());
    // Only the low 16 bits reach the client, so all ones arrives as 0xFFFF. The full 32-bit value
    // still matters below, where it selects the complete equipment list.
    WriteUInt16(static_cast<std::uint16_t>(flags & 0xFFFFu), 16);
    if ((flags & 0x400) != 0) {
        WriteLocStringForPlayer(creature.GetStatistics().FirstName, 0);
        WriteLocStringForPlayer(creature.GetStatistics().LastName, 0);
    }
    if ((flags & 0x1) != 0) {
        WriteUInt16(block.appearanceType, 16);
    }
    // The order of this table is the order on the wire, not that of the bits. The entry for 0x4000
    // holds a dummy 0, since the loop writes that field as a flag taken from the block.
    const std::array<std::pair<std::uint32_t, std::uint8_t>, 11> bytes{{{0x2, block.body},
                                                                         {0x4, block.gender},
                                                                         {0x80, block.head},
                                                                         {0x4000, 0},
                                                                         {0x8000, block.head2},
                                                                         {0x800, block.texture1},
                                                                         {0x1000, block.texture2},
                                                                         {0x8, block.further[0]},
                                                                         {0x10, block.further[1]},
                                                                         {0x20, block.further[2]},
                                                                         {0x40, block.further[3]}}};
    for (const auto& [bit, value] : bytes) {
        if ((flags & bit) == 0) {
            continue;
        }
        if (bit == 0x4000) {
            WriteBool(block.headFlag != 0 ? 1 : 0);
        } else {
            WriteUInt8(value, 8);
        }
    }
    if ((flags & 0x2000) != 0) {
        WriteUInt16(creature.soundSetId, 16);
    }
    if ((flags & 0x200) == 0) {
        return;
    }
    // Slots 0x20, 0x10, 2 and 1, as the block keeps them.
    static constexpr std::array<std::uint32_t, 4> kSlots{CQVInventory::kSlotLeftHand, CQVInventory::kSlotRightHand,
                                                         CQVInventory::kSlotBody, CQVInventory::kSlotHead};
    struct Entry {
        bool add;
        std::size_t index;
    };
    // At most a drop and an add per slot.
    std::array<Entry, 2 * kSlots.size()> entries{};
    std::size_t entryCount = 0;
    const auto push = [&](Entry entry) { entries[entryCount++] = entry; };
    // What the client was last sent; the slots are compared by item id.
    const CQVSAppearanceBlock& sent = record.GetCreatureValues().appearanceBlock;
    const auto changed = [&](std::size_t n) { return block.items[n] != sent.items[n]; };
    // For a newly added creature the sent block already equals the live one, so nothing is
    // compared: all four slots are dropped, then those that hold an item are added. With body and
    // right hand filled that makes 4 drops and 2 adds.
    if (flags == 0xFFFFFFFFu) {
        for (const std::size_t n : {2u, 3u, 0u, 1u}) {
            push({false, n});
        }
        for (const std::size_t n : {2u, 3u, 0u, 1u}) {
            if (block.items[n] != kInvalidObjectId) {
                push({true, n});
            }
        }
    } else {
        // The hand slots come first and are dropped only when their item changed.
        for (const std::size_t n : {0u, 1u}) {
            if (changed(n)) {
                push({false, n});
            }
        }
        // When the figure itself changes, body and head items are dropped and added again even if
        // they are the same items. Unchanged items would otherwise not be mentioned at all.
        const bool bodyChanged = block.appearanceType != sent.appearanceType || block.body != sent.body ||
                                 block.gender != sent.gender || block.further != sent.further;
        if (!bodyChanged) {
            for (const std::size_t n : {2u, 3u}) {
                if (changed(n)) {
                    push({false, n});
                }
            }
        } else {
            push({false, 2});
            push({false, 3});
            // Here the head is added before the body, the reverse of the drops above.
            for (const std::size_t n : {3u, 2u}) {
                if (block.items[n] != kInvalidObjectId) {
                    push({true, n});
                }
            }
        }
        // Adds come after all drops, so a slot is emptied before it is filled again. Swapping the
        // left-hand item gives one drop and one add; merely taking it off gives the drop alone.
        // Body and head are passed over when the block above has already dealt with them.
        for (const std::size_t n : {0u, 1u, 2u, 3u}) {
            if (changed(n) && block.items[n] != kInvalidObjectId &&
                !(bodyChanged && n >= 2)) {
                push({true, n});
            }
        }
    }
    WriteUInt8(static_cast<std::uint8_t>(entryCount), 8);
    for (std::size_t n = 0; n < entryCount; ++n) {
        const Entry& entry = entries[n];
        if (entry.add) {
            WriteEquipmentAdd(creature, block.items[entry.index], kSlots[entry.index]);
            continue;
        }
        WriteInt8('D', 8);
        // A drop names the slot, not the item that was in it, so the id is the invalid one.
        WriteObjectId(kInvalidObjectId);
        WriteUInt32(kSlots[entry.index], 32);
        // Indexes 0 and 1 are the hands, whose entries carry one more flag. WriteEquipmentAdd
        // makes the same distinction by slot.
        if (entry.index < 2) {
            WriteBool(0);
        }
    }
}

// Writes one filled slot: letter, item id, slot, the extra flag for a hand, then the item's own
// description as seen by the wearer.
void CQVSMessage::WriteEquipmentAdd(CQVSCreature& creature, ObjectId item, std::uint32_t slot)
{
    WriteInt8('A', 8);
    WriteObjectId(item);
    WriteUInt32(slot, 32);
    if (slot == CQVInventory::kSlotLeftHand || slot == CQVInventory::kSlotRightHand) {
        WriteBool(0);
    }
    const CQVSItem* const equipped = GetServerExoApp() != nullptr ? GetServerExoApp()->FindItem(item) : nullptr;
    if (equipped != nullptr) {
        WriteItemHead(*equipped);
        WriteItemDetail(*equipped, &creature);
    }
}

// Drops from the client the objects that no longer exist or are not in the player's area. A player
// without a controlled object keeps none of them.
void CQVSMessage::WriteObjectRemovals(CQVSPlayer& player)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const controlled = CQVSPlayer::GetControlledObject(player);
    const CQVSCreature* const creature = controlled != nullptr ? controlled->AsServerCreature() : nullptr;
    // The ids are set aside and their records removed after the loop, because removing one inside
    // it would change the list being walked.
    std::vector<ObjectId> dropped;
    for (const CQVSLastUpdateObject& record : player.GetSentObjects()) {
        // The player's own object is never dropped here, whatever its area.
        if (controlled != nullptr && record.objectId == controlled->GetId()) {
            continue;
        }
        CGameObject* const found = server != nullptr ? server->FindGameObject(record.objectId) : nullptr;
        CQVSObject* const object = found != nullptr ? found->AsServerObject() : nullptr;
        bool keep = false;
        if (object != nullptr && controlled != nullptr) {
            // Objects in the same area stay. While the player is between areas and its own area id
            // is invalid, objects of the area its creature is about to enter stay as well, so they
            // are not dropped just before they are needed.
            keep = object->GetAreaId() == controlled->GetAreaId() ||
                   (object->GetAreaId() != kInvalidObjectId && controlled->GetAreaId() == kInvalidObjectId &&
                    creature != nullptr && object->GetAreaId() == creature->pendingAreaId);
        }
        if (!keep) {
            WriteDeleteRecord(record, true);
            dropped.push_back(record.objectId);
        }
    }
    for (const ObjectId id : dropped) {
        player.RemoveSentObjectState(id);
    }
}

// Works from the sent record alone, because the object may no longer exist. The type remembered
// there picks the layout, and a type without a case ends after its id.
void CQVSMessage::WriteDeleteRecord(const CQVSLastUpdateObject& record, bool gone)
{
    WriteUInt8('D', 8);
    WriteUInt8(record.objectType, 8);
    WriteObjectId(record.objectId);
    switch (record.objectType) {
    case kObjectTypeCreature:
        WriteBool(gone ? 1 : 0);
        WriteBool(record.noFade != 0 ? 1 : 0);
        WriteUInt32(record.fadeDelay, 32);
        WriteBool(record.corpse != 0 ? 1 : 0);
        break;
    case kObjectTypePlaceable:
        WriteBool(gone ? 1 : 0);
        WriteBool(record.noFade != 0 ? 1 : 0);
        WriteUInt32(record.fadeDelay, 32);
        break;
    case kObjectTypeItem:
        WriteBool(gone ? 1 : 0);
        break;
    case kObjectTypeTrigger:
        // For a trigger one byte does the work of the flag: 3 when it is only hidden, otherwise
        // the low byte of the delay, so 0x0102 is sent as 2.
        WriteUInt8(gone ? static_cast<std::uint8_t>(record.fadeDelay & 0xFF) : 3, 8);
        break;
    default:
        break;
    }
}

// Takes one object from the client's view. Nothing is written for an object the client was never
// sent, nor for the one the player controls.
void CQVSMessage::WriteObjectHidden(CQVSPlayer& player, ObjectId id)
{
    CQVSLastUpdateObject* const record = player.FindSentObjectState(id);
    if (record == nullptr || id == player.GetControlledObject()) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const found = server != nullptr ? server->FindGameObject(id) : nullptr;
    const CQVSObject* const object = found != nullptr ? found->AsServerObject() : nullptr;
    const CQVSObject* const controlled = CQVSPlayer::GetControlledObject(player);
    // An object still standing in the player's area is merely hidden. It counts as gone when it no
    // longer exists, is in another area, or the player controls nothing to compare it with.
    const bool gone = object == nullptr || controlled == nullptr || object->GetAreaId() != controlled->GetAreaId();
    // The drop is written before the removal, since the record it reads is the one being removed.
    WriteDeleteRecord(*record, gone);
    player.RemoveSentObjectState(id);
}

// Reports how far an area's objects have been sent, as a stage out of a count. Only a creature
// carries the flag that ends the reports, so without one nothing is written.
void CQVSMessage::WriteUpdateProgress(CQVSObject* controlled, const CQVSArea* area, std::uint8_t stage,
                                      std::uint8_t count)
{
    CQVSCreature* const creature = controlled != nullptr ? controlled->AsServerCreature() : nullptr;
    // With an area given, a creature already marked done gets no more reports of any stage.
    // Without one, stages short of the last are still written.
    if (creature == nullptr || (area != nullptr && creature->pendingAreaDone != 0)) {
        return;
    }
    // The last stage sets the mark, so it is reported once until something clears it: with a count
    // of 4, the first stage 4 is written and a second one is not.
    if (stage == count) {
        if (creature->pendingAreaDone != 0) {
            return;
        }
        creature->pendingAreaDone = 1;
    }
    WriteUInt8('W', 8);
    WriteUInt8(stage, 8);
    WriteUInt8(count, 8);
}
