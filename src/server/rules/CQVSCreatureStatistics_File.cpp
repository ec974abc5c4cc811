// The statistics' fields of a creature file: names, race and gender, the six
// abilities, alignment, appearance, class slots with their levels, feats,
// hit points and force points, experience and movement rate, read from and
// written into the creature's own struct. Fields a file lacks keep the
// values the statistics hold.
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>

#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"

namespace {

constexpr std::uint8_t kMaxGender = 4;
constexpr std::int16_t kMaxGoodEvil = 100;
constexpr std::uint16_t kPortraitNone = 0xFFFF;
constexpr std::uint16_t kPortraitByName = 0xFFFE;
constexpr std::uint32_t kClassStructId = 2;
constexpr std::uint32_t kFeatStructId = 1;

struct AbilityField {
    const char* label;
    std::uint8_t CQVSCreatureStatistics::*member;
    std::uint8_t ability;
};

// In the order files hold them: Constitution comes after Wisdom.
constexpr AbilityField kAbilityFields[] = {
    {"Str", &CQVSCreatureStatistics::Str, CQVSCreatureStatistics::kStrength},
    {"Dex", &CQVSCreatureStatistics::Dex, CQVSCreatureStatistics::kDexterity},
    {"Int", &CQVSCreatureStatistics::Int, CQVSCreatureStatistics::kIntelligence},
    {"Wis", &CQVSCreatureStatistics::Wis, CQVSCreatureStatistics::kWisdom},
    {"Con", &CQVSCreatureStatistics::Con, CQVSCreatureStatistics::kConstitution},
    {"Cha", &CQVSCreatureStatistics::Cha, CQVSCreatureStatistics::kCharisma},
};

// The current points of a creature no player builds level by level: the
// level's share of the modifier comes on top of the stored figures, and a
// modifier that would leave less than one point per level gives one.
std::int32_t LevelledCurrent(std::int32_t base, std::int32_t current, std::int32_t level, std::int32_t modifier)
{
    if (base + level * modifier > level) {
        return current + level * modifier;
    }
    return current >= base ? level : current - base + level;
}

} // namespace

std::int32_t CQVSCreatureStatistics::ReadClassList(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    const CQVRules* const rules = GetRules();
    const std::int32_t classCount = rules != nullptr ? rules->GetClassCount() : 0;
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, "ClassList")) {
        if (ClassCount == 0 || Classes[0].ClassLevel == 0) {
            return kLoadNoClass;
        }
        return ClassCount == 2 && Classes[0].ClassId == Classes[1].ClassId ? kLoadBadClass : kLoadOk;
    }
    const std::uint32_t elements = file.GetListSize(list);
    if (elements == 0) {
        return kLoadEmptyClassList;
    }
    ClassCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(elements, kClassSlots));
    bool found = false;
    for (std::int32_t slot = 0; slot < ClassCount; ++slot) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, static_cast<std::uint32_t>(slot))) {
            continue;
        }
        CQVSClassSlot& classSlot = Classes[static_cast<std::size_t>(slot)];
        const std::int32_t classId = file.ReadInt32(element, "Class", found, classSlot.ClassId);
        // -1 and 255 both name no class: a second slot of 255 leaves one.
        if (found && classId != -1 && classId != kNoClass && classId >= classCount) {
            return kLoadBadClass;
        }
        classSlot.ClassId = static_cast<std::uint8_t>(classId);
        if (classSlot.ClassId == kNoClass) {
            continue;
        }
        classSlot.ClassLevel = static_cast<std::uint8_t>(file.ReadInt16(element, "ClassLevel", found, classSlot.ClassLevel));
        classSlot.LostLevels = 0;
    }
    if (ClassCount == 2 && Classes[1].ClassId == kNoClass) {
        ClassCount = 1;
    }
    if (ClassCount == 2 && Classes[0].ClassId == Classes[1].ClassId) {
        return kLoadBadClass;
    }
    return kLoadOk;
}

std::int32_t CQVSCreatureStatistics::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    FirstName = file.ReadLocText(gffStruct, "FirstName", found, CExoLocText());
    LastName = file.ReadLocText(gffStruct, "LastName", found, CExoLocText());
    Description = file.ReadLocText(gffStruct, "Description", found, Description);
    IsPC = file.ReadUInt8(gffStruct, "IsPC", found, static_cast<std::uint8_t>(IsPC));
    Conversation = file.ReadResName(gffStruct, "Conversation", found, Conversation);
    Interruptable = file.ReadUInt8(gffStruct, "Interruptable", found, static_cast<std::uint8_t>(Interruptable));
    Age = file.ReadInt32(gffStruct, "Age", found, Age);
    Gender = std::min(file.ReadUInt8(gffStruct, "Gender", found, Gender), kMaxGender);
    StartingPackage = file.ReadUInt8(gffStruct, "StartingPackage", found, StartingPackage);
    // Only a race the file names is checked: one it leaves out keeps the
    // statistics' own, which every reader bounds itself.
    const std::uint8_t race = file.ReadUInt8(gffStruct, "Race", found, static_cast<std::uint8_t>(Race));
    if (found) {
        const CQVRules* const rules = GetRules();
        if (rules == nullptr || race >= rules->GetRacialTypeCount()) {
            return kLoadBadRace;
        }
        Race = race;
    }
    Subrace = file.ReadText(gffStruct, "Subrace", found, Subrace);
    SubraceIndex = file.ReadUInt8(gffStruct, "SubraceIndex", found, SubraceIndex);
    Deity = file.ReadText(gffStruct, "Deity", found, Deity);
    for (const AbilityField& field : kAbilityFields) {
        this->*field.member = file.ReadUInt8(gffStruct, field.label, found, this->*field.member);
        RefreshAbilityModifier(field.ability);
        if (field.ability >= kIntelligence && field.ability != kConstitution) {
            RecomputeSpellsPerDay();
        }
    }
    NaturalAC = file.ReadUInt8(gffStruct, "NaturalAC", found, NaturalAC);
    if (Creature != nullptr) {
        // "Plot" is the older name of "Invulnerable".
        const std::uint8_t plot = file.ReadUInt8(gffStruct, "Invulnerable", found, static_cast<std::uint8_t>(Creature->plot));
        Creature->plot = found ? plot : file.ReadUInt8(gffStruct, "Plot", found, static_cast<std::uint8_t>(Creature->plot));
        Creature->min1Hp = file.ReadUInt8(gffStruct, "Min1HP", found, static_cast<std::uint8_t>(Creature->min1Hp));
        Creature->partyInteract =
            file.ReadUInt8(gffStruct, "PartyInteract", found, static_cast<std::uint8_t>(Creature->partyInteract));
    }
    // Experience only grows: a lower value leaves it.
    Experience = std::max(Experience, file.ReadUInt32(gffStruct, "Experience", found, Experience));
    const std::uint16_t portraitId = file.ReadUInt16(gffStruct, "PortraitId", found, kPortraitNone);
    if (Creature != nullptr) {
        Creature->SetPortraitId(portraitId);
    }
    if (portraitId >= kPortraitByName) {
        Portrait = file.ReadResName(gffStruct, "Portrait", found, Portrait);
    }
    GoodEvil = std::min<std::int16_t>(file.ReadUInt8(gffStruct, "GoodEvil", found, static_cast<std::uint8_t>(GoodEvil)),
                                      kMaxGoodEvil);
    Appearance_Type = file.ReadUInt16(gffStruct, "Appearance_Type", found, Appearance_Type);
    const std::uint16_t faction = file.ReadUInt16(gffStruct, "FactionID", found, 0);
    if (found) {
        FactionID = faction;
    }
    ChallengeRating = file.ReadFloat(gffStruct, "ChallengeRating", found, ChallengeRating);

    if (const std::int32_t result = ReadClassList(file, gffStruct); result != kLoadOk) {
        return result;
    }
    willbonus = static_cast<std::int8_t>(file.ReadInt16(gffStruct, "willbonus", found, willbonus));
    fortbonus = static_cast<std::int8_t>(file.ReadInt16(gffStruct, "fortbonus", found, fortbonus));
    refbonus = static_cast<std::int8_t>(file.ReadInt16(gffStruct, "refbonus", found, refbonus));

    ReadPoints(file, gffStruct);

    std::uint32_t rate = file.ReadUInt8(gffStruct, "MovementRate", found, static_cast<std::uint8_t>(MovementRate));
    if (!found) {
        rate = static_cast<std::uint32_t>(file.ReadInt32(gffStruct, "WalkRate", found, static_cast<std::int32_t>(MovementRate)));
    }
    SetMovementRate(rate);
    if (CombatInfo != nullptr) {
        CombatInfo->Load(file, gffStruct);
    }
    return kLoadOk;
}

void CQVSCreatureStatistics::ReadPoints(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    CQVSCreature* const creature = Creature;
    const std::int16_t baseHitPoints = file.ReadInt16(gffStruct, "HitPoints", found,
                                                      creature != nullptr ? creature->maxHitPoints : 0);
    const std::int16_t baseForce = file.ReadInt16(gffStruct, "ForcePoints", found, ForcePointsBase);
    const std::int16_t currentHitPoints = file.ReadInt16(gffStruct, "CurrentHitPoints", found, baseHitPoints);
    const std::int16_t currentForce = file.ReadInt16(gffStruct, "CurrentForce", found, baseForce);
    ForcePointsBase = baseForce;
    if (creature == nullptr) {
        return;
    }
    creature->maxHitPoints = baseHitPoints;
    if (IsPC != 0) {
        creature->SetHitPointsLeft(
            static_cast<std::int16_t>(creature->GetHitPointsMax(1) + currentHitPoints - baseHitPoints));
        CurrentForce = static_cast<std::int16_t>(creature->ComputeMaxForcePoints() + currentForce - baseForce);
    } else {
        const std::int32_t level = GetTotalLevel(0);
        creature->SetHitPointsLeft(LevelledCurrent(baseHitPoints, currentHitPoints, level, ConMod));
        CurrentForce = static_cast<std::int16_t>(LevelledCurrent(baseForce, currentForce, level, WisMod + ChaMod));
    }

    // Feats can raise both maxima: what they add is added to the current
    // points too.
    const std::int32_t hitPointsBefore = creature->GetHitPointsMax(1);
    const std::int32_t forceBefore = creature->ComputeMaxForcePoints();
    CResGFFList feats;
    if (file.ReadList(feats, gffStruct, "FeatList")) {
        for (std::uint32_t index = 0; index < file.GetListSize(feats); ++index) {
            CResGFFStruct element;
            if (!file.GetListItem(element, feats, index)) {
                continue;
            }
            const std::uint16_t feat = file.ReadUInt16(element, "Feat", found, kNoFeat);
            if (found) {
                AddFeat(feat);
            }
        }
    }
    creature->SetHitPointsLeft(creature->GetHitPointsLeft(1) + creature->GetHitPointsMax(1) - hitPointsBefore);
    CurrentForce = static_cast<std::int16_t>(CurrentForce + creature->ComputeMaxForcePoints() - forceBefore);
}

bool CQVSCreatureStatistics::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    bool written = file.WriteLocText(gffStruct, FirstName, "FirstName");
    written = file.WriteLocText(gffStruct, LastName, "LastName") && written;
    written = file.WriteLocText(gffStruct, Description, "Description") && written;
    written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(IsPC), "IsPC") && written;
    written = file.WriteResName(gffStruct, Conversation, "Conversation") && written;
    written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(Interruptable), "Interruptable") && written;
    written = file.WriteInt32(gffStruct, Age, "Age") && written;
    written = file.WriteUInt8(gffStruct, Gender, "Gender") && written;
    // A race the rules lack is left out, so that the creature reads back
    // with its own rather than being refused.
    const CQVRules* const rules = GetRules();
    if (rules != nullptr && Race < rules->GetRacialTypeCount()) {
        written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(Race), "Race") && written;
    }
    written = file.WriteText(gffStruct, Subrace, "Subrace") && written;
    written = file.WriteUInt8(gffStruct, SubraceIndex, "SubraceIndex") && written;
    written = file.WriteUInt8(gffStruct, StartingPackage, "StartingPackage") && written;
    written = file.WriteText(gffStruct, Deity, "Deity") && written;
    written = file.WriteInt16(gffStruct, willbonus, "willbonus") && written;
    written = file.WriteInt16(gffStruct, fortbonus, "fortbonus") && written;
    written = file.WriteInt16(gffStruct, refbonus, "refbonus") && written;
    for (const AbilityField& field : kAbilityFields) {
        written = file.WriteUInt8(gffStruct, this->*field.member, field.label) && written;
    }
    written = file.WriteUInt8(gffStruct, NaturalAC, "NaturalAC") && written;
    if (Creature != nullptr) {
        const CQVSCreature& creature = *Creature;
        const std::int32_t maximum = creature.GetHitPointsMax(1);
        const std::int32_t current = creature.GetHitPointsLeft(1);
        const std::int32_t maxForce = creature.ComputeMaxForcePoints();
        written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(creature.plot), "Plot") && written;
        written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(creature.min1Hp), "Min1HP") && written;
        written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(creature.partyInteract), "PartyInteract") &&
                  written;
        written = file.WriteInt16(gffStruct, creature.maxHitPoints, "HitPoints") && written;
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(current + creature.maxHitPoints - maximum),
                                  "CurrentHitPoints") &&
                  written;
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(maximum), "MaxHitPoints") && written;
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(current), "PregameCurrent") && written;
        written = file.WriteInt16(gffStruct, ForcePointsBase, "ForcePoints") && written;
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(CurrentForce + ForcePointsBase - maxForce),
                                  "CurrentForce") &&
                  written;
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(maxForce), "MaxForcePoints") && written;
    }
    written = file.WriteUInt32(gffStruct, Experience, "Experience") && written;
    written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(MovementRate), "MovementRate") && written;
    const std::uint16_t portraitId = Creature != nullptr ? Creature->GetPortraitId() : kPortraitNone;
    if (portraitId == kPortraitNone) {
        written = file.WriteResName(gffStruct, Portrait, "Portrait") && written;
    } else {
        written = file.WriteUInt16(gffStruct, portraitId, "PortraitId") && written;
    }
    written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(GoodEvil), "GoodEvil") && written;
    written = file.WriteUInt16(gffStruct, Appearance_Type, "Appearance_Type") && written;
    written = file.WriteUInt16(gffStruct, static_cast<std::uint16_t>(FactionID), "FactionID") && written;
    written = file.WriteFloat(gffStruct, ChallengeRating, "ChallengeRating") && written;
    written = SaveLists(file, gffStruct) && written;
    if (CombatInfo != nullptr) {
        written = CombatInfo->Save(file, gffStruct) != 0 && written;
    }
    return written;
}

bool CQVSCreatureStatistics::SaveLists(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList classes;
    bool written = file.WriteList(classes, gffStruct, "ClassList");
    for (std::int32_t slot = 0; written && slot < ClassCount && slot < kClassSlots; ++slot) {
        const CQVSClassSlot& classSlot = Classes[static_cast<std::size_t>(slot)];
        CResGFFStruct element;
        written = file.AppendListItem(element, classes, kClassStructId) &&
                  file.WriteInt32(element, classSlot.ClassId, "Class") &&
                  file.WriteInt16(element, classSlot.ClassLevel, "ClassLevel");
    }
    written = file.WriteUInt16(gffStruct, SkillPoints, "SkillPoints") && written;
    if (!FeatList.empty()) {
        CResGFFList feats;
        bool listWritten = file.WriteList(feats, gffStruct, "FeatList");
        for (std::size_t index = 0; listWritten && index < FeatList.size(); ++index) {
            CResGFFStruct element;
            listWritten = file.AppendListItem(element, feats, kFeatStructId) &&
                          file.WriteUInt16(element, FeatList[index], "Feat");
        }
        written = listWritten && written;
    }
    return written;
}
