// The heads-up display's tests' fixture: the HUD's layouts and strings
// published, a server with three creatures, their client copies and the
// in-game director.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "datatools/GuiHudData.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "../GuiDrawTestSupport.h"

// SetUp works from data to display: resource files, talk table, server creatures, their client
// copies, and last the in-game director, which starts once the player creature id is set. TearDown
// takes the director down first, then the links between copies and creatures, then the server
// side. SetUp puts nobody in the party; a test that needs members calls Party().
class CQVGuiMainInterfaceTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        DataTools::TlkFileSpec talk;
        DataTools::AddHudStrings(talk);
        WriteFile("hudtalk.tlk", DataTools::BuildTlk(talk));
        WriteFile("mipc210x7.gui", DataTools::BuildGuiLayout(DataTools::HudLayout(1024, 768)));
        // A layout without the equipment button and the first portrait.
        DataTools::GuiPanelLayout partial = DataTools::HudLayout(1024, 768);
        // The journal label goes too, so three controls are missing and the rest match the full
        // layout.
        std::erase_if(partial.controls, [](const DataTools::GuiControlLayout& control) {
            return control.tag == "BTN_EQU" || control.tag == "LBL_CHAR1" || control.tag == "LBL_JOURNAL";
        });
        WriteFile("mipc28x6.gui", DataTools::BuildGuiLayout(partial));
        // The talk table below is opened by its served name, so everything written has to be
        // published first.
        Publish();
        ASSERT_TRUE(m_talk.OpenFile("SERVEDTEX:tex\\hudtalk", 0));
        SetTlkTable(&m_talk);

        // The traveller with two companions; the client has a copy of each.
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        for (int n = 0; n < 3; ++n) {
            m_members[n] = std::make_unique<CQVSCreature>();
            m_members[n]->AssignArea(m_area.get());
            // 20 of 30 points keeps the current and the maximum value apart in whatever a test
            // reads back.
            m_members[n]->hitPoints = 20;
            m_members[n]->maxHitPoints = 30;
            m_members[n]->GetStatistics().IsPC = 0;
            const ObjectId id = CClientExoApp::ServerToClientObjectId(m_members[n]->GetId());
            ObjectId copyId = id;
            m_copies[n] = new CQVCCreature();
            m_copies[n]->SetObjectId(id);
            ASSERT_EQ(Client().GetObjectTable()->AddObjectWithId(copyId, m_copies[n]), CGameObjectTable::kResultOk);
            // A bare pointer to a creature this fixture owns; TearDown has to clear it before the
            // creature is destroyed.
            m_copies[n]->SetServerObject(m_members[n].get());
        }
        Client().SetPlayerCreatureId(m_copies[0]->GetId());
        // The core needs its director before the in-game one is started; TearDown undoes the two
        // in the opposite order.
        Core().guiDirector = &Director();
        Core().StartInGameGuiDirector();
        Client().SetLoadingModule(0);
    }
    void TearDown() override
    {
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        Core().party.Clear();
        Client().SetPlayerCreatureId(kInvalidObjectId);
        // The copies are not deleted here, so they must let go of the server creatures before
        // those are destroyed.
        for (CQVCCreature* copy : m_copies)
            copy->SetServerObject(nullptr);
        // Creatures go before the area they were assigned to, and the area before the server.
        for (auto& member : m_members)
            member.reset();
        m_area.reset();
        m_server.reset();
        // m_talk is a member of this fixture, so the global pointer to it is withdrawn before the
        // fixture is destroyed.
        SetTlkTable(nullptr);
        GuiDrawTest::Fixture::TearDown();
    }

    CClientExoApp& Client() { return *Director().GetClient(); }
    CClientAppCore& Core() { return *Client().GetCore(); }
    CQVGuiInGameDirector& InGame() { return *Client().GetInGameGuiDirector(); }
    // Rebuilds the party from nothing with the first copies in index order, so Party(2) gives
    // copies 0 and 1 with the player's creature first. The count may be 3 at most, the size of
    // m_copies.
    void Party(int count)
    {
        Core().party.Clear();
        for (int n = 0; n < count; ++n)
            Core().party.AddMember(m_copies[n]->GetId());
    }
    // A tap on a control: its press.
    static void Tap(CQVGuiControl& control) { control.HandleInputEvent(GuiEvent::kAccept, true); }
    std::string MessageText(CQVGuiMainInterface& hud)
    {
        return hud.GetCombatMessageLabel().GetText().GetStyle().GetText().GetChars();
    }

    CTlkTable m_talk;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::array<std::unique_ptr<CQVSCreature>, 3> m_members;
    // Owned by the client's object table.
    std::array<CQVCCreature*, 3> m_copies{};
};
