// The placeable tests' world: the item tests' server, rules and module, with
// a "Placeables" row that carries a light and one that does not, a trap row
// whose "MineScript" names a script, and helpers that write "UTP "
// templates and scripts that do nothing (the AI master's started-scripts
// trace shows which ran). Placeables made here are deleted at the end
// unless an event destroyed them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datatools/PlaceableBuilder.h"
#include "server/combat/ItemFixture.h"
#include "server/world/CQVSPlaceable.h"

class PlaceableFixture : public ItemFixture {
protected:
    static constexpr std::uint8_t kLampRow = 1;
    static constexpr std::uint8_t kChestRow = 2;
    static constexpr std::uint8_t kDartTrap = 3;

    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::SetCells(set.tables.at("placeables").table, kLampRow,
                            {{"Label", "lamp"}, {"LightColor", "1"}, {"Hostile", "1"}});
        DataTools::SetCells(set.tables.at("placeables").table, kChestRow,
                            {{"Label", "chest"}, {"PreciseUse", "1"}});
        DataTools::SetCells(set.tables.at("traps").table, kDartTrap, {{"Label", "darts"}, {"MineScript", "tr_darts"}});
    }

    // Writes the template and reads it into a new placeable made at run time
    // or, with an id, as an instance file would name it.
    CQVSPlaceable& Load(const DataTools::GffStruct& root, ObjectId id = kInvalidObjectId,
                        std::int32_t templateMode = 1)
    {
        const std::string name = "pl_" + std::to_string(++m_placeableTemplates);
        std::filesystem::create_directories(m_folder / "placeables");
        Write("placeables/" + name + ".utp", DataTools::BuildGff("UTP ", root));
        EXPECT_TRUE(Manager().AddDirectorySource("ARC:placeables"));
        CQVSPlaceable& placeable = Keep(new CQVSPlaceable(id));
        EXPECT_EQ(placeable.ReadTemplate(CResName(name.c_str()), templateMode), 1);
        return placeable;
    }

    CQVSPlaceable& Load(const DataTools::PlaceableTemplate& spec, ObjectId id = kInvalidObjectId)
    {
        return Load(DataTools::PlaceableTemplateStruct(spec), id);
    }

    // A placeable placed in the fixture's area at the position.
    CQVSPlaceable& Placed(const Vector& position, std::uint8_t appearance = kChestRow)
    {
        CQVSPlaceable& placeable = Keep(new CQVSPlaceable());
        placeable.appearance = appearance;
        placeable.AddToArea(m_area.get(), position);
        return placeable;
    }

    CQVSPlaceable& Keep(CQVSPlaceable* placeable)
    {
        m_placeables.push_back(placeable->GetId());
        return *placeable;
    }

    // Scripts of the names that do nothing.
    void Scripts(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            AddScript(name);
        }
    }

    std::string Started() const { return m_server->GetAIMaster()->GetStartedScripts().GetChars(); }
    void ForgetStarted() { m_server->GetAIMaster()->ClearStartedScripts(); }

    // Sends the placeable a script event of the type at once.
    void Signal(CQVSPlaceable& placeable, std::uint16_t type, ObjectId caller, std::int32_t int0 = 0)
    {
        auto* const event = new CScriptEventData();
        event->eventType = type;
        event->SetInt(0, int0);
        placeable.HandleEvent(kEventSignalEvent, caller, event, kDay, kTime);
    }

    void TearDown() override
    {
        for (const ObjectId id : m_placeables) {
            CGameObject* const object = m_server->FindGameObject(id);
            delete (object != nullptr ? object->AsServerPlaceable() : nullptr);
        }
        ItemFixture::TearDown();
    }

private:
    std::vector<ObjectId> m_placeables;
    int m_placeableTemplates = 0;
};
