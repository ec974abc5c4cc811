// The character being built, written as the new player's character file:
// the server reads "TEMP:temp" once the first module runs.
#include <algorithm>

#include "client/CQVCCreature.h"
#include "exobase/CExoSystem.h"
#include "resources/CExoLocText.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFFieldWriter.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"

namespace {

constexpr const char* kFileName = "TEMP:temp";
// A GFF file type is four characters long, hence the trailing blank.
constexpr const char* kFileType = "BIC ";
constexpr std::uint16_t kTypeCharacter = 2015;
// These ids tag the elements of each list: 2 for classes, 1 for feats, and 0 for both skills and
// levels.
constexpr std::uint32_t kClassStructId = 2;
constexpr std::uint32_t kSkillStructId = 0;
constexpr std::uint32_t kFeatStructId = 1;
constexpr std::uint32_t kLevelStructId = 0;
// The names are local texts of the first language and gender.
constexpr int kNameLanguage = 0;
constexpr int kNameGender = 0;

CExoLocText LocalText(const CExoText& text)
{
    CExoLocText value;
    value.SetString(kNameLanguage, text, kNameGender);
    return value;
}

// Returns false at once when the list or an element cannot be made, since there is then nothing to
// write into. A field that fails is only remembered, and the remaining classes are still written.
// The list writers below follow the same rule.
bool WriteClasses(CResGFF& file, const CResGFFStruct& root, const CQVCCreatureStats& stats)
{
    CResGFFList list;
    if (!file.WriteList(list, root, "ClassList"))
        return false;
    bool written = true;
    // The count is capped at the number of slots, so a ClassCount that is too large cannot read
    // past the class array.
    const std::uint8_t count = std::min(stats.ClassCount, CQVCCreatureStats::kClassSlotCount);
    for (std::uint8_t slot = 0; slot < count; ++slot) {
        CResGFFStruct element;
        if (!file.AppendListItem(element, list, kClassStructId))
            return false;
        CResGFFFieldWriter fields(file, element);
        fields.Int32("Class", stats.Classes[slot].ClassId);
        fields.Int16("ClassLevel", stats.Classes[slot].ClassLevel);
        written = fields.Ok() && written;
    }
    return written;
}

// An element holds only its rank and no skill number, so its place in the list is what identifies
// the skill. Ranks of 0 must therefore be written too, and the order of SkillRanks must be kept.
bool WriteSkills(CResGFF& file, const CResGFFStruct& root, const CQVCCreatureStats& stats)
{
    CResGFFList list;
    if (!file.WriteList(list, root, "SkillList"))
        return false;
    bool written = true;
    for (const std::uint8_t rank : stats.SkillRanks) {
        CResGFFStruct element;
        if (!file.AppendListItem(element, list, kSkillStructId))
            return false;
        // The write stands before the && so that it still runs after an earlier rank has failed.
        written = file.WriteUInt8(element, rank, "Rank") && written;
    }
    return written;
}

bool WriteFeats(CResGFF& file, const CResGFFStruct& root, const CQVCCreatureStats& stats)
{
    CResGFFList list;
    if (!file.WriteList(list, root, "FeatList"))
        return false;
    bool written = true;
    // Both feat lists go into the one "FeatList", the chosen list first and the bonus feats after
    // it. Nothing marks which list a feat came from, and a feat present in both is written twice.
    for (const std::vector<std::uint16_t>* feats : {&stats.FeatList, &stats.BonusFeatList}) {
        for (const std::uint16_t feat : *feats) {
            CResGFFStruct element;
            if (!file.AppendListItem(element, list, kFeatStructId))
                return false;
            written = file.WriteUInt16(element, feat, "Feat") && written;
        }
    }
    return written;
}

// One level record per level the character holds, class by class: the
// class's hit and force dice, which the server sums into a player
// character's maximum points; the first level's also holds the skills and
// feats chosen with it. Without them the new character would come into the
// game with a single hit point.
bool WriteLevels(CResGFF& file, const CResGFFStruct& root, const CQVCCreatureStats& stats)
{
    CResGFFList list;
    if (!file.WriteList(list, root, "LvlStatList"))
        return false;
    const CQVRules* const rules = GetRules();
    bool written = true;
    // This flag spans all the classes, not each one. Two levels of one class and one of another
    // give three records, and only the very first carries skill points, skills and feats.
    bool first = true;
    const std::uint8_t count = std::min(stats.ClassCount, CQVCCreatureStats::kClassSlotCount);
    for (std::uint8_t slot = 0; slot < count; ++slot) {
        const std::uint8_t classId = stats.Classes[slot].ClassId;
        // The class id is checked against the table before the lookup. Without rules, or with an
        // id out of range, the level records are still written, but with both dice at 0.
        const CQVClass* const entry =
            rules != nullptr && classId < rules->GetClassCount() ? rules->GetClass(classId) : nullptr;
        for (std::int16_t level = 0; level < stats.Classes[slot].ClassLevel; ++level) {
            CResGFFStruct element;
            if (!file.AppendListItem(element, list, kLevelStructId))
                return false;
            CResGFFFieldWriter fields(file, element);
            fields.UInt8("LvlStatClass", classId);
            fields.UInt8("LvlStatHitDie", entry != nullptr ? entry->hitDie : 0);
            fields.UInt8("LvlStatForce", entry != nullptr ? entry->forceDie : 0);
            fields.UInt16("SkillPoints", first ? stats.SkillPoints : 0);
            if (first) {
                // The level's struct is passed as the parent here, so these lists nest inside the
                // record and stay separate from the root's own "SkillList" and "FeatList".
                fields.Require(WriteSkills(file, element, stats));
                fields.Require(WriteFeats(file, element, stats));
            }
            written = fields.Ok() && written;
            first = false;
        }
    }
    return written;
}

} // namespace

// Builds the whole file in memory from the creature's stats and saves it in one step at the end.
// Either failure, in making the file or in writing it, logs a warning and returns false.
bool CQVCCreature::SaveToTempCharacterFile() const
{
    const CQVCCreatureStats& stats = GetStats();
    CResGFF file;
    CResGFFStruct root;
    // This must succeed before anything else is written, because it sets up the root struct that
    // the fields and lists below hang from.
    if (!file.CreateEmpty(root, CExoText(kFileType))) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "CQVCCreature: the new character's file cannot be made");
        return false;
    }
    CResGFFFieldWriter fields(file, root);
    fields.LocText("FirstName", LocalText(stats.FirstName));
    fields.LocText("LastName", LocalText(stats.LastName));
    fields.UInt8("IsPC", 1);
    fields.UInt8("Gender", stats.Gender);
    fields.UInt8("Race", stats.Race);
    fields.UInt8("GoodEvil", stats.GoodEvil);
    fields.UInt8("Str", stats.Str);
    fields.UInt8("Dex", stats.Dex);
    fields.UInt8("Con", stats.Con);
    fields.UInt8("Int", stats.Int);
    fields.UInt8("Wis", stats.Wis);
    fields.UInt8("Cha", stats.Cha);
    // Before Constitution: the server adds the modifier.
    fields.Int16("HitPoints", stats.GetHitDiceTotal());
    fields.Int16("CurrentHitPoints", stats.GetHitDiceTotal());
    fields.Int16("ForcePoints", stats.BaseForcePoints);
    fields.Int16("CurrentForce", 0);
    fields.UInt16("SkillPoints", stats.SkillPoints);
    fields.UInt16("PortraitId", stats.PortraitId);
    fields.ResName("Portrait", stats.Portrait);
    fields.UInt16("Appearance_Type", stats.AppearanceType);
    fields.UInt32("Gold", 0);
    // Each list writer runs even if an earlier field or list failed; Require gathers the results
    // so that a single check at the end covers them all.
    fields.Require(WriteClasses(file, root, stats));
    fields.Require(WriteSkills(file, root, stats));
    fields.Require(WriteFeats(file, root, stats));
    fields.Require(WriteLevels(file, root, stats));
    // The save is tried only when every field and list was written, so an incomplete character is
    // not saved.
    if (!fields.Ok() || !file.SaveToFile(CExoText(kFileName), kTypeCharacter)) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "CQVCCreature: the new character could not be written to TEMP:temp");
        return false;
    }
    return true;
}
