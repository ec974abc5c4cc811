// The main road played through the program in one sitting, from its entry
// by the player's own mouse, keys and fingers alone: the start-up clip
// skipped by a key, the title, a new
// character made and named, the load screen, the quay, the walk to the
// harbourmaster and his talk with its fade, a fight with the wrecker to his
// fall, the basket's stim in the pack with its description, the level-up
// the fight earned, a save, a walk away and the save loaded over the game,
// which comes back as it was saved; then the harbour race behind the
// boathouse door and the harbourmaster's card table to the match's end.
// Each step's screenshot is checked at points the step knows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WinMainFixture.h"
#include "client/CQVCDoor.h"
#include "datatools/GuiFrontEndData.h"
#include "datatools/GuiKeysMoviesData.h"
#include "datatools/GuiScreensData.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiAbilitiesCharGen.h"
#include "gui/frontend/CQVGuiFeatsCharGen.h"
#include "gui/frontend/CQVGuiInGameOptions.h"
#include "gui/frontend/CQVGuiLevelUpCharGen.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "gui/frontend/CQVGuiSaveNamePanel.h"
#include "gui/frontend/CQVGuiSkillsCharGen.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogLetterbox.h"
#include "gui/hud/CQVGuiDialogTop.h"
#include "gui/ingame/CQVGuiContainer.h"
#include "gui/ingame/CQVGuiFade.h"
#include "gui/ingame/CQVGuiInGameCharacter.h"
#include "gui/ingame/CQVGuiInGameInventory.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiInGameMenu.h"
#include "gui/ingame/CQVGuiLoadScreen.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiSkillInfoBox.h"
#include "gui/ingame/CQVGuiStatusSummary.h"
#include "minigames/CQVGuiVossicGame.h"
#include "minigames/CQVGuiVossicStart.h"
#include "minigames/CQVGuiWagerPopup.h"
#include "platform/WinRuntime.h"
#include "platform/movie/MoviePlayback.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/combat/CQVItemRepository.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

namespace fs = std::filesystem;
using namespace Zel::EntryTest;

// The character's name, typed into the name step.
constexpr const char* kTypedName = "Tamsin Vell";

CQVGuiExtent OnScreen(const CQVGuiPanel& panel, const CQVGuiControl& control)
{
    const CQVGuiExtent place = panel.GetScreenRect();
    const CQVGuiExtent extent = control.GetExtent();
    return {place.left + extent.left, place.top + extent.top, extent.width, extent.height};
}

std::array<int, 2> MiddleOf(const CQVGuiExtent& box)
{
    return {box.left + box.width / 2, box.top + box.height / 2};
}

// Near the colour, given as red, green, blue, in a screenshot's pixel (blue,
// green, red).
bool Near(const std::array<int, 3>& bgr, const std::array<std::uint8_t, 3>& rgb, int within = 14)
{
    return std::abs(bgr[2] - rgb[0]) < within && std::abs(bgr[1] - rgb[1]) < within &&
           std::abs(bgr[0] - rgb[2]) < within;
}

// How many pixels of the rectangle are lit: their channels add up past the
// figure.
int LitPixels(const std::string& tga, const CQVGuiExtent& box, int above)
{
    int lit = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            const std::array<int, 3> pixel = ShotPixel(tga, x, y);
            lit += pixel[0] + pixel[1] + pixel[2] > above ? 1 : 0;
        }
    return lit;
}

class MainRoadProgramTest : public WinMainTest {
protected:
    void SetUp() override
    {
        WinMainTest::SetUp();
        Zel::SetBundleResourceFolder("");
        char path[Zel::kMaxPathBuffer];
        ASSERT_TRUE(Zel::TranslateWindowsPathChecked("{kApplicationSupportFolderType}\\saves", path, sizeof path));
        m_saves = path;
        std::error_code ignored;
        fs::remove_all(m_saves, ignored);
        // The player's first run: the start-up clip plays before the title.
        WriteSettings("", true);
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_saves, ignored);
        WinMainTest::TearDown();
    }

    fs::path m_saves;
};

// What the road saw, checked once the program has ended.
struct RoadSeen {
    std::map<std::string, std::string> shots;
    std::string typedName;
    std::string playedName;
    std::int32_t loadBar = -1;
    CQVGuiExtent nameBox{};
    std::array<int, 2> travellerAt{};
    std::array<int, 2> harbourmasterAt{};
    // The talk.
    std::vector<std::string> lines;
    CQVGuiExtent topBar{};
    bool fadeSeen = false;
    Vector fadeColour{};
    std::int32_t summaries = 0;
    // The fight.
    std::int32_t wreckerHitPointsBefore = -1;
    std::int32_t wreckerHitPointsHit = -1;
    std::string floatingNumber;
    std::array<int, 2> floatingAt{};
    bool wreckerDown = false;
    // The basket's stim in the pack.
    std::string stimDescription;
    CQVGuiExtent descriptionPane{};
    // The level-up.
    std::int32_t levelBefore = 0;
    std::int32_t levelAfter = 0;
    CQVGuiExtent levelUpTitle{};
    // The save and the load.
    Vector savedAt{};
    std::int32_t savedHitPoints = -1;
    std::int8_t savedMood = -1;
    std::int32_t savedQuest = -1;
    Vector loadedAt{};
    bool saved = false;
    std::string loadQuestion;
    std::int32_t loadedHitPoints = -2;
    std::int8_t loadedMood = -2;
    std::int32_t loadedQuest = -2;
    std::array<int, 2> loadedTravellerAt{};
    // The rats, fought before the save.
    std::int32_t ratsFought = 0;
    bool fightOver = false;
    // The walk away between the save and the load.
    bool walkedAway = false;
    Vector walkedTo{};
    // The race.
    bool doorOpened = false;
    std::int32_t raceMode = -1;
    std::array<int, 2> skiffAt{-1, -1};
    bool cutterSunk = false;
    bool raceOver = false;
    // The card table.
    std::int32_t goldBefore = -1;
    std::int32_t goldAfter = -1;
    bool wagerAsked = false;
    std::int32_t deckClicks = 0;
    std::int32_t sets = 0;
    std::array<int, 2> tableCardAt{};
    std::int32_t won = -1;
    std::int32_t wager = -1;
    bool cardsOver = false;
};

// The player's road: one stage a step, each acting on what the program
// shows, the screenshots named by the step.
enum class Stage {
    Title, NewGame, ClassFirst, ClassSecond, Quick, PortraitStep, PortraitAccept, NameStep, NameBox, NameType,
    NameShot, NameAccept, Play,
    Quay, QuayShot,
    HarbourmasterOver, HarbourmasterSelect, HarbourmasterTalk,
    TalkReplies, TalkShot, Vow, Fade, Thanks, TalkOver,
    WreckerSelect, WreckerAttack, WreckerHit, FightShot, WreckerDown,
    BasketOver, BasketSelect, BasketOpen, BasketTake, PackOpen, StimText, PackShot,
    SheetTab, LevelUp, LevelSteps, LevelScreen, LevelShot, LevelFinish, Levelled,
    MenuClose, RatSelect, RatAttack, RatDown, RatsGone, MenuOpen,
    OptionsTab, SaveButton, NewSlot, SaveSlot, SaveName, Saved, WalkAway, WalkedAway,
    LoadButton, LoadSlot, LoadLoad, Loaded, LoadedShot,
    RouteTurn, RouteWalk, RouteRest,
    DoorTurn, DoorOver, DoorSelect, DoorOpening, DoorWalk, RaceShot, RaceFire, RaceBack,
    CardsTurn, CardsTalk, CardsStart, CardsTable,
    Done
};

TEST_F(MainRoadProgramTest, TheMainRoadIsPlayedFromTheTitleThroughASavedGameToTheRaceAndTheCardTable)
{
    const GuiDisplay display;
    m_hooks.startTravellersGame = false;
    m_hooks.passToGameHooks = true;
    // A tenth of a second a frame.
    m_hooks.pumpMicroseconds = 100000;
    // The road takes minutes: its own cap (and its own test entry).
    m_hooks.runCap = std::chrono::seconds(540);
    Stage stage = Stage::Title;
    std::uint64_t stageFrame = 0;
    const auto next = [&](Stage to) {
        stage = to;
        stageFrame = Zel::GetFramesDrawn();
    };
    const auto framesIn = [&] { return Zel::GetFramesDrawn() - stageFrame; };
    RoadSeen seen;
    TimedMouse mouse;
    // A screenshot under the step's name, asked for now and read two frames
    // later; true once read.
    std::string pendingShot;
    std::uint64_t shotAsked = 0;
    const auto shoot = [&](CClientExoApp& client, const std::string& name) {
        if (pendingShot.empty()) {
            pendingShot = name;
            shotAsked = Zel::GetFramesDrawn();
            client.RequestScreenshot(CExoText(("{kApplicationSupportFolderType}\\road" + name).c_str()));
            return false;
        }
        if (Zel::GetFramesDrawn() < shotAsked + 2)
            return false;
        seen.shots[name] = TakeScreenshotFile("{kApplicationSupportFolderType}\\road" + name);
        pendingShot.clear();
        return true;
    };
    // A click on a control of a panel, once the panel is up and has stood
    // for a few frames.
    const auto clickOn = [&](const CQVGuiPanel* panel, const CQVGuiControl& control, Stage to) {
        if (panel == nullptr || panel->HasFlags(CQVGuiPanelFlags::kDeletePending) || framesIn() < 4)
            return false;
        const std::array<int, 2> at = MiddleOf(OnScreen(*panel, control));
        mouse.MoveAndPress(at[0], at[1]);
        next(to);
        return true;
    };
    // A click on a row of a list box of a panel.
    const auto clickRow = [&](const CQVGuiPanel& panel, const CQVGuiListBox& list, const CQVGuiControl& row, Stage to) {
        if (framesIn() < 4)
            return;
        const CQVGuiExtent at = OnScreen(panel, list);
        const CQVGuiExtent place = row.GetExtent();
        mouse.MoveAndPress(at.left + place.left + place.width / 2, at.top + place.top + place.height / 2);
        next(to);
    };
    // A click on a reply row of the talk.
    const auto clickReply = [&](CQVGuiDialogCinematic& cinematic, std::int32_t row) {
        IosDialogReplies& list = cinematic.GetTopPanel().GetTouchList();
        const CQVGuiExtent panel = cinematic.GetTopPanel().GetScreenRect();
        mouse.MoveAndPress(panel.left + list.GetExtent().left + list.GetExtent().width / 2,
                           panel.top + list.GetRowTop(row) + IosDialogReplies::kRowHeight / 2);
    };
    // Where an object of the quay shows, at a height above its feet.
    const auto pointAt = [&](CClientExoApp& client, const char* tag, float height) -> std::optional<std::array<int, 2>> {
        CQVCObject* const object = FindCopyByTag(client, tag);
        if (object == nullptr)
            return std::nullopt;
        return WindowPointOf(client, object->GetPosition() + Vector{0.0f, 0.0f, height});
    };
    // Two clicks on an object of the quay where it shows, each once it has
    // stood for a few frames: the first selects it (the road then waits at
    // the select stage), the second, once it is the target, takes its first
    // action, and the road goes on.
    const auto clickTwice = [&](CClientExoApp& client, const char* tag, float height, std::uint64_t settle,
                                Stage select, Stage then) {
        const std::optional<std::array<int, 2>> at = pointAt(client, tag, height);
        if (!at || framesIn() < settle || DirectorOverTheQuay(&client) == nullptr)
            return;
        const bool first = stage != select;
        if (!first && client.GetCore()->selectedTarget != FindCopyByTag(client, tag)->GetId()) {
            if (framesIn() > 40) {
                ADD_FAILURE() << "the first click did not select " << tag;
                next(Stage::Done);
            }
            return;
        }
        mouse.MoveAndPress((*at)[0], (*at)[1]);
        next(first ? select : then);
    };
    // Walks by the player's keys: a finger turns the camera toward each
    // point of the route, then the forward key is held (with Shift, a walk
    // rather than a run, to end near the point).
    FingerTurn turn;
    std::vector<Vector> route;
    Stage afterRoute = Stage::Done;
    Vector lastAt{};
    int stillFrames = 0;
    const auto walkTo = [&](std::vector<Vector> points, Stage then) {
        route = std::move(points);
        afterRoute = then;
        next(Stage::RouteTurn);
    };
    // Where new arrivals stand, facing east along the quay.
    const Vector quayStart{4.0f, 6.0f, 0.0f};
    Stage afterMenuClose = Stage::Done;
    ObjectId ratTarget = kInvalidObjectId;
    std::uint64_t repliesShownAt = 0;
    // The next-target key, pressed every few frames until it has picked
    // the target wanted.
    const auto pressNextTarget = [&](bool picked, const char* what, Stage to) {
        if (picked) {
            next(to);
        } else if (framesIn() > 80) {
            ADD_FAILURE() << "the next-target key never picked " << what;
            next(Stage::Done);
        } else if (framesIn() % 4 == 0) {
            PushKey(SDLK_e, "e");
        }
    };
    // A click on the attack's icon in the first column of the target's box.
    const auto clickAttack = [&](CQVGuiMainInterface& hud) {
        const CQVGuiExtent box = hud.GetTargetInfo().GetBox();
        const CQVGuiExtent icon = hud.GetTargetInfo().GetColumn(0).GetIcon().GetExtent();
        mouse.MoveAndPress(box.left + icon.left + icon.width / 2, box.top + icon.top + icon.height / 2);
    };
    std::uint64_t summaryClicked = 0;
    bool screenRecommended = false;
    const std::string saveName = "Harbour";
    // The load screen, read at every pump: the frames of the load draw it.
    m_hooks.observe = [&] {
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        const CQVGuiLoadScreen* const screen =
            client != nullptr && client->GetGuiDirector() != nullptr ? client->GetGuiDirector()->GetLoadScreen()
                                                                     : nullptr;
        if (stage != Stage::Quay || seen.loadBar >= 0 || screen == nullptr || !client->IsLoadScreenShown() ||
            screen->GetProgressBar().GetCurrentValue() < 40)
            return;
        seen.loadBar = screen->GetProgressBar().GetCurrentValue();
        client->RequestScreenshot(CExoText("{kApplicationSupportFolderType}\\roadload"));
    };
    m_hooks.step = [&] {
        if (stage == Stage::Done || Zel::GetFramesDrawn() >= 6000) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (seen.loadBar >= 0 && seen.shots["load"].empty())
            seen.shots["load"] = TakeScreenshotFile("{kApplicationSupportFolderType}\\roadload");
        if (mouse.PushDue())
            return;
        CClientExoApp* const client = GetHostClient();
        if (client == nullptr || client->GetGuiDirector() == nullptr)
            return;
        CQVGuiDirector& gui = *client->GetGuiDirector();
        CQVGuiPanel* const top = gui.GetTopModalPanel();
        const std::optional<RunningGame> game = FindRunningGame();
        CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
        CQVGuiMainInterface* const hud = inGame != nullptr ? inGame->GetMainInterfacePanel() : nullptr;
        CQVGuiInGameMenu* const bar = FindListedPanel<CQVGuiInGameMenu>(*client);
        auto* const cinematic =
            inGame != nullptr ? dynamic_cast<CQVGuiDialogCinematic*>(inGame->GetCurrentDialog()) : nullptr;
        CQVSModule* const module = game ? game->server->GetModule() : nullptr;
        CQVSCreature* const harbourmaster =
            module != nullptr ? game->server->FindCreature(module->GetObjectByTag(CExoText("tw_harbourmaster"), 0)) : nullptr;
        CQVSCreature* const wrecker =
            module != nullptr ? game->server->FindCreature(module->GetObjectByTag(CExoText("tw_wrecker"), 0)) : nullptr;
        std::int8_t mood = -1;
        if (game && game->server->GetScriptGlobals() != nullptr)
            game->server->GetScriptGlobals()->GetNumber(CExoText("Lamplighter_Mood"), mood);
        const auto questState = [&] {
            return game->server->GetPartyState().GetQuestJournal().GetQuestState(CExoText("q_lamps"));
        };
        const auto page = [&](std::int32_t index) { return inGame != nullptr ? inGame->GetMenuPage(index) : nullptr; };
        // The status summary comes up over the game with the news (the
        // journal, experience, credits): its OK, as the player reads it.
        if (auto* const summary = dynamic_cast<CQVGuiStatusSummary*>(top)) {
            if (summaryClicked + 8 < Zel::GetFramesDrawn() && framesIn() >= 4) {
                const std::array<int, 2> at = MiddleOf(OnScreen(*summary, summary->GetOkButton()));
                mouse.MoveAndPress(at[0], at[1]);
                summaryClicked = Zel::GetFramesDrawn();
                ++seen.summaries;
            }
            return;
        }
        // From the menu's close on, every step reads the running game.
        if (stage >= Stage::MenuClose &&
            (!game || game->traveller == nullptr || client->GetModule() == nullptr ||
             client->GetModule()->GetCamera() == nullptr))
            return;
        // Where the module's camera looks along the ground.
        const auto facing = [&] { return GroundForward(*client->GetModule()->GetCamera(), game->shown->GetPosition()); };
        switch (stage) {
        // ---- The title and a new character.
        case Stage::Title: {
            auto* const menu = dynamic_cast<CQVGuiMainMenu*>(client->GetCore()->mainMenu);
            if (menu == nullptr || !menu->IsInputEnabled())
                return;
            if (shoot(*client, "title"))
                next(Stage::NewGame);
            return;
        }
        case Stage::NewGame:
            if (auto* const menu = dynamic_cast<CQVGuiMainMenu*>(client->GetCore()->mainMenu))
                clickOn(menu, menu->GetNewGameButton(), Stage::ClassFirst);
            return;
        case Stage::ClassFirst:
        case Stage::ClassSecond:
            // The third ready character, a soldier: a tap selects him, a
            // second opens character generation.
            if (CQVGuiClassSelection* const selection = FindListedPanel<CQVGuiClassSelection>(*client))
                clickOn(selection, selection->GetClassButton(2),
                        stage == Stage::ClassFirst ? Stage::ClassSecond : Stage::Quick);
            return;
        case Stage::Quick:
            if (auto* const choice = dynamic_cast<CQVGuiQuickOrCustomPanel*>(top))
                clickOn(choice, choice->GetQuickButton(), Stage::PortraitStep);
            return;
        case Stage::PortraitStep:
        case Stage::NameStep:
        case Stage::Play: {
            auto* const quick = dynamic_cast<CQVGuiQuickPanel*>(top);
            const std::int32_t step = stage == Stage::PortraitStep ? 0 : stage == Stage::NameStep ? 1 : 2;
            if (quick != nullptr && quick->GetStep() == step)
                clickOn(quick, quick->GetSteps().GetStep(step).button,
                        stage == Stage::PortraitStep ? Stage::PortraitAccept
                        : stage == Stage::NameStep   ? Stage::NameBox
                                                     : Stage::Quay);
            return;
        }
        case Stage::PortraitAccept:
            if (auto* const portrait = dynamic_cast<CQVGuiPortraitCharGen*>(top))
                clickOn(portrait, portrait->GetAcceptButton(), Stage::NameStep);
            return;
        case Stage::NameBox:
            if (auto* const name = dynamic_cast<CQVGuiNameChargen*>(top)) {
                seen.nameBox = OnScreen(*name, name->GetEditBox());
                clickOn(name, name->GetEditBox(), Stage::NameType);
            }
            return;
        case Stage::NameType:
            if (framesIn() < 3)
                return;
            // The generated name goes, letter by letter, and the player's
            // own takes its place.
            for (int letter = 0; letter < CQVGuiNameChargen::kMaxNameLength + 2; ++letter)
                PushKey(SDLK_BACKSPACE);
            for (const char letter : std::string(kTypedName)) {
                const char one[2] = {letter, '\0'};
                PushKey(static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(letter))), one);
            }
            next(Stage::NameShot);
            return;
        case Stage::NameShot:
            if (auto* const name = dynamic_cast<CQVGuiNameChargen*>(top); name != nullptr && framesIn() >= 3) {
                seen.typedName = name->GetEditBox().GetText().GetBuffer().GetChars();
                if (shoot(*client, "name"))
                    next(Stage::NameAccept);
            }
            return;
        case Stage::NameAccept:
            if (auto* const name = dynamic_cast<CQVGuiNameChargen*>(top))
                clickOn(name, name->GetAcceptButton(), Stage::Play);
            return;
        // ---- The quay.
        case Stage::Quay:
            if (!game || game->traveller == nullptr || DirectorOverTheQuay(client) == nullptr || framesIn() < 10)
                return;
            seen.playedName = game->traveller->GetStatistics().GetFullName().GetChars();
            seen.travellerAt = WindowPointOf(*client, game->shown->GetPosition() + Vector{0.0f, 0.0f, 0.9f});
            if (harbourmaster != nullptr)
                seen.harbourmasterAt = WindowPointOf(*client, harbourmaster->GetPosition() + Vector{0.0f, 0.0f, 1.0f});
            next(Stage::QuayShot);
            return;
        case Stage::QuayShot:
            if (shoot(*client, "quay"))
                next(Stage::HarbourmasterOver);
            return;
        // ---- The walk to the harbourmaster and his talk.
        case Stage::HarbourmasterOver:
        case Stage::HarbourmasterSelect:
            // The second click walks the traveller up to him and begins his
            // talk.
            clickTwice(*client, "tw_harbourmaster", 1.0f, 4, Stage::HarbourmasterSelect,
                       seen.raceOver ? Stage::CardsTalk : Stage::HarbourmasterTalk);
            return;
        case Stage::HarbourmasterTalk:
            if (inGame->GetConversationEntriesShown() < 1 || cinematic == nullptr)
                return;
            next(Stage::TalkReplies);
            return;
        case Stage::TalkReplies: {
            const CQVGuiDialogLetterbox* const topBar = inGame->GetLetterbox(0);
            const CQVGuiDialogLetterbox* const bottomBar = inGame->GetLetterbox(1);
            if (cinematic == nullptr || topBar == nullptr || bottomBar == nullptr || !topBar->IsDone() ||
                !bottomBar->IsDone() || cinematic->GetTopPanel().GetTouchList().GetRowCount() != 4)
                return;
            seen.lines.emplace_back(inGame->GetConversationLineText().GetChars());
            seen.topBar = topBar->GetExtent();
            next(Stage::TalkShot);
            return;
        }
        case Stage::TalkShot:
            if (!shoot(*client, "talk"))
                return;
            // "I will relight them for you.": the quest, and the lamp's gold
            // fading off the screen.
            clickReply(*cinematic, 0);
            next(Stage::Vow);
            return;
        case Stage::Vow: {
            CQVGuiFade* const fade = inGame->GetFadePanel();
            if (fade == nullptr || !inGame->IsFading() || fade->GetElapsed() < CQVGuiFade::kRunningStartSeconds + 0.3f)
                return;
            seen.fadeSeen = true;
            seen.fadeColour = inGame->GetFade().colour;
            next(Stage::Fade);
            return;
        }
        case Stage::Fade:
            if (shoot(*client, "fade"))
                next(Stage::Thanks);
            return;
        case Stage::Thanks:
            // His thanks, with the farewell to tap.
            if (cinematic == nullptr || cinematic->GetTopPanel().GetTouchList().GetRowCount() != 1 || inGame->IsFading() ||
                framesIn() < 4)
                return;
            seen.lines.emplace_back(inGame->GetConversationLineText().GetChars());
            clickReply(*cinematic, 0);
            next(Stage::TalkOver);
            return;
        case Stage::TalkOver:
            if (harbourmaster == nullptr || harbourmaster->GetDialog() != nullptr ||
                inGame->GetConversationOwner() != kInvalidObjectId || DirectorOverTheQuay(client) == nullptr ||
                framesIn() < 6)
                return;
            next(Stage::WreckerSelect);
            return;
        // ---- A fight with the wrecker.
        case Stage::WreckerSelect: {
            // He lurks by the ferry gate, out of sight from the
            // harbourmaster's post: the next-target key picks him.
            CQVCObject* const copy = FindCopyByTag(*client, "tw_wrecker");
            if (copy == nullptr || wrecker == nullptr || hud == nullptr || framesIn() < 4)
                return;
            if (hud->GetSelectedTarget() == copy->GetId())
                seen.wreckerHitPointsBefore = wrecker->GetHitPointsLeft(0);
            pressNextTarget(hud->GetSelectedTarget() == copy->GetId(), "the wrecker", Stage::WreckerAttack);
            return;
        }
        case Stage::WreckerAttack: {
            const CQVGuiTargetInfo& target = hud->GetTargetInfo();
            if (!target.IsShown() || hud->GetSelectedTarget() != FindCopyByTag(*client, "tw_wrecker")->GetId() ||
                framesIn() < 5)
                return;
            clickAttack(*hud);
            next(Stage::WreckerHit);
            return;
        }
        case Stage::WreckerHit: {
            if (wrecker == nullptr || wrecker->GetHitPointsLeft(0) >= seen.wreckerHitPointsBefore)
                return;
            const ObjectId copy = FindCopyByTag(*client, "tw_wrecker")->GetId();
            for (const auto& floaty : hud->GetFloatyTexts()) {
                const std::string text = floaty->GetText().GetStyle().GetText().GetChars();
                if (floaty->ObjectId == copy && !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) &&
                    floaty->SecondsLeft > floaty->Duration - 0.5f) {
                    seen.floatingNumber = text;
                    seen.floatingAt = {floaty->GetExtent().left + floaty->GetExtent().width / 2,
                                       floaty->GetExtent().top + floaty->GetExtent().height / 2};
                }
            }
            if (seen.floatingNumber.empty())
                return;
            seen.wreckerHitPointsHit = wrecker->GetHitPointsLeft(0);
            next(Stage::FightShot);
            return;
        }
        case Stage::FightShot:
            if (shoot(*client, "fight"))
                next(Stage::WreckerDown);
            return;
        case Stage::WreckerDown:
            if (game->traveller->GetHitPointsLeft(0) <= 0) {
                ADD_FAILURE() << "the wrecker struck the traveller down";
                next(Stage::Done);
                return;
            }
            if (wrecker != nullptr && wrecker->IsDead() == 0)
                return;
            seen.wreckerDown = true;
            next(Stage::BasketOver);
            return;
        // ---- The basket's stim, and the pack.
        case Stage::BasketOver:
        case Stage::BasketSelect:
            clickTwice(*client, "tw_basket", 0.25f, 8, Stage::BasketSelect, Stage::BasketOpen);
            return;
        case Stage::BasketOpen:
            if (auto* const basket = dynamic_cast<CQVGuiContainer*>(inGame->GetContainerPanel());
                basket != nullptr && gui.HasPanel(basket) != 0)
                clickOn(basket, basket->GetOkButton(), Stage::BasketTake);
            return;
        case Stage::BasketTake:
            if (game->server->GetPartyState().GetPartyInventory().FindItemIdByTag(CExoText("tw_stim")) ==
                    kInvalidObjectId ||
                gui.HasPanel(inGame->GetContainerPanel()) != 0 || framesIn() < 4)
                return;
            PushKey(SDLK_i, "i");
            next(Stage::PackOpen);
            return;
        case Stage::PackOpen: {
            auto* const inventory = dynamic_cast<CQVGuiInGameInventory*>(page(CQVGuiInGameDirector::kInventoryPage));
            if (inventory == nullptr || gui.HasPanel(inventory) == 0 || framesIn() < 4)
                return;
            CQVGuiListBox& list = inventory->GetItemList();
            for (std::int32_t index = 0; index < list.GetItemCount(); ++index) {
                auto* const row = dynamic_cast<CQVGuiInGameItemEntry*>(list.GetItem(index));
                if (row != nullptr && row->GetCaption().GetStyle().GetText() == CExoText("Tide Stim")) {
                    clickRow(*inventory, list, *row, Stage::StimText);
                    return;
                }
            }
            ADD_FAILURE() << "the pack lists no stim";
            next(Stage::Done);
            return;
        }
        case Stage::StimText: {
            auto* const inventory = dynamic_cast<CQVGuiInGameInventory*>(page(CQVGuiInGameDirector::kInventoryPage));
            seen.stimDescription = inventory->GetDescription().GetText().GetStyle().GetText().GetChars();
            if (seen.stimDescription.find("quayside stim") == std::string::npos && framesIn() < 30)
                return;
            seen.descriptionPane = OnScreen(*inventory, inventory->GetDescriptionList());
            next(Stage::PackShot);
            return;
        }
        case Stage::PackShot:
            if (shoot(*client, "pack"))
                next(Stage::SheetTab);
            return;
        // ---- The level the fight earned, step by step.
        case Stage::SheetTab:
            if (bar != nullptr && inGame->IsLevelUpAvailable()) {
                seen.levelBefore = game->traveller->GetStatistics().GetTotalLevel(0);
                clickOn(bar, bar->GetPageButton(CQVGuiInGameDirector::kCharacterPage), Stage::LevelUp);
            }
            return;
        case Stage::LevelUp: {
            auto* const sheet = dynamic_cast<CQVGuiInGameCharacter*>(page(CQVGuiInGameDirector::kCharacterPage));
            if (sheet != nullptr && gui.HasPanel(sheet) != 0 && sheet->GetLevelUpButton().IsVisible() && framesIn() >= 6)
                clickOn(sheet, sheet->GetLevelUpButton(), Stage::LevelSteps);
            return;
        }
        case Stage::LevelSteps:
        case Stage::LevelScreen:
        case Stage::LevelFinish: {
            auto* const sheet = dynamic_cast<CQVGuiInGameCharacter*>(page(CQVGuiInGameDirector::kCharacterPage));
            CQVGuiLevelUpCharGen* const summary = sheet != nullptr ? sheet->GetLevelUpPanel() : nullptr;
            CQVGuiLevelUpPanel* const steps = summary != nullptr ? summary->GetStepPanel() : nullptr;
            const auto onTop = [&](const CQVGuiPanel* panel) { return panel != nullptr && top == panel && framesIn() >= 4; };
            if (stage == Stage::LevelFinish) {
                if (onTop(steps))
                    clickOn(steps, steps->GetStep(CQVGuiLevelUpPanel::kFinish).button, Stage::Levelled);
                return;
            }
            if (stage == Stage::LevelSteps) {
                if (!onTop(steps))
                    return;
                const std::int32_t current = steps->GetCurrentStep();
                if (current == CQVGuiLevelUpPanel::kFinish) {
                    seen.levelUpTitle = OnScreen(*summary, summary->GetLabel(CQVGuiMainCharGen::kTitle));
                    next(Stage::LevelShot);
                    return;
                }
                screenRecommended = false;
                clickOn(steps, steps->GetStep(current).button, Stage::LevelScreen);
                return;
            }
            // A step's screen: its recommended choice, then accept, and OK to
            // what it asks or lists; until the steps are on top again.
            const auto [recommended, accept] = FindStepScreenButtons(top);
            if (accept != nullptr) {
                // The step's own screen: clicked below.
            } else if (auto* const box = dynamic_cast<CQVGuiMessageBox*>(top)) {
                clickOn(box, box->GetOkButton(), Stage::LevelScreen);
                return;
            } else if (auto* const list = dynamic_cast<CQVGuiSkillInfoBox*>(top)) {
                clickOn(list, list->GetOkButton(), Stage::LevelScreen);
                return;
            } else if (onTop(steps)) {
                next(Stage::LevelSteps);
                return;
            }
            if (accept != nullptr && clickOn(top, screenRecommended ? *accept : *recommended, Stage::LevelScreen))
                screenRecommended = !screenRecommended;
            return;
        }
        case Stage::LevelShot:
            if (shoot(*client, "levelup"))
                next(Stage::LevelFinish);
            return;
        case Stage::Levelled:
            seen.levelAfter = game->traveller->GetStatistics().GetTotalLevel(0);
            if (seen.levelAfter <= seen.levelBefore && framesIn() < 40)
                return;
            afterMenuClose = Stage::RatSelect;
            next(Stage::MenuClose);
            return;
        // ---- The menu closed by its key, for the quay; opened again.
        case Stage::MenuClose:
            // I turns the menu to the pack, and on the pack closes it.
            if (!inGame->IsInGameMenuOpen()) {
                if (DirectorOverTheQuay(client) != nullptr && framesIn() >= 6)
                    next(afterMenuClose);
                return;
            }
            if (dynamic_cast<CQVGuiMessageBox*>(top) == nullptr && framesIn() % 6 == 5)
                PushKey(SDLK_i, "i");
            return;
        case Stage::MenuOpen:
            if (bar != nullptr && inGame->IsInGameMenuOpen())
                next(Stage::OptionsTab);
            else if (framesIn() % 10 == 9)
                PushKey(SDLK_i, "i");
            return;
        // ---- The rats the cellar grating brought up as he crossed it to
        // the harbourmaster: the next-target key picks one, the attack icon
        // fights it, until none is left and the fight is over.
        case Stage::RatSelect: {
            std::vector<ObjectId> rats;
            for (std::int32_t index = 0; module != nullptr && index < 8; ++index) {
                const CQVSCreature* const rat =
                    game->server->FindCreature(module->GetObjectByTag(CExoText("tw_quay_rat"), index));
                if (rat != nullptr && rat->IsDead() == 0)
                    rats.push_back(CClientExoApp::ServerToClientObjectId(rat->GetId()));
            }
            if (rats.empty()) {
                next(Stage::RatsGone);
                return;
            }
            if (hud == nullptr || framesIn() < 4)
                return;
            const bool picked = std::find(rats.begin(), rats.end(), hud->GetSelectedTarget()) != rats.end() &&
                                hud->GetTargetInfo().IsShown();
            seen.ratsFought += picked ? 1 : 0;
            pressNextTarget(picked, "a rat", Stage::RatAttack);
            return;
        }
        case Stage::RatAttack: {
            clickAttack(*hud);
            ratTarget = hud->GetSelectedTarget();
            next(Stage::RatDown);
            return;
        }
        case Stage::RatDown: {
            CGameObject* const copy = client->GetGameObject(ratTarget);
            const CQVSCreature* const rat =
                copy != nullptr && copy->AsClientObject() != nullptr && copy->AsClientObject()->GetServerObject() != nullptr
                    ? copy->AsClientObject()->GetServerObject()->AsServerCreature()
                    : nullptr;
            // The next-target key in a fight pauses the game for the new
            // target (the autopause's default): the pause key plays on.
            if (client->IsGamePaused() && framesIn() % 8 == 4)
                PushKey(SDLK_SPACE, " ");
            if (game->traveller->GetHitPointsLeft(0) <= 0 || framesIn() > 400) {
                ADD_FAILURE() << "the rat was not fought down";
                next(Stage::Done);
                return;
            }
            if (rat == nullptr || rat->IsDead() != 0) {
                next(Stage::RatSelect);
                return;
            }
            // With no clear shot from where he stands he gives the attack
            // up: he walks up closer and picks the rat again.
            if (game->traveller->attackTarget == kInvalidObjectId && game->traveller->GetQueuedActionCount() == 0 &&
                !client->IsGamePaused() && framesIn() >= 20) {
                const Vector from = game->traveller->GetPosition() - rat->GetPosition();
                const float length = std::max(std::hypot(from.x, from.y), 0.01f);
                walkTo({rat->GetPosition() + Vector{from.x / length, from.y / length, 0.0f} * 1.5f}, Stage::RatSelect);
            }
            return;
        }
        case Stage::RatsGone:
            // The last hostile down, the fight ends and its camera with it.
            if (client->IsInCombat()) {
                if (framesIn() > 200) {
                    ADD_FAILURE() << "the fight did not end with the rats down";
                    next(Stage::Done);
                }
                return;
            }
            seen.fightOver = true;
            PushKey(SDLK_i, "i");
            next(Stage::MenuOpen);
            return;
        // ---- A save, a walk away, and the save loaded again.
        case Stage::OptionsTab:
            if (bar != nullptr && inGame->IsInGameMenuOpen() && dynamic_cast<CQVGuiMessageBox*>(top) == nullptr &&
                framesIn() >= 6)
                clickOn(bar, bar->GetPageButton(CQVGuiInGameDirector::kOptionsPage),
                        seen.walkedAway ? Stage::LoadButton : Stage::SaveButton);
            return;
        case Stage::SaveButton:
        case Stage::LoadButton:
            if (auto* const options = dynamic_cast<CQVGuiInGameOptions*>(page(CQVGuiInGameDirector::kOptionsPage));
                options != nullptr && gui.HasPanel(options) != 0)
                clickOn(options, stage == Stage::SaveButton ? options->GetSaveGameButton() : options->GetLoadGameButton(),
                        stage == Stage::SaveButton ? Stage::NewSlot : Stage::LoadSlot);
            return;
        case Stage::NewSlot:
        case Stage::LoadSlot:
            if (auto* const screen = dynamic_cast<CQVGuiSaveLoad*>(top); screen != nullptr && framesIn() >= 4) {
                // The new save's row heads the save list; the load list has
                // the one save.
                clickRow(*screen, screen->GetGamesList(), *screen->GetEntry(0),
                         stage == Stage::NewSlot ? Stage::SaveSlot : Stage::LoadLoad);
            }
            return;
        case Stage::SaveSlot:
        case Stage::LoadLoad:
            if (auto* const screen = dynamic_cast<CQVGuiSaveLoad*>(top)) {
                if (stage == Stage::SaveSlot) {
                    seen.savedAt = game->traveller->GetPosition();
                    seen.savedHitPoints = game->traveller->GetHitPointsLeft(0);
                    seen.savedMood = mood;
                    seen.savedQuest = questState();
                }
                clickOn(screen, screen->GetSaveLoadButton(), stage == Stage::SaveSlot ? Stage::SaveName : Stage::Loaded);
            }
            return;
        case Stage::SaveName:
            if (auto* const name = dynamic_cast<CQVGuiSaveNamePanel*>(top); name != nullptr && framesIn() >= 3) {
                for (const char letter : saveName) {
                    const char one[2] = {letter, '\0'};
                    PushKey(static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(letter))), one);
                }
                PushKey(SDLK_RETURN);
                next(Stage::Saved);
            }
            return;
        case Stage::Saved: {
            const CAppLoadRequest& request = GetAppHost()->GetLoadRequest();
            if (request.kind != CAppLoadRequest::kSaveGame || request.finished != 1 || framesIn() < 5)
                return;
            // The save's folder, with its information file, beside the
            // module's autosave.
            std::error_code ignored;
            for (const fs::directory_entry& folder : fs::directory_iterator(m_saves, ignored))
                seen.saved = seen.saved || (folder.path().filename().string().find("autosave") == std::string::npos &&
                                            fs::exists(folder.path() / "savenfo.res"));
            afterMenuClose = Stage::WalkAway;
            next(Stage::MenuClose);
            return;
        }
        case Stage::WalkAway:
            walkTo({quayStart}, Stage::WalkedAway);
            return;
        case Stage::WalkedAway:
            seen.walkedAway = true;
            seen.walkedTo = game->traveller->GetPosition();
            PushKey(SDLK_i, "i");
            next(Stage::MenuOpen);
            return;

        case Stage::Loaded:
            // The load over the running game asks first.
            if (auto* const box = dynamic_cast<CQVGuiMessageBox*>(top)) {
                if (seen.loadQuestion.empty()) {
                    seen.loadQuestion = box->GetMessageLabel().GetText().GetStyle().GetText().GetChars();
                    clickOn(box, box->GetOkButton(), Stage::Loaded);
                }
                return;
            }
            if (!game || game->traveller == nullptr || game->shown == nullptr || DirectorOverTheQuay(client) == nullptr ||
                framesIn() < 20)
                return;
            seen.loadedAt = game->traveller->GetPosition();
            seen.loadedHitPoints = game->traveller->GetHitPointsLeft(0);
            seen.loadedMood = mood;
            seen.loadedQuest = questState();
            seen.loadedTravellerAt = WindowPointOf(*client, game->shown->GetPosition() + Vector{0.0f, 0.0f, 0.9f});
            next(Stage::LoadedShot);
            return;
        case Stage::LoadedShot:
            if (shoot(*client, "loaded"))
                walkTo({quayStart}, Stage::DoorTurn);
            return;
        // ---- A walk: the camera turned to the route's next point, the
        // forward key held until he is there, and a rest till he stands.
        case Stage::RouteTurn: {
            if (game->shown == nullptr || DirectorOverTheQuay(client) == nullptr || framesIn() < 3)
                return;
            if (turn.Step(facing(), HeadingTo(game->traveller->GetPosition(), route.front()))) {
                PushKeyState(SDLK_LSHIFT, true);
                PushKeyState(SDLK_w, true);
                next(Stage::RouteWalk);
            } else if (framesIn() > 200) {
                ADD_FAILURE() << "the camera did not turn toward the route's point";
                next(Stage::Done);
            }
            return;
        }
        case Stage::RouteWalk: {
            const Vector at = game->traveller->GetPosition();
            if (std::hypot(at.x - route.front().x, at.y - route.front().y) > 0.6f && framesIn() < 200)
                return;
            PushKeyState(SDLK_w, false);
            PushKeyState(SDLK_LSHIFT, false);
            lastAt = at;
            stillFrames = 0;
            next(Stage::RouteRest);
            return;
        }
        case Stage::RouteRest: {
            const Vector at = game->traveller->GetPosition();
            stillFrames = std::hypot(at.x - lastAt.x, at.y - lastAt.y) < 1e-4f ? stillFrames + 1 : 0;
            lastAt = at;
            if (stillFrames < 3)
                return;
            if (std::hypot(at.x - route.front().x, at.y - route.front().y) > 1.2f) {
                ADD_FAILURE() << "the walk to " << route.front().x << ", " << route.front().y << " ended at " << at.x
                              << ", " << at.y;
                next(Stage::Done);
                return;
            }
            route.erase(route.begin());
            if (route.empty())
                next(afterRoute);
            else
                next(Stage::RouteTurn);
            return;
        }
        // ---- The boathouse door, and the harbour race behind it.
        case Stage::DoorTurn: {
            // East along the quay, as he first stood: the door is on his
            // right, by the river.
            if (game->shown != nullptr && turn.Step(facing(), 0.0f))
                next(Stage::DoorOver);
            return;
        }
        case Stage::DoorOver:
        case Stage::DoorSelect:
            // The second click opens it: he walks up to it and opens it.
            clickTwice(*client, "tw_boathouse_door", 0.8f, 6, Stage::DoorSelect, Stage::DoorOpening);
            return;
        case Stage::DoorOpening: {
            CQVCObject* const door = FindCopyByTag(*client, "tw_boathouse_door");
            const bool open = door != nullptr && door->AsClientDoor() != nullptr && door->AsClientDoor()->IsOpen();
            if (!open || game->traveller->GetQueuedActionCount() != 0) {
                if (framesIn() >= 200) {
                    ADD_FAILURE() << "the traveller did not open the boathouse door";
                    next(Stage::Done);
                }
                return;
            }
            seen.doorOpened = true;
            // Frames for the camera to come round behind him, facing the
            // door; then through it.
            if (framesIn() < 25)
                return;
            const Vector towards = door->GetPosition() - game->shown->GetPosition();
            const Vector forward = GroundForward(*client->GetModule()->GetCamera(), game->shown->GetPosition());
            PushKeyState(forward.x * towards.x + forward.y * towards.y >= 0.0f ? SDLK_w : SDLK_s, true);
            next(Stage::DoorWalk);
            return;
        }
        case Stage::DoorWalk:
            if (RunningRace(*client) == nullptr) {
                if (framesIn() >= 300) {
                    ADD_FAILURE() << "the race did not load behind the door";
                    next(Stage::Done);
                }
                return;
            }
            PushKeyState(SDLK_w, false);
            PushKeyState(SDLK_s, false);
            seen.raceMode = client->GetInputMode();
            next(Stage::RaceShot);
            return;
        case Stage::RaceShot: {
            CQVMiniGame* const race = RunningRace(*client);
            if (race == nullptr || framesIn() < 3)
                return;
            if (pendingShot.empty())
                seen.skiffAt = WindowPointOf(*client, race->GetPlayer()->GetPosition() + Vector{0.0f, 0.0f, 0.45f});
            if (shoot(*client, "race"))
                next(Stage::RaceFire);
            return;
        }
        case Stage::RaceFire: {
            // The bow gun, on Space, until the customs cutter sinks.
            CQVMiniGame* const race = RunningRace(*client);
            if (race != nullptr && race->GetEnemyCount() == 0) {
                seen.cutterSunk = true;
                next(Stage::RaceBack);
                return;
            }
            if (race == nullptr || framesIn() > 80) {
                next(Stage::RaceBack);
                return;
            }
            if (framesIn() % 4 == 0)
                PushKey(SDLK_SPACE, " ");
            return;
        }
        case Stage::RaceBack:
            // At the channel's end the race is over, and he is on the quay.
            if (client->GetModule()->GetMiniGame() != nullptr ||
                client->GetModule()->GetModuleName() != CExoText("zel_tidewater") || game->shown == nullptr ||
                DirectorOverTheQuay(client) == nullptr || framesIn() < 10) {
                if (framesIn() > 600) {
                    ADD_FAILURE() << "the race did not end";
                    next(Stage::Done);
                }
                return;
            }
            seen.raceOver = true;
            seen.goldBefore = game->traveller->GetGoldHeld();
            next(Stage::CardsTurn);
            return;
        // ---- The harbourmaster's card table.
        case Stage::CardsTurn: {
            if (game->shown == nullptr || harbourmaster == nullptr || framesIn() < 3)
                return;
            if (turn.Step(facing(), HeadingTo(game->traveller->GetPosition(), harbourmaster->GetPosition())))
                next(Stage::HarbourmasterOver);
            return;
        }
        case Stage::CardsTalk: {
            const CQVGuiDialogLetterbox* const topBar = inGame->GetLetterbox(0);
            if (cinematic == nullptr || topBar == nullptr || !topBar->IsDone() ||
                cinematic->GetTopPanel().GetTouchList().GetRowCount() != 4) {
                repliesShownAt = 0;
                return;
            }
            // New replies hold the pointer off for three quarters of a second
            // (a tap that ended the line must not answer them).
            if (repliesShownAt == 0)
                repliesShownAt = Zel::GetFramesDrawn();
            if (Zel::GetFramesDrawn() < repliesShownAt + 10)
                return;
            // "Deal me a hand of Vossic."
            clickReply(*cinematic, 2);
            next(Stage::CardsStart);
            return;
        }
        case Stage::CardsStart: {
            auto* const start = FindListedPanel<CQVGuiVossicStart>(*client);
            if (start == nullptr) {
                if (framesIn() > 100) {
                    ADD_FAILURE() << "the card reply did not open the side-deck screen";
                    next(Stage::Done);
                }
                return;
            }
            // A wager only with credits in the purse.
            if (CQVGuiWagerPopup* const wager = start->GetWagerPopup(); wager != nullptr && gui.IsTopPanel(wager) != 0) {
                seen.wagerAsked = true;
                clickOn(wager, wager->GetWagerButton(), Stage::CardsStart);
                return;
            }
            if (gui.IsTopPanel(start) == 0) {
                if (auto* const box = dynamic_cast<CQVGuiMessageBox*>(top))
                    clickOn(box, box->GetOkButton(), Stage::CardsStart);
                return;
            }
            // Two of each of the five kinds a new party owns, then play.
            if (seen.deckClicks < 10) {
                if (clickOn(start, start->GetAvailableCard(seen.deckClicks / 2), Stage::CardsStart))
                    ++seen.deckClicks;
                return;
            }
            clickOn(start, start->GetPlayButton(), Stage::CardsTable);
            return;
        }
        case Stage::CardsTable: {
            auto* const table = FindListedPanel<CQVGuiVossicGame>(*client);
            if (table == nullptr) {
                if (FindListedPanel<CQVGuiVossicStart>(*client) != nullptr) {
                    if (auto* const box = dynamic_cast<CQVGuiMessageBox*>(top))
                        clickOn(box, box->GetOkButton(), Stage::CardsTable);
                } else if (seen.sets > 0 && client->GetCore()->cardGame.running == 0) {
                    seen.cardsOver = true;
                    seen.goldAfter = game->traveller->GetGoldHeld();
                    client->GetCardGameResult(seen.won, seen.wager);
                    next(Stage::Done);
                    return;
                }
                if (framesIn() > 300) {
                    ADD_FAILURE() << "the card table did not come up, or did not go";
                    next(Stage::Done);
                }
                return;
            }
            if (auto* const box = dynamic_cast<CQVGuiMessageBox*>(top); box != nullptr && box == &table->GetSetResultBox()) {
                if (clickOn(box, box->GetOkButton(), Stage::CardsTable))
                    ++seen.sets;
                return;
            }
            if (gui.IsTopPanel(table) != 0 && table->GetStandButton().IsEnabled() && framesIn() >= 4) {
                // He stands on his first card: the sets go quickly.
                if (seen.shots.count("cardtable") == 0) {
                    if (pendingShot.empty()) {
                        const CQVGuiExtent card = OnScreen(*table, table->GetPlayerTableCard(0));
                        seen.tableCardAt = {card.left + 4, card.top + 4};
                    }
                    shoot(*client, "cardtable");
                    return;
                }
                clickOn(table, table->GetStandButton(), Stage::CardsTable);
            }
            if (framesIn() > 600) {
                ADD_FAILURE() << "the match did not end";
                next(Stage::Done);
            }
            return;
        }
        default:
            return;
        }
    };
    // The clip plays in a loop of its own before the title, which the
    // road's steps do not reach: the player's key let go while it shows
    // skips it once its first second has passed.
    std::atomic<bool> roadOver{false};
    std::atomic<std::int64_t> clipShownAt{0};
    std::atomic<std::int64_t> clipGoneAt{0};
    std::thread clipKeys([&] {
        const auto now = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
        while (!roadOver) {
            if (Zel::GetMovieSkipState() != nullptr) {
                if (clipShownAt == 0)
                    clipShownAt = now();
                SDL_Event up{};
                up.type = SDL_KEYUP;
                up.key.state = SDL_RELEASED;
                up.key.keysym.sym = SDLK_SPACE;
                up.key.keysym.scancode = SDL_SCANCODE_SPACE;
                SDL_PushEvent(&up);
            } else if (clipShownAt != 0 && clipGoneAt == 0) {
                clipGoneAt = now();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    RunEntry(ScriptedHooks::Action::None);
    roadOver = true;
    clipKeys.join();
    m_hooks.observe = nullptr;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(stage, Stage::Done) << "the road stopped at stage " << static_cast<int>(stage) << " after "
                                  << Zel::GetFramesDrawn() << " frames";
    for (const auto& [name, tga] : seen.shots)
        ASSERT_EQ(tga.size(), 18u + 1024u * 768u * 3u) << "the screenshot of " << name;
    const auto shot = [&](const char* name) -> const std::string& { return seen.shots[name]; };
    const auto shown = [&](const char* name) { return seen.shots.count(name) != 0 && !seen.shots[name].empty(); };

    // The start-up clip, skipped well before its end.
    ASSERT_NE(clipShownAt, 0) << "the start-up clip played";
    ASSERT_NE(clipGoneAt, 0);
    EXPECT_LT(clipGoneAt - clipShownAt, DataTools::kStartupClipSeconds * 1000 * 2 / 3) << "the key skipped the clip";
    // The title's picture.
    ASSERT_TRUE(shown("title"));
    EXPECT_TRUE(Near(ShotPixel(shot("title"), 4, 40), DataTools::kMainMenuBackgroundColour));
    // The name typed over the generated one, in the box's letters, and the
    // name the game gave the character.
    ASSERT_TRUE(shown("name"));
    EXPECT_EQ(seen.typedName, kTypedName);
    EXPECT_GT(LitPixels(shot("name"), seen.nameBox, 300), 30) << "the name's letters in its box";
    EXPECT_EQ(seen.playedName, kTypedName);
    // The load screen: the paving's grey, the bar's green.
    ASSERT_TRUE(shown("load"));
    const std::array<int, 3> paving = ShotPixel(shot("load"), 512, 384);
    EXPECT_NEAR(paving[0], paving[2], 12) << "grey";
    const std::array<int, 3> loadBar =
        ShotPixel(shot("load"), DataTools::kLoadProgressBar.left + 20, DataTools::kLoadProgressBar.top + 12);
    EXPECT_NEAR(loadBar[1], 230, 12) << "green";
    // The quay: the character's ochre coat, the harbourmaster's navy.
    ASSERT_TRUE(shown("quay"));
    ExpectCoatAt(shot("quay"), seen.travellerAt, "the new character on the quay");
    const std::array<int, 3> navy = ShotPixel(shot("quay"), seen.harbourmasterAt[0], seen.harbourmasterAt[1]);
    EXPECT_GT(navy[0], navy[2] + 40) << "the harbourmaster's navy coat";
    // The talk between its black bars, his greeting and thanks; the lamp's
    // gold over the quay as the screen comes back from it.
    ASSERT_TRUE(shown("talk"));
    EXPECT_EQ(ShotPixel(shot("talk"), 2, 40), (std::array<int, 3>{0, 0, 0})) << "the top bar";
    EXPECT_GT(ShotPixel(shot("talk"), 2, seen.topBar.height + 1)[1], 200) << "the line under it";
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"Evening, traveller. The lamps above Orrin Bay have gone dark again.",
                                                    "My thanks. Start with the lamp by the customs arch."}));
    ASSERT_TRUE(seen.fadeSeen) << "the vow's fade from the lamp's gold";
    ASSERT_TRUE(shown("fade"));
    const std::array<int, 3> gold = ShotPixel(shot("fade"), 512, 384);
    EXPECT_GT(gold[2], gold[0] + 80) << "gold, not blue";
    EXPECT_GT(gold[1], gold[0] + 40);
    // The fight: his hit points fell and the blow's number floated over him
    // in the damage's red.
    EXPECT_LT(seen.wreckerHitPointsHit, seen.wreckerHitPointsBefore);
    EXPECT_EQ(seen.floatingNumber, std::to_string(seen.wreckerHitPointsBefore - seen.wreckerHitPointsHit));
    ASSERT_TRUE(shown("fight"));
    EXPECT_TRUE(seen.wreckerDown);
    // The basket's stim in the pack, its words in the description pane.
    EXPECT_NE(seen.stimDescription.find("A quayside stim: one jab clears the head and closes small cuts."),
              std::string::npos)
        << seen.stimDescription;
    ASSERT_TRUE(shown("pack"));
    EXPECT_GT(LitPixels(shot("pack"), seen.descriptionPane, 300), 200) << "the description's letters";
    // The level the fight earned.
    EXPECT_EQ(seen.levelAfter, seen.levelBefore + 1);
    ASSERT_TRUE(shown("levelup"));
    EXPECT_GT(LitPixels(shot("levelup"), seen.levelUpTitle, 300), 20) << "the summary's title";
    // The save, and the load that brought back what was saved.
    EXPECT_TRUE(seen.saved) << "the save's folder";
    EXPECT_FALSE(seen.loadQuestion.empty()) << "the load over the running game asks first";
    EXPECT_LT(std::hypot(seen.loadedAt.x - seen.savedAt.x, seen.loadedAt.y - seen.savedAt.y), 0.5f);
    EXPECT_EQ(seen.loadedHitPoints, seen.savedHitPoints);
    EXPECT_EQ(seen.savedMood, 2) << "the vow's global";
    EXPECT_EQ(seen.loadedMood, seen.savedMood);
    EXPECT_EQ(seen.savedQuest, 10) << "the lamps' quest";
    EXPECT_EQ(seen.loadedQuest, seen.savedQuest);
    ASSERT_TRUE(shown("loaded"));
    ExpectCoatAt(shot("loaded"), seen.loadedTravellerAt, "the character back where he was saved");
    EXPECT_GE(seen.ratsFought, 2) << "the grating's rats";
    EXPECT_TRUE(seen.fightOver) << "the fight over with the last of them";
    EXPECT_TRUE(seen.walkedAway);
    EXPECT_GT(std::hypot(seen.walkedTo.x - seen.savedAt.x, seen.walkedTo.y - seen.savedAt.y), 2.0f)
        << "walked away from where he was saved before the load";
    // The race behind the boathouse door: the skiff's red on the water, the
    // customs cutter sunk by the bow gun, and back on the quay at its end.
    EXPECT_TRUE(seen.doorOpened) << "the boathouse door opened";
    EXPECT_EQ(seen.raceMode, CClientAppCore::kInputModeMiniGame) << "the race has the input";
    ASSERT_TRUE(shown("race"));
    const std::array<int, 3> skiff = ShotPixel(shot("race"), seen.skiffAt[0], seen.skiffAt[1]);
    EXPECT_GT(skiff[2], skiff[0] + 80) << "the skiff's red";
    EXPECT_GT(skiff[2], skiff[1] + 80);
    EXPECT_TRUE(seen.cutterSunk) << "the bow gun sank the cutter";
    ASSERT_TRUE(seen.raceOver) << "the race's end brought him back to the quay";
    // The card table: the side deck built, the match played to its end,
    // the purse moved by the stake (none without credits).
    EXPECT_EQ(seen.deckClicks, 10);
    ASSERT_TRUE(shown("cardtable"));
    const std::array<int, 3> drawn = ShotPixel(shot("cardtable"), seen.tableCardAt[0], seen.tableCardAt[1]);
    EXPECT_GT(drawn[1], drawn[2] + 80) << "a house card's green face";
    ASSERT_TRUE(seen.cardsOver) << "the match ended";
    EXPECT_GE(seen.sets, 3) << "three sets at the least";
    EXPECT_EQ(seen.wagerAsked, seen.goldBefore > 0);
    EXPECT_EQ(seen.goldAfter, seen.goldBefore + (seen.wager > 0 ? (seen.won != 0 ? seen.wager : -seen.wager) : 0))
        << "the purse moved by the stake";
}

} // namespace
