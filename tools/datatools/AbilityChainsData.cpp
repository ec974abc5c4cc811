/*
 * Adds rows of linked powers and feats to the "spells" and "feat" tables of a rule table set.
 * Names and descriptions go into the set's texts, and the cells hold their reference numbers. Both
 * tables must already be in the set, because at() throws when one is missing. The two functions
 * can run in either order, but the order decides which reference numbers the texts get.
 */
#include "datatools/AbilityChainsData.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace DataTools {

namespace {

// A new string reference past the set's texts.
std::string AddText(RuleTableSet& set, const std::string& text)
{
    // Takes the highest key plus one and fills no gaps: keys 1, 2 and 7 give 8, an empty map gives
    // 1. Equal texts are not shared; each call makes a new entry.
    const std::uint32_t reference = set.texts.empty() ? 1 : set.texts.rbegin()->first + 1;
    set.texts[reference] = text;
    return std::to_string(reference);
}

std::string Lower(std::string text)
{
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void AddPowerChains(RuleTableSet& set)
{
    struct Power {
        std::int32_t id;
        const char* label;
        const char* name;
        const char* column;
        const char* value;
        const char* tier;
        const char* side;
    };
    // The Stun chain goes from tier 0 straight to 2, which is what marks it as having no improved
    // form.
    const Power powers[] = {
        {PowerChain::kMend, "MendWounds", "Mend Wounds", "FORCEFRIENDLY", "7", "0", "G"},
        {PowerChain::kMendImproved, "MendWounds2", "Mend Deep Wounds", "FORCEFRIENDLY", "7", "1", "G"},
        {PowerChain::kMendMaster, "MendWounds3", "Mend All Wounds", "FORCEFRIENDLY", "7", "2", "G"},
        {PowerChain::kStun, "Stun", "Stun", "FORCEHOSTILE", "3", "0", "E"},
        {PowerChain::kStunMaster, "Stun3", "Great Stun", "FORCEHOSTILE", "3", "2", "E"},
        {PowerChain::kStillMind, "StillMind", "Still Mind", "FORCEPASSIVE", "5", "0", ""},
    };
    TwoDATable& spells = set.tables.at("spells").table;
    for (const Power& power : powers) {
        // The braces are evaluated left to right, so a name gets its reference just before its
        // description: 41 and 42 if the highest was 40. Only one of the three talent kind columns
        // is set, the one the power names.
        SetCells(spells, static_cast<std::size_t>(power.id),
                 {{"Label", power.label},
                  {"Name", AddText(set, power.name)},
                  {"SpellDesc", AddText(set, std::string("What ") + power.name + " does")},
                  {"IconResRef", "ip_" + Lower(power.label)},
                  {"Range", "Self"},
                  {"Warden", "1"},
                  {"Envoy", "1"},
                  {"Watcher", "1"},
                  {power.column, power.value},
                  {"FORCEPRIORITY", power.tier},
                  {"UserType", "1"},
                  {"ForcePoints", std::to_string(PowerChain::kCost)},
                  {"GoodEvil", power.side}});
    }
}

void AddFeatChains(RuleTableSet& set)
{
    struct Feat {
        std::uint16_t id;
        const char* label;
        const char* name;
        const char* first;
        const char* second;
    };
    // Feat keeps bare pointers into these strings, so they must outlive the loop; c_str() of a
    // temporary would dangle.
    const std::string guard = std::to_string(FeatChain::kGuard);
    const std::string guardImproved = std::to_string(FeatChain::kGuardImproved);
    const std::string draw = std::to_string(FeatChain::kDraw);
    // The tier follows from how many prerequisites are filled: none, one or two. Lightning Draw
    // has no improved form to name, so it names feat 13 twice to reach tier 2.
    const Feat feats[] = {
        {FeatChain::kGuard, "GuardStance", "Guard Stance", "", ""},
        {FeatChain::kGuardImproved, "GuardStance2", "Firm Guard Stance", guard.c_str(), ""},
        {FeatChain::kGuardMaster, "GuardStance3", "Iron Guard Stance", guard.c_str(), guardImproved.c_str()},
        {FeatChain::kDraw, "QuickDraw", "Quick Draw", "", ""},
        {FeatChain::kDrawMaster, "QuickDraw3", "Lightning Draw", draw.c_str(), draw.c_str()},
    };
    TwoDATable& table = set.tables.at("feat").table;
    for (const Feat& feat : feats) {
        std::map<std::string, std::string> cells = {
            {"Label", feat.label},
            {"Name", AddText(set, feat.name)},
            {"Description", AddText(set, std::string("About ") + feat.name)},
            {"Icon", "if_" + Lower(feat.label)},
            {"PrereqFeat1", feat.first},
            {"PrereqFeat2", feat.second},
        };
        // Sets one list column per class, from "SOLD_List" to "WATC_List".
        for (const char* prefix : {"SOLD", "SCOU", "SCHO", "WARD", "ENVO", "WATC"})
            cells[std::string(prefix) + "_List"] = "1";
        SetCells(table, feat.id, cells);
    }
}

} // namespace DataTools
