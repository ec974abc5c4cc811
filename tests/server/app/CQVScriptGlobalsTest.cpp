// The campaign's global script variables: the catalogue, values by name and
// kind, the saved "GLOBALVARS" file with and without its catalogue, damaged
// files, and the server's start-up entering "globalcat".
#include "server/app/CQVScriptGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datatools/GffBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "resources/CResGFF.h"
#include "resources/ResourceManagerFixture.h"
#include "server/app/CServerExoApp.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;
using Rows = std::vector<std::pair<std::string, std::string>>;

// One name at the limit of 21 letters and one just past it, to test both sides.
const std::string kName21(21, 'L');
const std::string kName22(22, 'M');

// The catalogue most tests use: two of each kind but strings, and rejects.
const Rows kCatalogue = {
    {kName21, "BOOLEAN"},       {kName22, "BOOLEAN"},  {"Door_Opened", "boolean"},
    {"DOOR_OPENED", "NUMBER"},  {"Odd", "FLOAT"},      {"NoType", ""},
    {"", "NUMBER"},             {"Gate_Count", "NUMBER"}, {"Mood", "Number"},
    {"Camp_Spot", "LOCATION"},  {"Home_Spot", "LOCATION"}, {"S0", "STRING"},
    {"S1", "STRING"},           {"S2", "STRING"},      {"S3", "STRING"},
    {"S4", "STRING"},           {"S5", "STRING"},
};

// Gives every coordinate a different value so that swapped ones show: Place(4, 0.5) stands at (4,
// 5, 6) and faces (0.5, 0, 0.5).
CQVSLocation Place(float x, float facing)
{
    CQVSLocation location;
    location.position = Vector{x, x + 1.0f, x + 2.0f};
    location.orientation = Vector{facing, 0.0f, 1.0f - facing};
    return location;
}

// Built from a range and not from a C string, so a zero byte would not end it early.
std::string Bytes(std::initializer_list<std::uint8_t> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// One element of a "Cat..." list: a struct with a single text field holding the variable's name.
GffStruct Named(const std::string& label, const std::string& text)
{
    return GffStruct{0, {GffField::Text(label, text)}};
}

// Order matters to the users of this fixture: write the tables, add their folder with UseFolder,
// and then build the globals, since LoadCatalogue finds a table by its resource name.
class ScriptGlobalsTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        std::filesystem::create_directories(m_folder / "tables");
    }

    // Writes the catalogue of (name, type) rows as tables/<table>.2da; an
    // empty text becomes an empty cell.
    void WriteCatalogue(const std::string& table, const Rows& rows) const
    {
        DataTools::TwoDATable catalogue{{"Name", "Type"}, {}, {}};
        for (const auto& [name, type] : rows) {
            // The row label is the number of rows so far, taken before the push, so labels run
            // from "0".
            catalogue.rows.push_back({std::to_string(catalogue.rows.size()), {name, type}});
        }
        Write("tables/" + table + ".2da", DataTools::BuildTextTwoDA(catalogue));
    }

    // Adds a folder once all its files are written.
    void UseFolder(const char* folder) { ASSERT_TRUE(Manager().AddDirectorySource(folder)); }

    static std::unique_ptr<CQVScriptGlobals> Globals(const char* table)
    {
        auto globals = std::make_unique<CQVScriptGlobals>();
        globals->LoadCatalogue(table);
        return globals;
    }
};

TEST_F(ScriptGlobalsTest, CatalogueAcceptsAndRejectsRows)
{
    WriteCatalogue("globalcat", kCatalogue);
    // Each small table ends in a single rejected row, so the last diagnostic can belong to that
    // row alone. In the large catalogue later rejects replace earlier ones and just the message
    // for "S5" is left.
    const std::pair<Rows, std::string> single[] = {
        {{{kName22, "BOOLEAN"}}, "Script var '" + kName22 + "' longer than 21 letters!"},
        {{{"Twice", "NUMBER"}, {"TWICE", "LOCATION"}}, "Script var 'TWICE' duplicated in catalogue!"},
        {{{"Odd", "FLOAT"}}, "Script var 'Odd' has bad type in catalogue!"},
    };
    for (std::size_t table = 0; table < std::size(single); ++table) {
        WriteCatalogue("single" + std::to_string(table), single[table].first);
    }
    UseFolder("ARC:tables");

    const auto globals = Globals("globalcat");
    // Five strings fit, "S0" to "S4"; the sixth is refused.
    EXPECT_EQ(globals->GetLastDiagnostic(), "Script var 'STRING' 'S5' won't fit in table!");
    EXPECT_GE(globals->FindSlot(kName21.c_str()), 0);
    for (const char* absent : {kName22.c_str(), "Odd", "NoType", "S5", ""}) {
        EXPECT_EQ(globals->FindSlot(absent), -1) << absent;
    }
    // The two booleans are the 21-letter name and "Door_Opened". "DOOR_OPENED" is refused as a
    // number because the name is taken whatever its kind, which leaves "Gate_Count" and "Mood" as
    // the numbers.
    EXPECT_EQ(globals->GetCount(CQVScriptGlobals::kBoolean), 2);
    EXPECT_EQ(globals->GetCount(CQVScriptGlobals::kNumber), 2);
    EXPECT_EQ(globals->GetCount(CQVScriptGlobals::kLocation), 2);
    EXPECT_EQ(globals->GetCount(CQVScriptGlobals::kString), 5);

    // The case-only duplicate was refused: a third spelling finds the first,
    // a boolean.
    EXPECT_EQ(globals->FindSlot("door_oPENED"), globals->FindSlot("Door_Opened"));
    // A nonzero value is stored as one bit, so 7 reads back as 1.
    globals->SetBoolean("door_opened", 7);
    std::int32_t on = 0;
    globals->GetBoolean("DOOR_OPENED", on);
    EXPECT_EQ(on, 1);

    // The five strings each hold their own value.
    for (int index = 0; index < 5; ++index) {
        // The values 0, 11, 22, 33 and 44 all differ, so two names sharing one slot would show.
        globals->SetString(("S" + std::to_string(index)).c_str(), CExoText(index * 11));
    }
    for (int index = 0; index < 5; ++index) {
        CExoText value;
        globals->GetString(("s" + std::to_string(index)).c_str(), value);
        EXPECT_EQ(value, CExoText(index * 11));
    }

    for (std::size_t table = 0; table < std::size(single); ++table) {
        const std::string name = "single" + std::to_string(table);
        EXPECT_EQ(Globals(name.c_str())->GetLastDiagnostic(), single[table].second.c_str()) << name;
    }
}

TEST_F(ScriptGlobalsTest, ValuesByNameAndKind)
{
    WriteCatalogue("globalcat", kCatalogue);
    UseFolder("ARC:tables");
    const auto globals = Globals("globalcat");

    std::int8_t number = 5;
    // Numbers are kept in a signed byte: 200 becomes 200 - 256 = -56.
    globals->SetNumber("Gate_Count", 200);
    globals->GetNumber("gate_count", number);
    EXPECT_EQ(number, -56);
    // The sum is 1021, whose low byte is 253, which reads as -3. Just the low byte survives.
    globals->SetNumber("Mood", -3 + 256 * 4);
    globals->GetNumber("Mood", number);
    EXPECT_EQ(number, -3);

    globals->SetLocation("Camp_Spot", Place(4.0f, 0.5f));
    CQVSLocation spot;
    globals->GetLocation("CAMP_SPOT", spot);
    EXPECT_TRUE(spot.Equals(Place(4.0f, 0.5f)));

    // Absent names and other kinds: defaults or the output untouched, a
    // diagnostic, and the name never added.
    globals->GetNumber("Door_Opened", number);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(globals->GetLastDiagnostic(), "Script var 'Door_Opened' not a NUMBER!");
    std::int32_t flag = 9;
    globals->GetBoolean("Gate_Count", flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(globals->GetLastDiagnostic(), "Script var 'Gate_Count' is not BOOLEAN!");
    // The setter's text says "not a" where the getter's says "is not"; the two are compared letter
    // by letter. The number stored under the name must survive the refused write, so -56 is read
    // again below.
    globals->SetBoolean("Gate_Count", 1);
    EXPECT_EQ(globals->GetLastDiagnostic(), "Script var 'Gate_Count' not a BOOLEAN!");
    globals->GetNumber("Gate_Count", number);
    EXPECT_EQ(number, -56);
    CExoText text("kept");
    globals->GetString("Camp_Spot", text);
    EXPECT_EQ(text, "kept");
    globals->GetLocation("Nowhere", spot);
    EXPECT_TRUE(spot.Equals(Place(4.0f, 0.5f)));
    EXPECT_EQ(globals->GetLastDiagnostic(), "Script var LOCATION 'Nowhere' not in catalogue!");
    // Setting an unknown name creates no variable. Just the catalogue and a loaded file add names.
    globals->SetString("Nowhere", "x");
    EXPECT_EQ(globals->FindSlot("Nowhere"), -1);
    EXPECT_EQ(globals->GetCount(CQVScriptGlobals::kString), 5);
}

TEST_F(ScriptGlobalsTest, SixteenBooleansWriteThreeBytes)
{
    Rows rows;
    for (int index = 0; index < 16; ++index) {
        rows.push_back({"Flag" + std::to_string(index), "BOOLEAN"});
    }
    WriteCatalogue("globalcat", rows);
    UseFolder("ARC:tables");
    const auto globals = Globals("globalcat");
    // All sixteen flags are set, which fills two bytes exactly. The blob still has a third byte,
    // and with no flag to hold it must be zero.
    for (int index = 0; index < 16; ++index) {
        globals->SetBoolean(("Flag" + std::to_string(index)).c_str(), 1);
    }
    std::filesystem::create_directories(m_folder / "save");
    ASSERT_TRUE(globals->Save("ARC:save"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "save" / "globalvars.res"));
    // Added after the save, when the file is in place, so that it can be opened by its resource
    // name below.
    UseFolder("ARC:save");

    CResGFF file(0, "GVT ", "GLOBALVARS");
    ASSERT_TRUE(file.IsLoaded());
    CResGFFStruct root;
    ASSERT_TRUE(file.GetRootStruct(root));
    // A larger buffer keeps its fourth byte: the blob is exactly three long.
    std::uint8_t bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    bool found = false;
    file.ReadBinary(root, bytes, sizeof bytes, "ValBoolean", found, nullptr);
    ASSERT_TRUE(found);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0x00);
    // The filler 0xEE is still there, so the read stopped after three bytes.
    EXPECT_EQ(bytes[3], 0xEE);
    CResGFFList list;
    ASSERT_TRUE(file.ReadList(list, root, "CatBoolean"));
    EXPECT_EQ(file.GetListSize(list), 16u);
    // The list is present even without any strings, with no elements in it.
    ASSERT_TRUE(file.ReadList(list, root, "ValString"));
    EXPECT_EQ(file.GetListSize(list), 0u);

    // A write that cannot land is reported, not taken as saved.
    std::filesystem::create_directories(m_folder / "blocked" / "globalvars.res" / "inside");
    EXPECT_FALSE(globals->Save("ARC:blocked"));
}

TEST_F(ScriptGlobalsTest, ChangedCatalogueKeepsValuesByName)
{
    WriteCatalogue("globalcat", kCatalogue);
    // Rows moved, one name dropped and a new one in front of each kind.
    WriteCatalogue("newcat", {{"New_Flag", "BOOLEAN"},
                              {"Fresh_Count", "NUMBER"},
                              {"S4", "STRING"},
                              {"Home_Spot", "LOCATION"},
                              {"Mood", "NUMBER"},
                              {"Door_Opened", "BOOLEAN"},
                              {"S0", "STRING"},
                              {"Gate_Count", "NUMBER"}});
    UseFolder("ARC:tables");
    // The same values are written twice: Save stores the names with them, and WriteFile with false
    // leaves the names out. The first file is loaded under a different catalogue, the second under
    // the same one.
    const auto old = Globals("globalcat");
    old->SetBoolean("Door_Opened", 1);
    old->SetBoolean(kName21.c_str(), 1);
    old->SetNumber("Gate_Count", 200);
    old->SetNumber("Mood", 17);
    old->SetLocation("Home_Spot", Place(-2.5f, 0.25f));
    old->SetLocation("Camp_Spot", Place(9.0f, 1.0f));
    old->SetString("S0", "zero");
    old->SetString("S4", "four");
    std::filesystem::create_directories(m_folder / "save");
    ASSERT_TRUE(old->Save("ARC:save"));
    ASSERT_TRUE(old->WriteFile("ARC:bare\\plain", false));
    UseFolder("ARC:save");
    UseFolder("ARC:bare");

    const auto loaded = Globals("newcat");
    // Set before loading so that there is a value to clear: "Fresh_Count" is not in the file and
    // must come back as 0, not 3.
    loaded->SetNumber("Fresh_Count", 3);
    ASSERT_TRUE(loaded->Load());
    std::int32_t flag = 0;
    std::int8_t number = 0;
    CQVSLocation spot;
    CExoText text;
    loaded->GetBoolean("Door_Opened", flag);
    EXPECT_EQ(flag, 1);
    loaded->GetBoolean("New_Flag", flag);
    // The flag was 1 from the read before, so the 0 shows that the getter wrote it.
    EXPECT_EQ(flag, 0);
    loaded->GetNumber("Gate_Count", number);
    EXPECT_EQ(number, -56);
    loaded->GetNumber("Mood", number);
    EXPECT_EQ(number, 17);
    // Values not in the file are cleared.
    loaded->GetNumber("Fresh_Count", number);
    EXPECT_EQ(number, 0);
    loaded->GetLocation("Home_Spot", spot);
    EXPECT_TRUE(spot.Equals(Place(-2.5f, 0.25f)));
    loaded->GetString("S0", text);
    EXPECT_EQ(text, "zero");
    loaded->GetString("S4", text);
    EXPECT_EQ(text, "four");
    // Names the new catalogue lacks come back from the file.
    loaded->GetBoolean(kName21.c_str(), flag);
    EXPECT_EQ(flag, 1);
    loaded->GetLocation("Camp_Spot", spot);
    EXPECT_TRUE(spot.Equals(Place(9.0f, 1.0f)));
    // "S0" and "S4" come from the new catalogue, "S1" to "S3" from the file, which fills the five
    // places.
    EXPECT_EQ(loaded->GetCount(CQVScriptGlobals::kString), 5);

    // Without its catalogue the file's values go to the same catalogue's
    // names in slot order.
    const auto same = Globals("globalcat");
    // Without names a value is known by its position alone, so this works just because the
    // catalogue, and with it the slot order, is the one the file was written under.
    ASSERT_TRUE(same->ReadFile("plain"));
    same->GetNumber("Gate_Count", number);
    EXPECT_EQ(number, -56);
    same->GetLocation("Camp_Spot", spot);
    EXPECT_TRUE(spot.Equals(Place(9.0f, 1.0f)));
    same->GetString("S4", text);
    EXPECT_EQ(text, "four");
    same->GetBoolean(kName21.c_str(), flag);
    EXPECT_EQ(flag, 1);

    EXPECT_FALSE(same->ReadFile("absent"));
}

TEST_F(ScriptGlobalsTest, DamagedFilesReadWithinTheirBlobs)
{
    WriteCatalogue("globalcat", {{"Known", "NUMBER"}, {"Spot", "LOCATION"}});
    UseFolder("ARC:tables");
    std::vector<GffStruct> flags;
    // Twenty names against a blob of one byte: it covers F0 to F7, and from F8 on the flags read
    // as 0.
    for (int index = 0; index < 20; ++index) {
        flags.push_back(Named("Name", "F" + std::to_string(index)));
    }
    // The same name many times, far past every block.
    std::vector<GffStruct> repeated(1200, Named("Name", "Known"));
    repeated.push_back(Named("Name", "Spot"));
    repeated.push_back(Named("Name", std::string(30, 'Q')));
    repeated.push_back(Named("Name", "Late"));
    GffStruct root;
    root.fields = {
        GffField::List("CatBoolean", flags),
        GffField::List("CatNumber", repeated),
        GffField::List("CatLocation", {Named("Name", "Spot"), Named("Name", "There")}),
        GffField::List("CatString", {Named("Name", "Words")}),
        GffField::Binary("ValBoolean", Bytes({0xFF})),
        GffField::Binary("ValNumber", Bytes({7})),
        GffField::Binary("ValLocation", std::string(30, '\x41')),
        GffField::List("ValString", {}),
    };
    std::filesystem::create_directories(m_folder / "damaged");
    Write("damaged/globalvars.res", DataTools::BuildGff("GVT ", root));
    UseFolder("ARC:damaged");

    const auto globals = Globals("globalcat");
    // A short blob is no reason to refuse the file: loading succeeds and what lies past the blob
    // becomes zero.
    ASSERT_TRUE(globals->Load());
    std::int32_t flag = 0;
    globals->GetBoolean("F7", flag);
    EXPECT_EQ(flag, 1);
    globals->GetBoolean("F8", flag);
    EXPECT_EQ(flag, 0);
    std::int8_t number = 1;
    // The last of the repeated names reads past the one-byte blob: zero.
    globals->GetNumber("Known", number);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(globals->FindSlot(std::string(30, 'Q').c_str()), -1);
    EXPECT_GE(globals->FindSlot("Late"), 0);
    // "Spot" listed as a number is skipped; its location record is short.
    CQVSLocation spot = Place(1.0f, 1.0f);
    globals->GetLocation("Spot", spot);
    EXPECT_NE(spot.position.x, 0.0f);
    // The second record has six bytes of the blob: x is read, z is past it.
    globals->GetLocation("There", spot);
    EXPECT_NE(spot.position.x, 0.0f);
    EXPECT_EQ(spot.position.z, 0.0f);
    CExoText text("kept");
    // The name is in the file but its value list is empty. The variable exists, so the output
    // becomes empty and does not stay "kept".
    globals->GetString("Words", text);
    EXPECT_EQ(text, "");
}

TEST_F(ScriptGlobalsTest, ServerStartUpEntersTheCatalogue)
{
    WriteCatalogue("globalcat", kCatalogue);
    UseFolder("ARC:tables");
    // The tables folder must be a source before the server loads the catalogue.
    CServerExoApp server;
    server.StartUp();
    EXPECT_EQ(server.LoadGlobalCatalogue(), 1);
    // Belongs to the server, so it is used just until TearDown.
    CQVScriptGlobals* const globals = server.GetScriptGlobals();
    ASSERT_NE(globals, nullptr);
    EXPECT_EQ(globals->GetCount(CQVScriptGlobals::kNumber), 2);
    globals->SetNumber("Mood", 12);
    std::int8_t number = 0;
    // Reads through the global accessor what was written through the local server, which shows
    // that both lead to the same variables.
    GetServerExoApp()->GetScriptGlobals()->GetNumber("mood", number);
    EXPECT_EQ(number, 12);
    server.TearDown();
}

} // namespace
