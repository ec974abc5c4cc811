// A placeable's files: its "UTP " template, the fields of its instance file
// entry, and what it saves.
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "exobase/Quaternion.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFFieldWriter.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAnimation{"Animation"};
constinit const CResGFFLabel kLabelAppearance{"Appearance"};
constinit const CResGFFLabel kLabelConversation{"Conversation"};
constinit const CResGFFLabel kLabelCurrentHP{"CurrentHP"};
constinit const CResGFFLabel kLabelDescription{"Description"};
constinit const CResGFFLabel kLabelFaction{"Faction"};
constinit const CResGFFLabel kLabelHP{"HP"};
constinit const CResGFFLabel kLabelInventoryRes{"InventoryRes"};
constinit const CResGFFLabel kLabelItemList{"ItemList"};
constinit const CResGFFLabel kLabelLocName{"LocName"};
constinit const CResGFFLabel kLabelObjectId{"ObjectId"};
constinit const CResGFFLabel kLabelOnDisarm{"OnDisarm"};
constinit const CResGFFLabel kLabelOnTrapTriggered{"OnTrapTriggered"};
constinit const CResGFFLabel kLabelPortrait{"Portrait"};
constinit const CResGFFLabel kLabelPortraitId{"PortraitId"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelTemplateResRef{"TemplateResRef"};

// "AnimationState" 1 to 5, the animations of the states.
constexpr std::array<std::int32_t, 5> kStateAnimations = {10075, 10076, 10072, 10073, 10074};
// Turns a heading in degrees into the radians saved as "Bearing": 90 becomes about 1.5708.
constexpr float kDegreesToRadiansOnSave = 0.017453292f;
constexpr std::uint32_t kItemListStructId = 0;

// The scripts as the files name them, in the order they are saved; the
// trap's comes last, the disarm script among them.
constinit const std::array<std::pair<CResGFFLabel, std::size_t>, CQVSPlaceable::kScriptCount> kScriptLabels = {{
    {CResGFFLabel("OnClosed"), CQVSPlaceable::kOnClosed},
    {CResGFFLabel("OnDamaged"), CQVSPlaceable::kOnDamaged},
    {CResGFFLabel("OnDeath"), CQVSPlaceable::kOnDeath},
    {CResGFFLabel("OnHeartbeat"), CQVSPlaceable::kOnHeartbeat},
    {CResGFFLabel("OnInvDisturbed"), CQVSPlaceable::kOnInvDisturbed},
    {CResGFFLabel("OnLock"), CQVSPlaceable::kOnLock},
    {CResGFFLabel("OnMeleeAttacked"), CQVSPlaceable::kOnMeleeAttacked},
    {CResGFFLabel("OnOpen"), CQVSPlaceable::kOnOpen},
    {CResGFFLabel("OnSpellCastAt"), CQVSPlaceable::kOnSpellCastAt},
    {CResGFFLabel("OnUnlock"), CQVSPlaceable::kOnUnlock},
    {CResGFFLabel("OnUsed"), CQVSPlaceable::kOnUsed},
    {CResGFFLabel("OnUserDefined"), CQVSPlaceable::kOnUserDefined},
    {CResGFFLabel("OnDialog"), CQVSPlaceable::kOnDialog},
    {CResGFFLabel("OnEndDialogue"), CQVSPlaceable::kOnEndDialogue},
}};
// The disarm script is saved after "OnDeath".
constexpr std::size_t kDisarmSavedAfter = 3;

// The files hold script names as resource names while the script slots hold text, so each one read
// passes through here.
CExoText ScriptText(const CResName& name)
{
    return CExoText(name.GetText().GetChars());
}

} // namespace

// Returns 0 with the placeable unchanged if the file does not load or has no root struct.
// Otherwise ReadFields does the work, and templateMode decides how the item list is read.
std::int32_t CQVSPlaceable::ReadTemplate(const CResName& name, std::int32_t templateMode)
{
    CResGFF file(kTemplateResourceType, CExoText(kTemplateFileType), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    const std::int32_t read = ReadFields(file, root, templateMode);
    // A template that does not name itself is known by the name it was
    // read by.
    if (templateResRef.GetText().IsEmpty()) {
        templateResRef = name;
    }
    return read;
}

// Absent fields behave in two ways: some, such as the name, description and light state, keep
// their current value, others fall back to a fixed one, mostly 0. Each read overwrites found, so a
// test of it must directly follow the read it is about.
std::int32_t CQVSPlaceable::ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t templateMode)
{
    bool found = false;
    auto readFlag = [&](const char* label, std::int32_t fallback) {
        return static_cast<std::int32_t>(file.ReadUInt8(gffStruct, label, found, static_cast<std::uint8_t>(fallback)));
    };
    auto readByte = [&](const char* label, std::uint8_t fallback) {
        return file.ReadUInt8(gffStruct, label, found, fallback);
    };

    // The module files objects by tag, so the entry under the old tag has to go before tag
    // changes. The new tag is added once the fields are read.
    if (CQVSModule* const module = GetServerExoApp() != nullptr ? GetServerExoApp()->GetModule() : nullptr) {
        module->RemoveTaggedObject(tag, GetId());
    }
    tag = file.ReadText(gffStruct, kLabelTag, found, CExoText()).ToLower();
    templateResRef = file.ReadResName(gffStruct, kLabelTemplateResRef, found, CResName());
    name = file.ReadLocText(gffStruct, kLabelLocName, found, name);
    faction = file.ReadUInt32(gffStruct, kLabelFaction, found, 0);
    std::int32_t plotCandidate = readFlag("Invulnerable", plot);
    // "Plot" is read only when "Invulnerable" is absent: "Invulnerable" 0 with "Plot" 1 gives 0.
    if (!found) {
        plotCandidate = readFlag("Plot", plot);
    }
    min1Hp = readFlag("Min1HP", min1Hp);
    partyInteract = readFlag("PartyInteract", 0);
    // A placeable's file leaves out what is off: every lock and trap field
    // but the trap's type is 0 when absent.
    lock.ReadFields(file, gffStruct, CQVSLockRecord{});
    CQVSTrapRecord trapDefaults;
    trapDefaults.trapDisarmable = 0;
    trapDefaults.trapDetectable = 0;
    trapDefaults.trapOneShot = 0;
    trapDefaults.trapType = trap.trapType;
    trap.ReadFields(file, gffStruct, trapDefaults);
    useable = readFlag("Useable", 0);
    isStatic = readFlag("Static", 0);
    // Without a "Static" field the answer comes from useable, which must be read by now: useable 1
    // gives 0, useable 0 gives 1.
    if (!found) {
        isStatic = useable == 1 ? 0 : 1;
    }
    if (createdWithoutId != 0) {
        isStatic = 0;
    }
    // A static placeable is plot whatever its file says, so isStatic must have its final value
    // before this line.
    plot = isStatic == 1 ? 1 : plotCandidate;
    appearance = static_cast<std::uint8_t>(file.ReadUInt32(gffStruct, kLabelAppearance, found, 0));
    maxHitPoints = file.ReadInt16(gffStruct, kLabelHP, found, 0);
    SetHitPointsLeft(file.ReadInt16(gffStruct, kLabelCurrentHP, found, 0));
    hardness = readByte("Hardness", 0);
    fortitude = readByte("Fort", 0);
    will = readByte("Will", 0);
    reflex = readByte("Ref", 0);
    hasInventory = readFlag("HasInventory", 0);
    const std::uint16_t portraitId = file.ReadUInt16(gffStruct, kLabelPortraitId, found, kNoPortrait);
    // Ids 0xFFFE and 0xFFFF select no numbered portrait, and the name in "Portrait" is used
    // instead.
    if (portraitId < 0xFFFE) {
        SetPortraitId(portraitId);
    } else {
        SetPortraitResName(file.ReadResName(gffStruct, kLabelPortrait, found, CResName()));
    }
    conversation = file.ReadResName(gffStruct, kLabelConversation, found, CResName());
    bodyBag = readByte("BodyBag", bodyBag);
    dieWhenEmpty = readFlag("DieWhenEmpty", 0);
    // Every placeable is a ground pile, whatever its file says.
    readFlag("GroundPile", groundPile);
    groundPile = 1;
    SetLightState(readByte("LightState", GetLightState()));
    description = file.ReadLocText(gffStruct, kLabelDescription, found, description);
    // A script the file leaves out is replaced by the text of an empty name, so no script from
    // before the read stays in its slot.
    for (const auto& [label, index] : kScriptLabels) {
        scripts[index] = ScriptText(file.ReadResName(gffStruct, label, found, CResName()));
    }
    trap.disarmScript = ScriptText(file.ReadResName(gffStruct, kLabelOnDisarm, found, CResName()));
    trap.trapScript = ScriptText(file.ReadResName(gffStruct, kLabelOnTrapTriggered, found, CResName()));
    // It gets only a column name and works on the trap itself, so the trap's type and script must
    // already be read.
    trap.ResolveTrapScript("MineScript");
    isBodyBag = readFlag("IsBodyBag", isBodyBag);
    isCorpse = readFlag("IsCorpse", isCorpse);
    open = readFlag("Open", 0);
    // Three sources in falling rank: "Open" 1 forces the open animation, then "Animation" is taken
    // as it is, then "AnimationState" goes through the table. State 2 gives entry 1, 10076; states
    // 0 and 6 give kDefaultAnimation. With none of them present the animation stays as it was.
    if (open == 1) {
        ChangeAnimation(kAnimationOpen);
    } else {
        const std::int32_t animation = file.ReadInt32(gffStruct, kLabelAnimation, found, GetAnimation());
        if (found) {
            ChangeAnimation(animation);
        } else {
            const std::uint8_t state = readByte("AnimationState", 0);
            if (found) {
                ChangeAnimation(state >= 1 && state <= kStateAnimations.size() ? kStateAnimations[state - 1]
                                                                              : kDefaultAnimation);
            }
        }
    }
    ReadItemList(file, gffStruct, templateMode);

    // Registers the placeable under the tag just read, the counterpart of the removal at the top.
    if (CQVSModule* const module = GetServerExoApp() != nullptr ? GetServerExoApp()->GetModule() : nullptr) {
        module->AddTaggedObject(tag, GetId());
    }
    ApplyHardness();
    return 1;
}

// In template mode an entry only names an item's own template in "InventoryRes"; otherwise the
// entry holds the whole saved item. Items already held are not cleared, so the list adds to them.
// An absent list adds nothing.
void CQVSPlaceable::ReadItemList(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t templateMode)
{
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, kLabelItemList)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(list);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            // An entry that cannot be fetched is skipped and the rest are still read.
            continue;
        }
        bool found = false;
        // An entry without an "ObjectId" passes kInvalidObjectId on, and the item is made with
        // whatever id UsableSavedId returns.
        const ObjectId id = CQVSItem::UsableSavedId(file.ReadUInt32(element, kLabelObjectId, found, kInvalidObjectId));
        auto made = std::make_unique<CQVSItem>(id);
        std::int32_t read = 0;
        if (templateMode != 0) {
            const CResName name = file.ReadResName(element, kLabelInventoryRes, found, CResName());
            // found now tells whether "InventoryRes" was there; an entry without it counts as
            // unread.
            read = found ? made->ReadTemplate(name) : 0;
        } else {
            read = made->ReadFromItemListEntry(file, element);
        }
        if (read == 0) {
            // The item is still owned by made, so leaving this pass deletes it.
            continue;
        }
        CQVSItem* item = made.get();
        // The repository owns what it took, and deletes a stack that merged
        // into a held one.
        if (TakeItemIntoInventory(item, kInvalidObjectId, 1) != 0) {
            made.release();
        }
    }
}

// Writes the fields ReadFields looks for, along with the position, bearing and body bag
// visibility, which it does not read. "Invulnerable" is not written here, so the plot flag comes
// back through "Plot". It cannot be const, because it also updates bearing.
std::int32_t CQVSPlaceable::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct)
{
    CResGFFFieldWriter write(file, gffStruct);
    write.Text("Tag", tag);
    write.ResName("TemplateResRef", templateResRef);
    write.LocText("LocName", name);
    write.UInt32("Faction", faction);
    write.UInt8("Plot", plot);
    write.UInt8("Min1HP", min1Hp);
    lock.WriteFields(write, false);
    trap.WriteFields(write);
    write.UInt8("Useable", useable);
    write.UInt8("Static", isStatic);
    write.UInt8("GroundPile", groundPile);
    write.UInt32("Appearance", appearance);
    write.Int16("HP", maxHitPoints);
    // Temporary hit points are not kept: they would come back permanent.
    write.Int16("CurrentHP", GetHitPointsLeft(1));
    write.UInt8("Hardness", hardness);
    write.UInt8("Fort", fortitude);
    write.UInt8("Will", will);
    write.UInt8("Ref", reflex);
    write.UInt8("HasInventory", hasInventory);
    write.UInt8("Open", open);
    write.UInt8("PartyInteract", partyInteract);
    // Just one of the two portrait fields is written. When the id is left out, reading falls back
    // to kNoPortrait.
    if (GetPortraitId() == kNoPortrait) {
        write.ResName("Portrait", GetPortraitResName());
    } else {
        write.UInt16("PortraitId", GetPortraitId());
    }
    write.ResName("Conversation", conversation);
    write.UInt8("BodyBag", bodyBag);
    write.UInt8("DieWhenEmpty", dieWhenEmpty);
    write.UInt8("LightState", GetLightState());
    write.LocText("Description", description);
    for (std::size_t position = 0; position < kScriptLabels.size(); ++position) {
        write.Script(kScriptLabels[position].first, scripts[kScriptLabels[position].second]);
        // "OnDeath" stands at position 2, and 2 + 1 is 3, so "OnDisarm" lands between "OnDeath"
        // and "OnHeartbeat".
        if (position + 1 == kDisarmSavedAfter) {
            write.Script("OnDisarm", trap.disarmScript);
        }
    }
    write.Script("OnTrapTriggered", trap.trapScript);
    // Written even for an open placeable, where reading ignores it because "Open" 1 ranks higher.
    write.Int32("Animation", GetAnimation());
    // The item list goes to the file directly and not through the writer, so its result has to be
    // added to the writer's by hand.
    write.Require(SaveItemList(file, gffStruct) != 0);
    // The field is refreshed from the orientation on every save, so a turn made since the last one
    // is not lost.
    bearing = HeadingDegreesOf(GetOrientation()) * kDegreesToRadiansOnSave;
    write.Float("Bearing", bearing);
    write.Float("X", GetPosition().x);
    write.Float("Y", GetPosition().y);
    write.Float("Z", GetPosition().z);
    write.UInt8("IsBodyBag", isBodyBag);
    write.UInt8("IsBodyBagVisible", isBodyBagVisible);
    write.UInt8("IsCorpse", isCorpse);
    return write.Ok() ? 1 : 0;
}

// With nothing held no list is written and the save still succeeds, since ReadItemList takes an
// absent list as no items.
std::int32_t CQVSPlaceable::SaveItemList(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    if (m_itemRepository == nullptr || m_itemRepository->GetCount() == 0) {
        return 1;
    }
    CResGFFList list;
    if (!file.WriteList(list, gffStruct, "ItemList")) {
        return 0;
    }
    bool ok = true;
    for (std::int32_t position = 0; position < m_itemRepository->GetCount(); ++position) {
        const CQVSItem* const item = m_itemRepository->GetItemAt(position);
        CResGFFStruct element;
        if (item == nullptr) {
            // An empty position adds no element, so the saved list can be shorter than the
            // repository's count.
            continue;
        }
        // The order matters: the element must be appended before anything is written into it, and
        // the first failure skips the rest for that item. The loop goes on with the other items,
        // but the result is then 0.
        if (!file.AppendListItem(element, list, kItemListStructId) ||
            !file.WriteUInt32(element, item->GetId(), "ObjectId") || item->SaveToGff(file, element) == 0) {
            ok = false;
        }
    }
    return ok ? 1 : 0;
}
