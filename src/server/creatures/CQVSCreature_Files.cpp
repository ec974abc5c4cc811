// The creature's file fields: a template ("UTC ") read when an area, a
// script or the party makes a creature, and the instance a saved game or a
// companion file keeps, written into a struct and read back. The statistics
// read and write their own fields in the same struct; a template or an
// instance whose statistics cannot load is refused.
#include <array>
#include <utility>

#include "resources/CResGFF.h"
#include "resources/CResGFFFieldWriter.h"
#include "resources/CResName.h"
#include "resources/GffFloatTriple.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr const char* kTagLabel = "Tag";
constexpr const char* kStealthModeLabel = "StealthMode";
constexpr const char* kJoiningXPLabel = "JoiningXP";
constexpr const char* kAppearanceLabel = "Appearance_Type";

// The fourteen event scripts and their fields, in the order they are saved.
constexpr std::array<std::pair<const char*, CExoText CQVSCreature::*>, CQVSCreature::kScriptCount> kScriptFields = {{
    {"ScriptHeartbeat", &CQVSCreature::scriptHeartbeat},
    {"ScriptOnNotice", &CQVSCreature::scriptOnNotice},
    {"ScriptSpellAt", &CQVSCreature::scriptSpellAt},
    {"ScriptAttacked", &CQVSCreature::scriptAttacked},
    {"ScriptDamaged", &CQVSCreature::scriptDamaged},
    {"ScriptDisturbed", &CQVSCreature::scriptDisturbed},
    {"ScriptEndRound", &CQVSCreature::scriptEndRound},
    {"ScriptDialogue", &CQVSCreature::scriptDialogue},
    {"ScriptSpawn", &CQVSCreature::scriptSpawn},
    {"ScriptRested", &CQVSCreature::scriptRested},
    {"ScriptDeath", &CQVSCreature::scriptDeath},
    {"ScriptUserDefine", &CQVSCreature::scriptUserDefine},
    {"ScriptOnBlocked", &CQVSCreature::scriptOnBlocked},
    {"ScriptEndDialogue", &CQVSCreature::scriptEndDialogue},
}};

// An instance's defaults where its fields are missing.
constexpr std::int32_t kInstanceCreatureSize = 3;
constexpr std::int32_t kInstanceAnimation = 10000;

CQVSModule* CurrentModule()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetModule() : nullptr;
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

bool CQVSCreature::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFFieldWriter write(file, gffStruct);
    write.Text(kTagLabel, tag);
    write.Require(GetStatistics().Save(file, gffStruct));
    write.UInt8("DetectMode", detectMode);
    write.UInt8(kStealthModeLabel, stealthMode);
    write.Int32("CreatureSize", creatureSize);
    write.UInt8("IsDestroyable", destroyable);
    write.UInt8("DeadSelectable", selectableWhenDead);
    for (const auto& [label, member] : kScriptFields) {
        write.Script(label, this->*member);
    }
    write.UInt32("AreaId", GetAreaId());
    write.UInt8("AmbientAnimState", ambientAnimState);
    write.Int32("Animation", GetAnimation());
    write.UInt8("CreatnScrptFird", spawnScriptFired);
    write.UInt8("PM_IsDisguised", isDisguised);
    if (isDisguised == 1) {
        write.UInt16("PM_Appearance", disguiseAppearance);
    }
    write.Require(WriteFloatTriple(file, gffStruct, kGffPosition, GetPosition()));
    write.Require(WriteFloatTriple(file, gffStruct, kGffOrientation, GetOrientation()));
    write.Int32(kJoiningXPLabel, joiningXP);
    SaveCommonBlock(file, gffStruct);
    return write.Ok();
}

std::int32_t CQVSCreature::ReadTemplate(const CResName& name, std::int32_t)
{
    CResGFF file(kTemplateResourceType, CExoText(kTemplateFileType), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    bool found = false;
    ForgetTag(*this);
    tag = file.ReadText(root, kTagLabel, found, tag);
    if (GetStatistics().Load(file, root) != CQVSCreatureStatistics::kLoadOk) {
        return 0;
    }
    ReadScriptSlots(file, root);
    stealthMode = file.ReadUInt8(root, kStealthModeLabel, found, stealthMode);
    SetPosition(ReadFloatTriple(file, root, kGffPosition, GetPosition()), 0);
    SetOrientation(ReadFloatTriple(file, root, kGffOrientation, GetOrientation()));
    joiningXP = file.ReadInt32(root, kJoiningXPLabel, found, joiningXP);
    const std::uint16_t appearance =
        file.ReadUInt16(root, kAppearanceLabel, found, GetStatistics().Appearance_Type);
    if (found) {
        GetStatistics().Appearance_Type = appearance;
        ApplyAppearanceRadii();
    }
    LoadCommonBlock(file, root);
    CompleteLoad();
    return 1;
}

std::int32_t CQVSCreature::LoadInstance(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t restoring)
{
    bool found = false;
    ForgetTag(*this);
    tag = file.ReadText(gffStruct, kTagLabel, found, tag);
    if (GetStatistics().Load(file, gffStruct) != CQVSCreatureStatistics::kLoadOk) {
        return 0;
    }
    ApplyAppearanceRadii();
    // "DetectMode" is not taken: detection is on after loading, as after
    // construction.
    stealthMode = file.ReadUInt8(gffStruct, kStealthModeLabel, found, 0);
    creatureSize = file.ReadInt32(gffStruct, "CreatureSize", found, kInstanceCreatureSize);
    destroyable = file.ReadUInt8(gffStruct, "IsDestroyable", found, 1);
    selectableWhenDead = file.ReadUInt8(gffStruct, "DeadSelectable", found, 1);
    ambientAnimState = file.ReadUInt8(gffStruct, "AmbientAnimState", found, 0);
    ChangeAnimation(file.ReadInt32(gffStruct, "Animation", found, kInstanceAnimation));
    // A restored creature whose entry does not say has run its spawn script.
    const std::uint8_t fired = file.ReadUInt8(gffStruct, "CreatnScrptFird", found, 0);
    if (found) {
        spawnScriptFired = fired;
    } else if (restoring == 1) {
        spawnScriptFired = 1;
    }
    ReadScriptSlots(file, gffStruct);
    isDisguised = file.ReadUInt8(gffStruct, "PM_IsDisguised", found, 0);
    if (isDisguised != 0) {
        disguiseAppearance = file.ReadUInt16(gffStruct, "PM_Appearance", found, 0);
    }
    SetPosition(ReadFloatTriple(file, gffStruct, kGffPosition, GetPosition()), 0);
    SetOrientation(ReadFloatTriple(file, gffStruct, kGffOrientation, GetOrientation()));
    joiningXP = file.ReadInt32(gffStruct, kJoiningXPLabel, found, 0);
    CompleteLoad();
    LoadCommonBlock(file, gffStruct);
    return 1;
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

void CQVSCreature::CompleteLoad()
{
    if (CQVSModule* const module = CurrentModule()) {
        module->AddTaggedObject(tag, GetId());
    }
}

void CQVSCreature::ApplyAppearanceRadii()
{
    GetPathSearch().ReadAppearanceSizes(GetRulesTable(CQVRulesTableSet::Appearance), GetStatistics().Appearance_Type);
}
