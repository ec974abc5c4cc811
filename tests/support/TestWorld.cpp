/*
 * Writes a described module's files into a fresh folder on disk and serves that folder through the
 * resource manager, so that a test can load areas and place objects. The folder is known in two
 * forms: its untranslated path goes to the alias table, its translated path is where the files are
 * written. SetUp has to run before files are written or areas loaded, and writing ends with
 * ServeFolder so that the new files are found. The fixture owns the areas and objects until
 * TearDown.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include "datatools/DataFolder.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "server/world/CQVSObject.h"

namespace Zel::Test {

namespace {

constexpr const char* kAlias = "WORLD";
constexpr const char* kFolderName = "{kApplicationSupportFolderType}\\testworld";
constexpr std::int64_t kResourceBudget = 8 * 1024 * 1024;

// The file name of an entry: its name and the extension of its type.
std::string FileNameOf(const DataTools::ArchiveEntry& entry)
{
    const CExoText extension = GetExoSystem()->GetExtensionOfType(entry.type);
    return entry.name + "." + extension.GetChars();
}

} // namespace

ModuleSpec::ModuleSpec(std::string name)
{
    // The name is copied here and moved only on the next line; the other order would leave the
    // module's name unspecified.
    m_module.name = name;
    m_module.displayName = std::move(name);
}

ModuleSpec& ModuleSpec::Area(std::string name, std::string displayName)
{
    // An empty display name falls back to the name, so Area("tw_yard") gives "tw_yard" for both.
    m_module.areas.push_back(DataTools::ModuleArea{name, displayName.empty() ? name : displayName, {}, {}, {}, {}});
    return *this;
}

ModuleSpec& ModuleSpec::Room(std::string model, float x, float y, float z)
{
    // Rooms go to the area added last, so Area must come first: back() on an empty vector is
    // undefined.
    m_module.areas.back().rooms.push_back(DataTools::LayoutPlacement{std::move(model), x, y, z});
    return *this;
}

ModuleSpec& ModuleSpec::Object(DataTools::ModuleObjectKind kind, std::string tag, std::string templateName, float x,
                               float y, float z, float bearing)
{
    m_module.areas.back().objects.push_back(
        DataTools::ModuleObject{kind, std::move(tag), std::move(templateName), x, y, z, bearing});
    return *this;
}

ModuleSpec& ModuleSpec::Corner(float x, float y, float z)
{
    // Needs an object in the latest area; a call to Area in between starts one that has no objects
    // yet.
    m_module.areas.back().objects.back().corners.push_back({x, y, z});
    return *this;
}

ModuleSpec& ModuleSpec::Placeable(std::string tag, std::string templateName, float x, float y, float z)
{
    return Object(DataTools::ModuleObjectKind::Placeable, std::move(tag), std::move(templateName), x, y, z);
}

ModuleSpec& ModuleSpec::Creature(std::string tag, std::string templateName, float x, float y, float z)
{
    return Object(DataTools::ModuleObjectKind::Creature, std::move(tag), std::move(templateName), x, y, z);
}

ModuleSpec& ModuleSpec::Waypoint(std::string tag, std::string templateName, float x, float y, float z)
{
    return Object(DataTools::ModuleObjectKind::Waypoint, std::move(tag), std::move(templateName), x, y, z);
}

ModuleSpec& ModuleSpec::File(std::string name, std::uint16_t type, std::string bytes)
{
    m_files.push_back(DataTools::ArchiveEntry{std::move(name), type, std::move(bytes)});
    return *this;
}

void TestWorldFixture::SetUp()
{
    ServerFixture::SetUp();
    char path[kMaxPathBuffer];
    ASSERT_TRUE(TranslateWindowsPathChecked(kFolderName, path, sizeof(path)));
    m_folder = path;
    // Clears what a run that ended before its TearDown may have left behind.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    m_system.GetPathAliases().AddAlias(kAlias, kFolderName);
    m_resources = std::make_unique<CExoResourceManager>(kResourceBudget);
    SetExoResourceManager(m_resources.get());
}

void TestWorldFixture::TearDown()
{
    // Objects go before their areas, both before the server.
    m_objects.clear();
    m_areas.clear();
    // The global pointer is cleared before the manager is destroyed, so it never dangles.
    SetExoResourceManager(nullptr);
    m_resources.reset();
    std::filesystem::remove_all(m_folder);
    ServerFixture::TearDown();
}

void TestWorldFixture::BuildModule(const ModuleSpec& spec)
{
    std::vector<DataTools::ArchiveEntry> files = DataTools::BuildModuleFiles(spec.Description());
    // The extra files come after the generated ones and are written in that order.
    files.insert(files.end(), spec.Files().begin(), spec.Files().end());
    for (const DataTools::ArchiveEntry& file : files) {
        WriteFile(file);
    }
    ServeFolder();
}

void TestWorldFixture::AddFile(const std::string& name, std::uint16_t type, const std::string& bytes)
{
    WriteFile(DataTools::ArchiveEntry{name, type, bytes});
    ServeFolder();
}

void TestWorldFixture::WriteFile(const DataTools::ArchiveEntry& file)
{
    std::string error;
    // A failed assertion returns from this helper only; BuildModule still goes on to its next
    // file.
    ASSERT_TRUE(DataTools::WriteDataFile(m_folder / FileNameOf(file), file.data, &error)) << error;
}

void TestWorldFixture::ServeFolder()
{
    // Adding the folder again rebuilds its index with the new files.
    ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
}

CQVSArea& TestWorldFixture::MakeArea()
{
    // Each area has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    m_areas.push_back(std::make_unique<CQVSArea>(kInvalidObjectId));
    return *m_areas.back();
}

CQVSArea& TestWorldFixture::LoadArea(const std::string& name)
{
    m_areas.push_back(std::make_unique<CQVSArea>(CResName(name.c_str()), 0, kInvalidObjectId));
    // ASSERT_EQ needs a function returning void, so a failed load is recorded and the area is
    // returned all the same.
    EXPECT_EQ(m_areas.back()->LoadArea(0), 1) << name;
    return *m_areas.back();
}

void TestWorldFixture::PlaceInArea(CQVSObject& object, CQVSArea& area, const Vector& position)
{
    // Area and position are set before the area is given the object's id.
    object.AssignArea(&area);
    object.SetPosition(position);
    area.AttachObject(object.GetId(), 0);
}

} // namespace Zel::Test
