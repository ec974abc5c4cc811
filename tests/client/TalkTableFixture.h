// What the client's talk-table tests share: a resource manager with the
// class, racial-type and token tables, a talk table of names and token
// texts, the rules made from them, and the client's side of the talk
// table's hooks, answering from fields the test sets.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "game/CGameObject.h"
#include "resources/CQVTlkTable.h"
#include "resources/ResourceManagerFixture.h"
#include "server/rules/CQVRules.h"

namespace Zel::Test {

// String references of the fixture's talk table.
enum TalkTableText : std::uint32_t {
    // Each value is the index of its text in the list in Texts(), so kTextSir = 16 is the
    // seventeenth entry, "sir". WriteTables() repeats the same numbers as cell strings; inserting
    // or reordering a text means changing all three places.
    kTextUnknown = 0,
    kTextSoldier = 1,
    kTextSoldierLower = 2,
    kTextScout = 3,
    kTextScoutLower = 4,
    kTextHumans = 5,
    kTextHuman = 6,
    kTextHumanLower = 7,
    kTextKind = 8,
    kTextSteady = 9,
    kTextRuthless = 10,
    kTextNight = 11,
    kTextMorning = 12,
    kTextAfternoon = 13,
    kTextEvening = 14,
    kTextStranger = 15,
    kTextSir = 16,
    kTextMadam = 17,
    kTextGreeting = 18,
};

// Answers by looking in the public fields below, which a test may change between two expansions.
class TestTlkHooks final : public CQVTlkTableHooks {
public:
    CreatureLookup FindCreature(CGameObject& object, const CTlkCreature*& creature) override
    {
        const auto found = creatures.find(&object);
        if (found == creatures.end()) {
            // Leaves the caller's pointer as it was; only an object entered in the map sets it,
            // and its entry also picks the lookup result.
            return CreatureLookup::NotClientObject;
        }
        creature = found->second.second;
        return found->second.first;
    }

    // As the client's cache gives it: fetched in the main variant and
    // expanded.
    CExoText GetTlkString(std::uint32_t stringRef) override
    {
        ++stringFetches;
        // Goes through the global table, so SetTlkTable must have installed one before this is
        // called.
        CExoText text = GetTlkTable()->GetText(stringRef);
        GetTlkTable()->ExpandTokens(text);
        return text;
    }

    bool GetModuleTime(CTlkModuleTime& time) override
    {
        if (moduleTime) {
            // Written only when the test has set a time; otherwise the caller's value stays
            // untouched and the answer is false.
            time = *moduleTime;
        }
        return moduleTime.has_value();
    }

    bool GetPlayerFirstName(std::uint32_t playerId, CExoText& firstName) override
    {
        const auto found = players.find(playerId);
        if (found != players.end()) {
            firstName = found->second.c_str();
        }
        return found != players.end();
    }

    CExoText GetKeyName(std::int32_t keyCode) override
    {
        CExoText name;
        // The name shows which code was asked for: 200 gives "Key200".
        name.Format("Key%d", static_cast<int>(keyCode));
        return name;
    }

    bool AreMouseButtonsReversed() override { return mouseButtonsReversed; }

    std::map<CGameObject*, std::pair<CreatureLookup, const CTlkCreature*>> creatures;
    std::optional<CTlkModuleTime> moduleTime;
    std::map<std::uint32_t, std::string> players;
    bool mouseButtonsReversed = false;
    int stringFetches = 0;
};

class TalkTableFixture : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        // The tables must be in place before CQVRules is made further down, as the rules are made
        // from them.
        WriteTables();
        Write("dialog.tlk", DataTools::BuildTlk(Texts()));
        m_table = std::make_unique<CQVTlkTable>();
        // A failure here ends SetUp with no rules made; TearDown still runs, and copes because
        // resetting an empty pointer does nothing.
        ASSERT_TRUE(m_table->Open("ARC:dialog"));
        m_table->SetHooks(&m_hooks);
        SetTlkTable(m_table.get());
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
    }

    // Undoes SetUp backwards. Each global is cleared before its object is freed, so it never
    // points at a destroyed one, and the resource manager's fixture goes last.
    void TearDown() override
    {
        SetRules(nullptr);
        m_rules.reset();
        SetTlkTable(nullptr);
        m_table.reset();
        ResourceManagerFixture::TearDown();
    }

    std::string Expanded(const char* text)
    {
        // Tokens are expanded in place, so the work is done on a copy of the caller's text.
        CExoText value(text);
        m_table->ExpandTokens(value);
        return value.GetChars();
    }

    // The mouse-button names lie far into the table.
    static constexpr std::uint32_t kFirstMouseButtonText = 48482;

    // The table is given this object's address; declared ahead of m_table, it is destroyed after
    // it.
    TestTlkHooks m_hooks;
    std::unique_ptr<CQVTlkTable> m_table;
    std::unique_ptr<CQVRules> m_rules;

private:
    static DataTools::TlkFileSpec Texts()
    {
        DataTools::TlkFileSpec spec;
        for (const char* text :
             {"Unknown", "Soldier", "soldier", "Scout", "scout", "Humans", "Human", "human", "kind",
              "steady", "ruthless", "night", "morning", "afternoon", "evening", "stranger", "sir",
              "madam", "Hello, <FirstName>"}) {
            spec.entries.push_back({.text = text});
        }
        // Pads the 19 named texts with empty entries up to index 48481, so "Button A" lands on
        // 48482 and "Button D" on 48485.
        spec.entries.resize(kFirstMouseButtonText);
        for (const char* text : {"Button A", "Button B", "Button C", "Button D"}) {
            spec.entries.push_back({.text = text});
        }
        return spec;
    }

    void WriteTables()
    {
        // Name and Lower hold string references: Soldier's 1 and 2 are "Soldier" and "soldier".
        const DataTools::TwoDATable classes = {
            .columns = {"Label", "Name", "Lower"},
            .rows = {{"0", {"Soldier", "1", "2"}}, {"1", {"Scout", "3", "4"}}},
        };
        const DataTools::TwoDATable races = {
            .columns = {"Label", "Name", "ConverName", "ConverNameLower"},
            .rows = {{"0", {"Human", "5", "6", "7"}}},
        };
        // Cells follow the column order set below, and a row may stop early. DayNight has type 18,
        // parameter 0 and texts 11 to 14, "night" to "evening". RaceName and racename, like Class
        // and class, differ only in case and are separate rows.
        const std::vector<std::vector<std::string>> tokens = {
            {"FullName", "2", "15"},        {"FirstName", "3", "15"},
            {"LastName", "4", "15"},        {"RaceName", "5", "15"},
            {"racename", "6", "15"},        {"Race", "7", "15"},
            {"Class", "8", "15"},           {"class", "9", "15"},
            {"Level", "10", "15"},          {"Default", "11", "15"},
            {"Alignment", "14", "15", "8", "9", "10"},
            {"SirMadam", "1", "0", "16", "17", "16", "17"},
            {"Greeting", "0", "0", "18"},   {"GameYear", "15"},
            {"GameTime", "16"},             {"GameMonth", "17"},
            {"DayNight", "18", "0", "11", "12", "13", "14"},
            {"PlayerName", "23", "15"},     {"Key", "25", "200", "0"},
            {"SecondKey", "25", "201", "2"}, {"UnboundKey", "25", "202", "0"},
            {"Mouse0", "26", "0"},          {"Mouse1", "26", "1"},
            {"Mouse2", "26", "2"},          {"Mouse3", "26", "3"},
            {"Mouse4", "26", "4"},
        };
        DataTools::TwoDATable stringTokens = {
            .columns = {"Name", "Type", "Param", "Str0", "Str1", "Str2", "Str3"}};
        for (const std::vector<std::string>& cells : tokens) {
            // The label is the row count before the push, so FullName is row 0 and FirstName row
            // 1.
            stringTokens.rows.push_back({std::to_string(stringTokens.rows.size()), cells});
        }
        Write("tables/classes.2da", DataTools::BuildTextTwoDA(classes));
        Write("tables/racialtypes.2da", DataTools::BuildTextTwoDA(races));
        Write("tables/stringtokens.2da", DataTools::BuildBinaryTwoDA(stringTokens));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
    }
};

} // namespace Zel::Test
