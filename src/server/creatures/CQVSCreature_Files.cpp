// The creature's file fields: an instance written into a struct and a
// template read back from a creature file, as the party's companion files
// use them. The statistics read and write their own fields in the same
// struct; a template whose statistics cannot load is refused.
#include "resources/CResGFF.h"
#include "resources/CResName.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr const char* kTagLabel = "Tag";
constexpr const char* kStealthModeLabel = "StealthMode";
constexpr const char* kJoiningXPLabel = "JoiningXP";
constexpr const char* kAppearanceLabel = "Appearance_Type";
constexpr const char* kPositionLabels[] = {"XPosition", "YPosition", "ZPosition"};
constexpr const char* kOrientationLabels[] = {"XOrientation", "YOrientation", "ZOrientation"};

bool WriteVector(CResGFF& file, const CResGFFStruct& gffStruct, const Vector& value, const char* const (&labels)[3])
{
    return file.WriteFloat(gffStruct, value.x, labels[0]) && file.WriteFloat(gffStruct, value.y, labels[1]) &&
           file.WriteFloat(gffStruct, value.z, labels[2]);
}

Vector ReadVector(const CResGFF& file, const CResGFFStruct& gffStruct, const Vector& current,
                  const char* const (&labels)[3])
{
    bool found = false;
    return Vector{file.ReadFloat(gffStruct, labels[0], found, current.x),
                  file.ReadFloat(gffStruct, labels[1], found, current.y),
                  file.ReadFloat(gffStruct, labels[2], found, current.z)};
}

} // namespace

bool CQVSCreature::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    bool written = file.WriteText(gffStruct, tag, kTagLabel);
    written = GetStatistics().Save(file, gffStruct) && written;
    written = file.WriteUInt8(gffStruct, stealthMode, kStealthModeLabel) && written;
    written = WriteVector(file, gffStruct, GetPosition(), kPositionLabels) && written;
    written = WriteVector(file, gffStruct, GetOrientation(), kOrientationLabels) && written;
    written = file.WriteInt32(gffStruct, joiningXP, kJoiningXPLabel) && written;
    SaveCommonBlock(file, gffStruct);
    return written;
}

std::int32_t CQVSCreature::ReadTemplate(const CResName& name, std::int32_t)
{
    CResGFF file(kTemplateResourceType, CExoText(kTemplateFileType), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    bool found = false;
    tag = file.ReadText(root, kTagLabel, found, tag);
    if (GetStatistics().Load(file, root) != CQVSCreatureStatistics::kLoadOk) {
        return 0;
    }
    stealthMode = file.ReadUInt8(root, kStealthModeLabel, found, stealthMode);
    SetPosition(ReadVector(file, root, GetPosition(), kPositionLabels), 0);
    SetOrientation(ReadVector(file, root, GetOrientation(), kOrientationLabels));
    joiningXP = file.ReadInt32(root, kJoiningXPLabel, found, joiningXP);
    const std::uint16_t appearance = file.ReadUInt16(root, kAppearanceLabel, found, appearanceType);
    if (found) {
        appearanceType = appearance;
        GetStatistics().Appearance_Type = appearance;
        ApplyAppearanceRadii();
    }
    LoadCommonBlock(file, root);
    return 1;
}

void CQVSCreature::ApplyAppearanceRadii()
{
    const CQVRules* const rules = GetRules();
    const C2DA* const table =
        rules != nullptr ? rules->GetTableSet()->GetTable(CQVRulesTableSet::Slot::Appearance) : nullptr;
    GetPathSearch().ReadAppearanceSizes(table, GetStatistics().Appearance_Type);
}
