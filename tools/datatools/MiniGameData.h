// Builders of a mini-game's data: the invented models a race needs (a track
// whose "track" animation carries its "modelhook" along +Y, a vehicle with a
// bullet hit box, a camera hook and a gun mount, a gun that fires from its
// bullet hooks, a bullet that explodes, an obstacle) and the area file's
// "MiniGame" block with its player, enemies and obstacle scripts. Tests and
// the demo's harbour race share them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BinaryModelWriter.h"
#include "GffBuilder.h"

namespace DataTools {

// "track" moves "modelhook" from the origin to (0, distance, 0) in the
// seconds given, reporting "starttrack" at its start, "custom_half" halfway
// and "loop" just before its end.
ModelSpec MiniGameTrackModel(const std::string& name, float distance, float seconds);
// A vehicle: a "hitbullet" box of the size around its origin in the
// texture given, a "camerahook" behind and above it that looks ahead (+Y)
// and down onto the vehicle and, when asked, a gun
// mount "gunbank0-a"; animations "Ready_01", "damage", "BankR_10",
// "BankL_03", and "die" reporting "donedie" (without "die" when dieless).
ModelSpec MiniGameVehicleModel(const std::string& name, const std::string& texture, float size, bool gunMount,
                               bool dieless = false);
// A gun with "bullethook1" and "bullethook2"; "fire" reports "startfire"
// then "fire1"; "ready", "damage" and "die" (reporting "donedie").
ModelSpec MiniGameGunModel(const std::string& name, const std::string& texture = "zt_grey");
// A small bullet box in the texture given; "ready", and "explode" reporting
// "doneexplode".
ModelSpec MiniGameBulletModel(const std::string& name, const std::string& texture);
// A 2-unit box that is both "hitbump" and "hitbullet"; "ready".
ModelSpec MiniGameObstacleModel(const std::string& name, const std::string& texture = "zt_grey");

// Reads a list of race models, one a line ("#" starts a comment):
//   track <name> <distance> <seconds>
//   vehicle <name> <texture> <size> [gun] [dieless]
//   gun <name> <texture>
//   bullet <name> <texture>
//   obstacle <name> <texture>
// False with a message naming the line on a mistake.
bool ParseMiniGameModels(const std::string& text, std::vector<ModelSpec>& models, std::string& error);

// One follower of the block: its models, track and the fields a file sets.
struct MiniGameFollower {
    std::vector<std::pair<std::string, std::uint8_t>> models;
    std::string track;
    // Extra fields of the follower's struct, as given.
    std::vector<GffField> fields;
    std::vector<GffStruct> gunBanks;
    std::vector<std::pair<std::string, std::string>> scripts;
};

struct MiniGameBlock {
    std::uint32_t type = 1;
    std::vector<GffField> fields;
    MiniGameFollower player;
    std::optional<GffStruct> mouse;
    std::vector<MiniGameFollower> enemies;
    // Obstacle model names and their scripts.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> obstacles;
};

GffStruct MakeFollowerStruct(const MiniGameFollower& follower);
// A Gun_Banks element of a plain bank, or of an aiming one with the spread
// fields when sensing is given.
GffStruct MakeGunBank(std::uint32_t id, const std::string& gunModel, const std::string& bulletModel,
                      std::uint32_t damage, float lifespan, float rateOfFire, float speed, std::uint32_t targetType,
                      std::optional<float> sensing = std::nullopt, float horizontalSpread = 0.0f,
                      float verticalSpread = 0.0f);
GffStruct MakeMiniGameBlock(const MiniGameBlock& block);
// The "ARE " file whose root holds the block.
std::string BuildMiniGameAreaFile(const MiniGameBlock& block);

} // namespace DataTools
