// The heads-up display's action columns, the target's box and the touch
// action menu on the display's action controls: how the columns bind and
// show their lists, where the box stands and how it grows, running, cycling
// and refusing actions, the choices remembered per kind of target, the menu
// with its spacing and pause, and the gamepad's pick across the columns.
#include <gtest/gtest.h>

#include <memory>

#include "../GuiDrawTestSupport.h"
#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "client/CQVCPlaceable.h"
#include "datatools/GuiHudActionsData.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiActionMenuIos.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using Menu = CQVGuiMainInterface::CQVGuiActionMenuIos;
namespace Hud = DataTools;

// Entry() aims its entries at this id and SetUp registers the ActedOnObject under it, so an action
// that is run ends up in m_actedOn->actions.
constexpr ObjectId kActedOnId = 0x80000777u;

// An object a column's action is performed on: it keeps what it was asked.
class ActedOnObject : public CQVCObject {
public:
    ActedOnObject() : CQVCObject(kObjectTypePlaceable) {}
    // The signature has to match CQVCActionMenuEntry::Callback. Only the action id is kept, so the
    // tests compare which actions ran and in what order.
    void Act(CClientExoApp&, std::uint32_t action, CQVCCreature*) { actions.push_back(action); }
    std::vector<std::uint32_t> actions;
};

// Builds one list entry. Reason 0 makes it usable; any other reason is stored shifted by
// kReasonShift in place of the usable flag, so Entry(3, 2) is an entry refused for reason 2.
CQVCActionMenuEntry Entry(std::uint32_t action, std::uint32_t reason = 0)
{
    CQVCActionMenuEntry entry;
    entry.actionId = action;
    entry.target = kActedOnId;
    entry.text = CExoText("Heave");
    entry.flags = reason == 0 ? CQVCActionMenuEntry::kUsable : reason << CQVCActionMenuEntry::kReasonShift;
    // The cast turns a member pointer of the derived class into one of the base class. That is
    // valid only when the call lands on a real ActedOnObject, so these entries must keep
    // kActedOnId as their target.
    entry.callback = static_cast<CQVCActionMenuEntry::Callback>(&ActedOnObject::Act);
    return entry;
}

// Sets up a display with real neighbours: a served layout and talk table, a server creature with
// its client copy leading the party, and one object that records actions. Tests either fill the
// action lists by hand or let UpdateActionLists build them from a target made by MakeCreature.
class CQVGuiActionColumnsTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        Options().fontSize = 1;
        DataTools::TlkFileSpec talk;
        DataTools::AddHudActionStrings(talk);
        // Both files are written before Publish(), and the talk table is opened and the layout
        // loaded only after it.
        WriteFile("hudtalk.tlk", DataTools::BuildTlk(talk));
        WriteFile("hudactions.gui", DataTools::BuildGuiLayout(DataTools::HudActionLayout()));
        Publish();
        ASSERT_TRUE(m_talk.OpenFile("SERVEDTEX:tex\\hudtalk", 0));
        SetTlkTable(&m_talk);

        // The traveller leads on the quay; the client has his copy.
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_traveller = std::make_unique<CQVSCreature>();
        m_traveller->AssignArea(m_area.get());
        // The same client id serves as table key, player creature and party member, so whichever
        // way the display looks up the leader it reaches m_copy.
        const ObjectId travellerId = CClientExoApp::ServerToClientObjectId(m_traveller->GetId());
        ObjectId copyId = travellerId;
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(travellerId);
        m_copy->SetServerObject(m_traveller.get());
        ASSERT_EQ(Client().GetObjectTable()->AddObjectWithId(copyId, m_copy), CGameObjectTable::kResultOk);
        Client().SetPlayerCreatureId(travellerId);
        Core().party.AddMember(travellerId);
        // InGame() dereferences the director made here, so this has to come before the display is
        // registered below.
        Core().StartInGameGuiDirector();
        Client().SetLoadingModule(0);

        auto made = std::make_unique<ActedOnObject>();
        made->SetObjectId(kActedOnId);
        // The unique_ptr lets go only after the table has accepted the object; if the assertion
        // fails, the object is still freed here.
        ASSERT_TRUE(made->AddToObjectTable(*Client().GetObjectTable()));
        m_actedOn = made.release();

        m_hud = MakeHud();
        // The director gets a bare pointer while m_hud keeps ownership, which is why TearDown
        // clears it before destroying the display.
        InGame().SetMainInterfacePanel(m_hud.get());
    }
    void TearDown() override
    {
        // Controller type and device profile are global and some tests change them, so both go
        // back to their defaults before the next test.
        Zel::SetGameControllerType(Zel::kGameControllerNone);
        Zel::ResetDeviceProfile();
        InGame().SetMainInterfacePanel(nullptr);
        m_hud.reset();
        // The client objects belong to the object table and outlive the server objects below.
        // Their links are cut first, or they would point at freed memory once m_targets and
        // m_traveller are gone.
        m_copy->SetServerObject(nullptr);
        for (CQVCObject* const object : m_linked)
            object->SetServerObject(nullptr);
        m_targets.clear();
        Core().DeleteInGameGuiDirector();
        Core().party.Clear();
        Client().SetPlayerCreatureId(kInvalidObjectId);
        // The traveller goes before the area it was assigned to, and both go before the server
        // application they were created under.
        m_traveller.reset();
        m_area.reset();
        m_server.reset();
        // m_talk is a member and dies after TearDown, so the global table pointer is cleared while
        // the table still exists.
        SetTlkTable(nullptr);
        GuiDrawTest::Fixture::TearDown();
    }

    // Builds a display for the device profile and screen height in force at the call. Controls are
    // bound between loading and releasing the layout because binding needs it loaded. A test can
    // change the device and call this again to get a second display beside m_hud.
    std::unique_ptr<CQVGuiMainInterface> MakeHud()
    {
        auto hud = std::make_unique<CQVGuiMainInterface>(&Director());
        hud->LoadLayout(CExoText("hudactions"));
        hud->BindActionControls();
        hud->ReleaseLayout();
        return hud;
    }

    CClientExoApp& Client() { return *Director().GetClient(); }
    CClientAppCore& Core() { return *Client().GetCore(); }
    // Usable only between StartInGameGuiDirector in SetUp and DeleteInGameGuiDirector in TearDown;
    // outside that span there is nothing to dereference.
    CQVGuiInGameDirector& InGame() { return *Client().GetInGameGuiDirector(); }
    CQVGuiTargetInfo& Box() { return m_hud->GetTargetInfo(); }

    // A client creature of the name linked to a server creature of its own.
    CQVCCreature& MakeCreature(const char* name)
    {
        m_targets.push_back(std::make_unique<CQVSCreature>());
        auto* creature = new CQVCCreature();
        // Ids count up from 0x60, so the first creature of a test is kClientObjectIdBit | 0x60. A
        // test below relies on that number.
        creature->SetObjectId(kClientObjectIdBit | m_nextId++);
        creature->SetServerObject(m_targets.back().get());
        creature->GetStats().SetFirstName(CExoText(name));
        EXPECT_TRUE(creature->AddToObjectTable(*Client().GetObjectTable()));
        // The table owns the creature from here on; this bare pointer is kept only so that
        // TearDown can cut its server link.
        m_linked.push_back(creature);
        return *creature;
    }

    CTlkTable m_talk;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_traveller;
    // Owns the server side of each target. It must be emptied only after the objects in m_linked
    // have been unlinked.
    std::vector<std::unique_ptr<CQVSObject>> m_targets;
    std::vector<CQVCObject*> m_linked;
    std::unique_ptr<CQVGuiMainInterface> m_hud;
    // Owned by the client's object table.
    CQVCCreature* m_copy = nullptr;
    ActedOnObject* m_actedOn = nullptr;
    ObjectId m_nextId = 0x60;
};

TEST_F(CQVGuiActionColumnsTest, ColumnsBindTheirTagsPlaceTheirExpandersAndTellTheBoxsControlsApart)
{
    const CQVGuiActionColumn& own = m_hud->GetColumn(1);
    const CQVGuiExtent frame{Hud::kOwnColumnLeft + Hud::kOwnColumnPitch, Hud::kOwnColumnTop, Hud::kOwnColumnSize,
                             Hud::kOwnColumnSize};
    EXPECT_EQ(own.GetMainButton().GetExtent(), frame);
    // The expander is 64 high and starts 48 above the frame, so its lowest 16 overlap the frame.
    // Own columns open upwards, and their down expander therefore has no extent.
    EXPECT_EQ(own.GetUpExpander().GetExtent(), (CQVGuiExtent{frame.left, frame.top - 48, frame.width, 64}));
    EXPECT_TRUE(own.GetDownExpander().GetExtent().IsEmpty());
    EXPECT_EQ(own.GetDownExpander().GetBorder().GetStyle().GetFillRotation(), 180.0f);
    EXPECT_EQ(own.GetMainButton().GetBorder().GetStyle().GetFill(), CResName("ios_self_box"));
    // User values number the columns in one row: own columns are 0 to 3 and the target's follow
    // from 4, so target column 2 carries 6 below.
    EXPECT_EQ(own.GetIcon().GetUserValue(), 1);
    EXPECT_EQ(own.GetIcon().GetHelpStrRef(), 48291u);
    EXPECT_EQ(own.GetIcon().GetKeyAction(), 234);
    // A column counts as empty until an update finds actions for it.
    EXPECT_EQ(own.Empty, 1);

    // Target columns stand in the box, their down expander under the frame.
    const CQVGuiActionColumn& target = Box().GetColumn(2);
    const CQVGuiExtent main = target.GetMainButton().GetExtent();
    EXPECT_EQ(main.left, 2 * Hud::kTargetColumnPitch);
    // This mirrors the own columns: the expander begins 16 above the frame's lower edge, giving
    // the same overlap on the other side.
    EXPECT_EQ(target.GetDownExpander().GetExtent(),
              (CQVGuiExtent{main.left, main.top + main.height - 16, main.width, 64}));
    EXPECT_TRUE(target.GetUpExpander().GetExtent().IsEmpty());
    EXPECT_EQ(target.GetIcon().GetUserValue(), 6);
    EXPECT_EQ(target.GetIcon().GetHelpStrRef(), 48311u);
    EXPECT_EQ(Box().GetBox().width, Hud::kTargetBoxWidth);

    EXPECT_EQ(m_hud->ClassifyTargetControl(&Box().GetNameLabel()), CQVGuiMainInterface::kTargetNameControl);
    EXPECT_EQ(m_hud->ClassifyTargetControl(&Box().GetHealthBar()), CQVGuiMainInterface::kTargetNameControl);
    EXPECT_EQ(m_hud->ClassifyTargetControl(&target.GetIcon()), CQVGuiMainInterface::kTargetColumnControl);
    EXPECT_EQ(m_hud->ClassifyTargetControl(&own.GetIcon()), CQVGuiMainInterface::kNotTargetControl);
    // A null control, as when nothing was hit, is an accepted input and counts as not the
    // target's.
    EXPECT_EQ(m_hud->ClassifyTargetControl(nullptr), CQVGuiMainInterface::kNotTargetControl);

    // On a large phone (1334 x 750) the own columns keep to the right edge
    // and the display's middle, and the menu to the right edge.
    Zel::DeviceProfile phone;
    phone.kind = Zel::DeviceKind::Phone;
    phone.pointWidth = 667;
    phone.pointHeight = 375;
    Zel::SetDeviceProfile(phone);
    // TearDown resets the device profile but not the screen height, so the height is put back as
    // soon as the second display has been built.
    const std::int32_t savedHeight = Zel::GetEntryState().screenHeight;
    Zel::GetEntryState().screenHeight = 750;
    const std::unique_ptr<CQVGuiMainInterface> wide = MakeHud();
    Zel::GetEntryState().screenHeight = savedHeight;
    // The column moves right by the extra width, 1334 - 1136 = 198, and down by half the extra
    // height, (750 - 660) / 2 = 45. The menu below moves by its own reference width: 650 + 1334 -
    // 1031 = 953.
    EXPECT_EQ(wide->GetColumn(1).GetMainButton().GetExtent(),
              (CQVGuiExtent{frame.left + 1334 - 1136, frame.top + (750 - 660) / 2, frame.width, frame.height}));
    EXPECT_EQ(wide->GetActionMenu()->GetEntry(0).GetExtent(), (CQVGuiExtent{650 + 1334 - 1031, 90, 360, 56}));
    EXPECT_EQ(wide->GetActionMenu()->GetExtent().width, 1334);
}

TEST_F(CQVGuiActionColumnsTest, TheBoxShowsTheTargetsActionsNameAndHealthAndGrowsWithATwoLineName)
{
    // Someone to talk to: one action, so no expander.
    CQVCCreature& pilot = MakeCreature("Pilot");
    m_hud->SetTarget(pilot.GetId());
    // The box is read only after this update, which fills its lists, name and bars from the target
    // now set.
    m_hud->UpdateActionLists();
    ASSERT_TRUE(Box().IsShown());
    EXPECT_EQ(Box().TargetKind, CQVCObject::kTargetKindOther);
    EXPECT_EQ(Box().GetNameLabel().GetText().GetStyle().GetText(), CExoText("Pilot"));
    ASSERT_EQ(Box().GetActions(0).size(), 1u);
    EXPECT_EQ(Box().GetActions(0)[0].actionId, CClientAppCore::kActionTalk);
    const CQVGuiActionColumn& talk = Box().GetColumn(0);
    EXPECT_EQ(talk.Empty, 0);
    EXPECT_FALSE(talk.GetDownExpander().IsVisible()) << "one action shows no expander";
    EXPECT_EQ(talk.GetIcon().GetBorder().GetStyle().GetFill(), CResName("i_dialog"));
    EXPECT_EQ(Box().GetColumn(1).Empty, 1);
    // A column without actions keeps its frame but draws it at half opacity.
    EXPECT_EQ(Box().GetColumn(1).GetMainButton().GetBorder().GetStyle().GetAlpha(), 0.5f);

    // A usable lever: use and bash, so the expander shows; the health bar
    // reads the server's hit points.
    auto* lever = new CQVCPlaceable();
    lever->SetObjectId(kClientObjectIdBit | m_nextId++);
    lever->GetFlags().useable = true;
    auto server = std::make_unique<CQVSPlaceable>();
    server->maxHitPoints = 30;
    server->hitPoints = 12;
    lever->SetServerObject(server.get());
    // Moving the unique_ptr does not move the placeable itself, so the link set from server.get()
    // stays valid.
    m_targets.push_back(std::move(server));
    ASSERT_TRUE(lever->AddToObjectTable(*Client().GetObjectTable()));
    m_linked.push_back(lever);
    m_hud->SetTarget(lever->GetId());
    m_hud->UpdateActionLists();
    EXPECT_EQ(Box().TargetKind, CQVCObject::kTargetKindOther);
    EXPECT_EQ(Box().GetActions(0).size(), 2u);
    EXPECT_TRUE(Box().GetColumn(0).GetDownExpander().IsVisible());
    EXPECT_EQ(Box().GetHealthBar().GetMaxValue(), 30);
    EXPECT_EQ(Box().GetHealthBar().GetCurrentValue(), 12);

    // A name that wraps pushes the health bar and the columns down a line.
    m_hud->SetTarget(pilot.GetId());
    // The pilot is made the target again so that the positions before and after the longer name
    // come from the same target and the same single action.
    m_hud->UpdateActionLists();
    const std::int32_t healthTop = Box().GetHealthBar().GetExtent().top;
    const std::int32_t columnTop = Box().GetColumn(0).GetMainButton().GetExtent().top;
    const std::int32_t boxHeight = Box().GetBox().height;
    const std::int32_t line = Box().GetNameLabel().GetText().GetLineHeight();
    // With a line height of 1, the tolerance of 1 below would also accept a box that did not grow
    // at all.
    ASSERT_GT(line, 1);
    pilot.GetStats().SetFirstName(CExoText("Harbour pilot of the outer moorings"));
    m_hud->UpdateActionLists();
    // The wrapped text is one font line higher (the line height counts
    // small fonts' extra pixel once).
    const std::int32_t grown = Box().GetHealthBar().GetExtent().top - healthTop;
    EXPECT_NEAR(grown, line, 1);
    // Columns and box height must grow by exactly what the health bar moved; only the comparison
    // with the font line has a tolerance.
    EXPECT_EQ(Box().GetColumn(0).GetMainButton().GetExtent().top, columnTop + grown);
    EXPECT_EQ(Box().GetBox().height, boxHeight + grown);

    // Without a target the box hides.
    m_hud->SetTarget(kInvalidObjectId);
    m_hud->UpdateActionLists();
    EXPECT_FALSE(Box().IsShown());
}

TEST_F(CQVGuiActionColumnsTest, TheBoxFollowsThePointPinnedInItsBoundsAndHoldsStillAfterTheFinger)
{
    MakeCreature("Pilot");
    // This is the creature just made, the first of the test, whose id starts at 0x60.
    m_hud->SetTarget(kClientObjectIdBit | 0x60);
    m_hud->UpdateActionLists();
    // The right edge is 20 + 900 = 920 and the lower edge 100 + 500 = 600; the expected positions
    // below are worked out from these.
    const CQVGuiExtent bounds{20, 100, 900, 500};
    Box().SetBounds(bounds);
    const std::int32_t w = Box().GetBox().width;
    // The height is read only after a first placement, and the assertion makes sure that the
    // expected tops are not worked out from a zero height.
    Box().PlaceBoxAt(CQVCObject::kScreenInFront, Vector{400.0f, 300.0f, 0.5f});
    const std::int32_t h = Box().GetBox().height;
    ASSERT_GT(h, 0);

    struct Case {
        const char* name;
        std::int32_t visible;
        Vector point;
        std::int32_t x;
        std::int32_t y;
    };
    // The order matters, since the cases share one box and the last expects the place the one
    // before it left. The box is centred on the point, its lower edge 32 above it. At y 110 it
    // would start above the bounds, so it stands at 100. At y 590 its lower edge is expected at
    // 568, measured from the bounds' 600. At x 1000 its right edge stops at 920. A point behind
    // goes to the opposite side: 700 lies right of the middle, so the box goes to the left edge.
    const Case cases[] = {
        {"in the middle: 32 above the point",
         CQVCObject::kScreenInFront,
         {400.0f, 300.0f, 0.5f},
         400 - w / 2,
         300 - 32 - h},
        {"near the top: pinned at the top", CQVCObject::kScreenInFront, {400.0f, 110.0f, 0.5f}, 400 - w / 2, 100},
        {"near the bottom: 32 above the bottom",
         CQVCObject::kScreenInFront,
         {400.0f, 590.0f, 0.5f},
         400 - w / 2,
         600 - 32 - h},
        {"past the left edge", CQVCObject::kScreenInFront, {10.0f, 300.0f, 0.5f}, 20, 300 - 32 - h},
        {"past the right edge", CQVCObject::kScreenInFront, {1000.0f, 300.0f, 0.5f}, 920 - w, 300 - 32 - h},
        {"behind on the right: to the left edge", CQVCObject::kScreenBehind, {700.0f, 500.0f, 0.5f}, 20, 500 - 32 - h},
        {"not seen: where it was", CQVCObject::kScreenNotVisible, {0.0f, 0.0f, 0.0f}, 20, 500 - 32 - h},
    };
    for (const Case& test : cases) {
        Box().PlaceBoxAt(test.visible, test.point);
        EXPECT_EQ(Box().GetBox().left, test.x) << test.name;
        EXPECT_EQ(Box().GetBox().top, test.y) << test.name;
    }

    // The finger on the box, then off it: the box keeps still for half a
    // second whatever the target does.
    Box().PlaceBoxAt(CQVCObject::kScreenInFront, Vector{400.0f, 300.0f, 0.5f});
    const CQVGuiExtent held = Box().GetBox();
    const CQVGuiExtent name = Box().GetNameLabel().GetExtent();
    // The label's extent is relative to the box, so the two corners are added to get a screen
    // point; the extra 2 puts it just inside.
    EXPECT_EQ(m_hud->HitTest(held.left + name.left + 2, held.top + name.top + 2), &Box().GetNameLabel());
    // Leaving the box is what starts the countdown checked next.
    EXPECT_EQ(m_hud->HitTest(5, 5), nullptr);
    EXPECT_EQ(Box().HoldSeconds, CQVGuiTargetInfo::kHoldSeconds);
    // 0.4 s is still within the hold, so the new point is ignored. Another 0.2 s makes 0.6 s, past
    // the half second, and the timer rests at -1, meaning no hold.
    Box().AdvanceTimers(0.4f);
    Box().PlaceBoxAt(CQVCObject::kScreenInFront, Vector{700.0f, 400.0f, 0.5f});
    EXPECT_EQ(Box().GetBox(), held);
    Box().AdvanceTimers(0.2f);
    EXPECT_EQ(Box().HoldSeconds, -1.0f);
    Box().PlaceBoxAt(CQVCObject::kScreenInFront, Vector{700.0f, 400.0f, 0.5f});
    EXPECT_EQ(Box().GetBox().left, 700 - w / 2);
}

TEST_F(CQVGuiActionColumnsTest, ColumnsRunCycleAndRefuseAsTheirEntriesSay)
{
    // Cycling with nothing remembered takes the second entry; a run flashes
    // the column.
    m_hud->GetOwnActions(2) = {Entry(5), Entry(9), Entry(12)};
    m_hud->CycleColumnAction(2);
    EXPECT_EQ(m_hud->GetRememberedAction(2), 9u);
    m_hud->ExecuteColumnAction(2);
    EXPECT_EQ(m_actedOn->actions, (std::vector<std::uint32_t>{9}));
    EXPECT_EQ(m_hud->GetColumn(2).FlashCount, 2);
    // Half opacity after 0.05 s, then one count less after 0.05 + 0.06 = 0.11 s: a fade takes
    // about a tenth of a second, and each completed one lowers FlashCount.
    m_hud->AdvanceActionTimers(0.05f);
    EXPECT_NEAR(m_hud->GetColumn(2).GetIcon().GetBorder().GetStyle().GetAlpha(), 0.5f, 0.01f) << "fading out";
    m_hud->AdvanceActionTimers(0.06f);
    EXPECT_EQ(m_hud->GetColumn(2).FlashCount, 1);

    // Refusal reasons 1-6 show their texts for five seconds; one without a
    // text keeps the text shown last.
    const std::uint32_t texts[] = {38613, 38614, 38615, 42422, 42498, 47936};
    for (std::uint32_t reason = 1; reason <= 6; ++reason) {
        m_hud->GetOwnActions(0) = {Entry(3, reason)};
        m_hud->ExecuteColumnAction(0);
        EXPECT_EQ(m_hud->GetRefusalStrRef(), texts[reason - 1]) << reason;
        EXPECT_EQ(m_hud->GetRefusalSeconds(), CQVGuiMainInterface::kRefusalSeconds) << reason;
    }
    // Reason 9 has no text, so the one left by reason 6 in the loop above remains.
    m_hud->GetOwnActions(0) = {Entry(3, 9)};
    m_hud->ExecuteColumnAction(0);
    EXPECT_EQ(m_hud->GetRefusalStrRef(), 47936u);
    m_hud->AdvanceActionTimers(5.0f);
    EXPECT_EQ(m_hud->GetRefusalSeconds(), -1.0f);
    // The only action that arrived is the 9 run at the start; a refused entry never reaches its
    // callback.
    EXPECT_EQ(m_actedOn->actions.size(), 1u);
}

TEST_F(CQVGuiActionColumnsTest, AnAttackOnAHostileStartsTheFightAndAChoiceCarriesToTheNextTargetOfItsKind)
{
    // The wrecker is hostile: its attack, outside any fight, turns the
    // leader's combat mode on and puts the default message back.
    Box().TargetKind = CQVCObject::kTargetKindHostile;
    Box().GetActions(0) = {Entry(CClientAppCore::kActionAttack), Entry(CClientAppCore::kActionTalk)};
    // Another message is put up first, so that the change back to the default can be seen.
    m_hud->ShowHudMessage(42478);
    ASSERT_EQ(m_copy->GetCombatMode(), 0);
    m_hud->ExecuteTargetColumnAction(0);
    EXPECT_EQ(m_actedOn->actions, (std::vector<std::uint32_t>{CClientAppCore::kActionAttack}));
    EXPECT_EQ(m_copy->GetCombatMode(), 1);
    EXPECT_EQ(m_hud->GetHudMessageStrRef(), 48208u);

    // A choice made in the menu on one hostile holds for the next hostile,
    // not for a friendly target; none is kept for no target (-1) or the
    // first update's 255.
    m_hud->ChooseActionMenuEntry(4, 1);
    EXPECT_EQ(m_actedOn->actions.back(), CClientAppCore::kActionTalk);
    EXPECT_EQ(Box().GetRememberedAction(CQVCObject::kTargetKindHostile, 0), CClientAppCore::kActionTalk);
    Box().TargetKind = CQVCObject::kTargetKindOther;
    // Nothing was remembered for this kind, so the first entry is shown.
    EXPECT_EQ(Box().GetShownEntry(0)->actionId, CClientAppCore::kActionAttack);
    Box().TargetKind = CQVCObject::kTargetKindHostile;
    EXPECT_EQ(Box().GetShownEntry(0)->actionId, CClientAppCore::kActionTalk);
    for (const std::int8_t kind : {std::int8_t{-1}, static_cast<std::int8_t>(255)}) {
        Box().TargetKind = kind;
        // No entry has the id 77, so the loop after this one can recognise a stray write into any
        // real kind's slot.
        Box().RememberAction(0, 77);
        Box().CycleAction(0);
        // An int8_t would be streamed as a character; widening it to int prints the number.
        EXPECT_EQ(Box().GetShownEntry(0)->actionId, CClientAppCore::kActionAttack) << int{kind};
    }
    for (std::size_t kind = 0; kind < CQVGuiTargetInfo::kTargetKinds; ++kind)
        EXPECT_NE(Box().GetRememberedAction(kind, 0), 77u) << kind;
}

TEST_F(CQVGuiActionColumnsTest, TheMenuListsTheColumnOverThePausedGameAndClosesUpOnAPhone)
{
    // This refers to the column's own list, so the later assign() changes what the next opened
    // menu shows.
    std::vector<CQVCActionMenuEntry>& list = m_hud->GetOwnActions(1);
    list = {Entry(4), Entry(6), Entry(8)};
    list[1].count = 3;
    m_hud->OpenActionMenu(1);
    Menu& menu = *m_hud->GetActionMenu();
    EXPECT_NE(Director().HasPanel(&menu), 0);
    EXPECT_TRUE(m_hud->IsActionMenuOpen());
    EXPECT_TRUE(Core().IsPauseNotificationPending()) << "the game pauses under the menu";
    EXPECT_EQ(Menu::ActionMenuCount, 3);
    EXPECT_TRUE(menu.GetEntry(2).IsVisible());
    EXPECT_FALSE(menu.GetEntry(3).IsVisible());
    EXPECT_EQ(menu.GetEntry(1).GetCaption().GetStyle().GetText(), CExoText("Heave (3)"));
    EXPECT_TRUE(menu.GetBackground(false).IsVisible());
    EXPECT_FALSE(menu.GetBackground(true).IsVisible());
    // Tablet spacing: 60 apart from 30, the list 7 left of the reference.
    EXPECT_EQ(menu.GetEntry(0).GetExtent(), (CQVGuiExtent{643, 30, 360, 56}));
    EXPECT_EQ(menu.GetEntry(1).GetExtent().top, 90);

    // The controller's down walks the highlight; accept chooses it, which
    // remembers the action, runs it and closes the menu.
    menu.HandleInputEvent(GuiEvent::kDown, true);
    menu.HandleInputEvent(GuiEvent::kDown, true);
    EXPECT_EQ(menu.GetHighlightedEntry(), 1);
    menu.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(m_hud->GetRememberedAction(1), 6u);
    EXPECT_EQ(m_actedOn->actions, (std::vector<std::uint32_t>{6}));
    // The panel is looked for only after the director's next update, which finishes the closing
    // begun by the choice.
    Director().Update(0.0f);
    EXPECT_EQ(Director().HasPanel(&menu), 0);
    EXPECT_FALSE(m_hud->IsActionMenuOpen());

    // Past the 32 entry buttons nothing is counted; an empty column opens
    // nothing, an entry past the list only closes.
    list.assign(40, Entry(1));
    m_hud->OpenActionMenu(1);
    EXPECT_EQ(Menu::ActionMenuCount, Menu::kEntryButtons);
    m_hud->ChooseActionMenuEntry(1, 45);
    EXPECT_FALSE(m_hud->IsActionMenuOpen());
    EXPECT_EQ(m_actedOn->actions.size(), 1u);
    m_hud->OpenActionMenu(3);
    EXPECT_EQ(Menu::ActionMenuCount, 0);
    EXPECT_FALSE(m_hud->IsActionMenuOpen());

    // On a phone a list past eleven entries closes up by 4 for each more.
    Zel::DeviceProfile phone;
    phone.kind = Zel::DeviceKind::Phone;
    phone.pointWidth = 480;
    phone.pointHeight = 320;
    Zel::SetDeviceProfile(phone);
    // Made after the profile is set, because the menu in m_hud was built for the tablet and keeps
    // that spacing.
    Menu phoneMenu(&Director(), *m_hud);
    struct Case {
        std::int32_t count;
        std::int32_t pitch;
    };
    // The pitch is 50 up to eleven entries, then 50 - 4 * (count - 11): 15 entries give 50 - 16 =
    // 34, and 12 give 46. The first entry stays at 90 throughout.
    for (const Case test : {Case{15, 34}, Case{12, 46}, Case{8, 50}}) {
        phoneMenu.LayoutEntries(test.count);
        EXPECT_EQ(phoneMenu.GetEntry(0).GetExtent().top, 90) << test.count;
        EXPECT_EQ(phoneMenu.GetEntry(1).GetExtent().top - phoneMenu.GetEntry(0).GetExtent().top, test.pitch)
            << test.count;
    }
}

TEST_F(CQVGuiActionColumnsTest, TheGamepadPicksTheNextColumnThatShowsAnAction)
{
    Zel::SetGameControllerType(Zel::kGameControllerExtended);
    // Columns 0-3 own, 4-6 the target's; Empty as the last update left them.
    const auto show = [&](const std::vector<std::int32_t>& shown) {
        // Each call empties all seven columns first, so only the ones listed count as showing an
        // action. Listing a column twice does no harm.
        for (std::size_t column = 0; column < 4; ++column)
            m_hud->GetColumn(column).Empty = 1;
        for (std::size_t column = 0; column < 3; ++column)
            Box().GetColumn(column).Empty = 1;
        for (const std::int32_t column : shown) {
            if (column < 4)
                m_hud->GetColumn(static_cast<std::size_t>(column)).Empty = 0;
            else
                Box().GetColumn(static_cast<std::size_t>(column - 4)).Empty = 0;
        }
    };
    struct Case {
        const char* name;
        std::vector<std::int32_t> shown;
        std::int32_t from;
        std::int32_t event;
        std::int32_t picked;
    };
    // Left and right skip empty columns and wrap round within the own columns. Coming back to the
    // starting column counts as finding none, hence -1 for the second case. Up and down switch
    // between the rows and take the first column that shows something: with 4 empty, up from 0
    // gives 5.
    const Case cases[] = {
        {"right from 1 to the only column", {2}, 1, GuiEvent::kRight, 2},
        {"right from 0 round to 0: none", {0}, 0, GuiEvent::kRight, -1},
        {"left from 3 over the empty ones", {1, 3}, 3, GuiEvent::kLeft, 1},
        {"up to the target's first", {0, 5}, 0, GuiEvent::kUp, 5},
        {"down from the target to own 0", {0, 4}, 4, GuiEvent::kDown, 0},
        {"right with none picked starts at 0", {0, 2}, -1, GuiEvent::kRight, 0},
    };
    for (const Case& test : cases) {
        // The pick starts on its column, which may show nothing by now.
        std::vector<std::int32_t> withStart = test.shown;
        // Picking needs a real column, so a case that starts with none picks column 0 and then
        // cancels, which leaves the pick at -1.
        withStart.push_back(test.from < 0 ? 0 : test.from);
        show(withStart);
        m_hud->PickColumn(withStart.back(), 1);
        if (test.from < 0)
            m_hud->HandleInputEvent(GuiEvent::kCancel, true);
        ASSERT_EQ(m_hud->GetGamepadColumn(), test.from) << test.name;
        // Only now does the display match the case. In the first one the pick stands on column 1,
        // which has just become empty, and the search must still start from there.
        show(test.shown);
        m_hud->HandleInputEvent(test.event, true);
        EXPECT_EQ(m_hud->GetGamepadColumn(), test.picked) << test.name;
    }
    // A picked own column is marked; its accept runs it.
    show({1});
    m_hud->GetOwnActions(1) = {Entry(21)};
    // Removes the mark left by the last case; the cancel then clears the pick, so the right below
    // starts from none and passes the empty column 0 to reach 1.
    m_hud->UnmarkPickedColumn();
    m_hud->HandleInputEvent(GuiEvent::kCancel, true);
    m_hud->HandleInputEvent(GuiEvent::kRight, true);
    ASSERT_EQ(m_hud->GetGamepadColumn(), 1);
    EXPECT_EQ(m_hud->GetColumn(1).Marked, 1);
    EXPECT_EQ(m_hud->GetColumn(1).GetMainButton().GetBorder().GetStyle().GetFill(), CResName("ios_self_box2"));
    m_hud->HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(m_actedOn->actions, (std::vector<std::uint32_t>{21}));
    // Cancel has to drop the pick and also give the frame its unmarked picture back.
    m_hud->HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_EQ(m_hud->GetGamepadColumn(), -1);
    EXPECT_EQ(m_hud->GetColumn(1).GetMainButton().GetBorder().GetStyle().GetFill(), CResName("ios_self_box"));
}

} // namespace
