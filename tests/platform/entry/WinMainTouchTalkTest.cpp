// The harbourmaster's talk on a touch screen alone, with the game's own
// event hooks on: a tap on him selects him, a tap on the talk icon of his
// target box walks the traveller up to him, a tap on a reply row answers,
// a tap on the news that follows puts it away, and then a finger dragged
// sideways turns the camera.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WinMainFixture.h"
#include "client/CQVCameraOnAStick.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogTop.h"
#include "gui/hud/IosDialogReplies.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "gui/ingame/CQVGuiStatusSummary.h"
#include "platform/TouchDrag.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/creatures/CQVSCreature.h"

namespace {

using namespace Zel::EntryTest;

// A finger's tap at a window point: down on one frame, up on the next.
class TimedTap {
public:
    void At(int x, int y)
    {
        m_x = x;
        m_y = y;
        m_frames = 2;
    }
    void At(const CQVGuiExtent& screen, const CQVGuiExtent& control)
    {
        At(screen.left + control.left + control.width / 2, screen.top + control.top + control.height / 2);
    }
    // Pushes the tap's next event; true while the tap is under way.
    bool PushDue()
    {
        if (m_frames == 0)
            return false;
        PushTouch(--m_frames == 1 ? SDL_FINGERDOWN : SDL_FINGERUP, m_x, m_y);
        return true;
    }

private:
    int m_x = 0;
    int m_y = 0;
    int m_frames = 0;
};

// The angle in degrees between two ground directions.
float DegreesBetween(const Vector& from, const Vector& to)
{
    const float dot = std::clamp(from.x * to.x + from.y * to.y, -1.0f, 1.0f);
    return std::acos(dot) * 180.0f / 3.14159265f;
}

enum class Stage { Quay, Select, Greeting, Vow, Thanks, Over, Still, Drag, Dragged, Done };

// Each new line of a talk holds the primary button's events back for 750 ms
// of the game's clock, so that the tap that ended the line before does not
// answer the next: a press in that time is dropped, not put off. The reply
// taps here come a second after their rows show. The news of the quest
// comes up over the game when the talk ends and pauses it: the camera turns
// only once it is put away.
TEST_F(WinMainTest, TheHarbourmastersTalkIsAnsweredByTapsAndAfterItASideDragTurnsTheCamera)
{
    Zel::SetBundleResourceFolder("");
    // A tenth of a second a frame.
    m_hooks.pumpMicroseconds = 100000;
    m_hooks.passToGameHooks = true;
    const GuiDisplay display;
    Stage stage = Stage::Quay;
    std::uint64_t stageFrame = 0;
    const auto next = [&](Stage to) {
        stage = to;
        stageFrame = Zel::GetFramesDrawn();
    };
    // The stage's clock starts again while what it waits for is not there.
    const auto waitFor = [&](bool ready, std::uint64_t frames) {
        if (!ready)
            stageFrame = Zel::GetFramesDrawn();
        return ready && Zel::GetFramesDrawn() >= stageFrame + frames;
    };
    TimedTap tap;
    std::vector<std::string> lines;
    std::int32_t questAfterVow = -1;
    bool newsPutAway = false;
    Vector facingSettled{};
    Vector facingBefore{};
    Vector facingAfter{};
    std::string stuck;
    // The finger goes down where the camera turns put it, over the world; 50
    // game units to the side turn the stick camera at 60 degrees a second.
    constexpr int kFingerX = FingerTurn::kFingerX;
    constexpr int kFingerY = FingerTurn::kFingerY;
    constexpr int kDrag = 50;
    constexpr std::uint64_t kDragFrames = 10;
    m_hooks.step = [&] {
        if (stage == Stage::Done || Zel::GetFramesDrawn() >= 1200) {
            if (stage != Stage::Done && stuck.empty())
                stuck = "the frames ran out at stage " + std::to_string(static_cast<int>(stage));
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (tap.PushDue())
            return;
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr)
            return;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const inGame = client.GetInGameGuiDirector();
        CQVGuiDirector* const gui = client.GetGuiDirector();
        CQVSCreature* const harbourmaster =
            game->server->FindCreature(game->server->GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
        CQVCObject* const copy = FindCopyByTag(client, "tw_harbourmaster");
        if (inGame == nullptr || gui == nullptr || harbourmaster == nullptr || copy == nullptr)
            return;
        auto* const cinematic = dynamic_cast<CQVGuiDialogCinematic*>(inGame->GetCurrentDialog());
        const auto replyRows = [&] {
            return cinematic != nullptr && gui->HasPanel(cinematic) != 0 && !inGame->IsFading()
                       ? cinematic->GetTopPanel().GetTouchList().GetRowCount()
                       : 0;
        };
        // Once the line's replies have shown for a second: the line kept,
        // the first reply tapped, and on to the stage.
        const auto answer = [&](std::int32_t rows, Stage to) {
            if (!waitFor(replyRows() == rows, 10))
                return;
            lines.emplace_back(inGame->GetConversationLineText().GetChars());
            IosDialogReplies& list = cinematic->GetTopPanel().GetTouchList();
            const CQVGuiExtent panel = cinematic->GetTopPanel().GetScreenRect();
            tap.At(panel.left + list.GetExtent().left + list.GetExtent().width / 2,
                   panel.top + list.GetRowTop(0) + IosDialogReplies::kRowHeight / 2);
            next(to);
        };
        const auto facing = [&] { return client.GetModule()->GetStickCamera()->GetFacing(); };
        switch (stage) {
        case Stage::Quay:
            // The sightings of the quay's wrecker and needle take the target
            // in the first frames: the tap comes after them.
            if (!waitFor(DirectorOverTheQuay(&client) != nullptr, 10))
                return;
            {
                const std::array<int, 2> at = WindowPointOf(client, copy->GetPosition() + Vector{0.0f, 0.0f, 1.0f});
                tap.At(at[0], at[1]);
            }
            next(Stage::Select);
            return;
        case Stage::Select: {
            // A touch does not act on the target it taps again: the talk
            // icon, first in his target box, walks the traveller up to him.
            CQVGuiMainInterface* const hud = inGame->GetMainInterfacePanel();
            const bool selected = hud != nullptr && client.GetCore()->selectedTarget == copy->GetId() &&
                                  hud->GetSelectedTarget() == copy->GetId() && hud->GetTargetInfo().IsShown();
            if (!selected && Zel::GetFramesDrawn() > stageFrame + 60) {
                stuck = "the tap did not select him";
                next(Stage::Done);
            }
            if (!waitFor(selected, 4))
                return;
            const CQVGuiTargetInfo& target = hud->GetTargetInfo();
            tap.At(target.GetBox(), target.GetColumn(0).GetIcon().GetExtent());
            next(Stage::Greeting);
            return;
        }
        case Stage::Greeting:
            // "I will relight them for you.", the first of his four replies.
            answer(4, Stage::Vow);
            return;
        case Stage::Vow:
            questAfterVow = game->server->GetPartyState().GetQuestJournal().GetQuestState(CExoText("q_lamps"));
            if (questAfterVow <= 0) {
                if (Zel::GetFramesDrawn() > stageFrame + 60) {
                    stuck = "the reply tap was not taken";
                    next(Stage::Done);
                }
                return;
            }
            next(Stage::Thanks);
            return;
        case Stage::Thanks:
            // His thanks, with the farewell to tap once the vow's fade is
            // over.
            answer(1, Stage::Over);
            return;
        case Stage::Over: {
            // The news of the quest over the game: a tap on its OK.
            if (auto* const news = dynamic_cast<CQVGuiStatusSummary*>(gui->GetTopModalPanel())) {
                if (waitFor(true, 10)) {
                    tap.At(news->GetScreenRect(), news->GetOkButton().GetExtent());
                    newsPutAway = true;
                    stageFrame = Zel::GetFramesDrawn();
                }
                return;
            }
            const bool over = harbourmaster->GetDialog() == nullptr &&
                              inGame->GetConversationOwner() == kInvalidObjectId &&
                              DirectorOverTheQuay(&client) != nullptr && !gui->HasModalPanel() && newsPutAway;
            if (!over && Zel::GetFramesDrawn() > stageFrame + 150) {
                stuck = "the talk and its news did not end";
                next(Stage::Done);
            }
            if (!waitFor(over, 10))
                return;
            facingSettled = facing();
            next(Stage::Still);
            return;
        }
        case Stage::Still:
            // The camera stands still before the finger comes down.
            if (Zel::GetFramesDrawn() < stageFrame + 5)
                return;
            facingBefore = facing();
            PushTouch(SDL_FINGERDOWN, kFingerX, kFingerY);
            next(Stage::Drag);
            return;
        case Stage::Drag:
            PushTouch(SDL_FINGERMOTION, kFingerX + kDrag, kFingerY);
            next(Stage::Dragged);
            return;
        case Stage::Dragged:
            if (Zel::GetFramesDrawn() < stageFrame + kDragFrames)
                return;
            PushTouch(SDL_FINGERUP, kFingerX + kDrag, kFingerY);
            facingAfter = facing();
            next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(stuck.empty()) << stuck;
    EXPECT_EQ(lines, (std::vector<std::string>{"Evening, traveller. The lamps above Orrin Bay have gone dark again.",
                                               "My thanks. Start with the lamp by the customs arch."}))
        << "the tap on his first reply brought his thanks";
    EXPECT_EQ(questAfterVow, 10) << "the vow set the lamps' quest";
    EXPECT_LT(DegreesBetween(facingSettled, facingBefore), 1.0f) << "the camera stood still before the drag";
    // A second at 60 degrees a second, give or take a frame.
    const float turned = DegreesBetween(facingBefore, facingAfter);
    EXPECT_GT(turned, 40.0f) << "the side drag turned the camera";
    EXPECT_LT(turned, 80.0f);
    // The finger lifted before the program ended: no drag is left to turn
    // the next game's camera.
    EXPECT_EQ(ReadTouchTurnValue(100.0f), 0.0f);
}

} // namespace
