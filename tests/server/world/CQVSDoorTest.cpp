/*
 * Checks how a door loads, saves, opens, blocks movement, gets destroyed and sends the player to
 * another module. A typical test describes a template, has it written as a resource and read back
 * into a door standing in the area, then sends events through HandleEvent or sets the state
 * directly. The outcome is read from the door, the scripts the AI master started, the queued
 * events and the client link. That link also steers the door: its flags decide whether a swing has
 * to finish first and whether a transition may start. Table rows, scripts, walkmeshes and the
 * module are set up before the first door is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datatools/DoorBuilder.h"
#include "datatools/GffBuilder.h"
#include "datatools/WalkmeshBuilder.h"
#include "server/world/CQVCollisionMesh.h"
#include "exobase/CExoSystem.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/commands/CScriptEventData.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/EffectFixture.h"
#include "server/world/CQVDoorSurfaceMesh.h"
#include "server/world/CQVSDoor.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// Rows of the door tables.
constexpr std::uint8_t kGateRow = 1;
constexpr std::uint8_t kBustedRow = 2;
constexpr std::uint32_t kHiddenType = 3;
constexpr std::uint8_t kDartTrap = 4;
constexpr std::uint16_t kResourceTypeGit = 2023;

// The client link of the door tests: whether the party stands together,
// how often the fade panel was taken away, and whether the client shows the
// doors (then one copy stands for them all).
class DoorClientLink : public AreaClientLink {
public:
    bool IsPartyGatheredAroundPlayer() const override { return gathered; }
    void RemoveFadePanel() override { ++fadePanelsRemoved; }
    // Both arguments are ignored, so a door and the door linked to it count as shown together.
    // With shown false the result is null, and a door takes its new state without waiting for a
    // swing.
    CGameObject* FindClientObject(ObjectId, CGameObject*) override { return shown ? &copy : nullptr; }

    bool gathered = true;
    int fadePanelsRemoved = 0;
    bool shown = false;
    CGameObject copy{kObjectTypeDoor, kInvalidObjectId};
};

class DoorTest : public EffectFixture {
protected:
    // The order matters: table cells are filled before LoadRules is called, the walkmesh files are
    // written before their folder becomes a resource source, and the module exists before Gate
    // enters a tag in it.
    void SetUp() override
    {
        EffectFixture::SetUp();
        // Takes the place of the link the base set-up works with, so it has to come after that
        // set-up.
        SetServerClientLink(&m_doorLink);
        SetCells("genericdoors", kGateRow, {{"ModelName", "tw_gate"}, {"PreciseUse", "1"}});
        SetCells("genericdoors", kBustedRow, {{"ModelName", "tw_gate"}, {"StaticAnim", "BUSTED"}});
        SetCells("doortypes", kHiddenType, {{"Model", "tw_gate"}, {"VisibleModel", "0"}});
        // A template with this trap type gets t_darts as its trap script from the row; the
        // template itself need not name it.
        SetCells("traps", kDartTrap, {{"MineScript", "t_darts"}});
        LoadRules();
        // The scripts the tests expect to see started need a file. t_disarm is absent because a
        // test merely compares its name.
        for (const char* script : {"t_open", "t_close", "t_click", "t_fail", "t_darts", "k_trg_transfail"}) {
            AddScript(script);
        }
        // One text is written under three names, the model name followed by 0, 1 or 2. The files
        // are identical, so a move that passes an open door but not a closed one is not explained
        // by different file contents.
        const std::string walkmesh = DataTools::BuildDoorWalkmeshText(1.0f, 2.0f);
        const CExoText extension = GetExoSystem()->GetExtensionOfType(CResDZN::kDoorType);
        for (const char* state : {"tw_gate0", "tw_gate1", "tw_gate2"}) {
            Write(std::string("walkmeshes/") + state + "." + extension.GetChars(), walkmesh);
        }
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:walkmeshes"));
        Core().module = std::make_unique<CQVSModule>();
        MakeArea("tw_yard");
    }

    void TearDown() override
    {
        // Puts the base fixture's link back first, so the server no longer points at m_doorLink
        // when this fixture's members are destroyed.
        SetServerClientLink(&m_areaLink);
        EffectFixture::TearDown();
    }

    // Writes a field file into the served folder under a fresh name.
    std::string Serve(const char* extension, const std::string& bytes)
    {
        // The counter goes up before use, giving tw_file1, tw_file2 and so on, so two files served
        // in one test never share a resource name.
        const std::string name = "tw_file" + std::to_string(++m_files);
        Write("files/" + name + "." + extension, bytes);
        EXPECT_TRUE(Manager().AddDirectorySource("ARC:files"));
        return name;
    }

    // A door read from the template's fields, placed at the position.
    CQVSDoor& LoadDoor(const GffStruct& fields, const Vector& position = {5.0f, 5.0f, 0.0f})
    {
        // The fields take the whole loading route: built into GFF bytes, written as a .utd file,
        // then found again by resource name. A test therefore covers the parsing as well as the
        // values.
        const std::string name = Serve("utd", DataTools::BuildGff("UTD ", fields));
        auto door = std::make_unique<CQVSDoor>();
        // An ASSERT cannot stand here because it returns without a value and this method returns a
        // reference. After a failed read the test is marked as failed but goes on with the door.
        EXPECT_EQ(door->ReadTemplate(CResName(name.c_str())), 1);
        door->AddToArea(m_area.get(), position, 0);
        // Taken before the move, which leaves the local pointer empty. The door itself stays at
        // the same address, and m_objects keeps it alive for the rest of the test.
        CQVSDoor& made = *door;
        m_objects.push_back(std::move(door));
        return made;
    }

    CQVSDoor& Gate(const std::string& tag = "tw_gate", const Vector& position = {5.0f, 5.0f, 0.0f})
    {
        DataTools::DoorTemplate gate;
        gate.tag = tag;
        gate.genericType = kGateRow;
        gate.scripts = {{"OnOpen", "t_open"}, {"OnClosed", "t_close"}, {"OnClick", "t_click"},
                        {"OnFailToOpen", "t_fail"}};
        CQVSDoor& door = LoadDoor(DataTools::DoorTemplateStruct(gate), position);
        // Enters the gate under its tag so that another door's linkedTo can find it. The tag is
        // read from the door, not from the argument, because loading turns it into lower case.
        m_server->GetModule()->AddTaggedObject(door.tag, door.GetId());
        return door;
    }

    CQVSCreature& Hero(const Vector& position)
    {
        // Two things make the hero someone who can use a transition: the player character mark and
        // being the creature the player controls. A creature from plain Make has neither, which is
        // what the stranger in the transition test relies on.
        CQVSCreature& hero = Make<CQVSCreature>(position.x);
        hero.SetPosition(position, 0, 1);
        hero.SetPlayerCharacter(1);
        Player().SetControlledCreature(hero.GetId());
        return hero;
    }

    static CScriptEventData* ScriptEvent(std::uint16_t type, ObjectId object = kInvalidObjectId, std::int32_t value = 0)
    {
        // Slot 0 holds the object and the value. The tests hand the new event straight to
        // HandleEvent and do not delete it, so each click builds its own.
        auto* event = new CScriptEventData();
        event->eventType = type;
        event->SetObjectId(0, object);
        event->SetInt(0, value);
        return event;
    }

    // The object's entry among the area's blocking boxes; -1 when none.
    std::int32_t BoxIndex(ObjectId id) const
    {
        for (std::int32_t index = 0; index < m_area->GetBlockingBoxCount(); ++index) {
            if (m_area->GetBlockingBoxId(index) == id) {
                return index;
            }
        }
        return -1;
    }

    // Names come in starting order, each followed by a comma, so a single script reads "t_open,".
    // Clear the list first to see what one event started.
    std::string Started() { return AIMaster().GetStartedScripts().GetChars(); }

    DoorClientLink m_doorLink;
    int m_files = 0;
};

TEST_F(DoorTest, TemplateFieldsLoadAndSaveBack)
{
    DataTools::DoorTemplate gate;
    // Mixed case on purpose: the loaded tag is expected as "tw_gate".
    gate.tag = "TW_Gate";
    gate.name = "Gate";
    gate.genericType = kGateRow;
    gate.hitPoints = 25;
    gate.openLockDC = 18;
    gate.keyName = "tw_gate_key";
    gate.locked = 1;
    gate.trapFlag = 1;
    gate.trapType = kDartTrap;
    gate.loadScreenId = 7;
    gate.scripts = {{"OnOpen", "t_open"}, {"OnDisarm", "t_disarm"}};
    GffStruct fields = DataTools::DoorTemplateStruct(gate);
    fields.fields.push_back(GffField::UInt16("PortraitId", 0));
    // Becomes a resistance effect on the loaded door: integer 0 is the mask 0x3FFF, its lowest 14
    // bits set, and integer 1 is the amount, 5.
    fields.fields.push_back(GffField::UInt8("Hardness", 5));
    fields.fields.push_back(GffField::Float("Bearing", 1.5f));
    CQVSDoor& door = LoadDoor(fields);

    EXPECT_EQ(door.tag, "tw_gate");
    EXPECT_EQ(door.GetPortraitId(), CQVSDoor::kDefaultPortrait) << "portrait 0 is the door portrait";
    EXPECT_EQ(door.preciseUse, 1) << "from the generic row";
    EXPECT_EQ(door.trap.trapScript, "t_darts") << "the trap's script from its row";
    EXPECT_EQ(door.scripts[CQVSDoor::kOnOpen], "t_open");
    // A hook the template's script list leaves out reads "default", not an empty name.
    EXPECT_EQ(door.scripts[CQVSDoor::kOnClick], "default");
    ASSERT_EQ(door.GetEffectCount(), 1) << "hardness resists every damage type";
    EXPECT_EQ(door.GetEffect(0)->type, 2);
    EXPECT_EQ(door.GetEffect(0)->GetInt(0), 0x3FFF);
    EXPECT_EQ(door.GetEffect(0)->GetInt(1), 5);
    EXPECT_EQ(door.GetFootprintCornerCount(), 4);

    // Temporary hit points stay with their effects, out of the saved field.
    door.temporaryHitPoints = 9;
    CResGFF saved;
    CResGFFStruct root;
    ASSERT_TRUE(saved.CreateEmpty(root, "GIT "));
    ASSERT_EQ(door.SaveToGff(saved, root), 1);
    bool found = false;
    // The door has 25 hit points plus 9 temporary ones. Reading 34 here would mean the temporary
    // points had been saved, and they would stay for good after a reload.
    EXPECT_EQ(saved.ReadInt16(root, "CurrentHP", found, 0), 25);

    CQVSDoor reloaded;
    reloaded.ReadFields(saved, root, 0);
    EXPECT_EQ(reloaded.tag, "tw_gate");
    EXPECT_EQ(reloaded.maxHitPoints, 25);
    EXPECT_EQ(reloaded.GetHitPointsLeft(1), 25);
    EXPECT_EQ(reloaded.lock.locked, 1);
    EXPECT_EQ(reloaded.lock.openLockDC, 18);
    EXPECT_EQ(reloaded.lock.keyName, "tw_gate_key");
    EXPECT_EQ(reloaded.trap.trapFlag, 1);
    EXPECT_EQ(reloaded.trap.disarmScript, "t_disarm");
    EXPECT_EQ(reloaded.loadScreenId, 7);
    EXPECT_FLOAT_EQ(reloaded.bearing, 1.5f);
    EXPECT_EQ(reloaded.GetPortraitId(), CQVSDoor::kDefaultPortrait);
    EXPECT_EQ(reloaded.GetFirstNameText(), "Gate");
    // A count of 2 would mean hardness was restored twice, once from its field and once from a
    // saved effect.
    ASSERT_EQ(reloaded.GetEffectCount(), 1) << "the hardness comes back from the field, not the save";
}

TEST_F(DoorTest, LoadedStatesFollowTheModelAndTheStaticRow)
{
    // The saved open state 1 loses to the doortypes row, whose VisibleModel is 0: the door loads
    // as destroyed and plot. It still does not count as dead.
    GffStruct hidden = DataTools::DoorTemplateStruct({.tag = "hidden", .appearance = kHiddenType, .openState = 1});
    CQVSDoor& door = LoadDoor(hidden);
    EXPECT_EQ(door.GetOpenState(), CQVSDoor::kStateDestroyed);
    EXPECT_EQ(door.GetPendingOpenState(), CQVSDoor::kStateDestroyed);
    EXPECT_EQ(door.GetAnimation(), CQVSDoor::kAnimationDestroyed);
    EXPECT_EQ(door.plot, 1);
    EXPECT_EQ(door.IsDead(), 0);

    GffStruct open = DataTools::DoorTemplateStruct({.tag = "open", .genericType = kGateRow, .openState = 2});
    CQVSDoor& ajar = LoadDoor(open);
    EXPECT_EQ(ajar.GetOpenState(), CQVSDoor::kStateOpen2);
    EXPECT_EQ(ajar.GetAnimation(), CQVSDoor::kAnimationOpen2);
    EXPECT_EQ(ajar.plot, 0);

    GffStruct busted =
        DataTools::DoorTemplateStruct({.tag = "busted", .genericType = kBustedRow, .isStatic = std::uint8_t{1}});
    CQVSDoor& wreck = LoadDoor(busted);
    EXPECT_EQ(wreck.GetAnimation(), CQVSDoor::kAnimationBusted);
    EXPECT_EQ(wreck.plot, 1) << "a static door is plot";
    wreck.TakeDamage(50);
    // The 10 is what the door loaded with, since this test sets no hit points. The 50 points of
    // damage would otherwise have used them up.
    EXPECT_EQ(wreck.GetHitPointsLeft(1), 10) << "plot doors take no damage";

    GffStruct invulnerable = DataTools::DoorTemplateStruct({.tag = "guarded", .plot = std::uint8_t{1}});
    // Both fields are now present with opposite values, Plot 1 and Invulnerable 0, so the loaded
    // value shows which one was used.
    invulnerable.fields.push_back(GffField::UInt8("Invulnerable", 0));
    EXPECT_EQ(LoadDoor(invulnerable).plot, 0) << "\"Invulnerable\" comes before \"Plot\"";
}

TEST_F(DoorTest, TransitionNamesMustBeResourceNames)
{
    // Both names hold path characters, which a resource name cannot have, so they load as empty.
    // The flags are kept: the door remains an area transition, just one without a target.
    GffStruct entry = DataTools::DoorTemplateStruct(
        {.tag = "exit", .linkedToFlags = 2, .linkedTo = "../wp", .linkedToModule = "mods/away"});
    CQVSDoor& door = LoadDoor(entry);
    EXPECT_EQ(door.IsAreaTransition(), 1);
    EXPECT_EQ(door.linkedTo, "");
    EXPECT_EQ(door.linkedToModule, "");

    GffStruct plain = DataTools::DoorTemplateStruct(
        {.tag = "exit2", .linkedToFlags = 2, .linkedTo = "wp_tw_start", .linkedToModule = "zel_tidewater"});
    CQVSDoor& other = LoadDoor(plain);
    EXPECT_EQ(other.linkedTo, "wp_tw_start");
    EXPECT_EQ(other.linkedToModule, "zel_tidewater");
}

TEST_F(DoorTest, InstanceEntriesNameTheirTemplateAndOverrideTheTransition)
{
    Write("templates/tw_gate.utd", DataTools::BuildDoorTemplate({.tag = "tw_gate",
                                                                  .genericType = kGateRow,
                                                                  .linkedToFlags = 1,
                                                                  .linkedTo = "elsewhere",
                                                                  .linkedToModule = "tw_far"}));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:templates"));
    // Loads an entry as an area file would hold it and returns null when LoadFromGff reports 0.
    // The file object ends with the call, so the returned door may not depend on it.
    const auto load = [this](const GffStruct& entry) {
        const std::string name = Serve("git", DataTools::BuildGff("GIT ", entry));
        CResGFF file(kResourceTypeGit, CExoText("GIT "), CResName(name.c_str()));
        CResGFFStruct root;
        EXPECT_TRUE(file.GetRootStruct(root));
        auto door = std::make_unique<CQVSDoor>();
        return door->LoadFromGff(file, root, 1) != 0 ? std::move(door) : nullptr;
    };
    EXPECT_EQ(load(GffStruct{8, {GffField::ResName("TemplateResRef", "tw_missing")}}), nullptr);
    EXPECT_EQ(load(GffStruct{8, {GffField::Text("Tag", "tw_gate")}}), nullptr) << "no template named";

    // The template links to "elsewhere" in tw_far with flag 1. The entry gives flag 2 and wp_dock
    // but no module, so the module has to end up empty; keeping tw_far would mix two destinations.
    const std::unique_ptr<CQVSDoor> door =
        load(GffStruct{8, {GffField::ResName("TemplateResRef", "tw_gate"), GffField::UInt8("LinkedToFlags", 2),
                           GffField::Text("LinkedTo", "wp_dock")}});
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->linkedToFlags, 2);
    EXPECT_EQ(door->linkedTo, "wp_dock");
    EXPECT_EQ(door->linkedToModule, "") << "the entry's transition replaces the template's";
    // The door has to be alive for this lookup, which is why the test holds on to the pointer.
    // Loading the entry made the tag known without a call to AddTaggedObject here.
    EXPECT_EQ(m_server->GetModule()->GetObjectByTag(CExoText("tw_gate"), 0), door->GetId());
}

TEST_F(DoorTest, OpeningSwingsAwayFromTheOpenerAndTakesTheLinkedDoor)
{
    // With a client showing the door, opening sets just the pending state and the animation. The
    // actual state waits for CommitOpenState.
    m_doorLink.shown = true;
    CQVSDoor& door = Gate("tw_gate");
    CQVSDoor& linked = Gate("tw_far_gate", {20.0f, 5.0f, 0.0f});
    door.linkedToFlags = CQVSDoor::kLinkedToDoor;
    // Written in another case than the tag tw_far_gate: the link has to be found all the same.
    door.linkedTo = "TW_Far_Gate";
    door.SetOrientationQuaternion(Quaternion());
    ASSERT_NEAR(door.GetOrientation().y, 1.0f, 1e-6f);

    // The door at (5, 5) faces +y, so the openers' offsets along the facing are +1, -1 and 0. A
    // positive offset gives kStateOpen1; zero is treated like standing behind and gives
    // kStateOpen2.
    const struct {
        const char* what;
        Vector at;
        std::uint8_t side;
    } cases[] = {
        {"in front of the facing", {5.0f, 6.0f, 0.0f}, CQVSDoor::kStateOpen1},
        {"behind", {5.0f, 4.0f, 0.0f}, CQVSDoor::kStateOpen2},
        {"exactly in the door's plane", {7.0f, 5.0f, 0.0f}, CQVSDoor::kStateOpen2},
    };
    for (const auto& c : cases) {
        CQVSCreature& opener = Make<CQVSCreature>(c.at.x);
        opener.SetPosition(c.at, 0, 1);
        AIMaster().ClearStartedScripts();
        // The swing is never committed inside the loop, so the door still counts as closed when
        // the next opener arrives and can be opened again without a close in between.
        door.HandleEvent(kEventOpenObject, opener.GetId(), nullptr, kDay, kTime);
        EXPECT_EQ(door.GetPendingOpenState(), c.side) << c.what;
        EXPECT_EQ(door.GetAnimation(), CQVSDoor::AnimationOfState(c.side)) << c.what;
        EXPECT_EQ(door.GetOpenState(), CQVSDoor::kStateClosed) << "until the swing ends: " << c.what;
        EXPECT_EQ(linked.GetPendingOpenState(), c.side) << c.what;
        EXPECT_EQ(door.lastOpenedBy, opener.GetId());
        // Both gates carry t_open, yet one name is expected: the linked door follows the swing
        // without running its own script.
        EXPECT_EQ(Started(), "t_open,") << c.what;
    }
    EXPECT_EQ(door.transitionTargetId, linked.GetId());
    // Ends the swing by hand. The last opener stood in the door's plane, so the pending state that
    // becomes the actual one is kStateOpen2.
    door.CommitOpenState();
    EXPECT_EQ(door.GetOpenState(), CQVSDoor::kStateOpen2);

    door.HandleEvent(kEventCloseObject, kInvalidObjectId, nullptr, kDay, kTime);
    EXPECT_EQ(door.GetPendingOpenState(), CQVSDoor::kStateClosed);
    EXPECT_EQ(linked.GetPendingOpenState(), CQVSDoor::kStateClosed);
    EXPECT_EQ(door.GetAnimation(), CQVSDoor::kAnimationClosed);
}

TEST_F(DoorTest, ADoorNoClientShowsIsInItsNewStateAtOnce)
{
    CQVSDoor& door = Gate("tw_gate");
    CQVSDoor& linked = Gate("tw_far_gate", {20.0f, 5.0f, 0.0f});
    door.linkedToFlags = CQVSDoor::kLinkedToDoor;
    door.linkedTo = "tw_far_gate";
    door.SetOrientationQuaternion(Quaternion());
    CQVSCreature& opener = Make<CQVSCreature>(5.0f);
    opener.SetPosition({5.0f, 6.0f, 0.0f}, 0, 1);

    // The link's shown flag is left false here, so neither door has a copy on the client and both
    // states change within this call.
    door.HandleEvent(kEventOpenObject, opener.GetId(), nullptr, kDay, kTime);
    EXPECT_EQ(door.GetOpenState(), CQVSDoor::kStateOpen1) << "no swing to wait for";
    EXPECT_EQ(linked.GetOpenState(), CQVSDoor::kStateOpen1);
    CQVMoveContact contact;
    // The move runs along x = 5.5 from y = 4 to y = 6, straight through the doorway at y = 5. The
    // result is 1 for a free way and 0 for a blocked one.
    EXPECT_EQ(door.TestCylinderMove({5.5f, 4.0f, 0.0f}, {5.5f, 6.0f, 0.0f}, &contact, 0.0f, 1.8f, 0.3f), 1)
        << "the doorway is clear";
    door.HandleEvent(kEventCloseObject, kInvalidObjectId, nullptr, kDay, kTime);
    EXPECT_EQ(door.GetOpenState(), CQVSDoor::kStateClosed);
    EXPECT_EQ(linked.GetOpenState(), CQVSDoor::kStateClosed);
}

TEST_F(DoorTest, FootprintAndWalkmeshFollowTheState)
{
    CQVSDoor& door = Gate();
    EXPECT_EQ(door.ContainsPoint(5.5f, 5.05f), 1) << "in the closed leaf";
    // Half a metre in front of the door, still on the same x: the footprint covers the thin leaf,
    // not the space it swings through.
    EXPECT_EQ(door.ContainsPoint(5.5f, 5.5f), 0);
    CQVMoveContact contact;
    EXPECT_EQ(door.TestCylinderMove({5.5f, 4.0f, 0.0f}, {5.5f, 6.0f, 0.0f}, &contact, 0.0f, 1.8f, 0.3f), 0);
    door.SetOpenState(CQVSDoor::kStateOpen1, 0);
    EXPECT_EQ(door.TestCylinderMove({5.5f, 4.0f, 0.0f}, {5.5f, 6.0f, 0.0f}, &contact, 0.0f, 1.8f, 0.3f), 1)
        << "the doorway is clear";
    // Passing through is not the same for open and destroyed: with no walkmesh for this state the
    // same move that was free a moment ago gives 0.
    door.SetOpenState(CQVSDoor::kStateDestroyed, 0);
    EXPECT_EQ(door.TestCylinderMove({5.5f, 4.0f, 0.0f}, {5.5f, 6.0f, 0.0f}, &contact, 0.0f, 1.8f, 0.3f), 0)
        << "no walkmesh counts as blocked";
}

TEST_F(DoorTest, DestroyingDeletesAPlainDoorButLeavesATransition)
{
    // Made with new and kept out of m_objects, because the destroy event deletes the door. An
    // owner here would delete it a second time.
    auto* plain = new CQVSDoor();
    // Kept because the pointer is dangling after the second destroy event; from then on the door
    // can be looked up by id alone.
    const ObjectId plainId = plain->GetId();
    plain->AddToArea(m_area.get(), {3.0f, 3.0f, 0.0f}, 0);
    plain->destroyable = 0;
    plain->HandleEvent(kEventDestroyObject, kInvalidObjectId, nullptr, kDay, kTime);
    ASSERT_EQ(m_server->FindDoor(plainId), plain) << "an object that may not be destroyed stays";
    plain->destroyable = 1;
    plain->HandleEvent(kEventDestroyObject, kInvalidObjectId, nullptr, kDay, kTime);
    EXPECT_EQ(m_server->FindDoor(plainId), nullptr);

    CQVSDoor& exit = Gate();
    // The link is what spares this door: the same event that deleted the plain one leaves the
    // object alive and just moves it to the destroyed state.
    exit.linkedToFlags = CQVSDoor::kLinkedToWaypoint;
    // Makes sure there was a box to begin with; without this, the -1 found after the event would
    // prove nothing.
    ASSERT_EQ(BoxIndex(exit.GetId()) >= 0, true);
    exit.HandleEvent(kEventDestroyObject, kInvalidObjectId, nullptr, kDay, kTime);
    EXPECT_EQ(m_server->FindDoor(exit.GetId()), &exit);
    EXPECT_LT(BoxIndex(exit.GetId()), 0) << "its box left the area";
    EXPECT_EQ(exit.GetPendingOpenState(), CQVSDoor::kStateDestroyed);
    EXPECT_EQ(exit.GetAnimation(), CQVSDoor::kAnimationDestroyed);
}

TEST_F(DoorTest, ATransitionClickFadesThenChangesTheModule)
{
    CQVSDoor& door = Gate();
    door.linkedToFlags = CQVSDoor::kLinkedToWaypoint;
    door.linkedTo = "wp_dock";
    door.linkedToModule = "tw_far";
    CQVSCreature& hero = Hero({5.0f, 4.0f, 0.0f});

    door.HandleEvent(kEventSignalEvent, hero.GetId(), ScriptEvent(ScriptEventType::kClicked, hero.GetId()), kDay,
                     kTime);
    ASSERT_EQ(m_area->IsTransitionPending(), 1);
    const std::uint8_t transition = m_area->GetCurrentTransitionId();
    EXPECT_NE(transition, 0);
    EXPECT_EQ(m_doorLink.fades, std::vector<float>{0.5f});
    // The click changes no module yet. It starts a fade of 0.5 seconds and leaves one event in the
    // queue that does the rest.
    EXPECT_EQ(QueuedEvents().size(), 1u);

    // A second click while the screen fades is dropped.
    door.HandleEvent(kEventSignalEvent, hero.GetId(), ScriptEvent(ScriptEventType::kClicked, hero.GetId()), kDay,
                     kTime + 100);
    EXPECT_EQ(m_area->IsTransitionPending(), 1);
    // A second event here would run the module change twice for one passage.
    EXPECT_EQ(QueuedEvents().size(), 1u);
    EXPECT_EQ(m_server->IsModuleChangePending(), 0);

    // The fade of 0.5 seconds is 500 on the world clock, so the queued event becomes due exactly
    // now.
    SetWorldTime(kDay, kTime + 500);
    RunDueEvents();
    EXPECT_EQ(m_area->IsTransitionPending(), 0);
    // The door merely files the request: the server holds the module name and the waypoint, and
    // the change is still pending after the event has run.
    EXPECT_EQ(m_server->IsModuleChangePending(), 1);
    EXPECT_EQ(m_server->GetNextModuleName(), "tw_far");
    EXPECT_EQ(m_server->GetNextModuleWaypoint(), "wp_dock");
}

TEST_F(DoorTest, TransitionClicksThatCannotPass)
{
    CQVSDoor& door = Gate();
    door.linkedToFlags = CQVSDoor::kLinkedToWaypoint;
    door.linkedToModule = "tw_far";
    CQVSCreature& hero = Hero({5.0f, 4.0f, 0.0f});
    CQVSCreature& stranger = Make<CQVSCreature>(6.0f);

    door.HandleEvent(kEventSignalEvent, stranger.GetId(), ScriptEvent(ScriptEventType::kClicked, stranger.GetId()),
                     kDay, kTime);
    EXPECT_EQ(m_area->IsTransitionPending(), 0) << "only the player's character or the party leader passes";

    m_doorLink.gathered = false;
    AIMaster().ClearStartedScripts();
    door.HandleEvent(kEventSignalEvent, hero.GetId(), ScriptEvent(ScriptEventType::kClicked, hero.GetId()), kDay,
                     kTime);
    // The refused click runs the failure script and leaves no transition pending, so the next
    // click in this test can start one.
    EXPECT_EQ(Started(), "k_trg_transfail,") << "a scattered party";
    EXPECT_EQ(m_area->IsTransitionPending(), 0);

    // A character that falls while the screen fades calls the change off.
    m_doorLink.gathered = true;
    door.HandleEvent(kEventSignalEvent, hero.GetId(), ScriptEvent(ScriptEventType::kClicked, hero.GetId()), kDay,
                     kTime);
    // Set after the click was accepted and before the event is due, which shows that the
    // character's condition is looked at again when the fade ends.
    hero.hitPoints = -20;
    SetWorldTime(kDay, kTime + 500);
    RunDueEvents();
    // The panel has to go, or the player would be left behind a faded screen in a module that does
    // not change. The count of 1 also shows that the scattered party's click removed none.
    EXPECT_EQ(m_doorLink.fadePanelsRemoved, 1);
    EXPECT_EQ(m_server->IsModuleChangePending(), 0);
    EXPECT_EQ(m_area->IsTransitionPending(), 0);
}

TEST_F(DoorTest, APlainClickRunsTheScriptWithTheLoadingScreen)
{
    CQVSDoor& door = Gate();
    // The gate has no link flags, so the click leads to its OnClick script instead of a fade. The
    // door's loading screen is still passed on to the player.
    door.loadScreenId = 12;
    CQVSCreature& hero = Hero({5.0f, 4.0f, 0.0f});
    AIMaster().ClearStartedScripts();
    door.HandleEvent(kEventSignalEvent, hero.GetId(), ScriptEvent(ScriptEventType::kClicked, hero.GetId()), kDay,
                     kTime);
    EXPECT_EQ(Started(), "t_click,");
    EXPECT_EQ(door.lastClickedBy, hero.GetId());
    EXPECT_EQ(Player().transitionLoadScreenId, 12);
}

TEST_F(DoorTest, AFailedOpeningOfALockedDoorTellsTheCreature)
{
    CQVSDoor& door = Gate();
    CQVSCreature& hero = Hero({5.0f, 4.0f, 0.0f});
    // Called for its effect and not its result: messages from the set-up are taken out, so the
    // next reading belongs to the door.
    Feedback();
    // This event carries no object, so the creature is known just from the caller's id. It is
    // recorded in lastClickedBy even though the door is unlocked.
    door.HandleEvent(kEventSignalEvent, hero.GetId(), ScriptEvent(ScriptEventType::kFailedToOpen), kDay, kTime);
    EXPECT_EQ(door.lastClickedBy, hero.GetId());
    EXPECT_TRUE(Feedback().empty()) << "an unlocked door says nothing";

    door.lock.locked = 1;
    // The first failed opening may have left names in the list; clearing it ties t_fail to the
    // locked case.
    AIMaster().ClearStartedScripts();
    door.HandleEvent(kEventSignalEvent, hero.GetId(), ScriptEvent(ScriptEventType::kFailedToOpen), kDay, kTime);
    EXPECT_EQ(Started(), "t_fail,");
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{13});
}

} // namespace
