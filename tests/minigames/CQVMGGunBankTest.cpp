// Guns and bullets: the bank's settings, the mounts, the key events that
// fire, the bullets' flight and aim, the aiming guns' limits and cooldowns,
// and the controller's bullet tests in a frame: what a bullet hits, its
// explosion, a script that keeps the damage, the hit volumes, the restart.
#include <gtest/gtest.h>

#include <cmath>

#include "MiniGameFixture.h"
#include "minigames/CQVMGGunBank.h"
#include "render/scene/Camera.h"
#include "render/scene/Part.h"
#include "render/scene/SceneHitTest.h"

namespace {

using namespace MiniGameTest;
using DataTools::GffField;

// Bullet() puts a bullet into the game without a gun, so the collision tests choose its path and
// owner themselves. The tests of mounting and firing go through the real banks and their event
// callback instead.
class GunBankTest : public MiniGameFixture {
protected:
    // A bullet of the definition, fired by the shooter, swept between the
    // two points.
    Gob* Bullet(const CQVMGBulletDefinition& definition, std::int32_t shooter, const Vector& from, const Vector& to)
    {
        Gob* const bullet = CreateModelGob(kShot, "", nullptr, nullptr);
        bullet->SetScene(m_area->GetScene());
        bullet->SetBehavior(new CQVMGBehaviorBullet(bullet, definition, shooter));
        bullet->SetPosition(from);
        // Settles the start as the bullet's earlier placement, so the next SetPosition gives the
        // far end of the sweep and not just a new start.
        bullet->SettlePlacement();
        bullet->SetPosition(to);
        Game().AddBullet(bullet);
        return bullet;
    }
    // Fixes speed and lifespan so that a test names only what it is about, the damage and who may
    // be hurt. One second at speed 20 gives a reach of 20.
    static CQVMGBulletDefinition Shot(std::int32_t damage, std::int32_t targetType)
    {
        CQVMGBulletDefinition shot;
        shot.damage = damage;
        shot.speed = 20.0f;
        shot.lifespan = 1.0f;
        shot.targetType = targetType;
        return shot;
    }
    // World position of a named part, for placing things relative to a mount and not to the
    // model's origin. The part has to exist, because the result of the search is used directly.
    static Vector HookOf(Gob& gob, const char* name)
    {
        Vector position;
        Quaternion orientation;
        gob.FindPart(name)->GetWorldTransform(position, orientation);
        return position;
    }
};

TEST_F(GunBankTest, TheBanksSettingsRefuseWhatIsOutOfRange)
{
    CQVMGBulletDefinition bullet;
    bullet.rateOfFire = -1.0f;
    bullet.lifespan = 0.0f;
    bullet.speed = -2.0f;
    // One value outside the range in each setting; the constructor must replace them with 0 and
    // not pass them on.
    bullet.targetType = 16;
    CQVMGGunBank bank(nullptr, kShot, kGun, bullet, nullptr);
    EXPECT_EQ(bank.GetBullet().rateOfFire, 0.0f);
    EXPECT_EQ(bank.GetBullet().lifespan, 0.0f);
    EXPECT_EQ(bank.GetBullet().speed, 0.0f);
    EXPECT_EQ(bank.GetBullet().targetType, 0);
    // The accepted types are tried in turn so that 5 is in place when 16 is refused; a refusal
    // keeps the last good value.
    for (const std::int32_t type : {3, 4, 5}) {
        EXPECT_TRUE(bank.SetTargetType(type)) << type;
    }
    EXPECT_FALSE(bank.SetTargetType(16));
    EXPECT_EQ(bank.GetBullet().targetType, 5);
    CQVMGTargettingGunBank aiming(nullptr, kShot, kGun, bullet, {-1.0f, -2.0f, -1.0f, -0.5f}, nullptr);
    // For the horizontal spread -1 is a permitted value and is kept, while -2 is refused. The
    // radius and the inaccuracy have no such exception and fall back to 0.
    EXPECT_EQ(aiming.GetSpread().horizontalSpread, -1.0f);
    EXPECT_EQ(aiming.GetSpread().sensingRadius, 0.0f);
    EXPECT_EQ(aiming.GetSpread().inaccuracy, 0.0f);
    EXPECT_FALSE(aiming.SetHorizontalSpread(-2.0f));
    EXPECT_FALSE(aiming.SetSensingRadius(std::numeric_limits<float>::infinity()));

    // The running cooldown moves with the period: from 2 to 0.5 takes off 1.5, and 1 - 1.5 = -0.5
    // is held at 0.
    CQVMGFireTimer timer;
    timer.period = 2.0f;
    timer.cooldown = 1.0f;
    timer.SetFirePeriod(0.5f);
    EXPECT_EQ(timer.cooldown, 0.0f) << "shortened by 1.5, not below 0";
}

TEST_F(GunBankTest, GunsMountOnTheirBanksPartsAndFireFromTheHookTheirEventNames)
{
    DataTools::ModelSpec mounts = DataTools::MiniGameVehicleModel("zt_mounts", "zt_red", 1.0f, false);
    // Three candidate mounts, of which only gunbank2-a belongs to a bank defined below: gunbankx
    // has no number and bank 7 is not in the block.
    for (const char* part : {"gunbank2-a", "gunbankx", "gunbank7"}) {
        // The size before push_back is the index the new node is about to get, so the link has to
        // be made first.
        mounts.nodes[0].children.push_back(static_cast<int>(mounts.nodes.size()));
        DataTools::ModelNodeSpec node;
        node.name = part;
        mounts.nodes.push_back(node);
    }
    ASSERT_NE(Cache(mounts), nullptr);
    DataTools::MiniGameBlock block = RaceBlock();
    block.player.models = {{"zt_mounts", 1}};
    block.player.gunBanks = {DataTools::MakeGunBank(2, kGun, kShot, 7, 0.5f, -1.0f, 20.0f, 2),
                             DataTools::MakeGunBank(64, kGun, kShot, 7, 0.5f, 1.0f, 20.0f, 2)};
    ASSERT_TRUE(LoadArea(block));
    // The list is indexed by bank number, so the single bank 2 needs three entries and the unused
    // ones are null. Callers have to check what GetGunBank returns.
    ASSERT_EQ(Player().GetGunBankCount(), 3) << "holes up to bank 2; 64 skipped";
    EXPECT_EQ(Player().GetGunBank(0), nullptr);
    CQVMGGunBank& bank = *Player().GetGunBank(2);
    ASSERT_EQ(bank.GetGuns().size(), 1u);
    Gob& gun = *bank.GetGuns().front();
    EXPECT_EQ(bank.GetBullet().rateOfFire, 0.0f) << "Rate_Of_Fire -1 refused";

    // This event launches nothing, but it already records the bank's bullet as the player's last
    // fired one.
    CQVMGGunBank::FireGunCallback(&gun, "startfire", &bank);
    EXPECT_EQ(Game().GetBulletCount(), 0);
    EXPECT_EQ(Player().GetLastFiredBullet().damage, 7);
    CQVMGGunBank::FireGunCallback(&gun, "fire", &bank);
    CQVMGGunBank::FireGunCallback(&gun, "fire9", &bank);
    EXPECT_EQ(Game().GetBulletCount(), 0) << "no number, no such hook";
    // The event is matched without regard to case, and its number picks the hook on the gun from
    // which the bullet starts.
    CQVMGGunBank::FireGunCallback(&gun, "FIRE2", &bank);
    ASSERT_EQ(Game().GetBulletCount(), 1);

    // Fired twice in a row: a period of 0 never cools down.
    const auto* const fire = static_cast<CQVMGBehaviorFire*>(gun.GetBehavior(CQVMGBehaviorFire::kTypeId));
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(const_cast<CQVMGBehaviorFire*>(fire)->Fire());
    EXPECT_TRUE(const_cast<CQVMGBehaviorFire*>(fire)->Fire());
}

TEST_F(GunBankTest, ABulletFliesItsSpeedAlongItsYAxisUntilItsLifespanEnds)
{
    ASSERT_TRUE(LoadArea(RaceBlock()));
    // The sweep starts and ends at the origin, so all movement comes from the bullet's own
    // behavior.
    CQVMGBulletDefinition shot = Shot(1, 0);
    shot.lifespan = 0.5f;
    Gob* const bullet = Bullet(shot, CQVMiniGameObjectTable::kNoObject, {0, 0, 0}, {0, 0, 0});
    // The bullet deletes itself in the scene's update. This pointer turns null when that happens,
    // while the bare one may be used only as long as it has not.
    SafePointer<CVorObject> watch(bullet);
    // Nine frames of 0.05 make 0.45 seconds, inside the lifespan of 0.5, and 0.45 * 20 = 9 units
    // of flight.
    for (int frame = 0; frame < 9; ++frame) {
        m_area->GetScene()->AdvanceFrameCount();
        m_area->GetScene()->Update(0.05f);
    }
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_NEAR(bullet->GetPosition().y, 9.0f, 1e-3f);
    // Two frames and not one, so that 0.55 seconds is clearly past the lifespan and rounding at
    // exactly 0.5 does not matter.
    for (int frame = 0; frame < 2; ++frame) {
        m_area->GetScene()->AdvanceFrameCount();
        m_area->GetScene()->Update(0.05f);
    }
    EXPECT_EQ(watch.Get(), nullptr);
}

// The target stands 30 degrees to the side. At 12 units it is outside the radius of 10 and the gun
// stays at 0; at 8 it is sensed, but the turn stops at the spread of 20 degrees, so the gun is
// still not on target.
TEST_F(GunBankTest, AnAimingGunTurnsWithinItsSpreadAndSensesOnlyWithinItsRadius)
{
    ASSERT_TRUE(LoadArea(RaceBlock()));
    Gob* const parent = CreateModelGob(kRival, "", nullptr, nullptr);
    Gob* const gun = CreateModelGob(kGun, "", nullptr, nullptr);
    Gob* const target = CreateModelGob(kCar, "", nullptr, nullptr);
    Part* const mount = parent->FindPart("gunbank0-a");
    auto* const aiming = new CQVMGBehaviorTrackAndFire(gun, parent, mount, target);
    aiming->spread = {20.0f, 10.0f, 20.0f, 0.0f};
    // With a period of 1 a shot would leave a cooldown running, so a cooldown of 0 afterwards
    // shows that none was fired.
    aiming->SetFirePeriod(1.0f);
    gun->SetBehavior(aiming);
    const Vector at = HookOf(*parent, "gunbank0-a");
    const float radians = 30.0f * 3.14159265f / 180.0f;
    struct Case {
        float distance;
        float yaw;
    };
    for (const Case c : {Case{12.0f, 0.0f}, Case{8.0f, 20.0f}}) {
        // Measured from the mount, because both the distance and the angle are judged from where
        // the gun sits.
        target->SetPosition(at + Vector{-std::sin(radians), std::cos(radians), 0.0f} * c.distance);
        ASSERT_EQ(aiming->Update(0.01f), 1);
        EXPECT_NEAR(gun->GetOrientation().GetYawDegrees(), c.yaw, 0.01f) << c.distance;
        EXPECT_FALSE(aiming->IsOnTarget()) << c.distance;
        EXPECT_EQ(aiming->GetTimer().cooldown, 0.0f) << "held its fire at " << c.distance;
    }
    // The gun goes first, because its behavior was given the parent, the mount and the target.
    DeleteGobWhenSafe(gun);
    DeleteGobWhenSafe(parent);
    DeleteGobWhenSafe(target);
}

TEST_F(GunBankTest, AnInaccurateEnemyShotStaysWithinTheTargetsRadiusAcrossTheLineOfFire)
{
    DataTools::MiniGameBlock block = RaceBlock();
    // This radius is the bound checked at the end: a shot may be off by up to 2 units at the car.
    block.player.fields = {GffField::Float("Sphere_Radius", 2)};
    DataTools::MiniGameFollower rival = Rival();
    rival.gunBanks = {DataTools::MakeGunBank(0, kGun, kShot, 5, 2.0f, 1.0f, 20.0f, 1, 100.0f, 180.0f, 90.0f)};
    rival.gunBanks[0].fields.push_back(GffField::Float("Inaccuracy", 1.0f));
    block.enemies = {rival};
    ASSERT_TRUE(LoadArea(block));
    CQVMGGunBank& bank = *Game().GetEnemy(0)->GetGunBank(0);
    ASSERT_TRUE(bank.IsTargetting());
    Gob& gun = *bank.GetGuns().front();
    Gob& car = *Player().GetFirstModel();
    car.SetPosition({0, 30, 1});
    // A fixed seed makes the twenty jittered shots the same in each run, so the spread check below
    // cannot fail by chance.
    Zel::srand(7);
    for (int shot = 0; shot < 20; ++shot) {
        // Calling the event directly skips the gun's cooldown, so all twenty bullets leave at once
        // with the car in the same place.
        CQVMGGunBank::FireGunCallback(&gun, "fire1", &bank);
    }
    ASSERT_EQ(Game().GetBulletCount(), 20);
    // Each bullet's line passes the car's centre within the radius, and the
    // jitter moves some of them off it.
    float widest = 0.0f;
    for (std::int32_t i = 0; i < Game().GetBulletCount(); ++i) {
        const Gob& bullet = *Game().GetBullet(i);
        const Vector along = RotateVector(bullet.GetOrientation(), Vector{0, 1, 0});
        const Vector toCar = car.GetPosition() - bullet.GetPosition();
        // Taking away the part of toCar that lies along the flight leaves the shortest distance
        // from the car's centre to the bullet's line. This needs a direction of length 1, which a
        // rotated unit axis has.
        const float across = (toCar - along * DotProduct(along, toCar)).Magnitude();
        EXPECT_LE(across, 2.0f + 1e-3f) << i;
        widest = std::max(widest, across);
    }
    // Without this the test would also pass if every shot went straight at the centre.
    EXPECT_GT(widest, 0.5f);
}

TEST_F(GunBankTest, ABulletHitsTheFirstEnemyOnItsWayNotTheObstacleBehindAndExplodesOnce)
{
    WriteLayout({{kTrack, 0, 0, 0}, {kEnemyTrack, 0, 0, 0}}, {{kRock, 0, 8, 0}});
    DataTools::MiniGameBlock block = RaceBlock();
    block.enemies = {Rival()};
    ASSERT_TRUE(LoadArea(block, false));
    Game().Start();
    CQVMiniEnemy& rival = *Game().GetEnemy(0);
    CQVMGObstacle& rock = *Game().GetObstacle(0);
    // The rival at y 5 and the rock at y 8 both lie on the bullet's path from 0 to 10, and the
    // player is moved out of it. A test that took the last or an arbitrary hit would damage the
    // rock.
    rival.GetFirstModel()->SetPosition({0, 5, 0});
    Player().GetFirstModel()->SetPosition({0, -20, 0});
    Gob* const bullet = Bullet(Shot(7, 3), Player().GetIndex(), {0, 0, 0}, {0, 10, 0});
    Game().CheckCollisions();
    EXPECT_EQ(rival.GetHitPoints(), 93);
    EXPECT_EQ(rival.GetLastBulletOwnerIndex(), Player().GetIndex());
    EXPECT_EQ(rival.GetLastHitPart(), CExoText("hitbullet"));
    EXPECT_NEAR(rival.GetLastHitPosition().y, 4.5f, 1e-3f);
    EXPECT_EQ(rock.GetLastBulletOwnerIndex(), CQVMiniGameObjectTable::kNoObject);
    EXPECT_EQ(Game().GetBulletCount(), 0);
    ASSERT_EQ(Game().GetExplosionCount(), 1);
    // A frame of no length is enough to use up the explosion, so a second frame cannot set it off
    // again.
    Game().Update(0.0f);
    EXPECT_EQ(Game().GetExplosionCount(), 0);
    EXPECT_NEAR(bullet->GetPosition().y, 4.5f, 1e-3f) << "placed at the hit";
}

TEST_F(GunBankTest, TheTargetTypeChoosesWhoIsHurtAndAnOnHitBulletScriptKeepsTheDamageBack)
{
    DataTools::MiniGameBlock block = RaceBlock();
    block.enemies = {Rival()};
    ASSERT_TRUE(LoadArea(block));
    CQVMiniEnemy& rival = *Game().GetEnemy(0);
    struct Case {
        std::int32_t targetType;
        std::int32_t playerLoss, rivalLoss;
    };
    // Type 1 hurts the player, 2 the enemy, 3 both and 0 neither. The same 7 points of damage cost
    // the enemy 7 but the player only 3.
    for (const Case c : {Case{3, 3, 7}, Case{0, 0, 0}, Case{2, 0, 7}, Case{1, 3, 0}}) {
        // Read again for each row, because the losses add up over the four.
        const std::int32_t player = Player().GetHitPoints();
        const std::int32_t enemy = rival.GetHitPoints();
        for (CQVMiniGameObject* const target : {static_cast<CQVMiniGameObject*>(&Player()),
                                                static_cast<CQVMiniGameObject*>(&rival)}) {
            target->RecordBulletHit(Shot(7, c.targetType), CQVMiniGameObjectTable::kNoObject, "hitbullet", {});
            target->HandleBulletHit(false);
        }
        EXPECT_EQ(player - Player().GetHitPoints(), c.playerLoss) << c.targetType;
        EXPECT_EQ(enemy - rival.GetHitPoints(), c.rivalLoss) << c.targetType;
    }
    rival.SetScript(CQVMiniGameObject::kOnHitBullet, "zt_quiet");
    // RecordBulletHit only notes the bullet; HandleBulletHit then decides what it does. With false
    // the script's event takes the place of the damage, and with true the recorded 7 points are
    // applied although a script is set.
    rival.RecordBulletHit(Shot(7, 2), CQVMiniGameObjectTable::kNoObject, "hitbullet", {});
    const std::int32_t before = rival.GetHitPoints();
    rival.HandleBulletHit(false);
    EXPECT_EQ(rival.GetHitPoints(), before) << "the script's event";
    rival.HandleBulletHit(true);
    EXPECT_EQ(rival.GetHitPoints(), before - 7) << "the default the script asks for";
}

TEST_F(GunBankTest, EnemiesHitVolumesGrowByTheDifficultysScaleAndThePlayersNever)
{
    struct Case {
        std::int32_t level;
        float scale;
    };
    // Level 7 is outside the three known ones and gets the same scale as level 0.
    for (const Case c : {Case{0, 1.9f}, Case{1, 1.4f}, Case{2, 1.0f}, Case{7, 1.9f}}) {
        EXPECT_FLOAT_EQ(MiniGameHitScale(c.level), c.scale) << c.level;
    }
    DataTools::MiniGameBlock block = RaceBlock();
    block.enemies = {Rival()};
    ASSERT_TRUE(LoadArea(block));
    Game().Start();
    CQVMiniEnemy& rival = *Game().GetEnemy(0);
    // Without a client the difficulty is normal: 1.4. A bullet passing 0.65
    // from the boxes' centres (half width 0.5) hits the enemy alone.
    rival.GetFirstModel()->SetPosition({0, 5, 0});
    Player().GetFirstModel()->SetPosition({10, 5, 0});
    // The enemy's half width grows to 0.5 * 1.4 = 0.7 and the bullet at 0.65 is inside it. The
    // player's stays 0.5, so the second bullet, equally far off his centre, passes and is the one
    // still counted.
    Bullet(Shot(7, 3), CQVMiniGameObjectTable::kNoObject, {0.65f, 0, 0}, {0.65f, 10, 0});
    Bullet(Shot(7, 3), CQVMiniGameObjectTable::kNoObject, {10.65f, 0, 0}, {10.65f, 10, 0});
    Game().CheckCollisions();
    EXPECT_EQ(rival.GetHitPoints(), 93);
    EXPECT_EQ(Player().GetHitPoints(), 100);
    EXPECT_EQ(Game().GetBulletCount(), 1);
    // The pick scale is shared by all hit tests, so it must be back at 1 after the enemies were
    // checked or later tests would be too generous.
    EXPECT_FLOAT_EQ(GetPickScale(), 1.0f);
}

TEST_F(GunBankTest, ARestartKeepsTheCameraAndTheObstaclesWhereTheyStandAndRemakesTheEnemies)
{
    WriteLayout({{kTrack, 0, 0, 0}, {kEnemyTrack, 2, 0, 0}}, {{kRock, 5, 5, 0}});
    DataTools::MiniGameBlock block = RaceBlock();
    block.enemies = {Rival()};
    ASSERT_TRUE(LoadArea(block, false));
    std::unique_ptr<Camera> camera(Camera::Create("camera"));
    Game().SetCamera(camera.get());
    // Moved away from its place in the layout, so a restart that built the obstacle anew would put
    // it back at 5, 5 and be noticed.
    Game().GetObstacle(0)->GetGob()->SetPosition({6, 6, 0});
    const std::int32_t oldRival = Game().GetEnemy(0)->GetIndex();
    // The restart hands back the game to use from here on; the enemy's old index is kept only to
    // show that it does not lead to the new one.
    CQVMiniGame* const restarted = m_area->RestartMiniGame();
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(restarted->GetCamera(), camera.get());
    ASSERT_EQ(restarted->GetObstacleCount(), 1);
    EXPECT_EQ(restarted->GetObstacle(0)->GetGob()->GetPosition(), (Vector{6, 6, 0}));
    EXPECT_TRUE(restarted->GetPlayer()->IsStarted());
    ASSERT_EQ(restarted->GetEnemyCount(), 1);
    EXPECT_NE(GetMiniGameObjectTable().GetObject(oldRival), restarted->GetEnemy(0));
    // The game still points at the camera, which this test owns, so the area goes before the
    // camera leaves scope.
    m_area.reset();
}

} // namespace
