// The area map page over a charted area: the note markers (the current one
// larger), a circle for each companion and the arrow for the leader, the
// party button's refusals (an unescapable area, a companion too far off, a
// hostile that has seen the party) and the return button's tutorial before
// its question.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "datatools/GuiMapPartyData.h"
#include "game/CGameObjectTable.h"
#include "gui/ingame/CQVGuiInGameMap.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiPartySelection.h"
#include "gui/ingame/CQVGuiTutorialBox.h"
#include "gui/ingame/PartyPanelFixture.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSAreaMap.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSWaypoint.h"

namespace Zel::Test {
namespace {

using Map = CQVGuiInGameMap;
// The same reference serves as Message0 of the tutorial row and as an entry of the talk table, so
// the tutorial box's text can be compared with Talk(907).
constexpr std::uint32_t kTutorialMessage = 907;
// Used as an index into the faction registry, so the registry must hold at least two factions
// before it is used; SetUp sets the count to 2 first.
constexpr std::int32_t kFoeFaction = 1;

// Builds a server module with a partly revealed chart, two companions and their client copies on
// top of the party panel fixture. Client and server objects refer to one another by raw pointer,
// so the teardown order below matters as much as the set-up.
class InGameMapTest : public PartyPanelFixture {
protected:
    void AddRuleTables(DataTools::RuleTableSet& set) override
    {
        // Without a Message0 in this row the return button would have no tutorial text for the
        // last test to find.
        DataTools::SetCells(set.tables.at("tutorial").table, Map::kReturnTutorial,
                            {{"Message0", std::to_string(kTutorialMessage)}});
        AddLayout("map", DataTools::MapLayout());
        AddLayout("partyselection", DataTools::PartySelectionLayout());
    }
    void AddStrings(DataTools::TlkFileSpec& talk) override
    {
        for (const std::uint64_t reference :
             {std::uint64_t{Map::kNoteCaptionStrRef}, std::uint64_t{Map::kUnescapableStrRef},
              std::uint64_t{Map::kNotGatheredStrRef}, std::uint64_t{Map::kEnemySeesStrRef},
              CQVSPartyState::kMapTravelMessageStrRef, std::uint64_t{kTutorialMessage}}) {
            // The table is grown but not shrunk, as the references come in no sorted order. With
            // 100 entries and reference 907 it becomes 908 long, and 100 to 906 stay marked
            // absent; a later reference of 50 would leave the length alone.
            if (talk.entries.size() <= reference)
                talk.entries.resize(reference + 1, DataTools::TlkEntry{.absent = true});
            // Each text contains its own reference, for example "string 907", so a box showing the
            // wrong string cannot compare equal by chance.
            talk.entries[reference] = DataTools::TlkEntry{.text = "string " + std::to_string(reference)};
        }
    }
    void SetUp() override
    {
        PartyPanelFixture::SetUp();
        // A failed ASSERT in the base's SetUp returns from that function only, so this one has to
        // stop by itself before it uses a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_client.ConnectLocalPlayer());
        m_server->RunTick();
        // Guards the front() below, which is undefined on an empty container. The tick above runs
        // between the connection and this look at the player list.
        ASSERT_FALSE(m_server->GetPlayers().empty());
        m_server->GetPlayers().front()->SetControlledCreature(m_traveller->GetId());
        // Tutorials are shown only with this option on; the return button's test depends on it.
        Core().options->gameFlags |= CQVClientOptions::kTutorialPopupsBit;

        m_server->GetCore()->module = std::make_unique<CQVSModule>();
        Module().SetCurrentArea(m_area.get());
        // A chart of 44 x 25.6 m, ten pixels a metre, in cells of 2 m.
        Module().GetAreaMap().Initialize(1, 22, 0, 0, 0, 440, 256, 0.0f, 0.0f, 44.0f, 25.6f, 1);
        ASSERT_TRUE(Module().GetAreaMap().HasGrid());
        // Only ground around (10, 10) is revealed. The notes at (9, 9) and (11, 12) in the first
        // test lie within it, while the one at (40, 20) stays unexplored.
        Module().GetAreaMap().Reveal(3, 10.0f, 10.0f);
        Place(*m_traveller, 10.0f, 10.0f);

        // Two companions beside the traveller, in the client's party.
        for (const float x : {11.0f, 12.0f}) {
            m_companions.push_back(std::make_unique<CQVSCreature>());
            m_companions.back()->playerControlled = 1;
            Place(*m_companions.back(), x, 10.0f);
            Core().party.AddMember(AddCopy(*m_companions.back()));
        }
        m_server->GetFactionRegistry()->SetFactionCount(2);
        // The dislike is set in both directions, so the outcome does not depend on which side's
        // opinion is looked up. Faction 0 is the one the friendly case uses.
        m_server->GetFactionRegistry()->SetReputation(0, kFoeFaction, 0);
        m_server->GetFactionRegistry()->SetReputation(kFoeFaction, 0, 0);
    }
    void TearDown() override
    {
        // SetUp may have stopped before the in-game director existed, and TearDown runs all the
        // same.
        if (m_client.GetInGameGuiDirector() != nullptr) {
            // Boxes lying over the page are taken off first, topmost first, until none is left;
            // then the menu is closed. A test that stopped halfway may have left either of them
            // up.
            while (CQVGuiPanel* const top = m_director->GetTopModalPanel())
                m_director->RemovePanel(top);
            InGame().CloseInGameMenu(0);
        }
        PartyPanelFixture::TearDown();
    }
    void TearDownWorld() override
    {
        // The copies belong to the client's object table and are still there after the companions
        // are destroyed below. Their pointers to the server creatures must be cleared first, or
        // they would dangle.
        for (CQVCCreature* const copy : m_copies)
            copy->SetServerObject(nullptr);
        m_waypoints.clear();
        m_companions.clear();
        m_foe.reset();
        // The module is missing when SetUp stopped early. Otherwise it was given the area as a raw
        // pointer, which is taken back here before the area goes.
        if (m_server->GetModule() != nullptr)
            Module().SetCurrentArea(nullptr);
    }

    CQVSModule& Module() { return *m_server->GetModule(); }
    // The cast is unchecked: it relies on the menu having a Map at kMapPage, and on the panels
    // having been made.
    Map& Page() { return *static_cast<Map*>(InGame().GetMenuPage(CQVGuiInGameDirector::kMapPage)); }
    // May be called again for a creature already placed: the area is assigned only when it
    // differs, and the object is attached only when the area does not list it yet. The refusal
    // test moves the same companion this way in every round.
    void Place(CQVSCreature& creature, float x, float y)
    {
        if (creature.GetAreaId() != m_area->GetId())
            creature.AssignArea(m_area.get());
        creature.SetPosition(Vector{x, y, 0.0f});
        if (m_area->FindObjectIndex(creature.GetId()) < 0)
            m_area->AttachObject(creature.GetId(), 0);
    }
    // Makes the client's copy of a server creature, links the two and returns the client's form of
    // the id, which is what the party's member list takes. The creature must outlive the link, or
    // the link must be cut as TearDownWorld does.
    ObjectId AddCopy(CQVSCreature& creature)
    {
        ObjectId id = CClientExoApp::ServerToClientObjectId(creature.GetId());
        auto* const copy = new CQVCCreature();
        copy->SetObjectId(id);
        copy->SetServerObject(&creature);
        EXPECT_EQ(m_client.GetObjectTable()->AddObjectWithId(id, copy), CGameObjectTable::kResultOk);
        m_copies.push_back(copy);
        return id;
    }
    // Creates a waypoint with a note at the given place. The order of calls matters: the page
    // lists the notes in the order they were attached, and the first one shown becomes current.
    CQVSWaypoint& Note(float x, float y, const char* text, bool enabled = true)
    {
        m_waypoints.push_back(std::make_unique<CQVSWaypoint>());
        // The reference refers to the waypoint on the heap, not to the vector's element, so it
        // stays valid when later notes make the vector grow.
        CQVSWaypoint& waypoint = *m_waypoints.back();
        waypoint.hasMapNote = 1;
        waypoint.mapNoteEnabled = enabled ? 1 : 0;
        waypoint.mapNote.SetString(0, CExoText(text), 0);
        waypoint.AssignArea(m_area.get());
        waypoint.SetPosition(Vector{x, y, 0.0f});
        if (m_area->FindObjectIndex(waypoint.GetId()) < 0)
            m_area->AttachObject(waypoint.GetId(), 0);
        return waypoint;
    }
    // A creature of the foes' faction, near the party.
    CQVSCreature& Foe()
    {
        m_foe = std::make_unique<CQVSCreature>();
        m_foe->GetStatistics().FactionID = kFoeFaction;
        // Four metres from the traveller and two from the second companion, in each case that uses
        // it; those cases differ only in perception and faction.
        Place(*m_foe, 14.0f, 10.0f);
        return *m_foe;
    }
    // An ASSERT needs a function returning void, and on failure it leaves only this helper: the
    // calling test goes on.
    void OpenMap() { ASSERT_EQ(InGame().ShowInGameMenu(CQVGuiInGameDirector::kMapPage), 1); }
    // True only when the message box is the topmost modal panel; a box lying under another one
    // does not count.
    bool BoxUp() { return m_director->GetTopModalPanel() == &m_director->GetMessageBox(); }
    CExoText BoxText() { return TextOf(m_director->GetMessageBox().GetMessageLabel()); }

    std::vector<std::unique_ptr<CQVSCreature>> m_companions;
    std::vector<std::unique_ptr<CQVSWaypoint>> m_waypoints;
    std::unique_ptr<CQVSCreature> m_foe;
    // Owned by the client's object table.
    std::vector<CQVCCreature*> m_copies;
};

TEST_F(InGameMapTest, TheCurrentNoteIsDrawnLargerAndATapOnAMarkerMakesItCurrent)
{
    const CQVSWaypoint& gate = Note(9.0f, 9.0f, "Gate");
    // Enabled, but on unexplored ground: it is listed and gets no marker.
    Note(40.0f, 20.0f, "Far shore");
    const CQVSWaypoint& well = Note(11.0f, 12.0f, "Well");
    // The opposite case: explored ground, so only the disabled flag can keep this note off the
    // chart.
    Note(10.0f, 11.0f, "Shut", false);
    OpenMap();
    Map& page = Page();
    CQVGuiMapHider& hider = page.GetHider();
    EXPECT_EQ(hider.GetNotes().size(), 4u) << "every note of the area is listed";
    EXPECT_EQ(hider.GetCurrentNote(), gate.GetId()) << "the first one shown";
    EXPECT_EQ(TextOf(page.GetNoteLabel()), Talk(Map::kNoteCaptionStrRef) + CExoText(": Gate"));
    page.Draw(0.0f);

    const CQVSAreaMap& chart = Module().GetAreaMap();
    // Gives the square of the wanted size around the note's pixel, as left, top, width and height.
    // A note at pixel x = 90 with size 30 starts at 90 - 15 = 75.
    const auto centred = [&chart](const CQVSWaypoint& note, std::int32_t size) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        EXPECT_EQ(chart.WorldToMap(note.GetPosition().x, note.GetPosition().y, x, y), 1);
        return CQVGuiExtent{x - size / 2, y - size / 2, size, size};
    };
    EXPECT_EQ(hider.GetCurrentNoteButton().GetExtent(), centred(gate, 30));
    // An ASSERT, because GetMarker(0) is used right after it.
    ASSERT_EQ(hider.GetMarkersInUse(), 1) << "neither the unexplored nor the disabled note";
    EXPECT_EQ(hider.GetMarker(0).GetExtent(), centred(well, 24));
    EXPECT_EQ(static_cast<ObjectId>(hider.GetMarker(0).GetUserValue()), well.GetId());

    // A tap on the well's marker, where the page's hit test finds it.
    const CQVGuiExtent viewport = page.GetViewport();
    const CQVGuiExtent screen = page.GetScreenRect();
    const CQVGuiExtent marker = hider.GetMarker(0).GetExtent();
    // The hit test takes coordinates relative to the page, while the marker's are relative to the
    // map's viewport. The viewport's offset within the page is therefore added, and 12, half of
    // the marker's 24 pixels, aims at its centre.
    CQVGuiControl* const hit = page.HitTest(viewport.left - screen.left + marker.left + 12,
                                            viewport.top - screen.top + marker.top + 12);
    ASSERT_EQ(hit, &hider.GetMarker(0));
    hit->HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(hider.GetCurrentNote(), well.GetId());
    EXPECT_EQ(TextOf(page.GetNoteLabel()), Talk(Map::kNoteCaptionStrRef) + CExoText(": Well"));
    // No Draw is called after the tap, so handling the tap must itself lay out the enlarged button
    // and the plain markers again.
    EXPECT_EQ(hider.GetCurrentNoteButton().GetExtent(), centred(well, 30));
    ASSERT_EQ(hider.GetMarkersInUse(), 1);
    EXPECT_EQ(hider.GetMarker(0).GetExtent(), centred(gate, 24)) << "the gate is a plain marker now";

    // Down walks the shown notes round: the well, then the gate again.
    page.GetDownButton().HandleInputEvent(GuiEvent::kAccept, true);
    // The walk skips notes that are not shown. From the well it passes over "Shut" and wraps to
    // the gate; the next step passes over "Far shore" and reaches the well.
    EXPECT_EQ(hider.GetCurrentNote(), gate.GetId());
    page.GetDownButton().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(hider.GetCurrentNote(), well.GetId());
}

TEST_F(InGameMapTest, TheAreaLabelNamesTheAreaTheServerSentTheClient)
{
    Core().clientModule = std::make_unique<CQVCModule>();
    // A plain pointer to the module that clientModule owns, so the two have to be changed
    // together.
    Core().loadedModule = Core().clientModule.get();
    auto area = std::make_unique<CQVCArea>();
    area->SetObjectTable(m_client.GetObjectTable());
    CQVCAreaDescription description;
    description.area = CClientExoApp::ServerToClientObjectId(m_area->GetId());
    description.name = CExoText("Saltmarsh Landing");
    // No layout here: the area keeps its description without rooms.
    area->LoadFromDescription(description);
    Core().clientModule->SetArea(std::move(area));
    OpenMap();
    EXPECT_EQ(TextOf(Page().GetAreaLabel()), CExoText("Saltmarsh Landing"));
    ASSERT_EQ(InGame().CloseInGameMenu(0), 1);

    // Without a client area the label is empty.
    Core().loadedModule = nullptr;
    // Destroyed only after loadedModule was cleared above, which would otherwise point to a
    // deleted module while the page opens.
    Core().clientModule.reset();
    OpenMap();
    EXPECT_EQ(TextOf(Page().GetAreaLabel()), CExoText());
}

TEST_F(InGameMapTest, OpeningThePageAgainListsEachNoteOnce)
{
    const CQVSWaypoint& gate = Note(9.0f, 9.0f, "Gate");
    const CQVSWaypoint& well = Note(11.0f, 12.0f, "Well");
    OpenMap();
    ASSERT_EQ(Page().GetHider().GetNotes().size(), 2u);
    ASSERT_EQ(InGame().CloseInGameMenu(0), 1);
    EXPECT_TRUE(Page().GetHider().GetNotes().empty()) << "closing empties the list";
    OpenMap();
    EXPECT_EQ(Page().GetHider().GetNotes().size(), 2u);

    // The page added again while its removal is pending: it is activated
    // once more without a deactivation in between.
    m_director->RemovePanelLater(&Page());
    m_director->AddPanel(&Page(), CQVGuiDirector::kAddFullScreen, false);
    // The notes must come in the order they were created, each of them once; the comparison would
    // fail on a doubled list.
    const std::vector<ObjectId> expected{gate.GetId(), well.GetId()};
    EXPECT_EQ(Page().GetHider().GetNotes(), expected);
    Page().HandleInputEvent(GuiEvent::kDown, true);
    Page().HandleInputEvent(GuiEvent::kDown, true);
    // The walk starts at the gate, so the first step gives the well and the second comes back
    // round.
    EXPECT_EQ(Page().GetHider().GetCurrentNote(), gate.GetId()) << "two steps go round two notes";
}

TEST_F(InGameMapTest, CirclesMarkTheCompanionsAndTheArrowTheLeader)
{
    CQVSAreaMap& chart = Module().GetAreaMap();
    // The markers are put on the chart directly, so no server tick is needed. Index 0 is the
    // leader, drawn as the arrow; 1 and 2 are the companions.
    chart.SetMarkerPosition(0, 10.0f, 10.0f);
    chart.SetMarkerHeading(0, 0.0f, 1.0f);
    chart.SetMarkerPosition(1, 11.0f, 10.0f);
    chart.SetMarkerPosition(2, 12.0f, 10.0f);
    OpenMap();
    Map& page = Page();
    CQVGuiMapHider& hider = page.GetHider();
    page.Draw(0.0f);
    const auto around = [&chart](std::int32_t member, std::int32_t size) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        EXPECT_EQ(chart.GetMarkerPosition(member, x, y), 1);
        return CQVGuiExtent{x - size / 2, y - size / 2, size, size};
    };
    EXPECT_EQ(hider.GetCirclesDrawn(), (std::vector<CQVGuiExtent>{around(1, 16), around(2, 16)}));
    EXPECT_EQ(hider.GetArrowDrawn(), around(0, 40));

    // With the traveller alone no circle is drawn.
    Core().party.Clear();
    // The chart still holds positions for markers 1 and 2, so the circles must follow the party's
    // membership and not the markers that happen to be set.
    Core().party.AddMember(CClientExoApp::ServerToClientObjectId(m_traveller->GetId()));
    page.Draw(0.0f);
    EXPECT_TRUE(hider.GetCirclesDrawn().empty());
    EXPECT_EQ(hider.GetArrowDrawn(), around(0, 40));
}

TEST_F(InGameMapTest, ThePartyButtonRefusesWhenTheSituationForbidsIt)
{
    struct Case {
        const char* what;
        // Zero means the button is allowed and opens the party selection.
        std::uint32_t refusal;
    };
    const Case cases[] = {{"an unescapable area", Map::kUnescapableStrRef},
                          {"a companion beyond 30 m", Map::kNotGatheredStrRef},
                          {"a hostile saw the second companion", Map::kEnemySeesStrRef},
                          {"a hostile that saw nobody", 0},
                          {"a friend that saw the traveller", 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A std::string, so that the comparisons below compare text and not the addresses of
        // literals.
        const std::string what = test.what;
        m_area->SetUnescapable(what == "an unescapable area" ? 1 : 0);
        // The traveller stands at x = 10, so 41 puts the companion 31 m away, just past the limit,
        // and 11 puts it back at 1 m for the other cases.
        Place(*m_companions[0], what == "a companion beyond 30 m" ? 41.0f : 11.0f, 10.0f);
        m_foe.reset();
        if (what.find("saw") != std::string::npos) {
            CQVSCreature& foe = Foe();
            if (what == "a hostile saw the second companion")
                foe.AddPerceptionEntry(m_companions[1]->GetId(), 1, 1, 0, 0);
            // The entry is there, but its second argument is 0 where the case above has 1. Merely
            // being listed among what the hostile perceives must not bring a refusal.
            if (what == "a hostile that saw nobody")
                foe.AddPerceptionEntry(m_companions[1]->GetId(), 0, 1, 0, 0);
            if (what == "a friend that saw the traveller") {
                // Foe() has just given it the hostile faction; this makes it a friend, so that
                // having seen the traveller no longer matters.
                foe.GetStatistics().FactionID = 0;
                foe.AddPerceptionEntry(m_traveller->GetId(), 1, 1, 0, 0);
            }
        }
        OpenMap();
        Map& page = Page();
        EXPECT_EQ(page.GetRefusal(), test.refusal);
        page.GetPartyButton().HandleInputEvent(GuiEvent::kAccept, true);
        if (test.refusal != 0) {
            ASSERT_TRUE(BoxUp());
            EXPECT_EQ(BoxText(), Talk(test.refusal));
            EXPECT_FALSE(m_director->GetMessageBox().GetCancelButton().IsVisible());
            // Taken down before the menu closes, so that the next case starts without a modal
            // panel.
            m_director->RemovePanel(&m_director->GetMessageBox());
        } else {
            EXPECT_NE(page.GetActionFlags() & Map::kPartySelectionAllowed, 0);
            EXPECT_NE(dynamic_cast<CQVGuiPartySelection*>(m_director->GetTopModalPanel()), nullptr)
                << "the party selection opens";
            m_director->RemovePanel(m_director->GetTopModalPanel());
        }
        ASSERT_EQ(InGame().CloseInGameMenu(0), 1);
    }
}

TEST_F(InGameMapTest, TheReturnButtonShowsItsTutorialFirstThenTheQuestion)
{
    // The second string becomes the question's text. The button is set up before the page opens,
    // and the page's action flags are checked straight after opening.
    m_server->GetPartyState().SetMapTravelButton(1, CQVSPartyState::kMapTravelLabelStrRef,
                                                 CQVSPartyState::kMapTravelMessageStrRef);
    OpenMap();
    Map& page = Page();
    ASSERT_NE(page.GetActionFlags() & Map::kReturnAllowed, 0);
    page.GetReturnButton().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_FALSE(BoxUp()) << "no question yet";
    // The press only leaves the tutorial pending; this call puts it up.
    Core().ShowPendingTutorial();
    CQVGuiTutorialBox& tutorial = *InGame().GetBoxes()->tutorialBox;
    ASSERT_EQ(m_director->GetTopModalPanel(), &tutorial);
    EXPECT_EQ(TextOf(tutorial.GetMessageLabel()), Talk(kTutorialMessage));
    tutorial.HandleInputEvent(GuiEvent::kMessageOk, true);
    // The question is expected after the director's next update, not directly on the OK.
    m_director->Update(0.0f);
    ASSERT_TRUE(BoxUp()) << "the tutorial's OK asks the question";
    EXPECT_EQ(BoxText(), Talk(static_cast<std::uint32_t>(CQVSPartyState::kMapTravelMessageStrRef)));
    EXPECT_TRUE(m_director->GetMessageBox().GetCancelButton().IsVisible());
    m_director->RemovePanel(&m_director->GetMessageBox());

    // The tutorial has been seen: the next press asks at once.
    page.GetReturnButton().HandleInputEvent(GuiEvent::kAccept, true);
    ASSERT_TRUE(BoxUp());
    EXPECT_EQ(BoxText(), Talk(static_cast<std::uint32_t>(CQVSPartyState::kMapTravelMessageStrRef)));
}

} // namespace
} // namespace Zel::Test
