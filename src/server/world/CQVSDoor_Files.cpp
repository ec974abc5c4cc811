// A door's files: its "UTD " template, the fields of its instance-file
// entry, what it saves, and the model its appearance rows name.
#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "exobase/CExoSystem.h"
#include "resources/C2DA.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFFieldWriter.h"
#include "resources/CResGFFStruct.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVDoorSurfaceMesh.h"
#include "server/world/CQVSDoor.h"
#include "server/world/FixedObjectEvents.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAppearance{"Appearance"};
constinit const CResGFFLabel kLabelBearing{"Bearing"};
constinit const CResGFFLabel kLabelConversation{"Conversation"};
constinit const CResGFFLabel kLabelCurrentHP{"CurrentHP"};
constinit const CResGFFLabel kLabelDescription{"Description"};
constinit const CResGFFLabel kLabelFaction{"Faction"};
constinit const CResGFFLabel kLabelHP{"HP"};
constinit const CResGFFLabel kLabelHardness{"Hardness"};
constinit const CResGFFLabel kLabelInvulnerable{"Invulnerable"};
constinit const CResGFFLabel kLabelLinkedTo{"LinkedTo"};
constinit const CResGFFLabel kLabelLinkedToFlags{"LinkedToFlags"};
constinit const CResGFFLabel kLabelLinkedToModule{"LinkedToModule"};
constinit const CResGFFLabel kLabelLoadScreenID{"LoadScreenID"};
constinit const CResGFFLabel kLabelLocName{"LocName"};
constinit const CResGFFLabel kLabelOpenState{"OpenState"};
constinit const CResGFFLabel kLabelPlot{"Plot"};
constinit const CResGFFLabel kLabelPortrait{"Portrait"};
constinit const CResGFFLabel kLabelPortraitId{"PortraitId"};
constinit const CResGFFLabel kLabelStatic{"Static"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelTemplateResRef{"TemplateResRef"};
constinit const CResGFFLabel kLabelTransitionDestination{"TransitionDestination"};

constexpr std::uint16_t kResourceTypeUtd = 2042;
constexpr const char* kFileTypeUtd = "UTD ";
// Compared with the table cell after that is put in lower case, so this text must stay lower case.
constexpr const char* kBustedAnimation = "busted";

// Where a script of the files lives: one of the door's own, or the trap
// record's trap or disarm script.
enum class ScriptSlot : std::uint8_t { Own, Trap, Disarm };

// Ties a file label to the place where the script is kept. The script member is an index only when
// slot is Own; the trap and disarm rows hold kScriptCount, which is past the end of the door's
// scripts.
struct ScriptField {
    CResGFFLabel label;
    ScriptSlot slot;
    CQVSDoor::Script script;
};

// The scripts in the order the files hold them.
constinit const std::array<ScriptField, 15> kScriptFields = {{
    {CResGFFLabel("OnClosed"), ScriptSlot::Own, CQVSDoor::kOnClosed},
    {CResGFFLabel("OnDamaged"), ScriptSlot::Own, CQVSDoor::kOnDamaged},
    {CResGFFLabel("OnDeath"), ScriptSlot::Own, CQVSDoor::kOnDeath},
    {CResGFFLabel("OnDisarm"), ScriptSlot::Disarm, CQVSDoor::kScriptCount},
    {CResGFFLabel("OnHeartbeat"), ScriptSlot::Own, CQVSDoor::kOnHeartbeat},
    {CResGFFLabel("OnLock"), ScriptSlot::Own, CQVSDoor::kOnLock},
    {CResGFFLabel("OnMeleeAttacked"), ScriptSlot::Own, CQVSDoor::kOnMeleeAttacked},
    {CResGFFLabel("OnOpen"), ScriptSlot::Own, CQVSDoor::kOnOpen},
    {CResGFFLabel("OnSpellCastAt"), ScriptSlot::Own, CQVSDoor::kOnSpellCastAt},
    {CResGFFLabel("OnTrapTriggered"), ScriptSlot::Trap, CQVSDoor::kScriptCount},
    {CResGFFLabel("OnUnlock"), ScriptSlot::Own, CQVSDoor::kOnUnlock},
    {CResGFFLabel("OnUserDefined"), ScriptSlot::Own, CQVSDoor::kOnUserDefined},
    {CResGFFLabel("OnClick"), ScriptSlot::Own, CQVSDoor::kOnClick},
    {CResGFFLabel("OnFailToOpen"), ScriptSlot::Own, CQVSDoor::kOnFailToOpen},
    {CResGFFLabel("OnDialog"), ScriptSlot::Own, CQVSDoor::kOnDialog},
}};

CExoText& ScriptOf(CQVSDoor& door, const ScriptField& field)
{
    // Trap and Disarm must return before the last line: their script value is kScriptCount, 13,
    // and the array of 13 ends at index 12.
    switch (field.slot) {
    case ScriptSlot::Trap:
        return door.trap.trapScript;
    case ScriptSlot::Disarm:
        return door.trap.disarmScript;
    case ScriptSlot::Own:
        break;
    }
    return door.scripts[field.script];
}

const CExoText& ScriptOf(const CQVSDoor& door, const ScriptField& field)
{
    return ScriptOf(const_cast<CQVSDoor&>(door), field);
}

// Reads a one-byte field into a wider member; absent keeps the member.
template <typename Member>
void ReadByte(const CResGFF& file, const CResGFFStruct& gffStruct, const char* label, Member& member)
{
    // The member's current value is handed in as the default and passes through eight bits on the
    // way, so it has to lie within 0 to 255 to survive an absent field.
    bool found = false;
    member = static_cast<Member>(file.ReadUInt8(gffStruct, label, found, static_cast<std::uint8_t>(member)));
}


} // namespace

std::int32_t CQVSDoor::LoadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t templateMode)
{
    bool found = false;
    if (templateMode != 0) {
        const CResName templateName = file.ReadResName(gffStruct, kLabelTemplateResRef, found, CResName());
        // A missing template ends the load here, before RegisterTag, so the dropped entry adds
        // nothing to the tag table.
        if (!found || ReadTemplate(templateName) == 0) {
            return 0;
        }
        // The entry's transition overrides the template's.
        transitionDestination = file.ReadLocText(gffStruct, kLabelTransitionDestination, found, transitionDestination);
        // These three do not fall back on the template as transitionDestination does. A template
        // with LinkedToFlags 2 whose entry has no such field ends up with 0, and IsAreaTransition
        // then answers 0.
        linkedTo = FixedObjectEvents::PlainLinkName(file.ReadText(gffStruct, kLabelLinkedTo, found, CExoText()), "Door", "LinkedTo");
        linkedToFlags = file.ReadUInt8(gffStruct, kLabelLinkedToFlags, found, 0);
        linkedToModule = FixedObjectEvents::PlainLinkName(
            file.ReadResName(gffStruct, kLabelLinkedToModule, found, CResName()).GetText(), "Door", "LinkedToModule");
        // A cached id belongs to the previous link; if it still named a door,
        // ResolveTransitionTarget would return that door without looking up the new tag.
        transitionTargetId = kInvalidObjectId;
    } else {
        ReadFields(file, gffStruct, 0);
    }
    // Comes last because the tag is known only once the fields are read.
    RegisterTag();
    return 1;
}

std::int32_t CQVSDoor::ReadTemplate(const CResName& name)
{
    CResGFF file(kResourceTypeUtd, CExoText(kFileTypeUtd), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    // Set before the fields are read, because ReadFields uses it as the default: a template
    // without a TemplateResRef of its own leaves the name it was read by.
    templateResRef = name;
    ReadFields(file, root, 1);
    return 1;
}

void CQVSDoor::ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t templateMode)
{
    bool found = false;
    // Saves made before doors kept their template have none.
    templateResRef = file.ReadResName(gffStruct, kLabelTemplateResRef, found, templateResRef);
    appearance = static_cast<std::uint8_t>(file.ReadUInt32(gffStruct, kLabelAppearance, found, appearance));
    ReadByte(file, gffStruct, "GenericType", genericType);
    // visibleModel still holds its value from before this read, since LoadWalkmeshes sets it near
    // the end; ApplyLoadedState then forces state 3 if the model is not visible. Both states are
    // set together, as a loaded door has no swing to finish. An absent field leaves the states and
    // the animation alone.
    const std::uint8_t openState = file.ReadUInt8(gffStruct, kLabelOpenState, found, m_openState);
    if (found) {
        const std::uint8_t state = visibleModel != 0 ? openState : kStateDestroyed;
        m_openState = state;
        m_pendingOpenState = state;
        if (state <= kStateDestroyed) {
            ChangeAnimation(AnimationOfState(state));
        }
    }
    bearing = file.ReadFloat(gffStruct, kLabelBearing, found, bearing);
    faction = file.ReadUInt32(gffStruct, kLabelFaction, found, faction);
    ReadByte(file, gffStruct, "Fort", fortitude);
    ReadByte(file, gffStruct, "Will", will);
    ReadByte(file, gffStruct, "Ref", reflex);
    maxHitPoints = file.ReadInt16(gffStruct, kLabelHP, found, maxHitPoints);
    // Temporary hit points come from effects and are never read back as
    // the door's own.
    std::int32_t current = file.ReadInt16(gffStruct, kLabelCurrentHP, found,
                                          static_cast<std::int16_t>(GetHitPointsLeft(1)));
    // Only a template is clamped: HP 20 with CurrentHP 60 gives 20 there, while an instance entry
    // with the same numbers keeps 60.
    if (templateMode != 0) {
        current = std::min<std::int32_t>(current, maxHitPoints);
    }
    SetHitPointsLeft(current);
    // Invulnerable, when present, decides even if it is 0; only without it does Plot count, and
    // without both the door keeps its flag. A static door is plot whatever either field says.
    std::int32_t plotCandidate = file.ReadUInt8(gffStruct, kLabelInvulnerable, found, 0);
    if (!found) {
        plotCandidate = file.ReadUInt8(gffStruct, kLabelPlot, found, static_cast<std::uint8_t>(plot));
    }
    isStatic = file.ReadUInt8(gffStruct, kLabelStatic, found, 0);
    plot = isStatic != 0 ? 1 : plotCandidate;
    ReadByte(file, gffStruct, "Min1HP", min1Hp);
    // An absent lock or trap field keeps the door's value.
    lock.ReadFields(file, gffStruct, lock);
    // Lower case here matches the lowered linkedTo that ResolveTransitionTarget searches for.
    tag = file.ReadText(gffStruct, kLabelTag, found, tag).ToLower();
    // An absent Conversation clears the door's own, just as absent Static, Hardness and
    // LoadScreenID fields give 0 instead of keeping a value.
    conversation = file.ReadResName(gffStruct, kLabelConversation, found, CResName());
    const std::uint16_t portraitId = file.ReadUInt16(gffStruct, kLabelPortraitId, found, kNoPortrait);
    // An id below 0xFFFE is used as a number, with 0 replaced by the default, 558. The two highest
    // values send the read to the Portrait name instead, and to the default when that is empty
    // too.
    if (portraitId < 0xFFFE) {
        SetPortraitId(portraitId != 0 ? portraitId : kDefaultPortrait);
    } else {
        const CResName portrait = file.ReadResName(gffStruct, kLabelPortrait, found, CResName());
        if (portrait.IsSet()) {
            SetPortraitResName(portrait);
        } else {
            SetPortraitId(kDefaultPortrait);
        }
    }
    hardness = file.ReadUInt8(gffStruct, kLabelHardness, found, 0);
    name = file.ReadLocText(gffStruct, kLabelLocName, found, name);
    description = file.ReadLocText(gffStruct, kLabelDescription, found, description);
    // An absent script keeps what its slot held, so scripts a new door's file leaves out stay
    // "default".
    for (const ScriptField& field : kScriptFields) {
        CExoText& script = ScriptOf(*this, field);
        script = file.ReadResName(gffStruct, field.label, found, CResName(script)).GetText();
    }
    trap.ReadFields(file, gffStruct, trap);
    // Runs after the script loop and the trap fields, so that it works on the values just loaded.
    trap.ResolveTrapScript("MineScript");
    linkedToFlags = file.ReadUInt8(gffStruct, kLabelLinkedToFlags, found, 0);
    linkedTo = FixedObjectEvents::PlainLinkName(file.ReadText(gffStruct, kLabelLinkedTo, found, CExoText()), "Door", "LinkedTo");
    transitionDestination = file.ReadLocText(gffStruct, kLabelTransitionDestination, found, transitionDestination);
    const CResName module = file.ReadResName(gffStruct, kLabelLinkedToModule, found, CResName());
    if (found) {
        linkedToModule = FixedObjectEvents::PlainLinkName(module.GetText(), "Door", "LinkedToModule");
    }
    transitionTargetId = kInvalidObjectId;
    loadScreenId = file.ReadUInt16(gffStruct, kLabelLoadScreenID, found, 0);

    // LoadWalkmeshes needs appearance and genericType, and ApplyLoadedState needs the visibleModel
    // it finds, so both follow the fields and keep this order. Neither computes the box, so a door
    // has to be loaded before AddToArea places it.
    LoadWalkmeshes();
    ApplyLoadedState();
}

void CQVSDoor::LoadWalkmeshes()
{
    CExoText model;
    if (appearance != 0) {
        if (const C2DA* const types = GetRulesTable(CQVRulesTableSet::DoorTypes)) {
            types->GetString(appearance, CExoText("Model"), model);
            std::int32_t visible = 1;
            // The door counts as visible unless the table gives 0; a cell that cannot be read
            // leaves it at 1.
            visibleModel = types->GetInt(appearance, CExoText("VisibleModel"), visible) ? visible : 1;
        }
        preciseUse = 0;
    } else if (const C2DA* const generic = GetRulesTable(CQVRulesTableSet::GenericDoors)) {
        generic->GetString(genericType, CExoText("ModelName"), model);
        std::int32_t precise = 0;
        preciseUse = generic->GetInt(genericType, CExoText("PreciseUse"), precise) && precise != 0 ? 1 : 0;
    }
    for (std::size_t state = 0; state < m_walkmeshes.size(); ++state) {
        // New objects replace the old ones, so a pointer from GetWalkmesh does not outlive this
        // call. The state number given to the constructor tells apart three walkmeshes that share
        // one model name.
        m_walkmeshes[state] = std::make_unique<CQVDoorSurfaceMesh>(static_cast<int>(state));
        m_walkmeshes[state]->SetWalkmeshResName(CResName(model.GetChars()));
        m_walkmeshes[state]->LoadWalkmesh(0);
        m_walkmeshes[state]->ComputeFacePlanes();
    }
}

void CQVSDoor::ApplyLoadedState()
{
    if (hardness != 0) {
        FixedObjectEvents::ApplyHardness(*this, hardness);
    }
    if (visibleModel == 0) {
        // A door without a model is never anything but gone; its current
        // state follows at once, there being no swing to wait for.
        m_pendingOpenState = kStateDestroyed;
        m_openState = kStateDestroyed;
        ChangeAnimation(kAnimationDestroyed);
        // Plot makes IsDead answer 0 and TakeDamage do nothing, so a door without a visible model
        // cannot be brought down by damage.
        plot = 1;
    }
    if (isStatic != 0) {
        CExoText staticAnimation;
        if (const C2DA* const generic = GetRulesTable(CQVRulesTableSet::GenericDoors)) {
            generic->GetString(genericType, CExoText("StaticAnim"), staticAnimation);
        }
        // Comes after the state's animation so that it wins: the door shows the busted pose while
        // m_openState keeps its value. GetNearestUsePoint has no walkmesh for this pose and goes
        // on to the closed state's points.
        if (staticAnimation.ToLower() == kBustedAnimation) {
            ChangeAnimation(kAnimationBusted);
        }
    }
}

std::int32_t CQVSDoor::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFFieldWriter write(file, gffStruct);
    write.ResName("TemplateResRef", templateResRef);
    write.UInt32("Appearance", appearance);
    write.UInt8("GenericType", genericType);
    // The current state and not the pending one: a door saved in mid-swing loads in the state it
    // was leaving.
    write.UInt8("OpenState", m_openState);
    write.Float("Bearing", bearing);
    write.Float("X", GetPosition().x);
    write.Float("Y", GetPosition().y);
    write.Float("Z", GetPosition().z);
    write.UInt32("Faction", faction);
    write.UInt8("Fort", fortitude);
    write.UInt8("Will", will);
    write.UInt8("Ref", reflex);
    write.Int16("HP", maxHitPoints);
    // Without the temporary hit points, which their effects bring back.
    write.Int16("CurrentHP", GetHitPointsLeft(1));
    // Only Plot is written here; on loading, ReadFields falls through to it when the entry has no
    // Invulnerable field.
    write.UInt8("Plot", plot);
    write.UInt8("Min1HP", min1Hp);
    lock.WriteFields(write, true);
    write.Text("Tag", tag);
    write.ResName("Conversation", conversation);
    write.UInt16("PortraitId", GetPortraitId());
    if (GetPortraitId() == kNoPortrait) {
        // A portrait named by resource is kept by its name.
        write.ResName("Portrait", GetPortraitResName());
    }
    write.UInt8("Hardness", hardness);
    for (const ScriptField& field : kScriptFields) {
        write.Script(field.label, ScriptOf(*this, field));
    }
    trap.WriteFields(write);
    write.UInt8("LinkedToFlags", linkedToFlags);
    write.Text("LinkedTo", linkedTo);
    write.ResName("LinkedToModule", CResName(linkedToModule));
    write.UInt16("LoadScreenID", loadScreenId);
    write.LocText("LocName", name);
    write.LocText("Description", description);
    write.UInt8("Static", isStatic);
    write.LocText("TransitionDestination", transitionDestination);
    // One test at the end stands for the writes above, including those the lock and the trap made
    // through the same writer.
    return write.Ok() ? 1 : 0;
}
