// The save screens as the player uses them, by clicks and keys on the
// running program: the title's Load lists the saves (the cloud save by its
// caption), deleting the last selects the new last, and the last one gone
// brings the title back with the notice that there are none; in the game
// the options page saves into a new slot through the name box, an existing
// slot asks before it is written over, and the title's Load brings the quay
// back as it was saved.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "WinMainFixture.h"
#include "datatools/GuiSaveLoadData.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiInGameOptions.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "gui/frontend/CQVGuiSaveNamePanel.h"
#include "gui/ingame/CQVGuiInGameMenu.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/FreeDiskSpace.h"
#include "platform/WinRuntime.h"
#include "server/app/CServerAppCore.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

namespace fs = std::filesystem;
using namespace Zel::EntryTest;

// Each test gives m_hooks.step a lambda that acts as a small state machine: m_stage says which
// step comes next, a case waits until the screen it needs is there and enough frames have passed,
// then it acts once and calls Next. RunEntry runs the program with that lambda, and the checks
// come after it returns, on values the lambda stored in the test's locals. Two of the tests run
// the program twice and reuse the fixture's mouse and stage for the second run.
class SaveLoadProgramTest : public WinMainTest {
protected:
    void SetUp() override
    {
        WinMainTest::SetUp();
        Zel::SetBundleResourceFolder("");
        m_hooks.pumpMicroseconds = 100000;
        char path[Zel::kMaxPathBuffer];
        // If the translation fails, the ASSERT leaves SetUp with m_saves still empty. googletest
        // then skips the test body but still runs TearDown.
        ASSERT_TRUE(Zel::TranslateWindowsPathChecked("{kApplicationSupportFolderType}\\saves", path, sizeof path));
        m_saves = path;
        std::error_code ignored;
        // The tests expect exact list counts, rows and save numbers, so one save left from an
        // earlier run would shift them.
        fs::remove_all(m_saves, ignored);
    }

    void TearDown() override
    {
        // A run that ends between the simulated shortage and its box would leave the small figure
        // set, and later saves would be refused for lack of room. The reset here covers that case.
        Zel::SetFreeDiskSpaceFigure(std::nullopt);
        std::error_code ignored;
        fs::remove_all(m_saves, ignored);
        WinMainTest::TearDown();
    }

    // A click as a player makes it: the pointer onto the control's middle,
    // the press two frames later, the release on the next.
    void Click(const CQVGuiPanel& panel, const CQVGuiControl& control, const CQVGuiControl* list = nullptr)
    {
        // The control's extent is relative to its panel, and a list row's extent is relative to
        // its list, so the offsets are added up to reach a screen point. With a panel at left 100,
        // a list at left 20 and a row at left 5 that is 200 wide, x is 100 + 20 + 5 + 100 = 225.
        // Without the list argument a row would be clicked at 205.
        const CQVGuiExtent screen = panel.GetScreenRect();
        CQVGuiExtent place = control.GetExtent();
        if (list != nullptr) {
            place.left += list->GetExtent().left;
            place.top += list->GetExtent().top;
        }
        const int x = screen.left + place.left + place.width / 2;
        const int y = screen.top + place.top + place.height / 2;
        // This only schedules the events. They reach the program through ClicksPending in later
        // steps, so the effect of a click must be looked for in a later stage.
        m_mouse.MoveAndPress(x, y);
    }

    // Pushes the events that are due; true while any is still to come.
    bool ClicksPending() { return m_mouse.PushDue(); }

    // Where the script stands, and since which frame.
    void Next(int stage)
    {
        // The frame is stored together with the stage because FramesInStage measures from it.
        // Setting m_stage directly would leave the waits counting from an earlier stage.
        m_stage = stage;
        m_stageFrame = Zel::GetFramesDrawn();
    }
    std::uint64_t FramesInStage() const { return Zel::GetFramesDrawn() - m_stageFrame; }

    static CQVGuiMainMenu* Menu(CClientExoApp* client)
    {
        // A menu that exists but does not take input yet counts as absent, so a stage that waits
        // for it does not click too early. The cast also gives null for a null or different panel.
        auto* const menu = client != nullptr ? dynamic_cast<CQVGuiMainMenu*>(client->GetCore()->mainMenu) : nullptr;
        return menu != nullptr && menu->IsInputEnabled() ? menu : nullptr;
    }
    template <typename Panel>
    static Panel* TopModal(CClientExoApp* client)
    {
        // Null covers a missing client, a missing director and a top panel of another type. A
        // stage can therefore wait for its own dialog by testing for null, and a screen with a
        // message box over it is not returned.
        CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
        return director != nullptr ? dynamic_cast<Panel*>(director->GetTopModalPanel()) : nullptr;
    }
    // The characters are copied, so the text can still be checked after the panel that showed it
    // is gone.
    static std::string Text(const CQVGuiText& text) { return text.GetStyle().GetText().GetChars(); }

    fs::path m_saves;
    TimedMouse m_mouse;
    // Holds a value of the running test's own enum. Those enums start at 0, so the initial value
    // is the first stage of a first run, and a second run needs Next(0).
    int m_stage = 0;
    std::uint64_t m_stageFrame = 0;
};

TEST_F(SaveLoadProgramTest, TheTitlesLoadListsTheSavesAndDeletingTheLastSelectsTheNewLastUntilNoneIsLeft)
{
    const GuiDisplay display;
    // With no game started, the run stays at the title, where the first stage waits for the main
    // menu.
    m_hooks.startTravellersGame = false;
    std::string error;
    // The folder text is also passed as the save's name, so it turns up again at the end of the
    // caption checked below.
    for (const char* folder : {"-00002 - cloud", "000002 - Game1", "000003 - Game2"})
        ASSERT_TRUE(DataTools::WriteSaveFolder(
            m_saves, folder, {.info = DataTools::ManualSaveInfo("Harbour - Quay", "zel_tidewater", 120, folder)},
            &error))
            << error;
    // kDelete, kConfirm and kDeleted form a loop that runs once for each save. It is left for
    // kNotice when the save screen is gone.
    enum Stage { kLoad, kList, kSelectLast, kDelete, kConfirm, kDeleted, kNotice, kDone };
    std::vector<std::string> captions;
    std::vector<std::pair<int, int>> afterDeletes;
    std::string deleteQuestion;
    std::string notice;
    bool menuBack = false;
    m_hooks.step = [&] {
        // The frame limit ends a script that is stuck waiting. The run then returns with m_stage
        // short of kDone and the ASSERT after it fails, instead of the test hanging.
        if (m_stage == kDone || Zel::GetFramesDrawn() >= 400) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        // Until the last press and release are delivered no stage may run, or it would judge a
        // screen that has not seen the click.
        if (ClicksPending())
            return;
        CClientExoApp* const client = GetHostClient();
        // Looked up anew in each step, because the last delete takes the screen away and a kept
        // pointer would outlive it.
        CQVGuiSaveLoad* const screen = client != nullptr ? FindListedPanel<CQVGuiSaveLoad>(*client) : nullptr;
        switch (m_stage) {
        case kLoad:
            if (CQVGuiMainMenu* const menu = Menu(client)) {
                Click(*menu, menu->GetLoadGameButton());
                Next(kList);
            }
            return;
        case kList:
            if (screen == nullptr || FramesInStage() < 3)
                return;
            for (std::int32_t index = 0; index < screen->GetGamesList().GetItemCount(); ++index)
                captions.push_back(Text(screen->GetEntry(index)->GetCaption()));
            Next(kSelectLast);
            return;
        case kSelectLast: {
            CQVGuiListBox& list = screen->GetGamesList();
            // The last row is the one case where the selection has to move to a lower index after
            // a delete. With three saves this clicks index 2.
            Click(*screen, *list.GetItem(list.GetItemCount() - 1), &list);
            Next(kDelete);
            return;
        }
        case kDelete:
            if (FramesInStage() < 2)
                return;
            Click(*screen, screen->GetDeleteButton());
            Next(kConfirm);
            return;
        case kConfirm:
            if (CQVGuiMessageBox* const box = TopModal<CQVGuiMessageBox>(client); box != nullptr && FramesInStage() > 2) {
                deleteQuestion = Text(box->GetMessageLabel().GetText());
                Click(*box, box->GetOkButton());
                Next(kDeleted);
            }
            return;
        case kDeleted:
            if (FramesInStage() < 6)
                return;
            // A missing screen means the list has run empty, so nothing is recorded for that
            // delete. Three deletes therefore give two pairs.
            if (screen == nullptr) {
                Next(kNotice);
                return;
            }
            afterDeletes.emplace_back(screen->GetGamesList().GetItemCount(), screen->GetGamesList().GetSelectedIndex());
            // Goes back to the Delete button without clicking a row. The next delete depends on
            // the screen having selected the new last entry by itself.
            Next(kDelete);
            return;
        case kNotice:
            if (CQVGuiMessageBox* const box = TopModal<CQVGuiMessageBox>(client)) {
                notice = Text(box->GetMessageLabel().GetText());
                // Read in the same step as the notice, which shows that the title is already back
                // while the box is still open.
                menuBack = client->GetCore()->mainMenu != nullptr;
                Next(kDone);
            }
            return;
        default:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(m_stage, kDone);
    // Name order: the cloud save's "-" sorts first.
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], "CLOUD SAVE");
    // The number shown is one less than the folder's, so 000002 reads as Save 1. The 120 given as
    // play time reads as 0h 2m, and the rest is the name, here the folder text.
    EXPECT_EQ(captions[1], "Save 1 - 0h 2m - 000002 - Game1");
    EXPECT_EQ(deleteQuestion, "Delete this save for good?");
    // Each delete selects the new last entry.
    EXPECT_EQ(afterDeletes, (std::vector<std::pair<int, int>>{{2, 1}, {1, 0}}));
    EXPECT_EQ(notice, "There are no saved games yet.");
    EXPECT_TRUE(menuBack);
    // is_empty throws on a path that does not exist, so this also needs the saves folder itself to
    // outlast its last save.
    EXPECT_TRUE(fs::is_empty(m_saves));
}

// The first run saves from inside the game and the second loads that save from the title. The
// folder on disk and savedAt link the two: the traveller must stand after loading where he stood
// just before the save was confirmed.
TEST_F(SaveLoadProgramTest, TheDemoSavesByClicksIntoANamedSlotAndTheTitlesLoadBringsTheQuayBackAsSaved)
{
    const GuiDisplay display;
    // Saves 2, 3, 5 and 999 are there: a new save takes number 4.
    std::string error;
    for (const int number : {2, 3, 5, 999}) {
        char folder[32];
        // The folder number is padded to six digits and the game number is one lower: 2 gives
        // "000002 - Game1" and 999 gives "000999 - Game998".
        std::snprintf(folder, sizeof folder, "%06d - Game%d", number, number - 1);
        ASSERT_TRUE(DataTools::WriteSaveFolder(
            m_saves, folder, {.info = DataTools::ManualSaveInfo("Harbour - Quay", "zel_tidewater", 120, folder)},
            &error))
            << error;
    }
    enum Stage {
        kQuay, kOpenMenu, kOptions, kSaveButton, kNewEntry, kSaveLoad, kNoRoom, kRoom, kName, kEnter, kSaved, kAgain,
        kExisting, kOverwrite, kQuestion, kLeave, kLeft, kDone
    };
    std::int32_t newNumber = 0;
    std::string noRoom;
    std::string typed;
    std::string question;
    Vector savedAt{};
    bool nameBoxShown = false;
    bool savedFolder = false;
    m_hooks.step = [&] {
        if (m_stage == kDone || Zel::GetFramesDrawn() >= 500) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (ClicksPending())
            return;
        CClientExoApp* const client = GetHostClient();
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
        auto* const options =
            inGame != nullptr ? dynamic_cast<CQVGuiInGameOptions*>(inGame->GetMenuPage(CQVGuiInGameDirector::kOptionsPage))
                              : nullptr;
        CQVGuiSaveLoad* const screen = TopModal<CQVGuiSaveLoad>(client);
        switch (m_stage) {
        case kQuay:
            // The key is held back until the player's creature is placed and the in-game interface
            // is in the expected mode, with more than twenty frames for the game to settle.
            if (server != nullptr && PlacedPlayerCreature(*server) != nullptr && inGame != nullptr &&
                inGame->GetMode() == 1 && FramesInStage() > 20) {
                PushKey(SDLK_i, "i");
                Next(kOpenMenu);
            }
            return;
        case kOpenMenu:
            if (CQVGuiInGameMenu* const bar = FindListedPanel<CQVGuiInGameMenu>(*client);
                bar != nullptr && inGame->IsInGameMenuOpen() && FramesInStage() > 3) {
                Click(*bar, bar->GetPageButton(CQVGuiInGameDirector::kOptionsPage));
                Next(kOptions);
            }
            return;
        case kOptions:
        case kAgain:
            // The page object can be found whether or not it is on screen, so the director is
            // asked if it holds the page before its button is clicked.
            if (options != nullptr && client->GetGuiDirector()->HasPanel(options) != 0 && FramesInStage() > 3) {
                Click(*options, options->GetSaveGameButton());
                // The save button is used twice. From kOptions the script goes on to a new slot,
                // and from kAgain to a slot that is already taken.
                Next(m_stage == kOptions ? kNewEntry : kExisting);
            }
            return;
        case kNewEntry:
        case kExisting:
            if (screen != nullptr && FramesInStage() > 3) {
                CQVGuiListBox& list = screen->GetGamesList();
                // Row 0 is the entry for a new save, and its number is noted before the click. Row
                // 1, used in the second round, is a save that already exists.
                if (m_stage == kNewEntry)
                    newNumber = screen->GetEntry(0)->GetNumber();
                Click(*screen, *list.GetItem(m_stage == kNewEntry ? 0 : 1), &list);
                Next(m_stage == kNewEntry ? kSaveLoad : kOverwrite);
            }
            return;
        case kSaveLoad:
        case kOverwrite:
            if (FramesInStage() > 2) {
                // The device has too little room for a new save at first.
                if (m_stage == kSaveLoad)
                    Zel::SetFreeDiskSpaceFigure(100 * 16384);
                // The small figure is in place before this click, because the click is what starts
                // the check for room. The overwrite round leaves the figure alone, so it goes
                // straight to the question.
                Click(*screen, screen->GetSaveLoadButton());
                Next(m_stage == kSaveLoad ? kNoRoom : kQuestion);
            }
            return;
        case kNoRoom:
            if (CQVGuiMessageBox* const box = TopModal<CQVGuiMessageBox>(client); box != nullptr && FramesInStage() > 2) {
                noRoom = Text(box->GetMessageLabel().GetText());
                // The override is lifted before the box is closed, so that the next press of the
                // save button passes the check and brings up the name box.
                Zel::SetFreeDiskSpaceFigure(std::nullopt);
                Click(*box, box->GetOkButton());
                Next(kRoom);
            }
            return;
        case kRoom:
            if (screen != nullptr && FramesInStage() > 3) {
                // The screen is the top modal panel again only once the message box is gone. The
                // row is not clicked again, so the refused save must have kept its selection.
                Click(*screen, screen->GetSaveLoadButton());
                Next(kName);
            }
            return;
        case kName:
            if (CQVGuiSaveNamePanel* const name = TopModal<CQVGuiSaveNamePanel>(client); name != nullptr && FramesInStage() > 2) {
                nameBoxShown = true;
                // Seventeen letters are typed, one more than the box takes, so the final z must be
                // dropped.
                for (const char letter : std::string("Harbourmastersxyz")) {
                    const char one[2] = {letter, '\0'};
                    // The key code uses the lower-case letter, as SDL's letter keys do, while the
                    // text keeps its case: 'H' is sent as the key for h with the text "H".
                    PushKey(static_cast<SDL_Keycode>(std::tolower(letter)), one);
                }
                Next(kEnter);
            }
            return;
        case kEnter:
            if (CQVGuiSaveNamePanel* const name = TopModal<CQVGuiSaveNamePanel>(client); name != nullptr && FramesInStage() > 2) {
                // Read a stage after the typing, when the queued keys have been handled, and
                // before Return, which ends the name box.
                typed = name->GetNameBox().GetText().GetBuffer().GetChars();
                savedAt = PlacedPlayerCreature(*server)->GetPosition();
                PushKey(SDLK_RETURN);
                Next(kSaved);
            }
            return;
        case kSaved: {
            const CAppLoadRequest& request = GetAppHost()->GetLoadRequest();
            // The request must be a save and be marked finished. Checking the kind keeps a
            // finished request of another sort from passing as this one.
            if (request.kind != CAppLoadRequest::kSaveGame || request.finished != 1 || FramesInStage() < 5)
                return;
            // The folder name carries the number and "game3", one below 4, and not the typed name.
            // That name shows up later in the caption.
            savedFolder = fs::exists(m_saves / "000004 - game3" / "savenfo.res");
            Next(kAgain);
            return;
        }
        case kQuestion:
            if (CQVGuiMessageBox* const box = TopModal<CQVGuiMessageBox>(client); box != nullptr && FramesInStage() > 2) {
                question = Text(box->GetMessageLabel().GetText());
                Click(*box, box->GetCancelButton());
                Next(kLeave);
            }
            return;
        case kLeave:
            // Cancel writes nothing; Back leaves the screen.
            if (screen != nullptr && FramesInStage() > 3) {
                Click(*screen, screen->GetBackButton());
                Next(kLeft);
            }
            return;
        case kLeft:
            // Searches the listed panels, not just the top modal one, so a screen that is merely
            // covered does not count as left.
            if (FindListedPanel<CQVGuiSaveLoad>(*client) == nullptr && FramesInStage() > 3)
                Next(kDone);
            return;
        default:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(m_stage, kDone);
    // The new entry shows 1000, one above the highest save, 999. The folder written is still
    // number 4, the gap between 3 and 5, so the number shown is not the one used on disk.
    EXPECT_EQ(newNumber, 1000);
    EXPECT_NE(noRoom.find(" MB more room"), std::string::npos) << noRoom;
    EXPECT_TRUE(nameBoxShown);
    EXPECT_EQ(typed, "Harbourmastersxy") << "the name box takes 16 letters";
    EXPECT_TRUE(savedFolder);
    EXPECT_EQ(question, "Write over this save?");

    // The title's Load: the save chosen and loaded by clicks.
    m_hooks.startTravellersGame = false;
    m_mouse.Clear();
    // The first run leaves m_stage at its kDone, which is 17. The next enum ends at 7, so without
    // this reset no case would match and the script would idle until the frame limit.
    Next(0);
    enum LoadStage { kTitle, kDetails, kChoose, kLoadButton, kBack, kShoot, kRead, kLoaded };
    std::string planet;
    std::string area;
    std::string tga;
    std::string caption;
    Vector loadedAt{};
    bool futureGone = false;
    std::array<int, 2> travellerPoint{};
    const std::string shotName = "{kApplicationSupportFolderType}\\saveloadshot";
    m_hooks.step = [&] {
        if (m_stage == kLoaded || Zel::GetFramesDrawn() >= 500) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (ClicksPending())
            return;
        CClientExoApp* const client = GetHostClient();
        CQVGuiSaveLoad* const screen = client != nullptr ? FindListedPanel<CQVGuiSaveLoad>(*client) : nullptr;
        switch (m_stage) {
        case kTitle:
            if (CQVGuiMainMenu* const menu = Menu(client)) {
                Click(*menu, menu->GetLoadGameButton());
                Next(kDetails);
            }
            return;
        case kDetails:
            // Save 2's area, "Harbour - Quay", shows as its planet and area.
            if (screen == nullptr || FramesInStage() < 3)
                return;
            // The save is found by its number and not by its row, so the test does not depend on
            // the list's order. If the number is missing, the stage repeats until the frame limit.
            for (std::int32_t index = 0; index < screen->GetGamesList().GetItemCount(); ++index) {
                if (screen->GetEntry(index)->GetNumber() == 2) {
                    Click(*screen, *screen->GetEntry(index), &screen->GetGamesList());
                    Next(kChoose);
                }
            }
            return;
        case kChoose:
            if (FramesInStage() < 3)
                return;
            // The labels describe the selected save, so they must be read before save 4 is clicked
            // below.
            planet = Text(screen->GetPlanetLabel().GetText());
            area = Text(screen->GetAreaLabel().GetText());
            for (std::int32_t index = 0; index < screen->GetGamesList().GetItemCount(); ++index) {
                if (screen->GetEntry(index)->GetNumber() == 4) {
                    caption = Text(screen->GetEntry(index)->GetCaption());
                    Click(*screen, *screen->GetEntry(index), &screen->GetGamesList());
                    Next(kLoadButton);
                }
            }
            return;
        case kLoadButton:
            if (FramesInStage() > 2) {
                Click(*screen, screen->GetSaveLoadButton());
                Next(kBack);
            }
            return;
        case kBack: {
            const std::optional<RunningGame> game = FindRunningGame();
            if (!game || game->traveller == nullptr || game->shown == nullptr ||
                client->GetInGameGuiDirector()->GetMode() != 1 || FramesInStage() < 20)
                return;
            // Taken from the same kind of object as savedAt, the server's creature, so the two
            // positions can be compared directly.
            loadedAt = game->traveller->GetPosition();
            futureGone = !fs::exists(m_saves.parent_path() / "futuregame");
            // The point lies one unit above the creature's position, which puts it on the body and
            // not at the feet. It is worked out in the step that requests the screenshot, so it
            // fits the picture even if the view moves later.
            travellerPoint = WindowPointOf(*client, game->shown->GetPosition() + Vector{0.0f, 0.0f, 1.0f});
            client->RequestScreenshot(CExoText(shotName.c_str()));
            Next(kRead);
            return;
        }
        case kRead:
            // The request is only noted when it is made. Waiting two frames lets the picture be
            // drawn and written before the file is read.
            if (FramesInStage() >= 2) {
                tga = TakeScreenshotFile(shotName);
                Next(kLoaded);
            }
            return;
        default:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(m_stage, kLoaded);
    EXPECT_EQ(planet, "Harbour");
    EXPECT_EQ(area, "Quay");
    EXPECT_EQ(caption.rfind("Save 3 - ", 0), 0u) << caption << ": the new save took the free number 4";
    // The ending is 19 characters long: three for " - " and sixteen for the name as the box cut
    // it.
    EXPECT_EQ(caption.substr(caption.size() - 19), " - Harbourmastersxy");
    EXPECT_TRUE(futureGone) << "the unpacked save became the game in progress";
    // Only the ground distance counts, with half a unit of tolerance. Height is left out.
    EXPECT_LT(std::hypot(loadedAt.x - savedAt.x, loadedAt.y - savedAt.y), 0.5f);
    ExpectCoatAt(tga, travellerPoint, "the traveller back on the quay");
}


// A module's autosave, written as the quay is entered again at the pier (a
// script's module change, the autosave's interval past), and resumed from
// the title's list: a fresh server changes to the quay, and the traveller
// the autosave carried over stands at the pier, his coat on screen.
TEST_F(SaveLoadProgramTest, TheQuaysAutosaveResumedFromTheTitlesListBringsTheTravellerBackAtThePier)
{
    const GuiDisplay display;
    enum Stage { kQuay, kChange, kWritten, kDone };
    Vector savedAt{};
    CExoText savedName;
    m_hooks.step = [&] {
        if (m_stage == kDone || Zel::GetFramesDrawn() >= 600) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        // While the module changes, the game, the traveller or the play mode may be absent for a
        // time. Such steps are passed over, whichever stage the script is in.
        if (!game || game->traveller == nullptr || game->client->GetInGameGuiDirector()->GetMode() != 1)
            return;
        switch (m_stage) {
        case kQuay:
            if (FramesInStage() < 20)
                return;
            // What the ferry's script asks: the quay again, at the pier.
            game->server->GetCore()->autoSaveDue = 1;
            game->server->SetNextModuleName(CExoText("zel_tidewater"));
            game->server->SetNextModuleWaypoint(CExoText("wp_tw_pier"));
            // The pending mark is set last, when the module name and waypoint are already there
            // for the change to read.
            game->server->SetModuleChangePending(1);
            Next(kChange);
            return;
        case kChange:
            // The mark is cleared by the program and not by the test, so a cleared mark shows that
            // the change was taken up.
            if (game->server->IsModuleChangePending() != 0 || FramesInStage() < 5)
                return;
            Next(kWritten);
            return;
        case kWritten:
            if (game->shown == nullptr || FramesInStage() < 20)
                return;
            // Position and name are noted after the arrival and not before the change, because the
            // resumed game is expected to put him at the pier.
            savedAt = game->traveller->GetPosition();
            game->traveller->GetStatistics().FirstName.GetString(0, savedName, 0);
            Next(kDone);
            return;
        default:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(m_stage, kDone);
    // Without this file the second run would have nothing to resume, so the test stops here
    // instead of running on to the frame limit.
    ASSERT_TRUE(fs::exists(m_saves / "000001 - autosave" / "pifo.ifo")) << "the autosave on entering the quay";
    // The pier's waypoint is taken to be at about (18.5, 5.0). Up to 1.5 units are allowed, since
    // he need not stand exactly on it.
    EXPECT_LT(std::hypot(savedAt.x - 18.5f, savedAt.y - 5.0f), 1.5f) << "he came in at the pier";

    m_hooks.startTravellersGame = false;
    m_mouse.Clear();
    // The old kDone is 3, which is kBack in the enum below. Without the reset the second run would
    // skip its clicks and wait for a game that nobody has loaded.
    Next(0);
    enum ResumeStage { kTitle, kChoose, kLoadButton, kBack, kRead, kResumed };
    std::string caption;
    std::string tga;
    Vector resumedAt{};
    CExoText resumedName;
    std::array<int, 2> travellerPoint{};
    const std::string shotName = "{kApplicationSupportFolderType}\\autosaveshot";
    m_hooks.step = [&] {
        if (m_stage == kResumed || Zel::GetFramesDrawn() >= 600) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (ClicksPending())
            return;
        CClientExoApp* const client = GetHostClient();
        CQVGuiSaveLoad* const screen = client != nullptr ? FindListedPanel<CQVGuiSaveLoad>(*client) : nullptr;
        switch (m_stage) {
        case kTitle:
            if (CQVGuiMainMenu* const menu = Menu(client)) {
                Click(*menu, menu->GetLoadGameButton());
                Next(kChoose);
            }
            return;
        case kChoose:
            if (screen == nullptr || FramesInStage() < 3)
                return;
            for (std::int32_t index = 0; index < screen->GetGamesList().GetItemCount(); ++index) {
                // The autosave is number 1, as in its folder name 000001.
                if (screen->GetEntry(index)->GetNumber() == 1) {
                    caption = Text(screen->GetEntry(index)->GetCaption());
                    Click(*screen, *screen->GetEntry(index), &screen->GetGamesList());
                    Next(kLoadButton);
                }
            }
            return;
        case kLoadButton:
            if (FramesInStage() > 2) {
                Click(*screen, screen->GetSaveLoadButton());
                Next(kBack);
            }
            return;
        case kBack: {
            const std::optional<RunningGame> game = FindRunningGame();
            // Besides the waits of the other load test, this one holds off while the screen fades,
            // since a dimmed picture would change the coat's colour in the screenshot.
            if (!game || game->traveller == nullptr || game->shown == nullptr ||
                client->GetInGameGuiDirector()->GetMode() != 1 || client->GetInGameGuiDirector()->IsFading() ||
                FramesInStage() < 20)
                return;
            resumedAt = game->traveller->GetPosition();
            game->traveller->GetStatistics().FirstName.GetString(0, resumedName, 0);
            travellerPoint = WindowPointOf(*client, game->shown->GetPosition() + Vector{0.0f, 0.0f, 1.0f});
            client->RequestScreenshot(CExoText(shotName.c_str()));
            Next(kRead);
            return;
        }
        case kRead:
            if (FramesInStage() >= 2) {
                tga = TakeScreenshotFile(shotName);
                Next(kResumed);
            }
            return;
        default:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(m_stage, kResumed) << "the autosave's game never ran: " << caption;
    // Number 1 gets a caption of its own instead of the "Save" and number form that the manual
    // saves have.
    EXPECT_EQ(caption.rfind("Autosave", 0), 0u) << caption;
    EXPECT_EQ(resumedName, savedName) << "the traveller the autosave carried over";
    EXPECT_LT(std::hypot(resumedAt.x - savedAt.x, resumedAt.y - savedAt.y), 0.5f) << "back at the pier";
    ExpectCoatAt(tga, travellerPoint, "the traveller back at the pier");
}


} // namespace
