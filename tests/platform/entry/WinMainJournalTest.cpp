// The quest journal through the program: the player's reply in the
// harbourmaster's talk opens the quest of the lamps on the server, the
// journal messages carry it to the client's own journal, and the in-game
// menu's journal label pulses over the new quest. The reply's script brings
// the picture back out of a lamp's gold.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <optional>
#include <string>

#include "client/CClientExoApp.h"
#include "client/CQVCJournal.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogTop.h"
#include "gui/ingame/CQVGuiInGameMenu.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

using namespace Zel::EntryTest;

namespace {

TEST_F(WinMainTest, AQuestTheHarbourmasterGivesReachesTheClientsJournalAndPulsesItsLabel)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 1000000;
    const GuiDisplay display;
    CQVSCreature* harbourmaster = nullptr;
    bool talking = false;
    bool released = false;
    bool menuAsked = false;
    bool labelPulsing = false;
    std::int32_t clientState = -1;
    std::string clientTag;
    bool updated = false;
    bool journalViewOn = false;
    std::array<int, 2> tapAt{};
    int tapFrames = 0;
    // The gold fade the reply's script starts, and the picture while it
    // runs.
    const std::string shotName = "{kApplicationSupportFolderType}\\lampfadeshot";
    std::int32_t fadesAtStart = -1;
    bool fadeShot = false;
    std::string fadeTga;
    Vector fadeColour{};
    std::int32_t fadeType = -1;
    m_hooks.step = [&] {
        if (labelPulsing || Zel::GetFramesDrawn() >= 220) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr)
            return;
        CServerExoApp& server = *game->server;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const director = client.GetInGameGuiDirector();
        ASSERT_NE(director, nullptr);
        if (harbourmaster == nullptr) {
            harbourmaster = server.FindCreature(server.GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
            ASSERT_NE(harbourmaster, nullptr);
            return;
        }
        if (!talking) {
            if (client.GetCreatureById(CClientExoApp::ServerToClientObjectId(harbourmaster->GetId())) == nullptr)
                return;
            ASSERT_EQ(harbourmaster->StartConversation(server.GetPlayerCreatureId(), CExoText(), 0), 1);
            talking = true;
            fadesAtStart = director->GetFadesStarted();
            return;
        }
        if (fadeShot && fadeTga.empty()) {
            fadeTga = TakeScreenshotFile(shotName);
        } else if (!fadeShot && director->GetFadesStarted() > fadesAtStart && director->GetFade().colour.x == 1.0f) {
            fadeColour = director->GetFade().colour;
            fadeType = director->GetFade().type;
            client.RequestScreenshot(CExoText(shotName.c_str()));
            fadeShot = true;
            return;
        }
        if (tapFrames > 0) {
            PushTouch(--tapFrames == 1 ? SDL_FINGERDOWN : SDL_FINGERUP, tapAt[0], tapAt[1]);
            return;
        }
        if (!released) {
            // The player taps the first reply each time: "I will relight
            // them for you.", then the farewell.
            auto* const cinematic = static_cast<CQVGuiDialogCinematic*>(director->GetCurrentDialog());
            released = harbourmaster->GetDialog() == nullptr && director->GetConversationOwner() == kInvalidObjectId;
            if (cinematic == nullptr || released)
                return;
            IosDialogReplies& list = cinematic->GetTopPanel().GetTouchList();
            if (list.GetRowCount() > 0) {
                const CQVGuiExtent panel = cinematic->GetTopPanel().GetScreenRect();
                tapAt = {panel.left + list.GetExtent().left + list.GetExtent().width / 2,
                         panel.top + list.GetRowTop(0) + IosDialogReplies::kRowHeight / 2};
                tapFrames = 2;
            }
            return;
        }
        const CQVJournalEntry* const quest = client.GetJournal()->GetActiveEntry(0);
        if (quest == nullptr)
            return;
        clientTag = quest->tag.GetChars();
        clientState = quest->state;
        updated = quest->updated != 0;
        journalViewOn = server.GetPlayers().front()->journalSync.open != 0;
        if (!menuAsked) {
            // The pack's key opens the in-game menu with its bar.
            PushKey(SDLK_i, "i");
            menuAsked = true;
            return;
        }
        for (CQVGuiPanel* const panel : client.GetGuiDirector()->GetPanels()) {
            if (auto* const bar = dynamic_cast<CQVGuiInGameMenu*>(panel)) {
                labelPulsing = (bar->GetPageLabel(CQVGuiInGameDirector::kJournalPage).GetBorder().GetStyle().GetBits() &
                                CQVGuiBorderInfo::kPulsing) != 0;
            }
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(released);
    EXPECT_TRUE(journalViewOn) << "the client asked for the journal as its party got its leader";
    EXPECT_EQ(clientTag, "q_lamps");
    EXPECT_EQ(clientState, 10);
    EXPECT_TRUE(updated) << "new to the player";
    EXPECT_TRUE(labelPulsing) << "the menu bar's journal label";
    EXPECT_EQ(fadeType, 1) << "a fade in from the colour";
    EXPECT_EQ(fadeColour, (Vector{1.0f, 0.75f, 0.2f}));
    ASSERT_FALSE(fadeTga.empty()) << "the picture during the fade";
    // The quay at the screen's centre shows through the gold: its red and
    // green raised, its blue lowered (without the fade about 172, 122, 85).
    const std::array<int, 3> centre = ShotPixel(fadeTga, 512, 384);
    EXPECT_GE(centre[2], 205) << "red";
    EXPECT_GE(centre[1], 150) << "green";
    EXPECT_LE(centre[0], 72) << "blue";
}

} // namespace
