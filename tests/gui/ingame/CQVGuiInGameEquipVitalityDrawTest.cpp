// The equipment page's vitality with the demo's fonts: a text taller than a
// line of its label breaks after the slash and takes the client's figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "client/CQVCCreature.h"
#include "datatools/GuiEquipData.h"
#include "game/CGameObjectTable.h"
#include "gui/ingame/CQVGuiInGameEquip.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "../GuiDrawTestSupport.h"

namespace {

using Page = CQVGuiInGameEquip;

// Puts a server creature and its client copy behind the equipment page and reads back the vitality
// text that drawing leaves in its label. The fixture starts a server, places a hero in an area and
// registers the copy under the hero's client id as player creature and party member, so that both
// sides can supply hit points. VitalityAt writes a layout with the wanted label width, publishes
// it, builds a page on it and draws. The test gives the two sides different numbers, so the text
// tells which side was read.
class EquipVitalityTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_hero = std::make_unique<CQVSCreature>();
        m_hero->AssignArea(m_area.get());
        m_hero->playerControlled = 1;
        ObjectId id = CClientExoApp::ServerToClientObjectId(m_hero->GetId());
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(id);
        m_copy->SetServerObject(m_hero.get());
        // From here the table keeps the copy, so TearDown only detaches it and never deletes it.
        ASSERT_EQ(Client().GetObjectTable()->AddObjectWithId(id, m_copy), CGameObjectTable::kResultOk);
        Client().SetPlayerCreatureId(m_copy->GetId());
        Client().GetCore()->party.AddMember(m_copy->GetId());
    }
    void TearDown() override
    {
        // The page goes before the objects it shows. The copy outlives the hero in the object
        // table, so it has to drop its pointer before the hero is destroyed.
        m_page.reset();
        Client().GetCore()->party.Clear();
        Client().SetPlayerCreatureId(kInvalidObjectId);
        m_copy->SetServerObject(nullptr);
        m_hero.reset();
        m_area.reset();
        m_server.reset();
        GuiDrawTest::Fixture::TearDown();
    }

    CClientExoApp& Client() { return *Director().GetClient(); }
    // The page on the layout with the vitality label of the width, after
    // its first drawn frames.
    CExoText VitalityAt(std::int32_t width)
    {
        DataTools::GuiPanelLayout layout = DataTools::EquipLayout();
        for (DataTools::GuiControlLayout& control : layout.controls) {
            // Only the width changes. The height stays that of the layout, so a narrow label is
            // one whose text needs more height than it has.
            if (control.tag == "LBL_VITALITY")
                control.extent->width = width;
        }
        WriteFile("equip.gui", DataTools::BuildGuiLayout(layout));
        Publish();
        m_page = std::make_unique<Page>(&Director());
        m_page->OnActivate();
        BeginFrame();
        for (int frame = 0; frame < 3; ++frame) {
            m_page->Update(0.0f);
            m_page->Draw(0.0f);
        }
        // The text is read after the frame has ended, because the page decides on the break while
        // it updates and draws. No time passes in the three rounds.
        EndFrame();
        return m_page->GetFigure(Page::kVitality).GetText().GetStyle().GetText();
    }

    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_hero;
    std::unique_ptr<Page> m_page;
    // Owned by the client's object table.
    CQVCCreature* m_copy = nullptr;
};

TEST_F(EquipVitalityTest, AVitalityTooWideForItsLabelBreaksAfterTheSlash)
{
    // The server has 170 of 240 and the copy 160 of 230, so no figure is shared and a mix of both
    // sides would show.
    m_hero->maxHitPoints = 240;
    m_hero->SetHitPointsLeft(170);
    m_copy->GetStats().CurrentHitPoints = 160;
    m_copy->GetStats().MaxHitPoints = 230;
    char server[32];
    // Composed from the getters rather than written out, so the check does not depend on the
    // maximum being the raw field set above.
    std::snprintf(server, sizeof server, "%d/%d", m_hero->GetHitPointsLeft(0), m_hero->GetHitPointsMax(1));
    EXPECT_EQ(VitalityAt(120), CExoText(server)) << "the server's figures on one line";
    // This call builds a second page on the narrow layout before the first one is released. The
    // space after the slash is where the line breaks.
    EXPECT_EQ(VitalityAt(20), CExoText("160/ 230")) << "the client's, broken after the slash";
}

} // namespace
