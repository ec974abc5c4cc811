// The statistics' fields of a creature file: names, race and gender, the six
// abilities, alignment, appearance, class slots with their levels, feats,
// hit points and force points, experience and movement rate, read from and
// written into the creature's own struct. Fields a file lacks keep the
// values the statistics hold.
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "resources/C2DA.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/app/ServerLog.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSLevelStats.h"
#include "server/rules/CQVSpellTable.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAIState{"AIState"};
constinit const CResGFFLabel kLabelAge{"Age"};
constinit const CResGFFLabel kLabelAppearanceHead{"Appearance_Head"};
constinit const CResGFFLabel kLabelAppearanceType{"Appearance_Type"};
constinit const CResGFFLabel kLabelBodyBag{"BodyBag"};
constinit const CResGFFLabel kLabelChallengeRating{"ChallengeRating"};
constinit const CResGFFLabel kLabelClass{"Class"};
constinit const CResGFFLabel kLabelClassLevel{"ClassLevel"};
constinit const CResGFFLabel kLabelClassList{"ClassList"};
constinit const CResGFFLabel kLabelColorHair{"Color_Hair"};
constinit const CResGFFLabel kLabelColorSkin{"Color_Skin"};
constinit const CResGFFLabel kLabelColorTattoo1{"Color_Tattoo1"};
constinit const CResGFFLabel kLabelColorTattoo2{"Color_Tattoo2"};
constinit const CResGFFLabel kLabelCombatRoundData{"CombatRoundData"};
constinit const CResGFFLabel kLabelConversation{"Conversation"};
constinit const CResGFFLabel kLabelCurrentForce{"CurrentForce"};
constinit const CResGFFLabel kLabelCurrentHitPoints{"CurrentHitPoints"};
constinit const CResGFFLabel kLabelDeity{"Deity"};
constinit const CResGFFLabel kLabelDescription{"Description"};
constinit const CResGFFLabel kLabelDisarmable{"Disarmable"};
constinit const CResGFFLabel kLabelDuplicatingHead{"DuplicatingHead"};
constinit const CResGFFLabel kLabelExperience{"Experience"};
constinit const CResGFFLabel kLabelFactionID{"FactionID"};
constinit const CResGFFLabel kLabelFeat{"Feat"};
constinit const CResGFFLabel kLabelFeatList{"FeatList"};
constinit const CResGFFLabel kLabelFirstName{"FirstName"};
constinit const CResGFFLabel kLabelForcePoints{"ForcePoints"};
constinit const CResGFFLabel kLabelFortbonus{"fortbonus"};
constinit const CResGFFLabel kLabelGender{"Gender"};
constinit const CResGFFLabel kLabelGold{"Gold"};
constinit const CResGFFLabel kLabelGoodEvil{"GoodEvil"};
constinit const CResGFFLabel kLabelHitPoints{"HitPoints"};
constinit const CResGFFLabel kLabelInterruptable{"Interruptable"};
constinit const CResGFFLabel kLabelInvulnerable{"Invulnerable"};
constinit const CResGFFLabel kLabelIsPC{"IsPC"};
constinit const CResGFFLabel kLabelLastName{"LastName"};
constinit const CResGFFLabel kLabelLvlStatAbility{"LvlStatAbility"};
constinit const CResGFFLabel kLabelLvlStatClass{"LvlStatClass"};
constinit const CResGFFLabel kLabelLvlStatForce{"LvlStatForce"};
constinit const CResGFFLabel kLabelLvlStatHitDie{"LvlStatHitDie"};
constinit const CResGFFLabel kLabelLvlStatList{"LvlStatList"};
constinit const CResGFFLabel kLabelMin1HP{"Min1HP"};
constinit const CResGFFLabel kLabelMovementRate{"MovementRate"};
constinit const CResGFFLabel kLabelNaturalAC{"NaturalAC"};
constinit const CResGFFLabel kLabelNotReorienting{"NotReorienting"};
constinit const CResGFFLabel kLabelNumSpellsLeft{"NumSpellsLeft"};
constinit const CResGFFLabel kLabelObjectId{"ObjectId"};
constinit const CResGFFLabel kLabelPartyInteract{"PartyInteract"};
constinit const CResGFFLabel kLabelPerceptionData{"PerceptionData"};
constinit const CResGFFLabel kLabelPerceptionList{"PerceptionList"};
constinit const CResGFFLabel kLabelPerceptionRange{"PerceptionRange"};
constinit const CResGFFLabel kLabelPhenotype{"Phenotype"};
constinit const CResGFFLabel kLabelPlot{"Plot"};
constinit const CResGFFLabel kLabelPortrait{"Portrait"};
constinit const CResGFFLabel kLabelPortraitId{"PortraitId"};
constinit const CResGFFLabel kLabelRace{"Race"};
constinit const CResGFFLabel kLabelRank{"Rank"};
constinit const CResGFFLabel kLabelRefbonus{"refbonus"};
constinit const CResGFFLabel kLabelSkillList{"SkillList"};
constinit const CResGFFLabel kLabelSkillPoints{"SkillPoints"};
constinit const CResGFFLabel kLabelSoundSetFile{"SoundSetFile"};
constinit const CResGFFLabel kLabelSpecAbilityList{"SpecAbilityList"};
constinit const CResGFFLabel kLabelSpell{"Spell"};
constinit const CResGFFLabel kLabelSpellCasterLevel{"SpellCasterLevel"};
constinit const CResGFFLabel kLabelSpellFlags{"SpellFlags"};
constinit const CResGFFLabel kLabelSpellsPerDayList{"SpellsPerDayList"};
constinit const CResGFFLabel kLabelStartingPackage{"StartingPackage"};
constinit const CResGFFLabel kLabelSubrace{"Subrace"};
constinit const CResGFFLabel kLabelSubraceIndex{"SubraceIndex"};
constinit const CResGFFLabel kLabelUseBackupHead{"UseBackupHead"};
constinit const CResGFFLabel kLabelWalkRate{"WalkRate"};
constinit const CResGFFLabel kLabelWillbonus{"willbonus"};

// Load cuts a larger gender down to this: a stored 7 becomes 4.
constexpr std::uint8_t kMaxGender = 4;
// The upper end of the alignment scale. "GoodEvil" is read as an unsigned byte, so only values
// from 101 to 255 need cutting, and they all become 100.
constexpr std::int16_t kMaxGoodEvil = 100;
// Stands for a creature without a portrait number. Load takes it when "PortraitId" is missing, and
// Save writes the portrait's name instead of a number when it meets it.
constexpr std::uint16_t kPortraitNone = 0xFFFF;
// The lower of the two numbers that send Load to the "Portrait" name: it tests with >=, so 0xFFFE
// and 0xFFFF both do.
constexpr std::uint16_t kPortraitByName = 0xFFFE;
// The struct ids given to the appended list elements. The reads here go by an element's position
// and labels and never ask for its id.
constexpr std::uint32_t kClassStructId = 2;
constexpr std::uint32_t kFeatStructId = 1;
constexpr std::uint32_t kKnownSpellStructId = 3;
constexpr std::uint32_t kSpecialAbilityStructId = 4;
constexpr std::uint32_t kSpellsPerDayStructId = 0x4567;
// "SkillList" holds at least eight ranks, zeros past the rules' skills.
constexpr std::size_t kSavedSkills = 8;
// The "PerceptionRange" that names the appearance's own distance, and the
// row only a player character's perception uses.
constexpr std::uint8_t kAppearancePerception = 11;
constexpr std::uint8_t kPlayerPerception = 12;
// What ReadSpellList appends for an element without a "Spell" field, so the entry is kept as this
// id rather than dropped there.
constexpr std::uint16_t kNoSpell = 0xFFFF;
// "FactionID" is 16 bits wide: the no-faction -1 is stored as 0xFFFF.
constexpr std::uint16_t kSavedNoFaction = 0xFFFF;
// The perception entries one read takes.
constexpr std::uint32_t kMaxPerceptionEntries = 1024;
// Used at two levels: for the powers a class slot knows, and for those a single level record
// added. Reading and writing share the constant, so the two sides cannot drift apart.
constinit const CResGFFLabel kKnownListLabel{"KnownList0"};
constexpr const char* kPerceptionDistance = "PERCEPTIONDIST";
constinit const CResGFFLabel kKnownRemoveListLabel{"KnownRemoveList0"};

// Ties a file label to the member that holds the score and to the number RefreshAbilityModifier
// takes. Load and Save walk the same table, so an ability added to it is both read and written.
struct AbilityField {
    CResGFFLabel label;
    std::uint8_t CQVSCreatureStatistics::*member;
    std::uint8_t ability;
};

// In the order files hold them: Constitution comes after Wisdom.
constinit const AbilityField kAbilityFields[] = {
    {CResGFFLabel("Str"), &CQVSCreatureStatistics::Str, CQVSCreatureStatistics::kStrength},
    {CResGFFLabel("Dex"), &CQVSCreatureStatistics::Dex, CQVSCreatureStatistics::kDexterity},
    {CResGFFLabel("Int"), &CQVSCreatureStatistics::Int, CQVSCreatureStatistics::kIntelligence},
    {CResGFFLabel("Wis"), &CQVSCreatureStatistics::Wis, CQVSCreatureStatistics::kWisdom},
    {CResGFFLabel("Con"), &CQVSCreatureStatistics::Con, CQVSCreatureStatistics::kConstitution},
    {CResGFFLabel("Cha"), &CQVSCreatureStatistics::Cha, CQVSCreatureStatistics::kCharisma},
};

// The current points of a creature no player builds level by level: the
// level's share of the modifier comes on top of the stored figures, and a
// modifier that would leave less than one point per level gives one.
std::int32_t LevelledCurrent(std::int32_t base, std::int32_t current, std::int32_t level, std::int32_t modifier)
{
    // With base 20, current 15, level 3 and modifier 2, the sum 26 is above 3, so the result is 15
    // + 6 = 21: the five missing points stay missing.
    if (base + level * modifier > level) {
        return current + level * modifier;
    }
    // Here the maximum counts as one point per level. With base 4, level 3 and modifier -1 the sum
    // is 1, not above 3: an unhurt creature (current 4) gets 3, and one at current 2 gets 2 - 4 +
    // 3 = 1, still two points short.
    return current >= base ? level : current - base + level;
}

// Calls read with each element of a list the struct holds; elements that
// cannot be opened are skipped.
template <typename Read>
void ForEachElement(const CResGFF& file, const CResGFFStruct& gffStruct, CResGFFLabelRef label, Read read)
{
    // A struct without the list returns before read is called, so whatever the caller held stays.
    // The index passed on is the position in the list, counting skipped elements too: callers that
    // match skills, levels or class slots by position rely on later elements not moving up.
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, label)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(list);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (file.GetListItem(element, list, index)) {
            read(element, index);
        }
    }
}

// Each element's "Spell" appended to the ids.
void ReadSpellList(const CResGFF& file, const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                   std::vector<std::uint32_t>& spells)
{
    // The ids are added behind those already in the vector, which is not cleared first. Nothing is
    // checked against the spell table here; ReadKnownSpells does that for itself, while level
    // records keep the ids as read.
    ForEachElement(file, gffStruct, label, [&](const CResGFFStruct& element, std::uint32_t) {
        bool found = false;
        spells.push_back(file.ReadUInt16(element, kLabelSpell, found, kNoSpell));
    });
}

// Writes the list even when there are no spells, which is why the callers test for an empty vector
// first. It stops at the first failure and returns false, leaving what was already written in
// place. Ids are cut to 16 bits, the width ReadSpellList reads.
bool WriteSpellList(CResGFF& file, const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                    const std::vector<std::uint32_t>& spells, std::uint32_t structId)
{
    CResGFFList list;
    bool written = file.WriteList(list, gffStruct, label);
    for (std::size_t index = 0; written && index < spells.size(); ++index) {
        CResGFFStruct element;
        written = file.AppendListItem(element, list, structId) &&
                  file.WriteUInt16(element, static_cast<std::uint16_t>(spells[index]), "Spell");
    }
    return written;
}

// "SkillList": one "Rank" per skill.
bool WriteSkillList(CResGFF& file, const CResGFFStruct& gffStruct, const std::vector<std::int8_t>& ranks,
                    std::size_t count)
{
    // The count is the caller's, not the vector's size: skills past the end of ranks are written
    // as 0, and ranks past the count are left out.
    CResGFFList list;
    bool written = file.WriteList(list, gffStruct, "SkillList");
    for (std::size_t skill = 0; written && skill < count; ++skill) {
        CResGFFStruct element;
        // -128 has no positive twin: it is kept as -127.
        const std::int8_t rank = skill < ranks.size() ? std::max<std::int8_t>(ranks[skill], -127) : 0;
        // The signed rank travels as an unsigned byte: -3 is stored as 253, and the cast in the
        // read turns 253 back into -3.
        written = file.AppendListItem(element, list, 0) &&
                  file.WriteUInt8(element, static_cast<std::uint8_t>(rank), "Rank");
    }
    return written;
}

// Serves both the creature's own feats and those of one level record. An empty vector still gives
// an empty list; SaveLists avoids that by testing first, SaveLevelStats does not.
bool WriteFeatList(CResGFF& file, const CResGFFStruct& gffStruct, const std::vector<std::uint16_t>& feats,
                   std::uint32_t structId)
{
    CResGFFList list;
    bool written = file.WriteList(list, gffStruct, "FeatList");
    for (std::size_t index = 0; written && index < feats.size(); ++index) {
        CResGFFStruct element;
        written = file.AppendListItem(element, list, structId) && file.WriteUInt16(element, feats[index], "Feat");
    }
    return written;
}

// Gives 0 without rules, in which case SaveLevelStats writes skill lists with no elements.
std::size_t RulesSkillCount()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? static_cast<std::size_t>(rules->GetSkillCount()) : 0;
}

// The level records are kept while the player steers the player character
// itself, not a companion.
bool PlayerControlsNoCompanion()
{
    // -1 means that no companion is being steered. Without a server core there is nobody steering
    // one either, so the answer is true and the records are saved.
    CServerAppCore* const core = GetServerAppCore();
    return core == nullptr || core->GetPartyState().GetControlledNPC() == -1;
}

// The names of the weapons in the hands and the dice of the right one, as
// a saved game's character sheet shows them.
void RefreshCombatInfoWeapons(CQVCombatInfoData& info)
{
    // Without a server the items cannot be looked up, and the names and dice stay as they were.
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    // An id that finds no item leaves the text from before in place; nothing is cleared here.
    if (const CQVSItem* const left = server->FindItem(info.leftEquip)) {
        left->name.GetStringNoCache(0, info.leftString, 0);
    }
    if (const CQVSItem* const right = server->FindItem(info.rightEquip)) {
        right->name.GetStringNoCache(0, info.rightString, 0);
        // The dice come from the item's base row, not from the item. Without that row the name is
        // refreshed but the dice keep their earlier figures.
        if (const CQVBaseItemEntry* const row = right->GetBaseItemRow()) {
            info.damageDice = row->NumDice;
            info.damageDie = row->DieToRoll;
        }
    }
}

} // namespace

// Turns a range number into a row of the ranges table and hands that row's two distances to the
// creature. It reads IsPC and Appearance_Type from the statistics, not from the file, so Load must
// have set both before calling it.
std::int32_t CQVSCreatureStatistics::ReadPerceptionRanges(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    // A player character starts and stays on this row: its "PerceptionRange" is not even read.
    std::int32_t row = kPlayerPerception;
    if (IsPC == 0) {
        bool found = false;
        const std::uint8_t range = file.ReadUInt8(gffStruct, kLabelPerceptionRange, found, kAppearancePerception);
        // The player's row is reserved. Any other creature that names it is refused rather than
        // moved to a default.
        if (range == kPlayerPerception) {
            return kLoadBadPerception;
        }
        // The number itself is the row, unless it is 11 and the appearance table has the distance
        // column: then GetInt replaces it with the appearance's own row. Without that table or
        // column, row 11 is used as it stands.
        row = range;
        const C2DA* const appearance = GetRulesTable(CQVRulesTableSet::Appearance);
        // A table without the column gives every appearance the default
        // row; a row whose cell cannot be read refuses the creature.
        if (range == kAppearancePerception && appearance != nullptr &&
            appearance->FindColumn(CExoText(kPerceptionDistance)) >= 0 &&
            !appearance->GetInt(Appearance_Type, CExoText(kPerceptionDistance), row)) {
            return kLoadBadPerception;
        }
    }
    // Without rule tables at all the ranges stay as they are.
    const C2DA* const ranges = GetRulesTable(CQVRulesTableSet::Ranges);
    if (ranges == nullptr) {
        return kLoadOk;
    }
    float primary = 0.0f;
    float secondary = 0.0f;
    // Both distances must be present and finite. A NaN or an infinity is refused here, since
    // comparisons against such a distance would give useless answers later.
    if (!ranges->GetFloat(row, CExoText("PrimaryRange"), primary) ||
        !ranges->GetFloat(row, CExoText("SecondaryRange"), secondary) || !std::isfinite(primary) ||
        !std::isfinite(secondary)) {
        return kLoadBadPerception;
    }
    // The row is checked even for statistics without a creature, so a bad range gives the same
    // result code in both cases; only the storing is skipped.
    if (Creature != nullptr) {
        Creature->perceptionRanges = {primary, secondary};
    }
    return kLoadOk;
}

// Fills the class slots from the file and returns kLoadOk or the reason for refusing. Without
// rules the class count is 0, so any class number from 0 to 254 that the file names is refused.
std::int32_t CQVSCreatureStatistics::ReadClassList(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    const CQVRules* const rules = GetRules();
    const std::int32_t classCount = rules != nullptr ? rules->GetClassCount() : 0;
    CResGFFList list;
    // A missing list is not the same as an empty one. When it is missing the slots already held
    // are used, provided the first has a level; an empty list is refused further down whatever the
    // slots hold.
    if (!file.ReadList(list, gffStruct, kLabelClassList)) {
        if (ClassCount == 0 || Classes[0].ClassLevel == 0) {
            return kLoadNoClass;
        }
        // The slots held must pass the same test as slots read from a file: two of them may not
        // name the same class.
        return ClassCount == 2 && Classes[0].ClassId == Classes[1].ClassId ? kLoadBadClass : kLoadOk;
    }
    const std::uint32_t elements = file.GetListSize(list);
    if (elements == 0) {
        return kLoadEmptyClassList;
    }
    // Elements beyond the slots are ignored. The minimum is taken before the cast, because a count
    // of 256 cut to a byte would become 0.
    ClassCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(elements, kClassSlots));
    bool found = false;
    for (std::int32_t slot = 0; slot < ClassCount; ++slot) {
        CResGFFStruct element;
        // An element that cannot be opened leaves its slot as it was, but the slot still counts
        // towards ClassCount.
        if (!file.GetListItem(element, list, static_cast<std::uint32_t>(slot))) {
            continue;
        }
        CQVSClassSlot& classSlot = Classes[static_cast<std::size_t>(slot)];
        // Without a "Class" field the slot keeps its own class, and since found is then false that
        // class is not checked against the rules.
        const std::int32_t classId = file.ReadInt32(element, kLabelClass, found, classSlot.ClassId);
        // -1 and 255 both name no class: a second slot of 255 leaves one.
        if (found && classId != -1 && classId != kNoClass && classId >= classCount) {
            return kLoadBadClass;
        }
        // The cast folds both spellings of no class into one: -1 becomes 255, so the single test
        // below catches either. Such a slot keeps the level it had.
        classSlot.ClassId = static_cast<std::uint8_t>(classId);
        if (classSlot.ClassId == kNoClass) {
            continue;
        }
        // A level the slot cannot hold is refused rather than cut.
        const std::int16_t level = file.ReadInt16(element, kLabelClassLevel, found, classSlot.ClassLevel);
        if (level < 0 || level > std::numeric_limits<std::uint8_t>::max()) {
            return kLoadBadClass;
        }
        classSlot.ClassLevel = static_cast<std::uint8_t>(level);
        classSlot.LostLevels = 0;
        if (IsSpellcasterClassId(classSlot.ClassId)) {
            // Only the first element counts: it holds the uses left today.
            CResGFFList perDay;
            CResGFFStruct first;
            if (file.ReadList(perDay, element, kLabelSpellsPerDayList) && file.GetListItem(first, perDay, 0)) {
                // The file has one figure, the uses left, and it sets both the remainder and the
                // maximum. An element without it gives 0; a slot without the list keeps both
                // values it had.
                const std::uint8_t left = file.ReadUInt8(first, kLabelNumSpellsLeft, found, 0);
                classSlot.SpellsPerDayLeft = left;
                classSlot.SpellsPerDayMax = left;
            }
        }
    }
    // This comes before the test for equal classes, so that an unused second slot is dropped
    // instead of being compared.
    if (ClassCount == 2 && Classes[1].ClassId == kNoClass) {
        ClassCount = 1;
    }
    if (ClassCount == 2 && Classes[0].ClassId == Classes[1].ClassId) {
        return kLoadBadClass;
    }
    return kLoadOk;
}

// Reads the statistics in an order the later steps depend on: IsPC, the abilities and the
// appearance first, then the perception ranges, the classes, the level records and the points. A
// refusal returns at once with its code, and the fields read up to then keep their new values, so
// a caller must not treat a refused creature as unchanged.
std::int32_t CQVSCreatureStatistics::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    // The two names fall back on an empty text when the file lacks them; the description below
    // keeps the one held.
    FirstName = file.ReadLocText(gffStruct, kLabelFirstName, found, CExoLocText());
    LastName = file.ReadLocText(gffStruct, kLabelLastName, found, CExoLocText());
    Description = file.ReadLocText(gffStruct, kLabelDescription, found, Description);
    // Read this early because much of what follows branches on it: the perception row, whether
    // level records are read, and how the current points are worked out.
    IsPC = file.ReadUInt8(gffStruct, kLabelIsPC, found, static_cast<std::uint8_t>(IsPC));
    Conversation = file.ReadResName(gffStruct, kLabelConversation, found, Conversation);
    Interruptable = file.ReadUInt8(gffStruct, kLabelInterruptable, found, static_cast<std::uint8_t>(Interruptable));
    Age = file.ReadInt32(gffStruct, kLabelAge, found, Age);
    // Only the upper end is bounded, as the value is unsigned.
    Gender = std::min(file.ReadUInt8(gffStruct, kLabelGender, found, Gender), kMaxGender);
    StartingPackage = file.ReadUInt8(gffStruct, kLabelStartingPackage, found, StartingPackage);
    // Only a race the file names is checked: one it leaves out keeps the
    // statistics' own, which every reader bounds itself.
    const std::uint8_t race = file.ReadUInt8(gffStruct, kLabelRace, found, static_cast<std::uint8_t>(Race));
    if (found) {
        const CQVRules* const rules = GetRules();
        // Without rules no race can be checked, so a file that names one is refused; a file that
        // names none still passes.
        if (rules == nullptr || race >= rules->GetRacialTypeCount()) {
            return kLoadBadRace;
        }
        Race = race;
    }
    Subrace = file.ReadText(gffStruct, kLabelSubrace, found, Subrace);
    SubraceIndex = file.ReadUInt8(gffStruct, kLabelSubraceIndex, found, SubraceIndex);
    Deity = file.ReadText(gffStruct, kLabelDeity, found, Deity);
    // The modifiers are refreshed along with the scores because ReadPoints, much later, adds
    // ConMod, WisMod and ChaMod to the points.
    for (const AbilityField& field : kAbilityFields) {
        this->*field.member = file.ReadUInt8(gffStruct, field.label, found, this->*field.member);
        RefreshAbilityModifier(field.ability);
        // Constitution is excluded by name, so its place among the ability numbers does not
        // matter. The recomputing here works with the class slots held so far; ReadClassList
        // afterwards overwrites the uses of those force-using slots for which the file has them.
        if (field.ability >= kIntelligence && field.ability != kConstitution) {
            RecomputeSpellsPerDay();
        }
    }
    NaturalAC = file.ReadUInt8(gffStruct, kLabelNaturalAC, found, NaturalAC);
    if (Creature != nullptr) {
        Creature->soundSetId = file.ReadUInt16(gffStruct, kLabelSoundSetFile, found, Creature->soundSetId);
        // A player-controlled creature holds the party's credits, which the
        // party table keeps.
        if (!Creature->IsPlayerControlled()) {
            // Read unsigned and cut to the maximum before the cast to a signed number. Cast first,
            // a stored 4000000000 would turn negative and slip under the limit.
            const std::uint32_t gold =
                file.ReadUInt32(gffStruct, kLabelGold, found, static_cast<std::uint32_t>(Creature->GetGoldHeld()));
            Creature->SetGoldHeld(static_cast<std::int32_t>(std::min<std::uint32_t>(gold, CQVSCreature::kMaxGold)));
        }
        // "Plot" is the older name of "Invulnerable".
        const std::uint8_t plot = file.ReadUInt8(gffStruct, kLabelInvulnerable, found, static_cast<std::uint8_t>(Creature->plot));
        // "Invulnerable" wins whenever it is present, even when it is 0. Only without it is "Plot"
        // read, and without either the creature keeps its flag.
        Creature->plot = found ? plot : file.ReadUInt8(gffStruct, kLabelPlot, found, static_cast<std::uint8_t>(Creature->plot));
        Creature->min1Hp = file.ReadUInt8(gffStruct, kLabelMin1HP, found, static_cast<std::uint8_t>(Creature->min1Hp));
        Creature->partyInteract =
            file.ReadUInt8(gffStruct, kLabelPartyInteract, found, static_cast<std::uint8_t>(Creature->partyInteract));
        Creature->disarmable = file.ReadUInt8(gffStruct, kLabelDisarmable, found, static_cast<std::uint8_t>(Creature->disarmable));
        // The file holds the opposite of the member, so the default is inverted on the way in and
        // the result on the way out: a stored 1 gives mayReorient 0, and a missing field leaves
        // the creature's answer as it was.
        const std::uint8_t fixed =
            file.ReadUInt8(gffStruct, kLabelNotReorienting, found, static_cast<std::uint8_t>(Creature->mayReorient == 0));
        Creature->mayReorient = fixed == 0 ? 1 : 0;
    }
    // Experience only grows: a lower value leaves it.
    Experience = std::max(Experience, file.ReadUInt32(gffStruct, kLabelExperience, found, Experience));
    // Unlike most fields, a missing number does not keep the creature's own: it becomes
    // kPortraitNone, which is stored in the creature and makes the name count.
    const std::uint16_t portraitId = file.ReadUInt16(gffStruct, kLabelPortraitId, found, kPortraitNone);
    if (Creature != nullptr) {
        Creature->SetPortraitId(portraitId);
    }
    if (portraitId >= kPortraitByName) {
        Portrait = file.ReadResName(gffStruct, kLabelPortrait, found, Portrait);
    }
    GoodEvil = std::min<std::int16_t>(file.ReadUInt8(gffStruct, kLabelGoodEvil, found, static_cast<std::uint8_t>(GoodEvil)),
                                      kMaxGoodEvil);
    Color_Skin = file.ReadUInt8(gffStruct, kLabelColorSkin, found, Color_Skin);
    Color_Hair = file.ReadUInt8(gffStruct, kLabelColorHair, found, Color_Hair);
    Color_Tattoo1 = file.ReadUInt8(gffStruct, kLabelColorTattoo1, found, Color_Tattoo1);
    Color_Tattoo2 = file.ReadUInt8(gffStruct, kLabelColorTattoo2, found, Color_Tattoo2);
    // The file field is 32 bits wide and the member one byte, so only the low eight bits are kept.
    // AIState below is cut to 16 bits in the same way.
    Phenotype = static_cast<std::uint8_t>(file.ReadInt32(gffStruct, kLabelPhenotype, found, Phenotype));
    Appearance_Type = file.ReadUInt16(gffStruct, kLabelAppearanceType, found, Appearance_Type);
    // The head is at least 1: a stored 0 becomes 1, and so does a held 0 when the file lacks the
    // field.
    Appearance_Head = std::max<std::uint8_t>(file.ReadUInt8(gffStruct, kLabelAppearanceHead, found, Appearance_Head), 1);
    DuplicatingHead = file.ReadUInt8(gffStruct, kLabelDuplicatingHead, found, DuplicatingHead);
    UseBackupHead = file.ReadUInt8(gffStruct, kLabelUseBackupHead, found, static_cast<std::uint8_t>(UseBackupHead));
    // Written for the client's models, never taken back.
    Tail = 0;
    Wings = 0;
    // The default 0 is never used as a faction, since FactionID changes only when the field is
    // found. The saved 0xFFFF has to be mapped by hand, because widening it would give 65535
    // instead of -1.
    const std::uint16_t faction = file.ReadUInt16(gffStruct, kLabelFactionID, found, 0);
    if (found) {
        FactionID = faction == kSavedNoFaction ? -1 : faction;
    }
    ChallengeRating = file.ReadFloat(gffStruct, kLabelChallengeRating, found, ChallengeRating);
    AIState = static_cast<std::uint16_t>(file.ReadInt32(gffStruct, kLabelAIState, found, AIState));
    if (Creature != nullptr) {
        Creature->bodyBag = file.ReadUInt8(gffStruct, kLabelBodyBag, found, Creature->bodyBag);
    }
    // This has to follow Appearance_Type, whose row may name the distance.
    if (const std::int32_t result = ReadPerceptionRanges(file, gffStruct); result != kLoadOk) {
        return result;
    }

    // The level records and the points both ask for the total level, so the class slots must be
    // complete and accepted before either is read.
    if (const std::int32_t result = ReadClassList(file, gffStruct); result != kLoadOk) {
        return result;
    }
    willbonus = static_cast<std::int8_t>(file.ReadInt16(gffStruct, kLabelWillbonus, found, willbonus));
    fortbonus = static_cast<std::int8_t>(file.ReadInt16(gffStruct, kLabelFortbonus, found, fortbonus));
    refbonus = static_cast<std::int8_t>(file.ReadInt16(gffStruct, kLabelRefbonus, found, refbonus));
    if (IsPC != 0) {
        ReadLevelStats(file, gffStruct);
    }

    // Needs the modifiers from the ability loop and the levels from the class list. It also adds
    // the creature's feats, because they change the maxima it works with.
    ReadPoints(file, gffStruct);
    if (Creature != nullptr) {
        ForEachElement(file, gffStruct, kLabelPerceptionList, [&](const CResGFFStruct& element, std::uint32_t index) {
            // Each entry is looked for among those before it: a longer
            // list than any area holds objects is cut.
            if (index == kMaxPerceptionEntries) {
                CExoText text;
                text.Format("CQVSCreatureStatistics: a creature's \"PerceptionList\" is cut at %u entries",
                            static_cast<unsigned>(kMaxPerceptionEntries));
                ReportServerWarning(__LINE__, __FILE__, text);
            }
            const ObjectId id = file.ReadUInt32(element, kLabelObjectId, found, kInvalidObjectId);
            // An entry without an object id is passed over. Past the limit, the entry at index
            // 1024 gives the one warning and those after it are dropped silently.
            if (!found || index >= kMaxPerceptionEntries) {
                return;
            }
            const std::uint8_t data = file.ReadUInt8(element, kLabelPerceptionData, found, 0);
            // The byte packs four values: bit 0, bit 1, the pair of bits 2 and 3, and bit 4. For
            // example 29, binary 11101, gives 1, 0, 3 and 1.
            Creature->AddPerceptionEntry(id, data & 1, (data >> 1) & 1, (data >> 2) & 3, (data >> 4) & 1);
        });
        // An empty struct leaves the round idle.
        CResGFFStruct round;
        if (file.ReadStruct(round, gffStruct, kLabelCombatRoundData)) {
            Creature->GetCombatRound().Load(file, round);
        }
    }
    SkillPoints = file.ReadUInt16(gffStruct, kLabelSkillPoints, found, SkillPoints);
    CResGFFList skills;
    // Opening the list here only tells a missing one from a present one; ForEachElement opens it
    // again. A missing list keeps the ranks held, while a present one first sets them to zero, so
    // skills beyond a short list end at 0.
    if (file.ReadList(skills, gffStruct, kLabelSkillList)) {
        // Every skill the rules know is kept, not only the first eight.
        std::fill(SkillRanks.begin(), SkillRanks.end(), 0);
        ForEachElement(file, gffStruct, kLabelSkillList, [&](const CResGFFStruct& element, std::uint32_t skill) {
            // The position in the list is the skill's number. SaveLists pads to eight elements, so
            // a list can be longer than the ranks; the surplus is ignored.
            if (skill < SkillRanks.size()) {
                SkillRanks[skill] = static_cast<std::int8_t>(file.ReadUInt8(element, kLabelRank, found, 0));
            }
        });
    }

    // "MovementRate" is preferred, and "WalkRate", a wider field, is read only when it is missing.
    // With neither, the rate held goes through SetMovementRate once more.
    std::uint32_t rate = file.ReadUInt8(gffStruct, kLabelMovementRate, found, static_cast<std::uint8_t>(MovementRate));
    if (!found) {
        rate = static_cast<std::uint32_t>(file.ReadInt32(gffStruct, kLabelWalkRate, found, static_cast<std::int32_t>(MovementRate)));
    }
    SetMovementRate(rate);
    // The abilities are added behind those the statistics already hold; the vector is not emptied
    // first.
    ForEachElement(file, gffStruct, kLabelSpecAbilityList, [&](const CResGFFStruct& element, std::uint32_t) {
        CQVSSpecialAbility ability;
        ability.spellId = file.ReadUInt16(element, kLabelSpell, found, 0);
        ability.ready = file.ReadUInt8(element, kLabelSpellFlags, found, 0);
        ability.casterLevel = file.ReadUInt8(element, kLabelSpellCasterLevel, found, 0);
        SpecialAbilities.push_back(ability);
    });
    if (CombatInfo != nullptr) {
        CombatInfo->Load(file, gffStruct);
    }
    return kLoadOk;
}

void CQVSCreatureStatistics::ReadLevelStats(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    // One record per level held, the first the one made with the
    // statistics; elements the list lacks leave fresh records.
    LevelStats.resize(1);
    // The resize above drops records beyond the first, and on an empty vector it makes a null
    // pointer, which has to be filled before the elements below dereference their records.
    if (LevelStats[0] == nullptr) {
        LevelStats[0] = std::make_unique<CQVSLevelStats>();
    }
    // The loop starts at 1 because the first record already exists: five levels give five records,
    // and a total of 0 still leaves one.
    const std::int32_t levels = GetTotalLevel(0);
    for (std::int32_t level = 1; level < levels; ++level) {
        LevelStats.push_back(std::make_unique<CQVSLevelStats>());
    }
    bool found = false;
    ForEachElement(file, gffStruct, kLabelLvlStatList, [&](const CResGFFStruct& element, std::uint32_t index) {
        // Elements are matched to levels by position. Those beyond the levels the class slots add
        // up to are ignored, so the number of records follows the class list and not this one.
        if (index >= LevelStats.size()) {
            return;
        }
        CQVSLevelStats& record = *LevelStats[index];
        record.ability = file.ReadUInt8(element, kLabelLvlStatAbility, found, record.ability);
        record.hitDie = file.ReadUInt8(element, kLabelLvlStatHitDie, found, record.hitDie);
        record.forceDie = file.ReadUInt8(element, kLabelLvlStatForce, found, record.forceDie);
        record.classId = file.ReadUInt8(element, kLabelLvlStatClass, found, record.classId);
        // The powers gained and those given up at this level are kept in separate lists, and the
        // ids are stored without asking the spell table.
        ReadSpellList(file, element, kKnownListLabel, record.knownSpellsAdded);
        ReadSpellList(file, element, kKnownRemoveListLabel, record.knownSpellsRemoved);
        record.skillPoints = file.ReadUInt16(element, kLabelSkillPoints, found, SkillPoints);
        CResGFFList skills;
        // As with the creature's own skills, a present list clears the record's ranks before
        // filling them, and a missing one leaves them alone.
        if (file.ReadList(skills, element, kLabelSkillList)) {
            std::fill(record.skillRanks.begin(), record.skillRanks.end(), 0);
            ForEachElement(file, element, kLabelSkillList, [&](const CResGFFStruct& rank, std::uint32_t skill) {
                record.SetSkillRank(skill, static_cast<std::int8_t>(file.ReadUInt8(rank, kLabelRank, found,
                                                                                    static_cast<std::uint8_t>(record.GetSkillRank(skill)))));
            });
        }
        // Each feat once, without a search per element.
        std::vector<bool> taken(std::numeric_limits<std::uint16_t>::max() + 1, false);
        // The table has 65536 places, one for every 16-bit id, so no feat number can index past
        // it. Feats already in the record are marked first and are not added again.
        for (const std::uint16_t feat : record.feats) {
            taken[feat] = true;
        }
        ForEachElement(file, element, kLabelFeatList, [&](const CResGFFStruct& feat, std::uint32_t) {
            const std::uint16_t id = file.ReadUInt16(feat, kLabelFeat, found, kNoFeat);
            // Testing found keeps the default kNoFeat out of the record when an element has no
            // "Feat". The first appearance of an id decides its place in the order.
            if (found && !taken[id]) {
                taken[id] = true;
                record.feats.push_back(id);
            }
        });
    });
}

// Walks the class list a second time, for the powers only. It relies on ClassCount and the class
// ids that ReadClassList leaves in the slots, and Load does not call it, so it has to run after
// Load has succeeded.
void CQVSCreatureStatistics::ReadKnownSpells(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    ForEachElement(file, gffStruct, kLabelClassList, [&](const CResGFFStruct& element, std::uint32_t slot) {
        // An element beyond the slots in use has no class to give its powers to; this includes a
        // second element whose class was 255, as ClassCount is then 1.
        if (slot >= ClassCount || slot >= kClassSlots) {
            return;
        }
        CQVSClassSlot& classSlot = Classes[slot];
        // A player character learns powers only in a force-using class.
        if (IsPC != 0 && !IsSpellcasterClassId(classSlot.ClassId)) {
            return;
        }
        std::vector<std::uint32_t> spells;
        ReadSpellList(file, element, kKnownListLabel, spells);
        for (const std::uint32_t spell : spells) {
            // Ids the spell table does not know are dropped without a message. The rest go in
            // under 0, the same index SaveLists writes KnownSpells from.
            if (SpellTableHas(spell)) {
                classSlot.InsertKnownSpell(0, spell);
            }
        }
    });
}

// The file's hit points and force points leave out what modifiers and feats add. This puts those
// shares back on top of the current points in two steps, first for the modifiers and then for the
// feats, so that a wounded creature stays exactly as far below its maximum.
void CQVSCreatureStatistics::ReadPoints(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    CQVSCreature* const creature = Creature;
    // The defaults form a chain: a missing base keeps the figure held, and a missing current value
    // takes the base, which means unhurt.
    const std::int16_t baseHitPoints = file.ReadInt16(gffStruct, kLabelHitPoints, found,
                                                      creature != nullptr ? creature->maxHitPoints : 0);
    const std::int16_t baseForce = file.ReadInt16(gffStruct, kLabelForcePoints, found, ForcePointsBase);
    const std::int16_t currentHitPoints = file.ReadInt16(gffStruct, kLabelCurrentHitPoints, found, baseHitPoints);
    const std::int16_t currentForce = file.ReadInt16(gffStruct, kLabelCurrentForce, found, baseForce);
    ForcePointsBase = baseForce;
    // Without a creature there are no hit points to set and nobody to ask for a maximum, so only
    // the base of the force points is kept and the feats are not read.
    if (creature == nullptr) {
        return;
    }
    // The new base is in place before any maximum is asked for, so that the differences below
    // compare figures from the same file.
    creature->maxHitPoints = baseHitPoints;
    // A player character's maximum comes from the creature, not from level times modifier. With a
    // stored base of 30, a current of 25 and a maximum of 42, it gets 42 + 25 - 30 = 37, five
    // below the maximum just as in the file.
    if (IsPC != 0) {
        creature->SetHitPointsLeft(
            static_cast<std::int16_t>(creature->GetHitPointsMax(1) + currentHitPoints - baseHitPoints));
        CurrentForce = static_cast<std::int16_t>(creature->ComputeMaxForcePoints() + currentForce - baseForce);
    } else {
        // Other creatures use the formula in LevelledCurrent: Constitution counts once per level
        // for hit points, and the sum of the Wisdom and Charisma modifiers does for force points.
        const std::int32_t level = GetTotalLevel(0);
        creature->SetHitPointsLeft(LevelledCurrent(baseHitPoints, currentHitPoints, level, ConMod));
        CurrentForce = static_cast<std::int16_t>(LevelledCurrent(baseForce, currentForce, level, WisMod + ChaMod));
    }

    // Feats can raise both maxima: what they add is added to the current
    // points too.
    const std::int32_t hitPointsBefore = creature->GetHitPointsMax(1);
    // Both maxima must be measured before the first AddFeat; taken later, the difference would
    // miss what the feats add.
    const std::int32_t forceBefore = creature->ComputeMaxForcePoints();
    CResGFFList feats;
    if (file.ReadList(feats, gffStruct, kLabelFeatList)) {
        for (std::uint32_t index = 0; index < file.GetListSize(feats); ++index) {
            CResGFFStruct element;
            if (!file.GetListItem(element, feats, index)) {
                continue;
            }
            const std::uint16_t feat = file.ReadUInt16(element, kLabelFeat, found, kNoFeat);
            // An element without a "Feat" field is skipped, so kNoFeat never reaches AddFeat.
            if (found) {
                AddFeat(feat);
            }
        }
    }
    // If the feats raise the maximum from 42 to 47, a current 37 becomes 37 + 47 - 42 = 42: the
    // creature is still five points short. Without feats the difference is 0 and nothing changes.
    creature->SetHitPointsLeft(creature->GetHitPointsLeft(1) + creature->GetHitPointsMax(1) - hitPointsBefore);
    CurrentForce = static_cast<std::int16_t>(CurrentForce + creature->ComputeMaxForcePoints() - forceBefore);
}

// Each write is called before the flag is tested, so one failed field does not keep the others
// from being tried; the result is true only if all succeeded. The order of the operands in "write
// && written" matters for this: reversed, the first failure would skip the rest.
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
    // The index of the last class slot, counted from zero: 0 for one class, 1 for two. Load does
    // not read it.
    written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(ClassCount - 1), "MClassLevUpIn") && written;
    written = file.WriteInt16(gffStruct, willbonus, "willbonus") && written;
    written = file.WriteInt16(gffStruct, fortbonus, "fortbonus") && written;
    written = file.WriteInt16(gffStruct, refbonus, "refbonus") && written;
    for (const AbilityField& field : kAbilityFields) {
        written = file.WriteUInt8(gffStruct, this->*field.member, field.label) && written;
    }
    written = file.WriteUInt8(gffStruct, NaturalAC, "NaturalAC") && written;
    // Statistics without a creature leave out this whole block, the points included; a later Load
    // then uses its defaults for those fields.
    if (Creature != nullptr) {
        const CQVSCreature& creature = *Creature;
        // The creature's own credits: a party member's are the party's,
        // which the party table keeps.
        written = file.WriteUInt32(gffStruct, static_cast<std::uint32_t>(std::max(creature.goldHeld, 0)), "Gold") &&
                  written;
        // The figures the sheet of a saved game shows; never read back.
        written = file.WriteInt8(gffStruct, GetReflexSave(0), "RefSaveThrow") && written;
        written = file.WriteInt8(gffStruct, GetWillSave(0), "WillSaveThrow") && written;
        written = file.WriteInt8(gffStruct, GetFortitudeSave(0), "FortSaveThrow") && written;
        written = file.WriteInt16(gffStruct, creature.ComputeArmorClass(), "ArmorClass") && written;
        written = file.WriteUInt16(gffStruct, creature.soundSetId, "SoundSetFile") && written;
        written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(creature.disarmable), "Disarmable") && written;
        written = file.WriteUInt8(gffStruct, creature.bodyBag, "BodyBag") && written;
        // These figures include what modifiers and feats add. They are taken once, so that the
        // stored base figures and the sheet's figures below describe the same moment.
        const std::int32_t maximum = creature.GetHitPointsMax(1);
        const std::int32_t current = creature.GetHitPointsLeft(1);
        const std::int32_t maxForce = creature.ComputeMaxForcePoints();
        // Written under "Plot" only. Load accepts that name because no "Invulnerable" is written
        // that would come before it.
        written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(creature.plot), "Plot") && written;
        written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(creature.min1Hp), "Min1HP") && written;
        written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(creature.partyInteract), "PartyInteract") &&
                  written;
        // Stored inverted, as Load expects: a creature that may reorient writes 0.
        written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(creature.mayReorient == 0), "NotReorienting") &&
                  written;
        written = file.WriteInt16(gffStruct, creature.maxHitPoints, "HitPoints") && written;
        // Undoes the step ReadPoints takes: with a current of 37, a base of 30 and a maximum of
        // 42, the file gets 37 + 30 - 42 = 25. Storing 37 itself would add the extra points again
        // on every load.
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(current + creature.maxHitPoints - maximum),
                                  "CurrentHitPoints") &&
                  written;
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(maximum), "MaxHitPoints") && written;
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(current), "PregameCurrent") && written;
        // The force points follow the same pattern: "ForcePoints" and "CurrentForce" are without
        // the extras and are read back, while "MaxForcePoints" includes them and is not.
        written = file.WriteInt16(gffStruct, ForcePointsBase, "ForcePoints") && written;
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(CurrentForce + ForcePointsBase - maxForce),
                                  "CurrentForce") &&
                  written;
        written = file.WriteInt16(gffStruct, static_cast<std::int16_t>(maxForce), "MaxForcePoints") && written;
    }
    written = file.WriteUInt32(gffStruct, Experience, "Experience") && written;
    written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(MovementRate), "MovementRate") && written;
    // Either the name or the number is written, never both. When the number is left out, Load
    // falls back on kPortraitNone and therefore reads the name.
    const std::uint16_t portraitId = Creature != nullptr ? Creature->GetPortraitId() : kPortraitNone;
    if (portraitId == kPortraitNone) {
        written = file.WriteResName(gffStruct, Portrait, "Portrait") && written;
    } else {
        written = file.WriteUInt16(gffStruct, portraitId, "PortraitId") && written;
    }
    written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(GoodEvil), "GoodEvil") && written;
    written = file.WriteUInt8(gffStruct, Color_Skin, "Color_Skin") && written;
    written = file.WriteUInt8(gffStruct, Color_Hair, "Color_Hair") && written;
    written = file.WriteUInt8(gffStruct, Color_Tattoo1, "Color_Tattoo1") && written;
    written = file.WriteUInt8(gffStruct, Color_Tattoo2, "Color_Tattoo2") && written;
    written = file.WriteInt32(gffStruct, Phenotype, "Phenotype") && written;
    written = file.WriteUInt16(gffStruct, Appearance_Type, "Appearance_Type") && written;
    written = file.WriteUInt8(gffStruct, Appearance_Head, "Appearance_Head") && written;
    written = file.WriteUInt8(gffStruct, DuplicatingHead, "DuplicatingHead") && written;
    written = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(UseBackupHead), "UseBackupHead") && written;
    written = file.WriteUInt8(gffStruct, Tail, "Tail") && written;
    written = file.WriteUInt8(gffStruct, Wings, "Wings") && written;
    written = file.WriteUInt16(gffStruct, static_cast<std::uint16_t>(FactionID), "FactionID") && written;
    written = file.WriteFloat(gffStruct, ChallengeRating, "ChallengeRating") && written;
    written = file.WriteInt32(gffStruct, AIState, "AIState") && written;
    written = SaveLists(file, gffStruct) && written;
    // The combat data is optional. Its weapon names and dice are brought up to date just before
    // writing, so saving changes the object CombatInfo points to even though this method is const.
    if (CombatInfo != nullptr) {
        RefreshCombatInfoWeapons(*CombatInfo);
        written = CombatInfo->Save(file, gffStruct) != 0 && written;
    }
    return written;
}

// Writes the class slots, the level records, the skills, the feats and the special abilities. A
// failure ends the list it happens in, but the lists after it are still tried, and the result
// reports the failure.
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
        // Only force-using classes get this list, with the single element that ReadClassList looks
        // at. The uses left are saved and the maximum is not.
        if (written && IsSpellcasterClassId(classSlot.ClassId)) {
            CResGFFList perDay;
            CResGFFStruct uses;
            written = file.WriteList(perDay, element, "SpellsPerDayList") &&
                      file.AppendListItem(uses, perDay, kSpellsPerDayStructId) &&
                      file.WriteUInt8(uses, classSlot.SpellsPerDayLeft, "NumSpellsLeft");
        }
        // A slot without powers writes no list at all, which ReadSpellList reads back as no
        // powers.
        if (written && !classSlot.KnownSpells[0].empty()) {
            written = WriteSpellList(file, element, kKnownListLabel, classSlot.KnownSpells[0], kKnownSpellStructId);
        }
    }
    // When the records are left out, ReadLevelStats still makes one fresh record per level, so a
    // player character loads without them.
    if (IsPC != 0 && PlayerControlsNoCompanion()) {
        written = SaveLevelStats(file, gffStruct) && written;
    }
    written = file.WriteUInt16(gffStruct, SkillPoints, "SkillPoints") && written;
    // With three skills, eight elements are written, the last five as 0; with twenty skills, all
    // twenty are written.
    written = WriteSkillList(file, gffStruct, SkillRanks, std::max<std::size_t>(SkillRanks.size(), kSavedSkills)) &&
              written;
    // An empty list is left out; ReadPoints treats a missing one as no feats to add.
    if (!FeatList.empty()) {
        written = WriteFeatList(file, gffStruct, FeatList, kFeatStructId) && written;
    }
    if (!SpecialAbilities.empty()) {
        CResGFFList abilities;
        // This list has a flag of its own, so that a failure earlier in the method does not stop
        // the abilities from being written; the two are joined afterwards.
        bool listWritten = file.WriteList(abilities, gffStruct, "SpecAbilityList");
        for (std::size_t index = 0; listWritten && index < SpecialAbilities.size(); ++index) {
            const CQVSSpecialAbility& ability = SpecialAbilities[index];
            CResGFFStruct element;
            listWritten = file.AppendListItem(element, abilities, kSpecialAbilityStructId) &&
                          file.WriteUInt16(element, static_cast<std::uint16_t>(ability.spellId), "Spell") &&
                          file.WriteUInt8(element, static_cast<std::uint8_t>(ability.ready), "SpellFlags") &&
                          file.WriteUInt8(element, ability.casterLevel, "SpellCasterLevel");
        }
        written = listWritten && written;
    }
    return written;
}

// Writes one element per level, in level order, because ReadLevelStats matches them by position.
bool CQVSCreatureStatistics::SaveLevelStats(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList list;
    bool written = file.WriteList(list, gffStruct, "LvlStatList");
    // The smaller of the two counts is used: records beyond the levels held are not saved, and
    // levels without a record do not index past the vector.
    const std::size_t levels = std::min<std::size_t>(GetTotalLevel(0), LevelStats.size());
    for (std::size_t level = 0; written && level < levels; ++level) {
        const CQVSLevelStats* const record = LevelStats[level].get();
        CResGFFStruct element;
        // Two cases share this branch. A null record leaves the flag as it was and the loop goes
        // on; a failed append sets it to false, and the loop's own test then ends it.
        if (record == nullptr || !file.AppendListItem(element, list, 0)) {
            written = record == nullptr && written;
            continue;
        }
        // The first level raises no ability.
        if (level > 0 && record->ability != CQVSLevelStats::kNoAbility) {
            written = file.WriteUInt8(element, record->ability, "LvlStatAbility") && written;
        }
        written = file.WriteUInt8(element, record->hitDie, "LvlStatHitDie") && written;
        written = file.WriteUInt8(element, record->forceDie, "LvlStatForce") && written;
        written = file.WriteUInt8(element, record->classId, "LvlStatClass") && written;
        // The two power lists are written only when they hold something, unlike the skills and
        // feats below, which are written even when empty.
        if (!record->knownSpellsAdded.empty()) {
            written = WriteSpellList(file, element, kKnownListLabel, record->knownSpellsAdded, 0) && written;
        }
        if (!record->knownSpellsRemoved.empty()) {
            written = WriteSpellList(file, element, kKnownRemoveListLabel, record->knownSpellsRemoved, 0) && written;
        }
        written = file.WriteUInt16(element, record->skillPoints, "SkillPoints") && written;
        // The length comes from the rules and not from the record: a record with fewer ranks is
        // filled up with zeros, and ranks beyond the rules' skills are left out.
        written = WriteSkillList(file, element, record->skillRanks, RulesSkillCount()) && written;
        written = WriteFeatList(file, element, record->feats, 0) && written;
    }
    return written;
}
