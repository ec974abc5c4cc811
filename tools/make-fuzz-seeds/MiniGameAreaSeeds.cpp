// Seeds of the mini-game block's fuzz target: a race with a gunned player,
// an aiming enemy, a trigger and an obstacle's scripts, and a turret game.
#include "FuzzSeeds.h"
#include "datatools/MiniGameData.h"

namespace {

std::vector<std::string> MiniGameAreaSeeds()
{
    using namespace DataTools;
    MiniGameBlock race;
    race.type = 1;
    race.fields = {GffField::UInt8("DoBumping", 1), GffField::UInt8("UseInertia", 1), GffField::UInt32("Bump_Plane", 3)};
    race.player.models = {{"mg_car", 1}};
    race.player.track = "mg_track";
    race.player.fields = {GffField::UInt32("Hit_Points", 50),  GffField::Float("Sphere_Radius", 1.0f),
                          GffField::Int32("Num_Loops", 3),      GffField::Int32("Bump_Damage", 10),
                          GffField::Float("Invince_Period", 1), GffField::Float("TunnelXPos", 2.0f),
                          GffField::Float("TunnelXNeg", -2.0f), GffField::Float("Accel_Secs", 2.0f)};
    race.player.gunBanks = {MakeGunBank(0, "mg_gun", "mg_shot", 7, 1.0f, 0.2f, 30.0f, 2)};
    MiniGameFollower rival;
    rival.models = {{"mg_rival", 1}};
    rival.track = "mg_track";
    rival.fields = {GffField::Float("Sphere_Radius", 1.0f), GffField::Int32("Bump_Damage", 30)};
    rival.gunBanks = {MakeGunBank(0, "mg_gun", "mg_shot", 5, 1.0f, 0.5f, 20.0f, 1, 40.0f, 45.0f, 30.0f)};
    MiniGameFollower trigger = rival;
    trigger.gunBanks.clear();
    trigger.fields.push_back(GffField::UInt8("Trigger", 1));
    race.enemies = {rival, trigger};
    race.obstacles = {{"mg_rock", {{"OnHitFollower", "mg_bumped"}}}};

    MiniGameBlock turret = race;
    turret.type = 2;
    turret.player.fields.push_back(GffField::ResName("Camera", "mg_rival"));
    turret.player.fields.push_back(GffField::Vector("TunnelInfinite", 1.0f, 0.0f, 0.0f));
    return {BuildMiniGameAreaFile(race), BuildMiniGameAreaFile(turret)};
}

} // namespace

ZEL_FUZZ_SEEDS("minigame_area", MiniGameAreaSeeds);
