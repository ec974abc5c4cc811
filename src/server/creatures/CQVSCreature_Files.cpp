// The creature's file fields: a template ("UTC ") read when an area, a
// script or the party makes a creature, and the instance a saved game or a
// companion file keeps, written into a struct and read back. The statistics
// read and write their own fields in the same struct; a template or an
// instance whose statistics cannot load is refused.
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "resources/C2DA.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFFieldWriter.h"
#include "resources/CResGFFList.h"
#include "resources/CResName.h"
#include "resources/GffFloatTriple.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPathSearch.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAmbientAnimState{"AmbientAnimState"};
constinit const CResGFFLabel kLabelAnimation{"Animation"};
constinit const CResGFFLabel kLabelCreatnScrptFird{"CreatnScrptFird"};
constinit const CResGFFLabel kLabelCreatureSize{"CreatureSize"};
constinit const CResGFFLabel kLabelDeadSelectable{"DeadSelectable"};
constinit const CResGFFLabel kLabelDropable{"Dropable"};
constinit const CResGFFLabel kLabelEquippedRes{"EquippedRes"};
constinit const CResGFFLabel kLabelInventoryRes{"InventoryRes"};
constinit const CResGFFLabel kLabelIsDestroyable{"IsDestroyable"};
constinit const CResGFFLabel kLabelIsRaiseable{"IsRaiseable"};
constinit const CResGFFLabel kLabelListening{"Listening"};
constinit const CResGFFLabel kLabelPMAppearance{"PM_Appearance"};
constinit const CResGFFLabel kLabelPMIsDisguised{"PM_IsDisguised"};

constinit const CResGFFLabel kTagLabel{"Tag"};
constinit const CResGFFLabel kTemplateLabel{"TemplateResRef"};
constinit const CResGFFLabel kStealthModeLabel{"StealthMode"};
constinit const CResGFFLabel kJoiningXPLabel{"JoiningXP"};

// The fourteen event scripts and their fields, in the order they are saved.
constinit const std::array<std::pair<CResGFFLabel, CExoText CQVSCreature::*>, CQVSCreature::kScriptCount> kScriptFields = {{
    {CResGFFLabel("ScriptHeartbeat"), &CQVSCreature::scriptHeartbeat},
    {CResGFFLabel("ScriptOnNotice"), &CQVSCreature::scriptOnNotice},
    {CResGFFLabel("ScriptSpellAt"), &CQVSCreature::scriptSpellAt},
    {CResGFFLabel("ScriptAttacked"), &CQVSCreature::scriptAttacked},
    {CResGFFLabel("ScriptDamaged"), &CQVSCreature::scriptDamaged},
    {CResGFFLabel("ScriptDisturbed"), &CQVSCreature::scriptDisturbed},
    {CResGFFLabel("ScriptEndRound"), &CQVSCreature::scriptEndRound},
    {CResGFFLabel("ScriptDialogue"), &CQVSCreature::scriptDialogue},
    {CResGFFLabel("ScriptSpawn"), &CQVSCreature::scriptSpawn},
    {CResGFFLabel("ScriptRested"), &CQVSCreature::scriptRested},
    {CResGFFLabel("ScriptDeath"), &CQVSCreature::scriptDeath},
    {CResGFFLabel("ScriptUserDefine"), &CQVSCreature::scriptUserDefine},
    {CResGFFLabel("ScriptOnBlocked"), &CQVSCreature::scriptOnBlocked},
    {CResGFFLabel("ScriptEndDialogue"), &CQVSCreature::scriptEndDialogue},
}};

// An instance's defaults where its fields are missing.
constexpr std::int32_t kInstanceCreatureSize = 3;
constexpr std::int32_t kInstanceAnimation = 10000;
// The template spawned in place of one the data lacks.
constexpr const char* kFallbackTemplate = "ZB_BADGER";
constinit const CResGFFLabel kFollowInfoLabel{"FollowInfo"};
// AI levels: an idle creature, and one a player steers.
constexpr std::uint32_t kAiLevelIdle = 2;
constexpr std::uint32_t kAiLevelPlayer = 4;
// The racial-type marker effect, present for the creature's whole life.
constexpr std::uint16_t kEffectRacialType = 68;
// A creature loaded at 0 hit points or fewer lies dead; a player character
// above -10 is only dying and may still act.
constexpr std::int32_t kAnimationDead = 10008;
constexpr std::int32_t kDyingHitPoints = -10;
// The faction of the player's side, and the one a creature of an unknown
// faction joins.
constexpr std::int32_t kPlayerFaction = 0;
constexpr std::int32_t kFallbackFaction = 1;
// The movement-rate row that stands for the appearance's own rate.
constexpr std::uint32_t kAppearanceMovementRate = 7;

constinit const CResGFFLabel kEquippedListLabel{"Equip_ItemList"};
constinit const CResGFFLabel kCarriedListLabel{"ItemList"};
constinit const CResGFFLabel kItemIdLabel{"ObjectId"};
// The items one of a creature's lists gives: each is merged with those
// before it.
constexpr std::uint32_t kMaxListedItems = 4096;

// One element of an item list: the item's id, then its own fields.
bool WriteItemElement(CResGFF& file, CResGFFList& list, std::uint32_t structId, const CQVSItem& item)
{
    CResGFFStruct element;
    return file.AppendListItem(element, list, structId) && file.WriteUInt32(element, item.GetId(), kItemIdLabel) &&
           item.SaveToGff(file, element) != 0;
}

// What an item list element gives: an item of this creature it holds
// already (read again in place), or a new item.
struct ListedItem {
    CQVSItem* held = nullptr;
    std::unique_ptr<CQVSItem> made;
};

// The item an element names. With idsFromFile the saved id is taken: an
// item the creature already holds under it is that item; another live
// object keeps its id and the new item gets a fresh one. A template's
// element names an item template and says whether the item may be dropped
// (not unless it says so); any other holds the item's fields. Nothing when
// the element cannot be read.
ListedItem ReadItemElement(const CResGFF& file, const CResGFFStruct& element, ObjectId creature,
                           std::int32_t idsFromFile, std::int32_t templateFlag, CResGFFLabelRef templateLabel)
{
    bool found = false;
    ListedItem listed;
    ObjectId id = kInvalidObjectId;
    if (idsFromFile != 0) {
        const ObjectId saved = file.ReadUInt32(element, kItemIdLabel, found, kInvalidObjectId);
        CServerExoApp* const server = GetServerExoApp();
        CQVSItem* const held = server != nullptr && saved != kInvalidObjectId ? server->FindItem(saved) : nullptr;
        if (held != nullptr && held->possessor == creature) {
            listed.held = held;
            return listed;
        }
        id = CQVSItem::UsableSavedId(saved);
    }
    auto item = std::make_unique<CQVSItem>(id);
    if (templateFlag != 0) {
        const CResName name = file.ReadResName(element, templateLabel, found, CResName());
        if (!found || item->ReadTemplate(name) == 0) {
            return listed;
        }
        item->SetFlag(CQVSItem::kFlagDropable, file.ReadUInt8(element, kLabelDropable, found, 0) != 0);
    } else if (item->ReadFromItemListEntry(file, element) == 0) {
        return listed;
    }
    listed.made = std::move(item);
    return listed;
}

// Hands each item of the list that can be read to take, with its element's
// struct id; the others are dropped one by one.
template <typename Take>
void ForEachItemElement(const CResGFF& file, const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                        CResGFFLabelRef templateLabel, ObjectId creature, std::int32_t idsFromFile,
                        std::int32_t templateFlag, Take take)
{
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, label)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(list);
    if (count > kMaxListedItems) {
        CExoText text;
        text.Format("CQVSCreature: a creature's \"%s\" of %u items is cut at %u", label.GetText(), count,
                    static_cast<unsigned>(kMaxListedItems));
        ReportServerWarning(__LINE__, __FILE__, text);
    }
    for (std::uint32_t index = 0; index < count && index < kMaxListedItems; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        ListedItem listed = ReadItemElement(file, element, creature, idsFromFile, templateFlag, templateLabel);
        if (listed.held != nullptr || listed.made != nullptr) {
            take(std::move(listed), file.GetStructId(element));
        }
    }
}

CQVSModule* CurrentModule()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetModule() : nullptr;
}

// Moves the creature to the AI level unless it is there.
void ChangeAiLevelOf(CQVSCreature& creature, std::uint32_t level)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr && creature.aiLevel != static_cast<std::int32_t>(level)) {
        server->GetAIMaster()->ChangeObjectLevel(&creature, level);
    }
}

// A creature read again files its tag afresh: the tag it had leaves the
// module's table first.
void ForgetTag(const CQVSCreature& creature)
{
    if (CQVSModule* const module = CurrentModule()) {
        module->RemoveTaggedObject(creature.tag, creature.GetId());
    }
}

} // namespace

bool CQVSCreature::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct)
{
    // The instance is written as of a creature no player steers; the
    // creature is steered again afterwards with a fresh follow record.
    const std::int32_t controlled = playerControlled;
    playerControlled = 0;
    m_followInfo.reset();
    ChangeAiLevelOf(*this, kAiLevelIdle);

    CResGFFFieldWriter write(file, gffStruct);
    write.Text(kTagLabel, tag);
    write.ResName(kTemplateLabel, templateResRef);
    write.Require(GetStatistics().Save(file, gffStruct));
    write.UInt8("DetectMode", detectMode);
    write.UInt8(kStealthModeLabel, stealthMode);
    write.Int32("CreatureSize", creatureSize);
    write.UInt8("IsDestroyable", destroyable);
    write.UInt8("IsRaiseable", raisable);
    write.UInt8("DeadSelectable", selectableWhenDead);
    for (const auto& [label, member] : kScriptFields) {
        write.Script(label, this->*member);
    }
    write.Require(SaveItemLists(file, gffStruct));
    write.Require(SavePerceptionList(file, gffStruct));
    // Always present; the round fills it only while one runs.
    CResGFFStruct round;
    write.Require(file.WriteStruct(round, gffStruct, "CombatRoundData", CQVSCombatRound::kSaveStructId));
    GetCombatRound().Save(file, round);
    write.UInt32("AreaId", GetAreaId());
    write.UInt8("AmbientAnimState", ambientAnimState);
    write.Int32("Animation", GetAnimation());
    write.UInt8("CreatnScrptFird", spawnScriptFired);
    write.UInt8("PM_IsDisguised", isDisguised);
    if (isDisguised == 1) {
        write.UInt16("PM_Appearance", disguiseAppearance);
    }
    write.UInt8("Listening", listening);
    SaveListenPatterns(file, gffStruct);
    write.Require(WriteFloatTriple(file, gffStruct, kGffPosition, GetPosition()));
    write.Require(WriteFloatTriple(file, gffStruct, kGffOrientation, GetOrientation()));
    write.Int32(kJoiningXPLabel, joiningXP);

    SetPlayerControlled(controlled, 1);
    if (m_followInfo != nullptr) {
        write.Require(m_followInfo->Save(file, gffStruct));
    }
    SaveCommonBlock(file, gffStruct);
    return write.Ok();
}

std::int32_t CQVSCreature::ReadTemplate(const CResName& name, std::int32_t templateFlag)
{
    auto file = std::make_unique<CResGFF>(kTemplateResourceType, CExoText(kTemplateFileType), name);
    CResName readName = name;
    // A kind of creature the data lacks is spawned as the stand-in kind; a
    // creature's own file (a companion, the player character) has none.
    if (!file->IsLoaded() && templateFlag != 0) {
        readName = CResName(kFallbackTemplate);
        file = std::make_unique<CResGFF>(kTemplateResourceType, CExoText(kTemplateFileType), readName);
    }
    CResGFFStruct root;
    if (!file->IsLoaded() || !file->GetRootStruct(root)) {
        return 0;
    }
    bool found = false;
    ForgetTag(*this);
    tag = file->ReadText(root, kTagLabel, found, tag);
    templateResRef = file->ReadResName(root, kTemplateLabel, found, readName);
    if (GetStatistics().Load(*file, root) != CQVSCreatureStatistics::kLoadOk) {
        return 0;
    }
    ApplyAppearanceRadii();
    ReadScriptSlots(*file, root);
    ReadItemLists(*file, root, 0, 1, templateFlag);
    GetStatistics().ReadKnownSpells(*file, root);
    ReadDisguise(*file, root);
    ReadStealthMode(*file, root);
    LoadCommonBlock(*file, root);
    SetPosition(ReadFloatTriple(*file, root, kGffPosition, Vector{}), 0);
    const Vector facing = ReadFloatTriple(*file, root, kGffOrientation, Vector{});
    if (facing.x != 0.0f || facing.y != 0.0f || facing.z != 0.0f) {
        SetOrientation(facing);
    }
    joiningXP = file->ReadInt32(root, kJoiningXPLabel, found, 0);
    CompleteLoad();
    return 1;
}

std::int32_t CQVSCreature::LoadInstance(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t restoring)
{
    bool found = false;
    ForgetTag(*this);
    tag = file.ReadText(gffStruct, kTagLabel, found, tag);
    // Saves made before creatures kept their template have none.
    templateResRef = file.ReadResName(gffStruct, kTemplateLabel, found, templateResRef);
    if (GetStatistics().Load(file, gffStruct) != CQVSCreatureStatistics::kLoadOk) {
        return 0;
    }
    ApplyAppearanceRadii();
    // "DetectMode" is not taken: detection is on after loading, as after
    // construction.
    if ((activityLocks & kActivityDetect) == 0 && (activityFlags & kActivityDetect) == 0) {
        activityFlags |= kActivityDetect;
        SetDetectMode(1);
    }
    ReadStealthMode(file, gffStruct);
    creatureSize = file.ReadInt32(gffStruct, kLabelCreatureSize, found, kInstanceCreatureSize);
    destroyable = file.ReadUInt8(gffStruct, kLabelIsDestroyable, found, 1);
    raisable = file.ReadUInt8(gffStruct, kLabelIsRaiseable, found, 1);
    selectableWhenDead = file.ReadUInt8(gffStruct, kLabelDeadSelectable, found, 1);
    SetAmbientAnimState(file.ReadUInt8(gffStruct, kLabelAmbientAnimState, found, 0));
    ChangeAnimation(file.ReadInt32(gffStruct, kLabelAnimation, found, kInstanceAnimation));
    // A restored creature whose entry does not say has run its spawn script.
    const std::uint8_t fired = file.ReadUInt8(gffStruct, kLabelCreatnScrptFird, found, 0);
    if (found) {
        spawnScriptFired = fired;
    } else if (restoring == 1) {
        spawnScriptFired = 1;
    }
    ReadScriptSlots(file, gffStruct);
    ReadItemLists(file, gffStruct, 1, restoring == 1 ? 0 : 1, 0);
    GetStatistics().ReadKnownSpells(file, gffStruct);
    ReadDisguise(file, gffStruct);
    listening = file.ReadUInt8(gffStruct, kLabelListening, found, 0);
    LoadListenPatterns(file, gffStruct);
    SetPosition(ReadFloatTriple(file, gffStruct, kGffPosition, GetPosition()), 0);
    SetOrientation(ReadFloatTriple(file, gffStruct, kGffOrientation, GetOrientation()));
    joiningXP = file.ReadInt32(gffStruct, kJoiningXPLabel, found, 0);
    // The common fields come before the steps that end every read: a
    // creature loaded without hit points is not commandable, whatever its
    // saved "Commandable" says.
    LoadCommonBlock(file, gffStruct);
    CompleteLoad();
    CResGFFStruct follow;
    if (m_followInfo == nullptr && file.ReadStruct(follow, gffStruct, kFollowInfoLabel)) {
        LoadFollowInfo(file, follow);
    }
    return 1;
}

void CQVSCreature::ReadDisguise(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    isDisguised = file.ReadUInt8(gffStruct, kLabelPMIsDisguised, found, 0);
    if (isDisguised != 0) {
        disguiseAppearance = file.ReadUInt16(gffStruct, kLabelPMAppearance, found, 0);
    }
}

void CQVSCreature::ReadStealthMode(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    const std::uint8_t value = file.ReadUInt8(gffStruct, kStealthModeLabel, found, 0);
    stealthMode = value;
    if ((activityLocks & kActivityStealth) != 0) {
        return;
    }
    const bool wasOn = (activityFlags & kActivityStealth) != 0;
    const bool on = value == 1;
    if (on == wasOn) {
        return;
    }
    if (on) {
        // A creature in conversation or kept from stealth stays seen.
        if ((activityFlags & (kActivityConversation | kActivityBlocksStealth)) == 0) {
            activityFlags |= kActivityStealth;
            SetStealthMode(1, 0);
        }
        return;
    }
    activityFlags &= ~kActivityStealth;
    if (value == 0) {
        SetStealthMode(0, 0);
    }
}

void CQVSCreature::SetAmbientAnimState(std::uint8_t state)
{
    // A creature lying down keeps its pose rather than the lying states.
    constexpr std::uint8_t kLyingPose = 14;
    const std::int32_t animation = GetAnimation();
    const bool lying = animation == 10117 || animation == 10139 || animation == 10400;
    ambientAnimState = (state == 3 || state == 4) && lying ? kLyingPose : state;
}

void CQVSCreature::ReadScriptSlots(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    for (const auto& [label, member] : kScriptFields) {
        bool found = false;
        CExoText& slot = this->*member;
        const CResName name = file.ReadResName(gffStruct, label, found, CResName(slot.GetChars()));
        if (found) {
            slot = CExoText(name.GetText().GetChars());
        }
    }
}

bool CQVSCreature::SaveItemLists(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList equipped;
    bool written = file.WriteList(equipped, gffStruct, kEquippedListLabel);
    for (std::int32_t index = 0; written && index < CQVInventory::kSlotCount; ++index) {
        const std::uint32_t slot = 1u << index;
        if (const CQVSItem* const item = GetInventory().GetEquippedItem(slot)) {
            written = WriteItemElement(file, equipped, slot, *item);
        }
    }
    // The creature's own carried items: a party member's wait in the
    // party's inventory, which the party writes itself.
    CResGFFList carried;
    written = file.WriteList(carried, gffStruct, kCarriedListLabel) && written;
    const CQVItemRepository* const own = m_itemRepository.get();
    for (std::int32_t position = 0; written && own != nullptr && position < own->GetCount(); ++position) {
        if (const CQVSItem* const item = own->GetItemAt(position)) {
            written = WriteItemElement(file, carried, 0, *item);
        }
    }
    return written;
}

bool CQVSCreature::SavePerceptionList(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList list;
    bool written = file.WriteList(list, gffStruct, "PerceptionList");
    for (const auto& entry : m_perception) {
        CResGFFStruct element;
        // The entry's five flag bits as they stand: the reader takes them
        // back in the same places.
        written = written && file.AppendListItem(element, list, 0) &&
                  file.WriteUInt32(element, entry.objectId, kItemIdLabel) &&
                  file.WriteUInt8(element, static_cast<std::uint8_t>(entry.flags & 0x1F), "PerceptionData");
    }
    return written;
}

void CQVSCreature::ReadItemLists(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t idsFromFile,
                                 std::int32_t possessorFlag, std::int32_t templateFlag)
{
    const C2DA* const appearance = GetRulesTable(CQVRulesTableSet::Appearance);
    std::int32_t size = 0;
    if (creatureSize == 0 && appearance != nullptr &&
        appearance->GetInt(GetStatistics().Appearance_Type, CExoText("SIZECATEGORY"), size)) {
        creatureSize = size;
    }
    // Until the party's members are in the game a creature's unequipped
    // items wait in its own repository; the party takes them in then.
    CServerAppCore* const core = GetServerAppCore();
    const bool membersSpawned = core != nullptr && core->GetPartyState().IsPartyRestored() != 0;
    needsClothes = 0;

    const auto store = [this](CQVSItem* item, std::int32_t party) {
        CQVSItem* stored = item;
        return GetItemRepository(party).StoreItem(stored, 1, 0, 0) != 0;
    };
    ForEachItemElement(file, gffStruct, kEquippedListLabel, kLabelEquippedRes, GetId(), idsFromFile, templateFlag,
                       [&](ListedItem listed, std::uint32_t slot) {
                           CQVSItem* const item = listed.held != nullptr ? listed.held : listed.made.get();
                           item->ChangePossessor(GetId(), possessorFlag, 0);
                           if (CanEquipItem(item, slot, 0, 1, 0) != 0) {
                               listed.made.release();
                               EquipItem(slot, item, 1, 1, 1);
                               return;
                           }
                           if (listed.held != nullptr) {
                               store(item, 1);
                               return;
                           }
                           if (slot == CQVInventory::kSlotBody) {
                               needsClothes = 1;
                           }
                           if (store(item, membersSpawned ? 1 : 0)) {
                               listed.made.release();
                           }
                       });
    ForEachItemElement(file, gffStruct, kCarriedListLabel, kLabelInventoryRes, GetId(), idsFromFile, templateFlag,
                       [&](ListedItem listed, std::uint32_t) {
                           if (listed.held != nullptr) {
                               store(listed.held, 1);
                               return;
                           }
                           CQVSItem* const made = listed.made.get();
                           CQVSItem* stored = made;
                           // Read before the party is restored, the items
                           // wait in the creature's own list for the party
                           // to take them in: the party's list is emptied
                           // for its own saved items first.
                           if (GetItemRepository(membersSpawned ? 1 : 0).StoreItem(stored, 1, 0, 0) == 0) {
                               return;
                           }
                           listed.made.release();
                           // Credits and cards, and a stack that merged into
                           // a held one, are gone.
                           if (stored == made) {
                               made->ChangePossessor(GetId(), possessorFlag, 0);
                           }
                       });
}

void CQVSCreature::CompleteLoad()
{
    CQVSCreatureStatistics& statistics = GetStatistics();
    const bool playerCharacter = statistics.IsPC != 0;
    if (playerCharacter) {
        ChangeAiLevelOf(*this, kAiLevelPlayer);
        // Whatever a player character holds may be dropped.
        for (std::int32_t index = 0; index < CQVInventory::kSlotCount; ++index) {
            if (CQVSItem* const item = GetInventory().GetEquippedItem(1u << index)) {
                item->flags |= CQVSItem::kFlagDropable;
            }
        }
        const CQVItemRepository& carried = GetItemRepository(1);
        for (std::int32_t position = 0; position < carried.GetCount(); ++position) {
            if (CQVSItem* const item = carried.GetItemAt(position)) {
                item->flags |= CQVSItem::kFlagDropable;
            }
        }
    }
    if (CQVSModule* const module = CurrentModule()) {
        module->AddTaggedObject(tag, GetId());
    }
    SetPlayerCharacter(playerCharacter ? 1 : 0);
    JoinSavedFaction();
    ApplyAppearanceRadii();

    // The racial-type marker, as an effect that goes with the creature's
    // race rather than with its saved effects.
    auto marker = std::make_unique<CGameEffectData>(0);
    marker->type = kEffectRacialType;
    marker->SetDurationType(kDurationInnate);
    marker->creatorId = GetId();
    marker->SetIntCount(1);
    marker->SetInt(0, statistics.Race);
    ApplyGameEffect(marker.release(), 1, 0);

    if (GetHitPointsLeft(0) <= 0) {
        ChangeAnimation(kAnimationDead);
        commandable = 0;
        if (!playerCharacter || GetHitPointsLeft(0) <= kDyingHitPoints) {
            actionMask = 0;
        }
    }
    if (playerCharacter) {
        raisable = 1;
    }
    ApplyAppearanceColumns(0);
}

void CQVSCreature::JoinSavedFaction()
{
    CServerAppCore* const core = GetServerAppCore();
    CQVSFactionRegistry* const table = core != nullptr ? core->GetFactionRegistry() : nullptr;
    CQVSCreatureStatistics& statistics = GetStatistics();
    if (table == nullptr) {
        return;
    }
    if (IsPlayerCharacter()) {
        if (CQVSFaction* const players = table->GetFactionById(kPlayerFaction)) {
            players->EnrollMember(GetId(), 1);
        }
        statistics.StartingFactionID = kPlayerFaction;
        return;
    }
    const std::int32_t saved = statistics.FactionID;
    CQVSFaction* faction = table->GetFactionById(saved);
    if (faction == nullptr) {
        faction = table->GetFactionById(kFallbackFaction);
    }
    if (faction == nullptr) {
        // A module without factions: the saved id stays for later.
        statistics.StartingFactionID = saved;
        return;
    }
    // Out of the saved faction's reach first, so that joining moves no one
    // else's membership; a creature read again is a member already.
    statistics.FactionID = -1;
    faction->EnrollMember(GetId(), 1);
    statistics.FactionID = faction->GetId();
    statistics.StartingFactionID = faction->GetId();
}

void CQVSCreature::ApplyAppearanceColumns(std::int32_t refreshMovementRate)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Appearance);
    const std::int32_t row = GetStatistics().Appearance_Type;
    std::int32_t value = 0;
    float number = 0.0f;
    if (table != nullptr) {
        // A missing cell gives the table's default.
        table->GetInt(row, CExoText("haslegs"), value);
        hasLegs = value;
        value = 0;
        table->GetInt(row, CExoText("hasarms"), value);
        hasArms = value;
        if (table->GetInt(row, CExoText("SIZECATEGORY"), value)) {
            creatureSize = value;
        }
    }
    weaponScale = table != nullptr && table->GetFloat(row, CExoText("weaponscale"), number) && std::isfinite(number)
                      ? number
                      : 1.0f;
    if (refreshMovementRate != 0) {
        GetStatistics().SetMovementRate(kAppearanceMovementRate);
    }
    preferredAttackDistance =
        table != nullptr && table->GetFloat(row, CExoText("PREFATCKDIST"), number) && std::isfinite(number) ? number
                                                                                                              : 0.0f;
    statsDirty = 1;
}

void CQVSCreature::ReadJournal(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    CServerAppCore* const core = GetServerAppCore();
    if (core == nullptr) {
        return;
    }
    // A journal already under way is not overwritten by the file's.
    CQVSQuestJournal& journal = core->GetPartyState().GetQuestJournal();
    if (journal.GetEntryCount() == 0) {
        journal.LoadFromPartyTable(file, gffStruct);
    }
}

void CQVSCreature::ApplyAppearanceRadii()
{
    GetPathSearch().ReadAppearanceSizes(GetRulesTable(CQVRulesTableSet::Appearance), GetStatistics().Appearance_Type);
}
