// The pointer in the world: the object the ray under the pointer meets (a
// placeable that lets the ray through passed over), the acceptance near the
// player and ahead of the camera, the nearest nearby object on the screen
// when the ray meets nothing, the actions offered for the target, the
// cursor that shows them, and the press and click that select the target
// or perform its first action.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "GuiLinkStub.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCTrigger.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/RuleTableSet.h"
#include "exobase/Quaternion.h"
#include "game/CGameObjectTable.h"
#include "gui/GuiCursorTextures.h"
#include "net/CNetLayer.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/Camera.h"
#include "render/scene/Scene.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerCoreFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"
#include "support/CapturingServer.h"
#include "support/MessageBytes.h"
#include "support/ScopedRules.h"

namespace {

using Zel::Test::F32;
using Zel::Test::U16;
using Zel::Test::U32;
using Zel::Test::U8;

// The GUI stub's pointer starts in the middle of this screen, at 400, 300, which is where the
// camera's line of sight passes.
constexpr std::int32_t kScreenWidth = 800;
constexpr std::int32_t kScreenHeight = 600;
// Placeables rows: 0 stops the pick, 1 lets it through.
constexpr std::uint8_t kSolidRow = 0;
constexpr std::uint8_t kSeeThroughRow = 1;

// The GUI as the pointer asks it: where its pointer is, what it holds, and
// the cursor it is given.
class PointerGuiLink : public Zel::Test::GuiLinkStub {
public:
    std::int32_t HandlePointerRelease() override
    {
        // Counted whether or not the release is taken, so a test can tell that the GUI was asked
        // even when the click went on into the world.
        ++releases;
        return releaseTaken ? 1 : 0;
    }
    void SetCursor(std::int32_t index, bool, bool pressed) override
    {
        cursor = index;
        cursorPressed = pressed;
    }
    std::int32_t GetCursorIndex() const override { return cursor; }
    void GetPointerPosition(std::int32_t& x, std::int32_t& y) const override
    {
        x = pointerX;
        y = pointerY;
    }
    std::int32_t GetScreenHeight() const override { return kScreenHeight; }
    void PlayGuiSound(std::int32_t index) override { sounds.push_back(index); }

    std::int32_t pointerX = kScreenWidth / 2;
    std::int32_t pointerY = kScreenHeight / 2;
    std::int32_t cursor = 0;
    bool cursorPressed = false;
    bool releaseTaken = false;
    std::int32_t releases = 0;
    std::vector<std::int32_t> sounds;
};

// The client app runs here without a display: a real camera and scene answer the ray, a stub
// stands for the GUI, and a capturing server collects what the client sends. A test places crates
// with Make, lists the nearby ones, calls UpdateHoverPick, then presses and releases. The press
// relies on the hover found by the last pick, so the pick has to be repeated after anything moves.
class PointerTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& placeables = set.tables["placeables"].table;
        // The built table's own rows are dropped, so that the two set below are the only placeable
        // rows and differ only in whether the ray goes through.
        placeables.rows.clear();
        DataTools::SetCells(placeables, kSolidRow, {{"ModelName", "zt_crate"}, {"IgnoreStaticHitcheck", "0"}});
        DataTools::SetCells(placeables, kSeeThroughRow, {{"ModelName", "zt_crate"}, {"IgnoreStaticHitcheck", "1"}});
        // The tables are written and their directory registered before the rules are made, so that
        // the rules find these placeables rows.
        Zel::Test::WriteRuleTables(m_folder / "tables", set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        // The crate has to be loaded before the first Make, which asks for it by name. It reaches
        // 0.5 from its centre, so one centred at y 10 is met at 9.5.
        ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(DataTools::CubeModel("zt_crate"))), nullptr);

        m_scene.reset(Scene::New("zt_pointer"));
        CClientAppCore& core = Core();
        core.guiDirector = &m_gui;
        core.clientModule = std::make_unique<CQVCModule>();
        // A plain pointer to the module that clientModule owns. TearDown clears it before the
        // module goes.
        core.loadedModule = core.clientModule.get();
        core.clientModule->CreateCamera();
        core.clientModule->SetArea(std::make_unique<CQVCArea>());
        core.clientModule->GetArea()->SetObjectTable(core.objectTable.get());
        m_serverArea = std::make_unique<CQVSArea>(kInvalidObjectId);
        core.clientModule->GetArea()->SetServerArea(m_serverArea.get());
        // The camera stands at the origin looking along +y.
        Camera& camera = *core.clientModule->GetCamera();
        camera.SetScene(m_scene.get());
        camera.SetPosition(0.0f, 0.0f, 0.0f);
        // A quarter turn about x takes the view from -z to +y, and leaves +z up and +x to the
        // right on the screen.
        camera.SetOrientation(Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f}, 1.5707964f));
        camera.SetViewport(0, 0, kScreenWidth, kScreenHeight);
        camera.SetFieldOfView(45.0f);

        // Ahead of the camera but beside its line of sight: the crate covers x from 1 to 2, so a
        // ray through the middle of the screen passes it.
        m_player = &Make<CQVCCreature>({1.5f, 3.0f, 0.0f});
        core.SetPlayerCreatureId(m_player->GetId());

        m_capture.net.Attach(&m_capture);
        // The message writer comes last, after the capturing server and the net layer are
        // attached. TearDown takes them down in the opposite order.
        core.netLayer = std::make_unique<CNetLayer>();
        core.netLayer->Attach(&m_app);
        core.message = std::make_unique<CQVCMessage>(m_app);
    }

    void TearDown() override
    {
        CClientAppCore& core = Core();
        core.message.reset();
        core.netLayer.reset();
        m_capture.net.Detach();
        // The core holds a plain pointer to the GUI stub, which is declared after the app and so
        // is destroyed before it.
        core.guiDirector = nullptr;
        // The area destroys its objects as it goes.
        core.loadedModule = nullptr;
        // With the module go its area and the client objects. Only then may the server objects,
        // the server area and the scene follow, since the client objects point to them. The model
        // is released after the last object that uses it.
        core.clientModule.reset();
        m_objects.clear();
        m_serverObjects.clear();
        m_serverArea.reset();
        m_scene.reset();
        ModelTest::Release(FindCachedModel("zt_crate"));
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_app.GetCore(); }

    // A client object with the crate for its model, standing at the place
    // in the pointer's scene and filed in the client's table and area, which
    // own it.
    template <typename Object, typename... Arguments>
    Object& Make(const Vector& place, Arguments... arguments)
    {
        // Made with a bare new because ownership passes to the client's table and area. The
        // fixture must never delete the object.
        auto* object = new Object(arguments...);
        // Ids count up from 0x40 and are not reused within a test, so objects made in different
        // cases of a loop never share one.
        object->SetObjectId(kClientObjectIdBit | m_nextId++);
        // The model is loaded before the object joins the scene, so that the ray has something to
        // meet. If loading fails the test is marked failed, but the object is still placed and
        // filed.
        EXPECT_TRUE(object->LoadModel(CExoText("zt_crate"), CQVCAnimBase::kPartModel, 10));
        object->AttachToScene(m_scene.get());
        object->SetPosition(place);
        EXPECT_TRUE(object->AddToObjectTable(*Core().objectTable));
        object->SetArea(Core().clientModule->GetArea());
        m_objects.push_back(object);
        return *object;
    }

    CQVCPlaceable& MakePlaceable(const Vector& place, std::uint8_t row, bool useable)
    {
        // The row decides whether the ray stops at the placeable, the flag whether a placeable
        // that stops it may become the hover. The tests vary the two separately.
        CQVCPlaceable& placeable = Make<CQVCPlaceable>(place);
        placeable.SetAppearanceRow(row);
        placeable.GetFlags().useable = useable;
        return placeable;
    }

    // The object gets a server object of its own.
    template <typename Server>
    Server& Link(CQVCObject& client)
    {
        // The client object gets a plain pointer and the fixture keeps the server object alive.
        // The returned reference stays good while the vector grows, since only the owning pointers
        // move.
        auto server = std::make_unique<Server>();
        Server& made = *server;
        client.SetServerObject(&made);
        m_serverObjects.push_back(std::move(server));
        return made;
    }

    void AddNearby(ObjectId id)
    {
        // Only the id is filled in. The pick sets the seen mark itself, and the order of the calls
        // matters, because a tie goes to the earlier entry.
        CClientAppCore::NearbyObject entry;
        entry.id = id;
        Core().nearbyObjects.push_back(entry);
    }

    std::vector<std::string> Sent()
    {
        // Taking the records also empties the capture, so each call returns only what was sent
        // since the last one. A bare call throws away what came before.
        std::vector<std::string> records;
        for (const auto& record : m_capture.Take())
            records.emplace_back(record.begin(), record.end());
        return records;
    }

    // Declared first and so destroyed last, after the stub, the capture and the server objects
    // that the client was given.
    CClientExoApp m_app;
    PointerGuiLink m_gui;
    Zel::Test::CapturingServer m_capture;
    std::unique_ptr<CQVSArea> m_serverArea;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<Scene> m_scene;
    std::vector<CQVCObject*> m_objects;
    std::vector<std::unique_ptr<CQVSObject>> m_serverObjects;
    CQVCCreature* m_player = nullptr;
    ObjectId m_nextId = 0x40;
};

TEST_F(PointerTest, ARaySeesThroughAPlaceableWhoseRowSaysSoAndOnlyThat)
{
    CQVCCreature& behind = Make<CQVCCreature>({0.0f, 10.0f, 0.0f});
    CQVCPlaceable& screen = MakePlaceable({0.0f, 5.0f, 0.0f}, kSeeThroughRow, false);
    Core().UpdateHoverPick(m_app);
    EXPECT_EQ(Core().hoverId, behind.GetId()) << "the see-through placeable is passed over";
    EXPECT_EQ(Core().hudHoverId, behind.GetId());
    // The crate's near face is at 10 - 0.5 = 9.5. A hit on the placeable in front would have given
    // 4.5.
    EXPECT_NEAR(Core().hoverPoint.y, 9.5f, 1e-3f) << "the point where the ray met the creature";

    // A solid placeable that cannot be used ends the pick: nothing nearby,
    // no hover.
    screen.SetAppearanceRow(kSolidRow);
    // The ray stops at the solid placeable, so the creature behind it is not reached. The nearby
    // list is empty, so there is nothing to fall back on either.
    Core().UpdateHoverPick(m_app);
    EXPECT_EQ(Core().hoverId, kInvalidObjectId);
    EXPECT_EQ(Core().hudHoverId, kInvalidObjectId);
    // One that can be used is the hover itself.
    screen.GetFlags().useable = true;
    Core().UpdateHoverPick(m_app);
    EXPECT_EQ(Core().hoverId, screen.GetId());
}

TEST_F(PointerTest, WhatTheRayMeetsStandsForItsMasterOrHolderAndARecentBodyForNothing)
{
    // Off the line of sight, with its crate covering x from 2.5 to 3.5. The master can become the
    // hover only by way of the servant.
    CQVCCreature& master = Make<CQVCCreature>({3.0f, 12.0f, 0.0f});
    CQVCCreature& servant = Make<CQVCCreature>({0.0f, 10.0f, 0.0f});
    servant.SetMasterId(master.GetId());
    Core().UpdateHoverPick(m_app);
    EXPECT_EQ(Core().hoverId, master.GetId()) << "a servant stands for its master";
    // No object has this id. The pick then gives nothing at all and does not fall back to the
    // servant it met.
    servant.SetMasterId(0x80007777u);
    Core().UpdateHoverPick(m_app);
    EXPECT_EQ(Core().hoverId, kInvalidObjectId) << "a master the client does not have: nothing";
    servant.SetMasterId(kInvalidObjectId);

    // A body among the area's recent ones, with no server creature behind
    // it, is passed over for nothing.
    Core().clientModule->GetArea()->AddCorpse(servant.GetId());
    Core().UpdateHoverPick(m_app);
    EXPECT_EQ(Core().hoverId, kInvalidObjectId);
    // Put behind the camera, so that the blade placed next at the same spot is what the ray meets.
    servant.SetPosition({40.0f, -40.0f, 0.0f});

    CQVCItem& blade = Make<CQVCItem>({0.0f, 10.0f, 0.0f}, 0);
    Core().UpdateHoverPick(m_app);
    EXPECT_EQ(Core().hoverId, blade.GetId()) << "an item lying about is itself";
    // The holder stands away from the ray at x 3, so the hover can come only from the item's
    // possessor.
    blade.SetPossessor(&master);
    Core().UpdateHoverPick(m_app);
    EXPECT_EQ(Core().hoverId, master.GetId()) << "a held item stands for its holder";
}

TEST_F(PointerTest, TheHoverIsNeverFarFromThePlayerNorBehindTheCameraOnThePlayersSide)
{
    struct Case {
        const char* name;
        Vector object;
        Vector player;
        bool accepted;
    };
    // The limit is measured on the ground: 34 - 3 = 31 units is too far, while 32 - 3 = 29 is
    // accepted even though the height of 40 makes the true distance about 49. In the last case the
    // ground distance is only 13, so the refusal comes from the player being behind the camera. In
    // the second case the player stands on the ray itself, and the pick still reaches the object
    // behind.
    const Case cases[] = {
        {"near, ahead", {0.0f, 10.0f, 0.0f}, {1.5f, 3.0f, 0.0f}, true},
        {"31 units on the ground", {0.0f, 34.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, false},
        {"29 units on the ground, far above", {0.0f, 32.0f, 40.0f}, {0.0f, 3.0f, 0.0f}, true},
        {"the player behind the camera", {0.0f, 10.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        CQVCCreature& object = Make<CQVCCreature>(c.object);
        m_player->SetPosition(c.player);
        // The object on the line of sight.
        const float pitch = std::atan2(c.object.z, c.object.y);
        // The camera tilts up to face the object. For the one at y 32 and z 40 the pitch is
        // atan2(40, 32), about 51 degrees, and for those at height 0 it is none.
        Core().clientModule->GetCamera()->SetOrientation(Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f}, 1.5707964f + pitch));
        Core().UpdateHoverPick(m_app);
        EXPECT_EQ(Core().hoverId, object.GetId()) << c.name;
        // The pick keeps two results. hoverId is what the ray found, and hudHoverId is the same
        // object only if the distance and side tests accept it.
        EXPECT_EQ(Core().hudHoverId, c.accepted ? object.GetId() : kInvalidObjectId) << c.name;
        // Moved behind the camera, so that this case's object cannot catch the ray of the next
        // one.
        object.SetPosition({50.0f, -50.0f, 0.0f});
    }
}

TEST_F(PointerTest, WithoutARayHitTheNearbyObjectNearestThePointerOnTheScreenWins)
{
    // Two crates either side of the line of sight, the ray between them.
    CQVCPlaceable& right = MakePlaceable({0.8f, 10.0f, 0.0f}, kSolidRow, true);
    // The two crates leave a gap from x -0.3 to 0.3 for the ray. Seen from the middle of the
    // screen they are equally far from the pointer, so only the order in the list can decide.
    CQVCPlaceable& left = MakePlaceable({-0.8f, 10.0f, 0.0f}, kSolidRow, true);
    struct Case {
        const char* name;
        std::int32_t pointerX;
        std::vector<ObjectId> nearby;
        ObjectId winner;
    };
    // Ten pixels shift the ray by less than 0.15 units at the crates, so it still passes through
    // the gap and the right one wins by screen distance, not by a hit. At x 20 both are too far
    // from the pointer for either to win.
    const Case cases[] = {
        {"a tie keeps the earlier", kScreenWidth / 2, {left.GetId(), right.GetId()}, left.GetId()},
        {"a tie keeps the earlier, the other way", kScreenWidth / 2, {right.GetId(), left.GetId()}, right.GetId()},
        {"the nearer on the screen", kScreenWidth / 2 + 10, {left.GetId(), right.GetId()}, right.GetId()},
        {"only what is nearby", kScreenWidth / 2, {right.GetId()}, right.GetId()},
        {"none under the pointer", 20, {left.GetId(), right.GetId()}, kInvalidObjectId},
    };
    for (const Case& c : cases) {
        Core().nearbyObjects.clear();
        for (const ObjectId id : c.nearby)
            AddNearby(id);
        m_gui.pointerX = c.pointerX;
        Core().UpdateHoverPick(m_app);
        EXPECT_EQ(Core().hoverId, c.winner) << c.name;
        EXPECT_EQ(Core().hudHoverId, c.winner) << c.name;
        // The mark is set on each listed entry, the losers included, and also when nothing wins.
        for (const CClientAppCore::NearbyObject& entry : Core().nearbyObjects)
            EXPECT_EQ(entry.seen, 1) << "a placeable is always seen; the mark is kept: " << c.name;
    }
}

TEST_F(PointerTest, TheTargetsActionsFollowWhatItIsAndWhereItStands)
{
    // The leader (the player, leading a party of one) regards the guard as
    // hostile: the server said so of its attitude.
    CQVCCreature& guard = Make<CQVCCreature>({0.0f, 10.0f, 0.0f});
    Link<CQVSCreature>(guard);
    // Hostility comes from the attitude in the creature's conditions. The talker gets neither
    // conditions nor a server creature, and is offered talk.
    CQVCCreature::Conditions hostile;
    hostile.attitude = CQVSObject::kAttitudeHostile;
    guard.SetConditions(hostile);
    CQVCCreature& talker = Make<CQVCCreature>({2.0f, 10.0f, 0.0f});
    CQVCPlaceable& lockedChest = MakePlaceable({0.0f, 8.0f, 0.0f}, kSolidRow, true);
    // The inventory is on the server object, and it is what makes a placeable a container. The
    // locked flag is the client's own. The levers have server objects without an inventory.
    Link<CQVSPlaceable>(lockedChest).hasInventory = 1;
    lockedChest.GetFlags().locked = true;
    CQVCPlaceable& openChest = MakePlaceable({1.0f, 8.0f, 0.0f}, kSolidRow, true);
    Link<CQVSPlaceable>(openChest).hasInventory = 1;
    CQVCPlaceable& lever = MakePlaceable({2.0f, 8.0f, 0.0f}, kSolidRow, true);
    Link<CQVSPlaceable>(lever);
    CQVCPlaceable& plotLever = MakePlaceable({3.0f, 8.0f, 0.0f}, kSolidRow, true);
    Link<CQVSPlaceable>(plotLever);
    // The plot flag is the only difference from the other lever, and it removes the bash.
    plotLever.GetFlags().plot = true;
    CQVCDoor& lockedDoor = Make<CQVCDoor>({4.0f, 8.0f, 0.0f});
    lockedDoor.GetFlags().lockable = true;
    lockedDoor.GetFlags().locked = true;

    // Restriction removes attack and bash but leaves opening and using. A container offers bash
    // only while it is locked, a lever unless it is a plot one. The leader gets a single entry
    // with no action, which differs from the empty list of a hostile under restriction. The kind
    // does not depend on the restriction, and containers share theirs with doors.
    struct Case {
        const char* name;
        ObjectId target;
        std::int32_t restrictMode;
        std::vector<std::uint32_t> actions;
        // The kind the display remembers choices by.
        std::int32_t kind;
    };
    using Core_ = CClientAppCore;
    constexpr std::int32_t kDoorKind = CQVCObject::kTargetKindDoor;
    constexpr std::int32_t kOtherKind = CQVCObject::kTargetKindOther;
    constexpr std::int32_t kHostileKind = CQVCObject::kTargetKindHostile;
    const Case cases[] = {
        {"a hostile", guard.GetId(), 0, {Core_::kActionAttack}, kHostileKind},
        {"a hostile where fighting is restricted", guard.GetId(), 1, {}, kHostileKind},
        {"someone to talk to", talker.GetId(), 0, {Core_::kActionTalk}, kOtherKind},
        {"a locked container", lockedChest.GetId(), 0, {Core_::kActionOpenOrUsePlaceable, Core_::kActionBash},
         kDoorKind},
        {"an unlocked container", openChest.GetId(), 0, {Core_::kActionOpenOrUsePlaceable}, kDoorKind},
        {"a usable placeable", lever.GetId(), 0, {Core_::kActionOpenOrUsePlaceable, Core_::kActionBash}, kOtherKind},
        {"a usable placeable, restricted", lever.GetId(), 1, {Core_::kActionOpenOrUsePlaceable}, kOtherKind},
        {"a plot placeable", plotLever.GetId(), 0, {Core_::kActionOpenOrUsePlaceable}, kOtherKind},
        {"a locked door", lockedDoor.GetId(), 0, {Core_::kActionOpenDoor, Core_::kActionBash}, kDoorKind},
        {"the leader itself", m_player->GetId(), 0, {Core_::kActionNone}, kOtherKind},
    };
    for (const Case& c : cases) {
        // The mode is set on the server area that SetUp gave the client's area. It is written in
        // each case, so a restricted case does not leak into the next.
        m_serverArea->SetRestrictMode(c.restrictMode);
        Core().selectedTarget = c.target;
        Core().BuildTargetActions(m_app);
        std::vector<std::uint32_t> actions;
        for (const CQVCActionMenuEntry& entry : Core().targetActions) {
            actions.push_back(entry.actionId);
            // The entry without an action carries no target or callback to check.
            if (entry.actionId != Core_::kActionNone) {
                EXPECT_EQ(entry.target, c.target) << c.name;
                EXPECT_TRUE(entry.callback != nullptr) << c.name;
            }
        }
        // The order counts as well as the content, because a click performs the first entry.
        EXPECT_EQ(actions, c.actions) << c.name;
        CGameObject* const target = Core().GetGameObject(c.target);
        EXPECT_EQ(CQVCObject::GetActionTargetKind(m_player, target->AsClientObject()), c.kind) << c.name;
    }
    // The container's open reads "open", the lever's "use".
    Core().selectedTarget = openChest.GetId();
    // Both placeables are offered the same action id, so only the icon tells opening from using.
    Core().BuildTargetActions(m_app);
    EXPECT_EQ(Core().targetActions.at(0).icon, CResName("i_openplace"));
    Core().selectedTarget = lever.GetId();
    Core().BuildTargetActions(m_app);
    EXPECT_EQ(Core().targetActions.at(0).icon, CResName("i_useplace"));
}

TEST_F(PointerTest, TheCursorSelectsANearbyObjectAndShowsTheTargetsFirstAction)
{
    CQVCCreature& talker = Make<CQVCCreature>({0.0f, 10.0f, 0.0f});
    AddNearby(talker.GetId());
    // The talker is under the pointer but is not yet the target, so the cursor offers selection.
    // Once it is the target, the same hover shows the first of its actions.
    Core().UpdateHoverPick(m_app);
    ASSERT_EQ(Core().hoverId, talker.GetId());
    // Compared by texture name through the table, so the test does not depend on the cursor's
    // index.
    EXPECT_STREQ(kGuiCursorTextures[m_gui.cursor], "gui_mp_selectu");
    EXPECT_FALSE(m_gui.cursorPressed);

    Core().selectedTarget = talker.GetId();
    Core().UpdateHoverPick(m_app);
    EXPECT_STREQ(kGuiCursorTextures[m_gui.cursor], "gui_mp_talku");

    // Away from everything: the plain cursor.
    m_gui.pointerX = 10;
    // Near the corner the ray misses, and the talker, though still listed as nearby, is too far
    // from the pointer to be chosen.
    m_gui.pointerY = 10;
    Core().UpdateHoverPick(m_app);
    EXPECT_STREQ(kGuiCursorTextures[m_gui.cursor], "gui_mp_defaultu");
}

TEST_F(PointerTest, AClickOnTheTargetPerformsItsFirstActionButATouchSelectsItAgain)
{
    CQVCCreature& talker = Make<CQVCCreature>({0.0f, 10.0f, 0.0f});
    Core().selectedTarget = talker.GetId();
    Core().UpdateHoverPick(m_app);
    ASSERT_EQ(Core().hoverId, talker.GetId());
    // Only a game clicks in the world.
    auto server = std::make_unique<CServerExoApp>();
    // Whatever has been sent so far is dropped, so that the checks below count only what the
    // clicks send.
    Sent();

    // The second argument marks a touch. The press still notes that the pointer is over the world
    // and shows the pressed cursor, but arms no target, so the release can only select.
    Core().OnPointerPress(m_app, true);
    EXPECT_EQ(Core().pressedTarget, kInvalidObjectId) << "a touch never arms the click";
    EXPECT_EQ(Core().pointerOverWorld, 1);
    EXPECT_TRUE(m_gui.cursorPressed);
    Core().OnPointerRelease(m_app);
    EXPECT_FALSE(m_gui.cursorPressed);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Core().selectedTarget, talker.GetId()) << "selected again";

    // A release a control of the GUI takes is no click in the world, but it
    // is the GUI's all the same.
    m_gui.releaseTaken = true;
    Core().OnPointerPress(m_app, false);
    Core().OnPointerRelease(m_app);
    // Two, because the touch's release above was offered to the GUI as well. The GUI is asked
    // first, and the world acts only if it declines.
    EXPECT_EQ(m_gui.releases, 2);
    EXPECT_EQ(Core().pressedTarget, talker.GetId()) << "still armed";
    EXPECT_TRUE(Sent().empty());

    m_gui.releaseTaken = false;
    Core().OnPointerPress(m_app, false);
    // The press arms the hovered object only because it is already the target. The release
    // performs the action and disarms it.
    EXPECT_EQ(Core().pressedTarget, talker.GetId());
    Core().OnPointerRelease(m_app);
    EXPECT_EQ(Core().pressedTarget, kInvalidObjectId);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Only the three leading bytes are compared here. The whole talk record is checked in the test
    // of the commands.
    EXPECT_EQ(sent[0].substr(0, 3), (std::string{'p', 6, 8})) << "the talk";
    // One sound in all: neither the touch nor the release taken by the GUI played any.
    EXPECT_EQ(m_gui.sounds, (std::vector<std::int32_t>{6}));

    // A click on another object makes it the target.
    CQVCCreature& other = Make<CQVCCreature>({0.0f, 10.0f, 0.0f});
    // The old target leaves the spot that the new creature shares with it. The pick below must run
    // before the press, which would otherwise still use the old hover.
    talker.SetPosition({40.0f, -40.0f, 0.0f});
    Core().UpdateHoverPick(m_app);
    Core().OnPointerPress(m_app, false);
    Core().OnPointerRelease(m_app);
    // A first click on something that is not the target only selects it. It takes a second click
    // to perform an action, so nothing is sent.
    EXPECT_EQ(Core().selectedTarget, other.GetId());
    EXPECT_TRUE(Sent().empty());

    // Without a game the release is the GUI's alone.
    server.reset();
    // The press arms the target even without a game. It is the release that needs one, so the
    // target stays armed and no command goes out.
    Core().OnPointerPress(m_app, false);
    Core().OnPointerRelease(m_app);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Core().pressedTarget, other.GetId()) << "no click";
}

TEST_F(PointerTest, EachTargetActionSendsThePlayersCommand)
{
    CQVCCreature& talker = Make<CQVCCreature>({0.0f, 10.0f, 0.0f});
    CQVCDoor& door = Make<CQVCDoor>({1.0f, 10.0f, 0.0f});
    CQVCPlaceable& chest = MakePlaceable({2.0f, 10.0f, 0.0f}, kSolidRow, true);
    CQVCTrigger& mine = Make<CQVCTrigger>({3.0f, 10.0f, 0.0f});
    mine.SetTrap(true, 0);
    // The commands carry the object's id followed by a 32-bit zero.
    const auto id = [](const CQVCObject& object) { return U32(object.GetId()) + U32(0); };
    // Each expected record starts with the same two bytes and then the number of the command.
    // Attacking and both bashes share 2, and the two mine actions share 7 and differ only in their
    // second body byte, 0 or 101.
    const auto record = [](std::uint8_t minor, const std::string& body) {
        return std::string{'p', 6, static_cast<char>(minor)} + body;
    };
    using Callback = CQVCActionMenuEntry::Callback;
    // The callbacks belong to derived classes but are stored as pointers to members of the base.
    // Calling one is valid only if the object really is of that derived class, so each row must
    // pair the two correctly.
    struct Case {
        const char* name;
        CQVCObject* object;
        Callback callback;
        std::string sent;
    };
    const std::string noPoint = F32(0) + F32(0) + F32(0);
    const Case cases[] = {
        {"talk", &talker, static_cast<Callback>(&CQVCCreature::ActionTalk), record(8, id(talker))},
        {"attack", &talker, static_cast<Callback>(&CQVCCreature::ActionAttack), record(2, id(talker) + U16(0))},
        {"open a closed door", &door, static_cast<Callback>(&CQVCDoor::ActionOpenDoor),
         record(3, id(door) + U16(CQVCDoor::kCodeShownClosed))},
        {"bash a door", &door, static_cast<Callback>(&CQVCDoor::ActionBashDoor), record(2, id(door) + U16(0))},
        {"use a placeable", &chest, static_cast<Callback>(&CQVCPlaceable::ActionOpenOrUse), record(11, id(chest))},
        {"bash a placeable", &chest, static_cast<Callback>(&CQVCPlaceable::ActionBash),
         record(2, id(chest) + U16(0))},
        {"disable a mine", &mine, static_cast<Callback>(&CQVCTrigger::ActionDisableMine),
         record(7, U8(1) + U8(0) + id(mine) + noPoint)},
        {"recover a mine", &mine, static_cast<Callback>(&CQVCTrigger::ActionRecoverMine),
         record(7, U8(1) + U8(101) + id(mine) + noPoint)},
    };
    Sent();
    for (const Case& c : cases) {
        (c.object->*c.callback)(m_app, 0, m_player);
        // Exactly one record per action. Since Sent empties the capture, a stray second record
        // would fail its own row and not the next one.
        EXPECT_EQ(Sent(), std::vector<std::string>{c.sent}) << c.name;
    }
    // A door shown open takes the other code.
    door.PlayAnimation(CQVCDoor::kAnimationOpenOneWay, 0, 0);
    // The command stays the same, but its code follows the door's animation. The table's row was
    // sent while the door was shown closed.
    door.ActionOpenDoor(m_app, CClientAppCore::kActionOpenDoor, m_player);
    EXPECT_EQ(Sent(), std::vector<std::string>{record(3, id(door) + U16(CQVCDoor::kCodeShownOpen))});

    // A mine the leader has the skill for: disarmed first, then recovered.
    Core().selectedTarget = mine.GetId();
    // The offer depends on the leader's skill, here rank 4 in skill 1. The callbacks above were
    // called directly, without going through this choice.
    m_player->GetStats().SetSkillRank(1, 4);
    Core().BuildTargetActions(m_app);
    // An assertion that ends the test, because the two lines below index the list.
    ASSERT_EQ(Core().targetActions.size(), 2u);
    EXPECT_EQ(Core().targetActions[0].actionId, CClientAppCore::kActionDisableMine);
    EXPECT_EQ(Core().targetActions[1].actionId, CClientAppCore::kActionRecoverMine);
}

} // namespace
