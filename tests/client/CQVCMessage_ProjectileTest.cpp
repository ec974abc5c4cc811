// The server's projectiles on the client: a spell's launch with its proxy
// target, its projectile and the four more of a split path, and a weapon's
// shot from the shooter's muzzle or its weapon's, with the force shield's
// radius; the flights land and leave, and what is refused shows nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BareAreaModule.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaDescription.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCProjectile.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "render/models/Model.h"
#include "render/models/ModelTestSupport.h"
#include "server/app/ServerCoreFixture.h"
#include "support/ScopedRules.h"
#include "support/ServerRecord.h"

namespace {

using DataTools::SetCells;
using Record = Zel::Test::ServerRecord;

// Projectile messages share this major; the records below use minor 1 for a spell's launch and
// minor 2 for a weapon's shot.
constexpr std::uint8_t kMajor = 34;
// The spell rows are filled in SetUp under these numbers, as is the ammunition row of kBlaster.
constexpr std::int32_t kBoltSpell = 3;
constexpr std::int32_t kSplitSpell = 4;
constexpr std::uint8_t kBlaster = 2;
constexpr std::uint32_t kShooter = 0x80000010;
constexpr std::uint32_t kTarget = 0x80000011;
// No test makes an object with this id, so it stands for a target or shooter the client lacks.
constexpr std::uint32_t kUnknown = 0x80000099;
// The shield row written in SetUp names the looks 3 and 4, so 7 matches neither.
constexpr std::uint16_t kShieldedLook = 7;

// A cube whose root gets one extra child per name, all at the same offset. The names are what the
// projectile code looks for when it picks a muzzle or an impact point.
DataTools::ModelSpec ModelWithNodes(const char* name, const std::vector<const char*>& nodes)
{
    DataTools::ModelSpec model = DataTools::CubeModel(name);
    for (const char* node : nodes) {
        // The child's index is the size of the list before the node is appended, so this line has
        // to come before the push_back.
        model.nodes[0].children.push_back(static_cast<int>(model.nodes.size()));
        DataTools::ModelNodeSpec hook;
        hook.name = node;
        hook.position = {0.5f, 0.0f, 1.0f};
        model.nodes.push_back(hook);
    }
    return model;
}

// The tests build a server record byte by byte, pass it to Dispatch and then look at which
// creatures and projectiles the area holds. Time moves only when a test calls Update on a
// projectile or UpdatePresences on the area, so flights and fades can be checked at chosen
// moments.
class ClientProjectileTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        SetCells(set.tables["spells"].table, kBoltSpell,
                 {{"Label", "Bolt"}, {"Proj", "1"}, {"ProjModel", "zt_spark"}, {"ProjType", "ballistic"}});
        // This row names no ProjType, unlike the bolt's, so the split path has to come from the
        // launch record.
        SetCells(set.tables["spells"].table, kSplitSpell,
                 {{"Label", "Split"}, {"Proj", "1"}, {"ProjModel", "zt_spark"}});
        SetCells(set.tables["ammunitiontypes"].table, kBlaster,
                 {{"Label", "blaster"}, {"Model1", "zt_bolt"}, {"ImpactSound1", "zt_hit"}, {"ShotSound1", "zt_shot"},
                  {"MuzzleFlash", "zt_flash"}});
        // No appearance of the row is the target's: the fifth radius. A
        // target without a shield effect reads row 0.
        SetCells(set.tables["forceshields"].table, 0,
                 {{"Label", "shield"}, {"Appearance_01", "3"}, {"Appearance_02", "4"}, {"Radius_01", "0.25"},
                  {"Radius_05", "0.75"}});
        Zel::Test::WriteRuleTables(m_folder / "rules", set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        // Made after the tables are written and their folder is a source, so that the rules hold
        // the rows set above.
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        // The node names decide the muzzle tests: "zt_shooter" has "rbullet", "zt_gunner" has a
        // hand but no "rbullet", and "zt_rifle" brings a "bullethook" of its own.
        for (const DataTools::ModelSpec& model :
             {ModelWithNodes("zt_spark", {}), ModelWithNodes("zt_bolt", {}), ModelWithNodes("zt_flash", {}),
              ModelWithNodes("c_dummy", {}), ModelWithNodes("zt_shooter", {"impact", "rbullet"}),
              ModelWithNodes("zt_gunner", {"impact", "rhand"}), ModelWithNodes("zt_rifle", {"bullethook"})}) {
            Model* const loaded = ModelTest::Load(DataTools::WriteBinaryModel(model));
            ASSERT_NE(loaded, nullptr) << model.name;
            // Held for the test: a model whose last object goes would
            // leave the cache.
            loaded->AddReference();
            // Kept so that TearDown can give back the reference taken here.
            m_models.push_back(loaded);
        }
        m_area = &Zel::Test::CreateBareAreaModule(m_app);
    }

    void TearDown() override
    {
        // The module goes first, with the area and the objects that use the models; the test's
        // references are released after it, then the rules.
        Core().DeleteModule();
        for (Model* const model : m_models)
            model->ReleaseReference();
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_app.GetCore(); }

    // The result tells whether the message was accepted, not whether it showed something: a launch
    // of an unknown spell returns true and makes no projectile. The tests therefore count the
    // objects as well.
    bool Dispatch(const Record& record)
    {
        return m_message.HandleServerMessage(record.Get().data(), static_cast<std::uint32_t>(record.Get().size()));
    }

    // A client creature of the model in the area under the id.
    CQVCCreature& Creature(ObjectId id, const char* model, const Vector& position)
    {
        auto* const creature = new CQVCCreature();
        EXPECT_TRUE(creature->LoadModel(CExoText(model), CQVCAnimBase::kPartModel, 0));
        // The id is set before the creature joins the table, where it is looked up by that id.
        creature->SetObjectId(id);
        EXPECT_TRUE(creature->AddToObjectTable(*m_app.GetObjectTable()));
        creature->SetArea(m_area);
        creature->SetPosition(position);
        return *creature;
    }

    // Walks the area's ids in their order and keeps the objects of the wanted kind. An id without
    // an object gives a null pointer, which the cast passes on as null, so it is skipped. The
    // tests rely on the order: a newcomer is expected behind those already there.
    template <typename Kind>
    std::vector<Kind*> InArea()
    {
        std::vector<Kind*> found;
        for (const ObjectId id : m_area->GetObjectIds()) {
            CGameObject* const object = m_app.GetGameObject(id);
            if (auto* const kind = dynamic_cast<Kind*>(object))
                found.push_back(kind);
        }
        return found;
    }

    // The part common to all launches: both ids, the two points, a flight of 400 ms, the path kind
    // and two zero words. The caller appends what depends on the launch, either a spell's number
    // or the three bytes used without a spell.
    static Record Launch(std::uint32_t target, const Vector& start, const Vector& end, std::uint8_t kind)
    {
        Record record(kMajor, 1);
        record.Id(kShooter).Id(target).Float(start.x).Float(start.y).Float(start.z).Float(end.x).Float(end.y).Float(
            end.z);
        // The chained calls hand back a reference to the local record; std::move lets the result
        // be moved out of it and not copied.
        return std::move(record.U32(400).U8(kind).U32(0).U32(0));
    }

    // A complete shot at kTarget, flying 300 ms from x = 0 to x = 6 at height 1. The closing 9 is
    // the value a test later finds with GetExtraValue.
    static Record Shot(std::uint8_t path, std::int32_t muzzle, std::uint8_t ammunition)
    {
        Record record(kMajor, 2);
        record.Id(kShooter).Id(kTarget).Float(0.0f).Float(0.0f).Float(1.0f).Float(6.0f).Float(0.0f).Float(1.0f);
        return std::move(record.U32(300).U8(path).U32(static_cast<std::uint32_t>(muzzle)).U8(ammunition).U8(1).U32(9));
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::vector<Model*> m_models;
    // Declared before m_message, which is constructed with it.
    CClientExoApp m_app;
    CQVCMessage m_message{m_app};
    // Belongs to the module and is gone once TearDown has deleted that.
    CQVCArea* m_area = nullptr;
};

TEST_F(ClientProjectileTest, ALaunchOfNoSpellMakesOnlyTheProxyTargetForItsFlight)
{
    Creature(kShooter, "zt_shooter", {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Dispatch(Launch(kUnknown, {0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 5).U8(1).U8(255).U8(0)));
    std::vector<CQVCCreature*> creatures = InArea<CQVCCreature>();
    ASSERT_EQ(creatures.size(), 2u) << "the shooter and the proxy";
    const CQVCCreature& proxy = *creatures[1];
    EXPECT_EQ(proxy.GetAppearance(), 201);
    EXPECT_FLOAT_EQ(proxy.GetPosition().x, 5.0f);
    EXPECT_TRUE(InArea<CQVCProjectile>().empty()) << "nothing flies without a spell";
    // The proxy lasts for the flight and 500 ms more, 400 + 500 = 900 ms. At 850 ms it is still
    // there; the next 100 ms bring the time to 950 and it goes.
    m_area->UpdatePresences(0.85f);
    EXPECT_EQ(InArea<CQVCCreature>().size(), 2u) << "the proxy outlives the flight by 500 ms";
    m_area->UpdatePresences(0.1f);
    EXPECT_EQ(InArea<CQVCCreature>().size(), 1u);

    // A target the client has makes no proxy; nor does a body cut short,
    // points that are no numbers, or a third minor.
    Creature(kTarget, "zt_gunner", {5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Dispatch(Launch(kTarget, {0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 5).U8(1).U8(255).U8(0)));
    // The two last bytes of the spell-less ending are left off here.
    EXPECT_FALSE(Dispatch(Launch(kUnknown, {0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 5).U8(1)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Dispatch(Launch(kUnknown, {nan, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 5).U8(1).U8(255).U8(0)));
    EXPECT_FALSE(Dispatch(Record(kMajor, 3).Id(kShooter)));
    // The shooter and the real target: none of the four messages above added a proxy.
    EXPECT_EQ(InArea<CQVCCreature>().size(), 2u);
}

TEST_F(ClientProjectileTest, ASpellsProjectileFliesItsPathAndASplitOneLaunchesFourMore)
{
    Creature(kShooter, "zt_shooter", {0.0f, 0.0f, 0.0f});
    Creature(kTarget, "zt_gunner", {6.0f, 0.0f, 0.0f});
    // The launch says path kind 6, but the bolt's row says ballistic and that is the kind expected
    // below.
    EXPECT_TRUE(Dispatch(Launch(kTarget, {0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, 6).U32(kBoltSpell)));
    std::vector<CQVCProjectile*> flying = InArea<CQVCProjectile>();
    ASSERT_EQ(flying.size(), 1u);
    CQVCProjectile& spark = *flying[0];
    EXPECT_EQ(spark.GetPathKind(), CQVCProjectile::kPathBallistic) << "the spell's own path kind";
    EXPECT_EQ(spark.GetTravelStep(), 400u);
    // 200 of the 400 ms, so half of the six units along x.
    spark.Update(0.2f);
    EXPECT_NEAR(spark.GetPosition().x, 3.0f, 0.3f) << "half way";
    EXPECT_GT(spark.GetPosition().z, 1.0f) << "a ballistic path arcs";
    // 200 + 250 = 450 ms is more than the flight's 400, yet the projectile must stop at the target
    // and not fly past it.
    spark.Update(0.25f);
    EXPECT_TRUE(spark.HasLanded());
    EXPECT_FLOAT_EQ(spark.GetPosition().x, 6.0f);
    // From here the area does the updating, since it is the area that drops a projectile once it
    // has faded.
    m_area->UpdatePresences(1.1f);
    EXPECT_TRUE(InArea<CQVCProjectile>().empty()) << "a landed projectile fades and goes";

    // A split path, named by the launch: five in all, the four more along
    // (1, 0, 0) when the flight starts where it ends.
    EXPECT_TRUE(Dispatch(Launch(kTarget, {2.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, 7).U32(kSplitSpell).U8(4)));
    flying = InArea<CQVCProjectile>();
    ASSERT_EQ(flying.size(), 5u);
    // Index 0 is the spell's main projectile; the loop looks at the four added ones.
    for (std::size_t index = 1; index < flying.size(); ++index) {
        // The 4 is the byte that the launch carries behind the spell's number.
        EXPECT_EQ(flying[index]->GetPathKind(), 4);
        EXPECT_FLOAT_EQ(flying[index]->GetOrientation().x, 1.0f);
        EXPECT_EQ(flying[index]->GetImpactModel(), CExoText("zt_gunner_impact")) << "the target's impact";
    }
    // A spell the table lacks launches nothing.
    EXPECT_TRUE(Dispatch(Launch(kTarget, {0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, 6).U32(900)));
    // The message was accepted, but the count is still the five of the split launch.
    EXPECT_EQ(InArea<CQVCProjectile>().size(), 5u);
}

TEST_F(ClientProjectileTest, AShotFiresFromTheMuzzleTheShooterHasOrItsWeapons)
{
    // This model has no "rbullet" node, so a flash can come only from a weapon.
    CQVCCreature& gunner = Creature(kShooter, "zt_gunner", {0.0f, 0.0f, 0.0f});
    Creature(kTarget, "zt_shooter", {6.0f, 0.0f, 0.0f}).SetAppearanceRow(kShieldedLook);
    // Without "rbullet" and without a weapon nothing holds the flash.
    EXPECT_TRUE(Dispatch(Shot(1, 0, kBlaster)));
    std::vector<CQVCProjectile*> flying = InArea<CQVCProjectile>();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->GetMuzzleFlash(), nullptr);
    EXPECT_EQ(flying[0]->GetImpactSound(), CResName("zt_hit"));
    // A shot of path 1 sets flag 0; the ballistic shot of path 2 below sets flag 1.
    EXPECT_EQ(flying[0]->GetImpactFlag(0), 1);
    // The weapon's "bullethook" holds it.
    ASSERT_TRUE(gunner.GetAnimationDriver()->AttachWieldedModel(0x80000020, "zt_rifle", 0, 1.0f));
    EXPECT_TRUE(Dispatch(Shot(2, 0, kBlaster)));
    // Asked for again after every shot, since the earlier list does not hold the new projectile.
    // The new one is last.
    flying = InArea<CQVCProjectile>();
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_NE(flying[1]->GetMuzzleFlash(), nullptr) << "fired from the weapon's hook";
    EXPECT_EQ(flying[1]->GetImpactFlag(1), 1) << "a ballistic shot";

    // Stopped by a force shield whose row names none of the target's
    // looks: the fifth radius.
    EXPECT_TRUE(Dispatch(Shot(10, 2, kBlaster)));
    flying = InArea<CQVCProjectile>();
    ASSERT_EQ(flying.size(), 3u);
    // Path 10 in the record becomes path kind 16 on the client.
    EXPECT_EQ(flying[2]->GetPathKind(), 16);
    EXPECT_EQ(flying[2]->GetExtraValue(), 9);
    EXPECT_EQ(flying[2]->GetShooter(), kShooter);
    // The target's look 7 is neither 3 nor 4, so the radius is the 0.75 of Radius_05 and not the
    // 0.25 of Radius_01.
    EXPECT_FLOAT_EQ(flying[2]->GetShieldRadius(), 0.75f);

    // What shows nothing: no ammunition, a row or variant the table lacks,
    // no such shooter, a body cut short.
    EXPECT_FALSE(Dispatch(Shot(1, 0, 255)));
    // The table has no row 40, whereas the 255 above means no ammunition.
    EXPECT_FALSE(Dispatch(Shot(1, 0, 40)));
    Record unknownShooter(kMajor, 2);
    unknownShooter.Id(kUnknown).Id(kTarget);
    EXPECT_FALSE(Dispatch(unknownShooter));
    EXPECT_FALSE(Dispatch(Record(kMajor, 2).Id(kShooter).Id(kTarget).Float(0.0f)));
    // Still the three shots from before: a refused one leaves no projectile behind.
    EXPECT_EQ(InArea<CQVCProjectile>().size(), 3u);
}

} // namespace
