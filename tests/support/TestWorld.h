// The server tests' world: a module written through the shared module
// builder into a folder the resource manager serves, and a server in which a
// test makes areas and places objects. A test says in a few lines "an area
// with these objects":
//
//   TestWorldFixture::SetUp ...
//   BuildModule(Module("tw_test").Area("tw_yard").Placeable("crate", "tw_crate", 3, 4));
//   CQVSArea& yard = MakeArea();
//   CQVSCreature& guard = Place<CQVSCreature>(yard, Vector{5, 5, 0});
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datatools/Archives.h"
#include "datatools/ModuleBuilder.h"
#include "exobase/Vector.h"
#include "resources/CExoResourceManager.h"
#include "server/world/CQVSArea.h"
#include "support/ServerFixture.h"

namespace Zel::Test {

// A module description built a statement at a time.
class ModuleSpec {
public:
    explicit ModuleSpec(std::string name);

    ModuleSpec& Area(std::string name, std::string displayName = {});
    ModuleSpec& Room(std::string model, float x = 0.0f, float y = 0.0f, float z = 0.0f);
    ModuleSpec& Object(DataTools::ModuleObjectKind kind, std::string tag, std::string templateName, float x, float y,
                       float z = 0.0f, float bearing = 0.0f);
    // An outline corner of the trigger above, relative to its place.
    ModuleSpec& Corner(float x, float y, float z = 0.0f);
    ModuleSpec& Placeable(std::string tag, std::string templateName, float x, float y, float z = 0.0f);
    ModuleSpec& Creature(std::string tag, std::string templateName, float x, float y, float z = 0.0f);
    ModuleSpec& Waypoint(std::string tag, std::string templateName, float x, float y, float z = 0.0f);
    // Another file the module's folder holds (a template, a 2DA table).
    ModuleSpec& File(std::string name, std::uint16_t type, std::string bytes);

    const DataTools::ModuleDescription& Description() const { return m_module; }
    const std::vector<DataTools::ArchiveEntry>& Files() const { return m_files; }

private:
    DataTools::ModuleDescription m_module;
    std::vector<DataTools::ArchiveEntry> m_files;
};

inline ModuleSpec Module(std::string name)
{
    return ModuleSpec(std::move(name));
}

class TestWorldFixture : public ServerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the module's files, and the extra files the module description lists, into the
    // world's folder and serves the folder through the resource manager.
    void BuildModule(const ModuleSpec& spec);
    // Writes one more file into the world's folder and serves it too.
    void AddFile(const std::string& name, std::uint16_t type, const std::string& bytes);
    // Serves the folder again, with the files written into it since.
    void ServeFolder();
    // A new area of the server, kept until the test ends.
    CQVSArea& MakeArea();
    // The module's area of the name, loaded from its files (description,
    // layout with its rooms' walkmeshes, instance file), kept until the
    // test ends.
    CQVSArea& LoadArea(const std::string& name);
    // A new object of the area at the position, kept until the test ends.
    template <typename Object>
    Object& Place(CQVSArea& area, const Vector& position)
    {
        auto object = std::make_unique<Object>();
        Object& placed = *object;
        PlaceInArea(placed, area, position);
        m_objects.push_back(std::move(object));
        return placed;
    }

    CExoResourceManager& Resources() const { return *m_resources; }
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    void WriteFile(const DataTools::ArchiveEntry& file);
    void PlaceInArea(CQVSObject& object, CQVSArea& area, const Vector& position);

    std::filesystem::path m_folder;
    std::unique_ptr<CExoResourceManager> m_resources;
    std::vector<std::unique_ptr<CQVSArea>> m_areas;
    std::vector<std::unique_ptr<CQVSObject>> m_objects;
};

} // namespace Zel::Test
