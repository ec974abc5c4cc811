// What the card-game screens' tests share: the GUI director on a 1024 x 768
// screen over a folder holding the card layouts, the faces and the message
// box's layout, and a server whose party state holds the cards owned.
#pragma once

#include <memory>
#include <string>

#include "datatools/GuiCardGameData.h"
#include "datatools/GuiMessageBoxData.h"
#include "gui/GuiFixture.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"

namespace Zel::Test {

class CardGameFixture : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        std::string error;
        ASSERT_TRUE(DataTools::WriteCardGameData(m_folder, &error)) << error;
        ASSERT_TRUE(DataTools::WriteConfirmLayout(m_folder, &error)) << error;
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
        m_server = std::make_unique<CServerExoApp>();
    }
    void TearDown() override
    {
        m_screen.reset();
        m_director.reset();
        m_server.reset();
        GuiFixture::TearDown();
    }

    CQVSPartyState& Party() { return m_server->GetPartyState(); }
    // The party owns exactly these counts of types 0-17, and no saved deck.
    void Own(std::initializer_list<std::pair<std::int32_t, std::int32_t>> counts)
    {
        for (std::int32_t type = 0; type < CQVSPartyState::kCardKindCount; ++type)
            Party().SetCardCount(type, 0);
        for (const auto& [type, count] : counts)
            Party().SetCardCount(type, count);
        for (std::int32_t slot = 0; slot < CQVSPartyState::kSideDeckSize; ++slot)
            Party().SetSideDeckCard(slot, -1);
    }
    // A frame of the director: update, then draw.
    void Frame(float seconds = 0.05f)
    {
        m_director->Update(seconds);
        m_director->Render(seconds);
    }
    // The pointer moved to a control's middle, in screen pixels.
    void PointAt(const CQVGuiPanel& panel, const CQVGuiControl& control, std::int32_t dx = 0, std::int32_t dy = 0)
    {
        const CQVGuiExtent screen = panel.GetScreenRect();
        const CQVGuiExtent extent = control.GetExtent();
        m_director->HandleMouseMove(screen.left + extent.left + extent.width / 2 + dx,
                                    screen.top + extent.top + extent.height / 2 + dy);
    }
    void Click(const CQVGuiPanel& panel, const CQVGuiControl& control)
    {
        PointAt(panel, control);
        m_director->HandlePointerPress(false);
        m_director->HandlePointerRelease();
    }
    std::pair<std::int32_t, std::int32_t> CardGameResult() const
    {
        std::int32_t won = -1;
        std::int32_t wager = -1;
        m_client.GetCardGameResult(won, wager);
        return {won, wager};
    }

    std::unique_ptr<CServerExoApp> m_server;
    // The screen under test, deleted before the director.
    std::unique_ptr<CQVGuiPanel> m_screen;
};

} // namespace Zel::Test
