// The party selection's rules: forced members chosen and fixed, the
// confirmations and refusals of a script's selection, a slot the player may
// not pick, the cancel from the map, and the exit script run once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/GuiFixture.h"
#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiMapPartyData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/InGameScreensData.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "game/CGameObjectTable.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiPartySelection.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace Zel::Test {
namespace {

using Selection = CQVGuiPartySelection;
constexpr const char* kExitScript = "zel_party_done";
// The counting script, the catalogue row and ExitRuns() all have to use this same name, or the
// count read back is not the script's.
constexpr const char* kExitRunsGlobal = "Exit_Runs";

// Sets up a server with a leader and three companions, each linked to a client copy, and the
// selection panel on top. Tests open the panel with a request, press its entries and read refusals
// from the director's shared message box; the results are checked in the server's party state and
// the client core.
class PartySelectionTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        std::string error;
        DataTools::TlkFileSpec talk;
        DataTools::AddMessageBoxStrings(talk);
        // Each message the panel can raise gets its own number as text, so BoxText() tells which
        // one appeared. Reference 42406 grows the table to 42407 entries, the gaps marked absent,
        // and reads "string 42406".
        for (const std::uint32_t reference : {Selection::kForcedStrRef, Selection::kNotSelectableStrRef,
                                              Selection::kShortChoiceStrRef, Selection::kFullChoiceStrRef,
                                              Selection::kNoCancelStrRef}) {
            if (talk.entries.size() <= reference)
                talk.entries.resize(reference + 1, DataTools::TlkEntry{.absent = true});
            talk.entries[reference] = DataTools::TlkEntry{.text = "string " + std::to_string(reference)};
        }
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "partytalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_talk.OpenFile("GUITEST:partytalk", 0));
        SetTlkTable(&m_talk);
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / (std::string(kExitScript) + ".zqp"),
                                             DataTools::CountingScript(kExitRunsGlobal), &error))
            << error;
        // Declares the script's counter as a NUMBER global; the catalogue is loaded once the
        // server has started.
        DataTools::TwoDATable catalogue{{"Name", "Type"}, {}, {}};
        catalogue.rows.push_back({"0", {kExitRunsGlobal, "NUMBER"}});
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "globalcat.2da", DataTools::BuildTextTwoDA(catalogue), &error))
            << error;
        // The layouts last: each serves the folder again, the script with it.
        AddLayout("confirm", DataTools::ConfirmLayout());
        AddLayout("partyselection", DataTools::PartySelectionLayout());

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_server->GetScriptGlobals()->LoadCatalogue(CResName("globalcat"));
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_leader = std::make_unique<CQVSCreature>();
        m_leader->AssignArea(m_area.get());
        AddCopy(*m_leader);
        m_client.SetPlayerCreatureId(CClientExoApp::ServerToClientObjectId(m_leader->GetId()));
        // The leader is the client party's first member, so companions who join come after it.
        Core().party.AddMember(CClientExoApp::ServerToClientObjectId(m_leader->GetId()));
        // Three companions stand in the world, in slots 0 to 2.
        for (std::int32_t slot = 0; slot < 3; ++slot) {
            m_companions.push_back(std::make_unique<CQVSCreature>());
            CQVSCreature& companion = *m_companions.back();
            // The slot is made available first, then tied to the creature standing in the world.
            // Slot 3 gets neither and serves as the empty slot.
            Party().MakeNPCAvailable(slot, &companion);
            Party().SetNPCCreatureId(slot, companion.GetId());
            AddCopy(companion);
        }
        // Built last, once the layouts, the talk table and the server are in place.
        m_panel = std::make_unique<Selection>(m_director.get());
    }
    void TearDown() override
    {
        // The box belongs to the director and may still be up, so it comes off as well, before the
        // panel is destroyed.
        m_director->RemovePanel(&m_director->GetMessageBox());
        m_director->RemovePanel(m_panel.get());
        m_panel.reset();
        Core().party.Clear();
        m_client.SetPlayerCreatureId(kInvalidObjectId);
        // The copies outlive the server creatures, so their links are cut before the creatures go.
        for (CQVCCreature* const copy : m_copies)
            copy->SetServerObject(nullptr);
        // Creatures go before the area the leader stands in, and the area before the server.
        m_companions.clear();
        m_leader.reset();
        m_area.reset();
        m_server.reset();
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVSPartyState& Party() { return m_server->GetPartyState(); }
    // Registers a client object under the client form of the creature's id and links it back to
    // the creature. A failed ASSERT_EQ leaves only this function, so SetUp would carry on.
    void AddCopy(CQVSCreature& creature)
    {
        ObjectId id = CClientExoApp::ServerToClientObjectId(creature.GetId());
        auto* const copy = new CQVCCreature();
        copy->SetObjectId(id);
        copy->SetServerObject(&creature);
        ASSERT_EQ(m_client.GetObjectTable()->AddObjectWithId(id, copy), CGameObjectTable::kResultOk);
        m_copies.push_back(copy);
    }
    // The director opens it as the in-game director asks.
    void Open(const Selection::Request& request)
    {
        // The request is applied before the panel is shown, so forced members and the count are
        // ready when it opens.
        m_panel->Setup(request);
        m_director->AddPanel(m_panel.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
    }
    void Press(CQVGuiControl& control, std::int32_t event) { control.HandleInputEvent(event, true); }
    // The label counts the places still free, not the picks made: "2" with nobody chosen, "0" with
    // two.
    std::string Count() { return m_panel->GetCountLabel().GetText().GetStyle().GetText().GetChars(); }
    // The message of the box on top; empty when the selection is on top.
    std::string BoxText()
    {
        // The cast gives null both for another kind of panel and for no panel at all, and either
        // reads as empty text.
        auto* const box = dynamic_cast<CQVGuiMessageBox*>(m_director->GetTopModalPanel());
        return box != nullptr ? box->GetMessageLabel().GetText().GetStyle().GetText().GetChars() : "";
    }
    void CloseBox(bool confirm)
    {
        // Addresses the director's shared box whether or not it is on top, so check BoxText()
        // first. The frame run afterwards lets the director finish what closing left pending.
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        box.HandleInputEvent(confirm ? GuiEvent::kAccept : GuiEvent::kCancel, true);
        m_director->Update(0.0f);
        m_director->Render(0.0f);
    }
    std::int32_t ExitRuns() const
    {
        // The global is read into a signed byte, so this counter is good only up to 127.
        std::int8_t value = 0;
        m_server->GetScriptGlobals()->GetNumber(CExoText(kExitRunsGlobal), value);
        return value;
    }
    // A closed panel can stay listed until the director removes it; one marked for removal already
    // counts as gone.
    bool OnScreen() const { return m_director->HasPanel(m_panel.get()) != 0 && !m_panel->HasFlags(CQVGuiPanelFlags::kRemovePending); }

    CTlkTable m_talk;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_leader;
    std::vector<std::unique_ptr<CQVSCreature>> m_companions;
    // Owned by the client's object table.
    std::vector<CQVCCreature*> m_copies;
    std::unique_ptr<Selection> m_panel;
};

TEST_F(PartySelectionTest, TwoForcedSlotsStartChosenAndFixedAndDoneAppliesAtOnceRunningTheExitScriptOnce)
{
    // The request holds the exit script, 1 when a script asked for the selection and 0 from the
    // map, the two forced slots with -1 for none, and the input mode to set on closing.
    Open({CExoText(kExitScript), 1, 1, 2, Selection::kRestoreFromScript});
    EXPECT_EQ(m_panel->GetEntry(1).selected, 1);
    EXPECT_EQ(m_panel->GetEntry(2).selected, 1);
    EXPECT_EQ(m_panel->GetEntry(0).selected, 0);
    EXPECT_EQ(Count(), "0");
    Press(m_panel->GetEntry(1), GuiEvent::kEvent41);
    EXPECT_EQ(BoxText(), "string 42406") << "a forced member stays";
    CloseBox(true);
    EXPECT_EQ(m_panel->GetEntry(1).selected, 1);
    Press(m_panel->GetEntry(0), GuiEvent::kEvent41);
    // Both places are held by forced members, so the press changes nothing and the count stays at
    // 0.
    EXPECT_EQ(m_panel->GetEntry(0).selected, 0) << "two picks are made";

    Press(m_panel->GetDoneButton(), GuiEvent::kAccept);
    // A script's selection normally asks for confirmation, but here the forced members left the
    // player no choice to confirm.
    EXPECT_EQ(BoxText(), "") << "nothing to confirm";
    EXPECT_FALSE(OnScreen()) << "applied and closed";
    EXPECT_TRUE(Party().IsSlotInParty(1));
    EXPECT_TRUE(Party().IsSlotInParty(2));
    EXPECT_FALSE(Party().IsSlotInParty(0));
    EXPECT_EQ(ExitRuns(), 1);
    // The script already ran on closing; a name still pending here would run it a second time.
    EXPECT_TRUE(Core().pendingScript.IsEmpty()) << "nothing left for the next frame";
    EXPECT_TRUE(m_panel->GetExitScript().IsEmpty());
    // The mode given in the request is in force once the panel has closed.
    EXPECT_EQ(m_client.GetInputMode(), Selection::kRestoreFromScript);
}

TEST_F(PartySelectionTest, AScriptsChoiceOfOneAsksItsCancelKeepsThePanelAndAThirdPickIsIgnored)
{
    Open({CExoText(), 1, -1, -1, Selection::kRestoreFromScript});
    EXPECT_EQ(Count(), "2");
    Press(m_panel->GetEntry(0), GuiEvent::kEvent41);
    EXPECT_EQ(Count(), "1");
    Press(m_panel->GetDoneButton(), GuiEvent::kAccept);
    // One of two places is filled, so Done asks about the short choice before applying it.
    EXPECT_EQ(BoxText(), "string 38329");
    CloseBox(false);
    EXPECT_TRUE(OnScreen());
    // Declining leaves the party unchanged but keeps the pick: slot 0 still counts towards the
    // full choice below.
    EXPECT_FALSE(Party().IsSlotInParty(0));

    m_panel->HandleInputEvent(GuiEvent::kCancel, true);
    // A script's selection cannot be cancelled. The box only says so, and even accepting it leaves
    // the panel open.
    EXPECT_EQ(BoxText(), "string 42405");
    CloseBox(true);
    EXPECT_TRUE(OnScreen());

    Press(m_panel->GetEntry(2), GuiEvent::kEvent41);
    // Slots 0 and 2 fill both places, so slot 1 is turned away silently, unlike a forced or barred
    // slot, which raises a message.
    Press(m_panel->GetEntry(1), GuiEvent::kEvent41);
    EXPECT_EQ(m_panel->GetEntry(1).selected, 0) << "a third pick is ignored";
    EXPECT_EQ(BoxText(), "");
    Press(m_panel->GetDoneButton(), GuiEvent::kAccept);
    EXPECT_EQ(BoxText(), "string 38328") << "a full choice";
    CloseBox(true);
    EXPECT_TRUE(Party().IsSlotInParty(0));
    EXPECT_TRUE(Party().IsSlotInParty(2));
}

TEST_F(PartySelectionTest, ASlotThatMayNotBePickedFadesAndRefusesAndAnEmptySlotShowsItsLabel)
{
    // Barred before opening, since the panel shows the slot faded from the start.
    Party().SetNPCSelectable(1, 0);
    Open({CExoText(), 0, -1, -1, Selection::kRestoreFromMap});
    EXPECT_FLOAT_EQ(m_panel->GetEntry(1).portrait.GetBorder().GetStyle().GetAlpha(), Selection::kFadedAlpha);
    EXPECT_FLOAT_EQ(m_panel->GetEntry(0).portrait.GetBorder().GetStyle().GetAlpha(), 1.0f);
    Press(m_panel->GetEntry(1), GuiEvent::kEvent41);
    EXPECT_EQ(BoxText(), "string 42376");
    CloseBox(true);
    EXPECT_EQ(m_panel->GetEntry(1).selected, 0);
    // Slot 3 was never made available in SetUp, so its label takes the portrait's place.
    EXPECT_TRUE(m_panel->GetEntry(3).notAvailable.IsVisible());
    EXPECT_FALSE(m_panel->GetEntry(3).portrait.IsVisible());
}

TEST_F(PartySelectionTest, CancelFromTheMapLeavesThePartyAsItWasAndAnUnplainExitScriptIsDropped)
{
    // Slot 0 is in the party before the panel opens, so it starts chosen and one place is left.
    ASSERT_EQ(Party().AddPartyMember(0, m_companions[0]->GetId()), 1);
    Open({CExoText("..\\k_evil script"), 0, -1, -1, Selection::kRestoreFromMap});
    // The name holds a path and a space, so it is dropped on opening and there is no script to run
    // at the end.
    EXPECT_TRUE(m_panel->GetExitScript().IsEmpty());
    EXPECT_EQ(m_panel->GetEntry(0).selected, 1);
    EXPECT_EQ(Count(), "1");
    Press(m_panel->GetEntry(0), GuiEvent::kEvent41);
    Press(m_panel->GetEntry(1), GuiEvent::kEvent41);
    // Slot 0 goes out and slot 1 comes in: the count passes from 1 to 2 and back to 1, while the
    // real party is not touched yet.
    EXPECT_EQ(Count(), "1");
    m_panel->HandleInputEvent(GuiEvent::kCancel, true);
    // Opened from the map, the panel closes on cancel without a message and the swap is discarded.
    EXPECT_FALSE(OnScreen());
    EXPECT_TRUE(Party().IsSlotInParty(0));
    EXPECT_FALSE(Party().IsSlotInParty(1));
    EXPECT_EQ(m_client.GetInputMode(), Selection::kRestoreFromMap);
}

TEST_F(PartySelectionTest, ANewcomerTakesTheFreePlaceOnTheLeadersTrailOrTheTrailWhenNoStraightWalkLeadsThere)
{
    // The trail was laid at (10, 10) facing north; the leader has since gone
    // on to (30, 30).
    Core().party.RestartFollowing(Vector{10.0f, 10.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f});
    // The leader stands far from the trail, so a place near (10, 10) can only come from the trail
    // and not from the leader's position.
    m_leader->SetPosition(Vector{30.0f, 30.0f, 0.0f});
    // Facing north, left is lower x and behind is lower y: the first place is (10 - 1.5, 10 - 1.5)
    // = (8.5, 8.5). The cases depend on their order, because slot 0 has already joined when slot 1
    // becomes the second follower.
    struct Case {
        const char* what;
        std::int32_t slot;
        bool areaToWalk;
        Vector expected;
    };
    // No floor anywhere here: with an area to walk in, no straight walk
    // leads from the leader to any spot.
    const Case cases[] = {{"the first follower's place, left behind the trail point", 0, false, {8.5f, 8.5f, 0.0f}},
                          {"the trail point, the walk to the second place failing", 1, true, {10.0f, 10.0f, 0.0f}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The first case runs with no module and so no area to test a walk in; the second adds
        // both, and they stay until the end of the test.
        if (test.areaToWalk) {
            m_server->GetCore()->module = std::make_unique<CQVSModule>();
            m_server->GetModule()->SetCurrentArea(m_area.get());
        }
        // A walk the companion was on before it joins does not go on.
        CQVSCreature& companion = *m_companions[static_cast<std::size_t>(test.slot)];
        // A path and a cursor that are not at their defaults, so the checks below can see that
        // joining cleared them.
        companion.GetPathSearch().smoothedPath = {50.0f, 50.0f, 0.0f};
        companion.GetPathSearch().pathCursor = 1;
        Open({CExoText(), 0, -1, -1, Selection::kRestoreFromMap});
        Press(m_panel->GetEntry(test.slot), GuiEvent::kEvent41);
        Press(m_panel->GetDoneButton(), GuiEvent::kAccept);
        ASSERT_FALSE(OnScreen());
        ASSERT_TRUE(Party().IsSlotInParty(test.slot));
        const Vector& position = companion.GetPosition();
        EXPECT_FLOAT_EQ(position.x, test.expected.x);
        EXPECT_FLOAT_EQ(position.y, test.expected.y);
        EXPECT_TRUE(companion.GetPathSearch().smoothedPath.empty());
        EXPECT_EQ(companion.GetPathSearch().pathCursor, 0u);
        // The same panel is opened again in the next case, so the director gets an update first to
        // finish closing it.
        m_director->Update(0.0f);
    }
    // The area belongs to the fixture, so the module lets go of it before the module itself is
    // destroyed.
    m_server->GetModule()->SetCurrentArea(nullptr);
    m_server->GetCore()->module.reset();
}

} // namespace
} // namespace Zel::Test
