// What the party's in-game panels' tests share (the store, the journal
// page, the quest items): the rule tables with three base items, the
// panels' layouts and strings, a server with a traveller who is a party
// member, his client copy leading the client's party, and the in-game
// director with its panels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gui/GuiFixture.h"
#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "datatools/GuiItemPanelsData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "support/ScopedRules.h"

namespace Zel::Test {

// A derived fixture adds its own data through three hooks. AddRuleTables runs before the rule
// tables are written and AddStrings before the talk file is, so both additions reach the files
// that are then loaded. TearDownWorld runs once the in-game director is gone but while the
// traveller, the area and the server still exist, so items made in the world can be cleaned up
// there.
class PartyPanelFixture : public GuiFixture {
protected:
    // Base items: two kinds of gear the store lists after the odds and ends.
    static constexpr std::int32_t kBlade = 30;
    static constexpr std::int32_t kVest = 31;
    // The highest row but the lowest StorePanelSort: a list in row order would put the odds and
    // ends last, and only sorting by that column brings them to the front.
    static constexpr std::int32_t kOdds = 32;

    void SetUp() override
    {
        GuiFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        // The constants are row numbers in baseitems, so an item with baseItem 30 reads the
        // blade's row. Blade and vest share sort value 1, which leaves their order to whatever the
        // store compares next.
        for (const auto& [row, label, sort] : {std::tuple{kBlade, "blade", "1"}, std::tuple{kVest, "vest", "1"},
                                                std::tuple{kOdds, "odds", "0"}})
            DataTools::SetCells(items, static_cast<std::size_t>(row),
                                {{"label", label}, {"EquipableSlots", "0x0"}, {"Stacking", "10"},
                                 {"ItemClass", label}, {"StorePanelSort", sort}});
        // Called after the three rows are filled, so a derived fixture can change them as well as
        // add tables of its own.
        AddRuleTables(set);
        Zel::Test::WriteRuleTables(m_folder, set);
        AddLayout("store", DataTools::StoreLayout());
        AddLayout("journal", DataTools::JournalLayout());
        AddLayout("questitem", DataTools::QuestItemLayout());
        AddLayout("top", DataTools::MenuBarLayout());
        AddLayout("confirm", DataTools::ConfirmLayout());
        DataTools::TlkFileSpec talk;
        DataTools::AddItemPanelStrings(talk);
        // Called after the shared strings are in, and before BuildTlk turns the specification into
        // the file.
        AddStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "partytalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        // The name goes through the fixture's alias and leaves out the extension of the file just
        // written.
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":partytalk"), 0));
        SetTlkTable(&m_talk);
        // Made only now that the tables are in the folder, and released in TearDown after the
        // creatures and the server.
        m_rules = std::make_unique<Zel::Test::ScopedRules>();

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_traveller = std::make_unique<CQVSCreature>();
        m_traveller->AssignArea(m_area.get());
        // A party member: his goods and credits are the party's.
        m_traveller->playerControlled = 1;
        // This one id serves four times: as the copy's own id, its key in the object table, the
        // player creature and the party member. They have to agree for the panels to find the
        // traveller.
        const ObjectId travellerId = CClientExoApp::ServerToClientObjectId(m_traveller->GetId());
        ObjectId copyId = travellerId;
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(travellerId);
        // The copy reads its server creature through this bare pointer, which TearDown clears
        // before m_traveller is reset.
        m_copy->SetServerObject(m_traveller.get());
        ASSERT_EQ(m_client.GetObjectTable()->AddObjectWithId(copyId, m_copy), CGameObjectTable::kResultOk);
        m_client.SetPlayerCreatureId(travellerId);
        Core().party.AddMember(travellerId);
        // The order matters: the core gets its director, the in-game director starts on it, and
        // only then can the client create the panels.
        Core().guiDirector = m_director.get();
        Core().StartInGameGuiDirector();
        ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    }
    void TearDown() override
    {
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        Core().party.Clear();
        m_client.SetPlayerCreatureId(kInvalidObjectId);
        // The object table owns the copy, which is not deleted here, so its link must be cut
        // before the traveller goes.
        m_copy->SetServerObject(nullptr);
        TearDownWorld();
        m_traveller.reset();
        m_area.reset();
        m_server.reset();
        m_rules.reset();
        // The global pointer is withdrawn while m_talk, a member of this fixture, still exists.
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }
    // A fixture's own tables and strings, and what it made in the world.
    virtual void AddRuleTables(DataTools::RuleTableSet&) {}
    virtual void AddStrings(DataTools::TlkFileSpec&) {}
    virtual void TearDownWorld() {}

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    static CExoText TextOf(CQVGuiLabel& label) { return label.GetText().GetStyle().GetText(); }
    CExoText Talk(std::uint32_t reference) { return m_director->GetTalkTableText(reference); }
    // Collects the rows' captions from top to bottom, so a test can compare a whole list at once;
    // an empty list gives an empty vector. Each row has to be a CQVGuiButton, because the result
    // of the cast is used directly.
    static std::vector<CExoText> Rows(CQVGuiListBox& list)
    {
        std::vector<CExoText> rows;
        for (std::int32_t index = 0; index < list.GetItemCount(); ++index)
            rows.push_back(dynamic_cast<CQVGuiButton*>(list.GetItem(index))->GetCaption().GetStyle().GetText());
        return rows;
    }

    // The name doubles as the tag, so a test can find the item by either. The cost goes into
    // addedCost, on top of whatever the base item is worth. The caller gets a bare pointer and has
    // to hand the item to an owner or delete it.
    static CQVSItem* MakeItem(const char* name, std::int32_t baseItem, std::int32_t cost, std::int32_t stack = 1)
    {
        auto* item = new CQVSItem();
        item->name.SetString(0, CExoText(name), 0);
        item->baseItem = baseItem;
        item->addedCost = cost;
        item->stackSize = stack;
        item->tag = CExoText(name);
        return item;
    }
    // An item in the party's repository.
    CQVSItem& PartyGoods(const char* name, std::int32_t baseItem, std::int32_t cost, std::int32_t stack = 1)
    {
        CQVSItem* const item = MakeItem(name, baseItem, cost, stack);
        // StoreItem works on a pointer variable of its own, so the reference returned below still
        // names the item made here, whatever the call does to its argument.
        CQVSItem* stored = item;
        // The goods belong to the server's party state and not to the traveller, so a panel sees
        // them through the party.
        m_server->GetPartyState().GetPartyInventory().StoreItem(stored, 0, 0, 0);
        return *item;
    }

    CTlkTable m_talk;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_traveller;
    // Owned by the client's object table.
    CQVCCreature* m_copy = nullptr;
};

} // namespace Zel::Test
