/*
 * Turns quests into the bytes of a journal file and reads quests from lines of text.
 * ParseJournalText fills the same JournalQuest list that BuildJournal takes, where each quest
 * becomes a struct that nests its states as a list.
 */
#include "datatools/JournalBuilder.h"

#include <sstream>

#include "datatools/GffBuilder.h"

namespace DataTools {

namespace {

// Marks a text that carries its own string instead of a talk-table reference.
constexpr std::uint32_t kNoStringRef = 0xFFFFFFFF;

GffStruct StateStruct(const JournalState& state)
{
    return GffStruct{0,
                     {GffField::UInt32("ID", state.id), GffField::LocText("Text", kNoStringRef, {{0, state.text}}),
                      GffField::Float("XP_Percentage", state.xpPercentage), GffField::UInt16("End", state.end)}};
}

GffStruct QuestStruct(const JournalQuest& quest)
{
    std::vector<GffStruct> states;
    for (const JournalState& state : quest.states) {
        states.push_back(StateStruct(state));
    }
    // A quest without states still gets an "EntryList", an empty one. XP stays at its default 0
    // for parsed quests, as the quest line has no such field.
    return GffStruct{0,
                     {GffField::Text("Tag", quest.tag), GffField::LocText("Name", kNoStringRef, {{0, quest.name}}),
                      GffField::UInt32("Priority", quest.priority), GffField::UInt16("Picture", quest.picture),
                      GffField::Int32("PlotIndex", quest.plotIndex), GffField::Int32("PlanetID", quest.planetId),
                      GffField::List("EntryList", std::move(states)), GffField::UInt32("XP", quest.xp)}};
}

// The rest of the line after the stream's position, without the blank that
// leads it.
std::string RestOfLine(std::istringstream& line)
{
    std::string rest;
    // Gives an empty string when the line has nothing left or an earlier read on it failed.
    std::getline(line >> std::ws, rest);
    return rest;
}

} // namespace

std::string BuildJournal(const std::vector<JournalQuest>& quests)
{
    std::vector<GffStruct> categories;
    for (const JournalQuest& quest : quests) {
        categories.push_back(QuestStruct(quest));
    }
    GffStruct root;
    root.fields.push_back(GffField::List("Categories", std::move(categories)));
    return BuildGff("JRL ", root);
}

bool ParseJournalText(const std::string& text, std::vector<JournalQuest>& quests, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    // Skipped lines count too, so the number in an error matches the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream fields(line);
        std::string keyword;
        if (!(fields >> keyword) || keyword[0] == '#') {
            continue;
        }
        bool read = false;
        if (keyword == "quest") {
            JournalQuest quest;
            // The outcome is taken before the name is read, so a quest with an empty name is still
            // accepted.
            read = static_cast<bool>(fields >> quest.tag >> quest.priority >> quest.picture >> quest.plotIndex >>
                                     quest.planetId);
            quest.name = RestOfLine(fields);
            quests.push_back(std::move(quest));
        } else if (keyword == "state" && !quests.empty()) {
            JournalState state;
            // "state 10 0.5 1 Found it" gives id 10, share 0.5, end 1 and the text "Found it".
            read = static_cast<bool>(fields >> state.id >> state.xpPercentage >> state.end);
            state.text = RestOfLine(fields);
            quests.back().states.push_back(std::move(state));
        }
        // Also reached by an unknown keyword and by a state with no quest before it. Entries added
        // up to here, the failed line's included, stay in the list.
        if (!read) {
            error = "line " + std::to_string(number) + ": not a quest or state line";
            return false;
        }
    }
    return true;
}

} // namespace DataTools
