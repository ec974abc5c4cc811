// The key-mapping loader over a keymap table given here: controls from the
// player's settings or the language's defaults (written back), the fixed
// default of action 219, the paired axes, disabled rows, and the classes,
// repeats and scales the columns ask for.
#include "exobase/InputKeymap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ExoInputFixture.h"
#include "exobase/CExoInputEventDescDetailed.h"
#include "exobase/CExoInputeventDesc2ButtonAxis.h"
#include "exobase/CExoSettingsFile.h"

namespace {

using namespace Zel::Test;

using Cells = std::map<std::string, std::string>;

// Rows of named columns; a missing cell has no value.
class TableOfRows final : public CExoInputKeymapTable {
public:
    // Assigning to the row replaces it whole, so adding the same row again drops its earlier
    // cells. The tests that loop over cases rely on this.
    void Add(const std::string& row, Cells cells) { m_rows[row] = std::move(cells); }

    // The result tells a missing cell from a stored 0, since value is set to 0 when the cell is
    // missing.
    bool GetIntByLabels(const CExoText& row, const CExoText& column,
                        std::int32_t& value) const override
    {
        const std::string* cell = Find(row, column);
        value = cell ? std::stoi(*cell) : 0;
        return cell != nullptr;
    }
    bool GetFloatByLabels(const CExoText& row, const CExoText& column,
                          float& value) const override
    {
        const std::string* cell = Find(row, column);
        // std::stof reads the words "inf" and "nan" as numbers, which is how a later test passes
        // scales that are not finite.
        value = cell ? std::stof(*cell) : 0.0f;
        return cell != nullptr;
    }

private:
    // A missing row and a missing column both give null. The pointer leads into m_rows and lasts
    // only until that row is replaced.
    const std::string* Find(const CExoText& row, const CExoText& column) const
    {
        const auto cells = m_rows.find(row.GetChars());
        if (cells == m_rows.end())
            return nullptr;
        const auto cell = cells->second.find(column.GetChars());
        return cell == cells->second.end() ? nullptr : &cell->second;
    }

    std::map<std::string, Cells> m_rows;
};

constexpr const char* kSection = "Keymapping";
constexpr std::int32_t kEnglish = 0;
constexpr std::int32_t kGerman = 3;

class InputKeymapTest : public ExoInputFixture {
protected:
    void SetUp() override
    {
        ExoInputFixture::SetUp();
        // Defaults are written back on a load, so a file left by an earlier test would be read as
        // the player's own choices.
        std::filesystem::remove(DevicePath(kSettingsFileName));
        m_settings = std::make_unique<CExoSettingsFile>();
    }

    void Save(const char* key, const char* value)
    {
        // WriteEntry takes the value first and the key last. A failed ASSERT here leaves only
        // Save; the calling test runs on.
        ASSERT_TRUE(m_settings->WriteEntry(CExoText(value), CExoText(kSettingsFileName),
                                           CExoText(kSection), CExoText(key)));
    }

    std::string Saved(const char* key)
    {
        CExoText value;
        // The marker keeps an absent entry apart from a saved "0" or an empty value.
        if (!m_settings->ReadEntry(value, CExoText(kSettingsFileName), CExoText(kSection),
                                   CExoText(key)))
            return "(none)";
        return value.GetChars();
    }

    int Load(std::int32_t language = kEnglish)
    {
        return LoadInputKeymap(*m_input, m_table, *m_settings, language);
    }

    // Class -1 finds an event even when it is filed in no class, as with a row that has no IC
    // column. Null means the action was not defined.
    const CExoInputEventDesc* Desc(std::int32_t event) const
    {
        return m_input->GetEventDesc(event, -1);
    }

    TableOfRows m_table;
    std::unique_ptr<CExoSettingsFile> m_settings;
};

TEST_F(InputKeymapTest, ControlsComeFromTheSettingsElseTheDefaultsWhichAreSaved)
{
    m_table.Add("Action200", {{"Language0", "51"}, {"ICPC", "1"}});
    m_table.Add("Action201", {{"Language0", "52"}, {"EventType", "1"}});
    m_table.Add("Action202", {{"Language0", "0"}});
    m_table.Add("Action203", {{"Language0", "53"}, {"Disabled", "1"}});
    // A row without cells has no default control, so the action stays undefined.
    m_table.Add("Action204", {});
    // This row has a usable control and is still expected to stay undefined: the loader passes
    // over action 208.
    m_table.Add("Action208", {{"Language0", "54"}});
    m_table.Add("Action219", {{"Language0", "77"}});
    // The saved choice beats the table's 51. Its low byte is 300 - 256 = 44.
    Save("Action200", "300");

    // The four are 200, 201, 202 and 219; the disabled, the empty and the passed-over rows are not
    // counted.
    EXPECT_EQ(Load(), 4);
    // Only the low byte of a saved control counts.
    EXPECT_EQ(Desc(200)->control, 44);
    EXPECT_EQ(Desc(200)->kind, kInputEventButton);
    EXPECT_EQ(Desc(201)->control, 52);
    EXPECT_EQ(Desc(201)->kind, kInputEventValue);
    EXPECT_EQ(Saved("Action201"), "52");
    // A default of 0 is used but not saved.
    EXPECT_EQ(Desc(202)->control, 0);
    EXPECT_EQ(Saved("Action202"), "(none)");
    // Control 0 belongs to the mouse.
    EXPECT_EQ(Desc(202)->device, kInputDeviceMouse);
    EXPECT_EQ(Desc(203), nullptr);
    EXPECT_EQ(Desc(204), nullptr);
    EXPECT_EQ(Desc(208), nullptr);
    // Action 219 takes its own default whatever the table says.
    EXPECT_EQ(Desc(219)->control, 26);
    EXPECT_EQ(Saved("Action219"), "26");
    // ICPC files the action in class 0.
    EXPECT_NE(m_input->GetEventDesc(200, 0), nullptr);
}

TEST_F(InputKeymapTest, TheLanguagesColumnServesWhenItHasDefaults)
{
    m_table.Add("Action200", {{"Language0", "51"}, {"Language3", "52"}});
    // With no Language3 cell, this action is undefined under German. The fallback to Language0 is
    // for the whole table, not for a single row.
    m_table.Add("Action201", {{"Language0", "53"}});
    Load(kGerman);
    EXPECT_EQ(Desc(200)->control, 52);
    EXPECT_EQ(Desc(201), nullptr);

    m_input->RemoveAllFromClasses();
    // The German load saved 52 for action 200. Left in place, it would win over the default 51
    // expected below.
    std::filesystem::remove(DevicePath(kSettingsFileName));
    m_settings = std::make_unique<CExoSettingsFile>();
    // No row has a Language5 cell, so Language0 serves for both actions.
    Load(5);
    EXPECT_EQ(Desc(200)->control, 51);
    EXPECT_EQ(Desc(201)->control, 53);
}

TEST_F(InputKeymapTest, PairedActionsReadTheBControlMinusTheAControl)
{
    struct Case {
        const char* a;
        const char* b;
        // Two equal controls cancel out and define nothing, except 0 and 0, which still make an
        // axis.
        bool defined;
    };
    const Case cases[] = {
        {"30", "32", true},
        {"30", "30", false},
        {"0", "0", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.a) + " " + test.b);
        m_input->RemoveAllFromClasses();
        // The previous case saved its controls, and those would override the new defaults.
        std::filesystem::remove(DevicePath(kSettingsFileName));
        m_settings = std::make_unique<CExoSettingsFile>();
        m_table.Add("Action280A", {{"Language0", test.a}, {"ICPC", "1"}});
        m_table.Add("Action280B", {{"Language0", test.b}});
        Load();
        const CExoInputEventDesc* desc = Desc(280);
        // A mismatch must end the test here, because the checks below read through the pointer.
        ASSERT_EQ(desc != nullptr, test.defined);
        if (!desc)
            continue;
        // The cast to the two-button type below is valid only once this holds.
        ASSERT_TRUE(desc->IsTwoButtonAxis());
        EXPECT_EQ(desc->control, std::stoi(test.b));
        EXPECT_EQ(static_cast<const CExoInputeventDesc2ButtonAxis*>(desc)->secondControl,
                  std::stoi(test.a));
        EXPECT_NE(m_input->GetEventDesc(280, 0), nullptr);
    }
    // A player's choice for one side stands beside the other's default.
    m_input->RemoveAllFromClasses();
    // The table still holds the last case, 0 and 0, so 33 can come only from this entry.
    Save("Action280B", "33");
    Load();
    EXPECT_EQ(Desc(280)->control, 33);
}

TEST_F(InputKeymapTest, ColumnsFileClassesRepeatsAndScales)
{
    // The class columns seen here are ICPC for 0, ICPCGUI for 2, ICDialog for 3, ICFreeLook for 4
    // and ICMovie for 5. A cell of "0" does not file the action.
    m_table.Add("Action200", {{"Language0", "51"},
                              {"ICPC", "1"},
                              {"ICPCGUI", "1"},
                              {"ICMovie", "0"},
                              {"Repeatable", "1"},
                              {"RepeatWait", "400"},
                              {"RepeatRate", "80"}});
    // Control 51 is also action 200's, and both rows ask for class 0, so the two collide there but
    // not in class 3.
    m_table.Add("Action201", {{"Language0", "51"}, {"ICPC", "1"}, {"ICDialog", "1"}});
    m_table.Add("Action202", {{"Language0", "52"},
                              {"EventType", "1"},
                              {"ICFreeLook", "1"},
                              {"Scale", "1"},
                              {"ScaleMag", "2.5"},
                              {"ScaleExp", "3"}});
    m_table.Add("Action203", {{"Language0", "53"}, {"Repeatable", "1"}, {"RepeatWait", "400"}});
    Load();
    EXPECT_NE(m_input->GetEventDesc(200, 0), nullptr);
    EXPECT_NE(m_input->GetEventDesc(200, 2), nullptr);
    EXPECT_EQ(m_input->GetEventDesc(200, 5), nullptr);
    // The first action filed keeps the control in a class they share.
    EXPECT_EQ(m_input->GetEventDesc(201, 0), nullptr);
    EXPECT_NE(m_input->GetEventDesc(201, 3), nullptr);
    const auto* scaled =
        static_cast<const CExoInputEventDescDetailed*>(m_input->GetEventDesc(202, 4));
    ASSERT_TRUE(scaled && scaled->IsDetailed());
    EXPECT_FLOAT_EQ(scaled->magnitude, 2.5f);
    EXPECT_FLOAT_EQ(scaled->exponent, 3.0f);
    // The repeat shows as a release of the held key after its wait; without
    // a rate there is no repeat.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    // The wait runs from the report of the press: 399 more is one short of 400, and the next 1
    // completes it. Counted from before these 10, it would already have ended.
    EXPECT_EQ(Collect(0, 10), (EventValues{{200, 128}}));
    EXPECT_EQ(Collect(0, 399), EventValues{});
    EXPECT_EQ(Collect(0, 1), (EventValues{{200, 0}}));
    // Row 203 names no class, so the action must be filed by hand before it can be collected.
    ASSERT_EQ(m_input->AddEventToClass(203, 1), 1);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_C);
    EXPECT_EQ(Collect(1, 10), (EventValues{{203, 128}}));
    EXPECT_EQ(Collect(1, 1000), EventValues{});
}

// A table's repeat times must not be negative and its scales must be
// finite: the row keeps its control and classes, without the bad setting.
TEST_F(InputKeymapTest, NegativeRepeatsAndScalesThatAreNotFiniteAreLeftOut)
{
    struct Case {
        Cells cells;
        // Repeated for a button, scaled for a value event.
        bool taken;
    };
    // Zero is the boundary for the repeat times and is accepted. Each rejected row has at least
    // one bad value, and one is enough to drop the whole repeat or scale.
    const Case cases[] = {
        {{{"Repeatable", "1"}, {"RepeatWait", "-1"}, {"RepeatRate", "80"}}, false},
        {{{"Repeatable", "1"}, {"RepeatWait", "400"}, {"RepeatRate", "-80"}}, false},
        {{{"Repeatable", "1"}, {"RepeatWait", "0"}, {"RepeatRate", "0"}}, true},
        {{{"Scale", "1"}, {"ScaleMag", "inf"}, {"ScaleExp", "1"}}, false},
        {{{"Scale", "1"}, {"ScaleMag", "2"}, {"ScaleExp", "nan"}}, false},
        {{{"Scale", "1"}, {"ScaleMag", "-inf"}, {"ScaleExp", "nan"}}, false},
        {{{"Scale", "1"}, {"ScaleMag", "2"}, {"ScaleExp", "0.5"}}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.cells));
        // The settings file can stay between cases, because each case uses control 51 and the
        // saved value equals the default.
        m_input->RemoveAllFromClasses();
        Cells cells = test.cells;
        cells["Language0"] = "51";
        cells["ICPC"] = "1";
        const bool scale = cells.count("Scale") != 0;
        // A scale applies to a value event, so these rows need the matching event type.
        if (scale)
            cells["EventType"] = "1";
        m_table.Add("Action200", cells);
        Load();
        const CExoInputEventDesc* desc = m_input->GetEventDesc(200, 0);
        // A rejected setting must not cost the action its control or its class.
        ASSERT_NE(desc, nullptr);
        if (scale) {
            EXPECT_EQ(desc->IsDetailed(), test.taken);
            continue;
        }
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
        EXPECT_EQ(Collect(0, 10), (EventValues{{200, 128}}));
        // 1000 is well past the longest wait of 400, so a repeat that was taken must have shown by
        // now.
        EXPECT_EQ(!Collect(0, 1000).empty(), test.taken);
        PushKey(SDL_KEYUP, SDL_SCANCODE_A);
        // Takes in the release, so the next case starts with the key up and nothing left to
        // collect.
        Collect(0, 10);
    }
}

} // namespace
