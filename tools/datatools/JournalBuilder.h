// Builder of the global quest journal ("JRL " field file): tests and the demo
// data tool describe quests and their states and get the file's bytes. The
// demo keeps its journal as lines of text:
//
//   quest <tag> <priority> <picture> <plot index> <planet id> <name...>
//   state <id> <xp percentage> <end 0|1> <text...>
//
// Each "state" line belongs to the quest above it; blank lines and lines
// starting with "#" are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DataTools {

struct JournalState {
    std::uint32_t id = 0;
    std::string text{};
    float xpPercentage = 0.0f;
    std::uint16_t end = 0;
};

struct JournalQuest {
    std::string tag{};
    std::string name{};
    std::uint32_t priority = 0;
    std::uint16_t picture = 0;
    std::int32_t plotIndex = 0;
    std::int32_t planetId = 0;
    std::vector<JournalState> states{};
    std::uint32_t xp = 0;
};

// The "Categories" list of the quests, names and texts as language-0
// strings with no talk-table reference.
std::string BuildJournal(const std::vector<JournalQuest>& quests);

// False, with the line's number in the error, for a malformed line.
bool ParseJournalText(const std::string& text, std::vector<JournalQuest>& quests, std::string& error);

} // namespace DataTools
