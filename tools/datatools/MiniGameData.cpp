/*
 * Makes the models of a mini-game and the area data that refers to them by name.
 * ParseMiniGameModels reads one model a line and passes its values to the matching model function,
 * while MakeMiniGameBlock assembles the player, enemies and obstacles into the struct that
 * BuildMiniGameAreaFile wraps in a file. Models keep their nodes in a flat list with the root
 * first, and children are positions in that list, so adding or moving a node means adjusting the
 * numbers in its parent.
 */
#include "MiniGameData.h"

#include <cmath>
#include <sstream>

namespace DataTools {

namespace {

ModelNodeSpec PlainNode(const std::string& name, ModelPoint position = {}, std::vector<int> children = {})
{
    ModelNodeSpec node;
    node.type = kModelNodePlain;
    node.name = name;
    node.position = position;
    node.children = std::move(children);
    return node;
}

// An animation of the model's root alone, with its events.
ModelAnimationSpec RootAnimation(const std::string& model, const std::string& name, float length,
                                 std::vector<std::pair<float, std::string>> events = {})
{
    ModelAnimationSpec animation;
    animation.name = name;
    animation.length = length;
    animation.transitionTime = 0.0f;
    animation.events = std::move(events);
    // The single node bears the model's name, as the root node does in the models below.
    animation.nodes = {PlainNode(model)};
    return animation;
}

// A box mesh that takes the ambient light in full: the race's boxes show
// their colours whatever else lights the area.
ModelNodeSpec LitBox(std::string_view name, const ModelPoint& low, const ModelPoint& high, std::string_view texture)
{
    ModelNodeSpec node = BoxMeshNode(name, low, high, texture);
    node.ambient = {1.0f, 1.0f, 1.0f};
    return node;
}

ModelSpec BoxModel(const std::string& name, float half)
{
    ModelSpec model;
    model.name = name;
    model.boundsMin = {-half, -half, -half};
    model.boundsMax = {half, half, half};
    // A cube's corner lies about 1.73 halves from its centre, so twice the half encloses the whole
    // cube.
    model.radius = half * 2.0f;
    return model;
}

GffStruct ScriptsStruct(const std::vector<std::pair<std::string, std::string>>& scripts)
{
    // Each pair is a field label and the script's name, kept in the order given; no pairs give an
    // empty struct.
    GffStruct result{0, {}};
    for (const auto& [label, name] : scripts) {
        result.fields.push_back(GffField::ResName(label, name));
    }
    return result;
}

} // namespace

ModelSpec MiniGameTrackModel(const std::string& name, float distance, float seconds)
{
    ModelSpec model;
    model.name = name;
    model.nodes = {PlainNode(name, {}, {1}), PlainNode("modelhook")};
    ModelAnimationSpec track;
    track.name = "track";
    track.length = seconds;
    track.transitionTime = 0.0f;
    // The times follow the length: a track of 10 seconds has its events at 0, 5 and 9.9, the last
    // one just before the end.
    track.events = {{0.0f, "starttrack"}, {seconds * 0.5f, "custom_half"}, {seconds * 0.99f, "loop"}};
    // The animation repeats the model's node tree under the same names, so that the keys set below
    // belong to "modelhook".
    track.nodes = {PlainNode(name, {}, {1}), PlainNode("modelhook")};
    ModelController move;
    move.target = kControllerPosition;
    move.columns = 3;
    move.times = {0.0f, seconds};
    // Three values for each of the two times: the start at the origin, then the end at distance
    // along Y. Adding a time needs three more values here.
    move.values = {0.0f, 0.0f, 0.0f, 0.0f, distance, 0.0f};
    track.nodes[1].controllers.push_back(move);
    model.animations.push_back(track);
    return model;
}

ModelSpec MiniGameVehicleModel(const std::string& name, const std::string& texture, float size, bool gunMount,
                               bool dieless)
{
    const float half = size / 2.0f;
    ModelSpec model = BoxModel(name, half);
    model.nodes = {PlainNode(name, {}, {1, 2}), LitBox("hitbullet", {-half, -half, -half}, {half, half, half}, texture),
                   PlainNode("camerahook", {0.0f, -6.0f, 2.5f})};
    // A camera looks down its -Z: turned about X until that runs from the
    // hook to the vehicle, 2.5 down over 6 ahead.
    const float turn = std::atan2(6.0f, 2.5f) / 2.0f;
    // A quaternion, W first, takes half the angle. The full turn is about 67.4 degrees, which
    // carries -Z to roughly (0, 0.92, -0.38), the direction of 6 ahead and 2.5 down. The hook's
    // position and the turn have to change together.
    model.nodes[2].orientation = {std::cos(turn), std::sin(turn), 0.0f, 0.0f};
    if (gunMount) {
        // The nodes 0 to 2 exist already, so the mount appended next is number 3. It sits at the
        // top front edge of the box, whatever the size.
        model.nodes[0].children.push_back(3);
        model.nodes.push_back(PlainNode("gunbank0-a", {0.0f, half, half}));
    }
    for (const char* animation : {"Ready_01", "damage", "BankR_10", "BankL_03"}) {
        model.animations.push_back(RootAnimation(name, animation, 0.2f));
    }
    if (!dieless) {
        // Without this animation the model has no "donedie" event either.
        model.animations.push_back(RootAnimation(name, "die", 0.4f, {{0.3f, "donedie"}}));
    }
    return model;
}

ModelSpec MiniGameGunModel(const std::string& name, const std::string& texture)
{
    ModelSpec model = BoxModel(name, 0.2f);
    // The two hooks are 0.2 apart along X and both lie ahead of the body, which ends at 0.3 along
    // Y.
    model.nodes = {PlainNode(name, {}, {1, 2, 3}), LitBox("gunbody", {-0.1f, -0.1f, -0.1f}, {0.1f, 0.3f, 0.1f}, texture),
                   PlainNode("bullethook1", {0.0f, 0.5f, 0.0f}), PlainNode("bullethook2", {0.2f, 0.5f, 0.0f})};
    model.animations.push_back(RootAnimation(name, "ready", 0.2f));
    model.animations.push_back(RootAnimation(name, "damage", 0.2f));
    // The event times must stay within the animation's length: "fire1" comes at 0.05 of 0.2
    // seconds.
    model.animations.push_back(RootAnimation(name, "fire", 0.2f, {{0.0f, "startfire"}, {0.05f, "fire1"}}));
    model.animations.push_back(RootAnimation(name, "die", 0.3f, {{0.2f, "donedie"}}));
    return model;
}

ModelSpec MiniGameBulletModel(const std::string& name, const std::string& texture)
{
    ModelSpec model = BoxModel(name, 0.15f);
    model.nodes = {PlainNode(name, {}, {1}), LitBox("shotbody", {-0.15f, -0.15f, -0.15f}, {0.15f, 0.15f, 0.15f}, texture)};
    model.animations.push_back(RootAnimation(name, "ready", 0.2f));
    // The event comes shortly before the end, at 0.25 of 0.3 seconds.
    model.animations.push_back(RootAnimation(name, "explode", 0.3f, {{0.25f, "doneexplode"}}));
    return model;
}

ModelSpec MiniGameObstacleModel(const std::string& name, const std::string& texture)
{
    ModelSpec model = BoxModel(name, 1.0f);
    // Two boxes of the same extent, 2 units a side, that differ only in name; a change of size has
    // to be made to both, and to the bounds above.
    model.nodes = {PlainNode(name, {}, {1, 2}), LitBox("hitbump", {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, texture),
                   LitBox("hitbullet", {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, texture)};
    model.animations.push_back(RootAnimation(name, "ready", 0.2f));
    return model;
}

bool ParseMiniGameModels(const std::string& text, std::vector<ModelSpec>& models, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Cuts a comment off wherever it starts on the line; without a "#" the whole line stays. A
        // line left blank is skipped below but has been counted.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind;
        std::string name;
        if (!(words >> kind)) {
            continue;
        }
        // Sets the message and returns false, so a caller can fail in one statement. Models of
        // earlier lines stay in the list.
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (!(words >> name)) {
            return fail(kind + " needs a name");
        }
        std::string texture;
        if (kind == "track") {
            float distance = 0.0f;
            float seconds = 0.0f;
            // The finite checks are needed beside the comparison, as a NaN is not "<= 0" and would
            // pass it. The distance may be zero or negative.
            if (!(words >> distance >> seconds) || !std::isfinite(distance) || !std::isfinite(seconds) ||
                seconds <= 0.0f) {
                return fail("track needs <name> <distance> <seconds>, the seconds above 0");
            }
            models.push_back(MiniGameTrackModel(name, distance, seconds));
        } else if (kind == "vehicle") {
            float size = 0.0f;
            if (!(words >> texture >> size) || !std::isfinite(size) || size <= 0.0f) {
                return fail("vehicle needs <name> <texture> <size> [gun] [dieless], the size above 0");
            }
            bool gun = false;
            bool dieless = false;
            // Flags may come in either order and may repeat; the first unknown word fails the
            // line.
            for (std::string flag; words >> flag;) {
                if (flag == "gun") {
                    gun = true;
                } else if (flag == "dieless") {
                    dieless = true;
                } else {
                    return fail("a vehicle's flags are gun and dieless, not \"" + flag + "\"");
                }
            }
            models.push_back(MiniGameVehicleModel(name, texture, size, gun, dieless));
        } else if (kind == "gun" || kind == "bullet" || kind == "obstacle") {
            if (!(words >> texture)) {
                return fail(kind + " needs <name> <texture>");
            }
            // The branch admits only three kinds, so the last case is the obstacle.
            models.push_back(kind == "gun"      ? MiniGameGunModel(name, texture)
                             : kind == "bullet" ? MiniGameBulletModel(name, texture)
                                                : MiniGameObstacleModel(name, texture));
        } else {
            return fail("unknown race model \"" + kind + "\"");
        }
    }
    return true;
}

GffStruct MakeFollowerStruct(const MiniGameFollower& follower)
{
    GffStruct result{0, {}};
    std::vector<GffStruct> models;
    for (const auto& [name, rotating] : follower.models) {
        models.push_back(GffStruct{0, {GffField::ResName("Model", name), GffField::UInt8("RotatingModel", rotating)}});
    }
    // Written even when there are no models, while the track, gun banks and scripts are left out
    // when empty.
    result.fields.push_back(GffField::List("Models", models));
    if (!follower.track.empty()) {
        result.fields.push_back(GffField::ResName("Track", follower.track));
    }
    for (const GffField& field : follower.fields) {
        result.fields.push_back(field);
    }
    if (!follower.gunBanks.empty()) {
        result.fields.push_back(GffField::List("Gun_Banks", follower.gunBanks));
    }
    if (!follower.scripts.empty()) {
        result.fields.push_back(GffField::Struct("Scripts", ScriptsStruct(follower.scripts)));
    }
    return result;
}

GffStruct MakeGunBank(std::uint32_t id, const std::string& gunModel, const std::string& bulletModel,
                      std::uint32_t damage, float lifespan, float rateOfFire, float speed, std::uint32_t targetType,
                      std::optional<float> sensing, float horizontalSpread, float verticalSpread)
{
    GffStruct bullet{0,
                     {GffField::ResName("Bullet_Model", bulletModel), GffField::UInt32("Damage", damage),
                      GffField::Float("Lifespan", lifespan), GffField::Float("Rate_Of_Fire", rateOfFire),
                      GffField::Float("Speed", speed), GffField::UInt32("Target_Type", targetType)}};
    GffStruct bank{0, {GffField::UInt32("BankID", id), GffField::ResName("Gun_Model", gunModel),
                       GffField::Struct("Bullet", bullet)}};
    // The radius decides for all three fields: without it the spreads passed in are not written.
    if (sensing) {
        bank.fields.push_back(GffField::Float("Sensing_Radius", *sensing));
        bank.fields.push_back(GffField::Float("Horiz_Spread", horizontalSpread));
        bank.fields.push_back(GffField::Float("Vert_Spread", verticalSpread));
    }
    return bank;
}

GffStruct MakeMiniGameBlock(const MiniGameBlock& block)
{
    GffStruct result{0, {GffField::UInt32("Type", block.type)}};
    for (const GffField& field : block.fields) {
        result.fields.push_back(field);
    }
    // The player is always written and has the same layout as each enemy, since both come from
    // MakeFollowerStruct.
    result.fields.push_back(GffField::Struct("Player", MakeFollowerStruct(block.player)));
    if (block.mouse) {
        result.fields.push_back(GffField::Struct("Mouse", *block.mouse));
    }
    if (!block.enemies.empty()) {
        std::vector<GffStruct> enemies;
        for (const MiniGameFollower& enemy : block.enemies) {
            enemies.push_back(MakeFollowerStruct(enemy));
        }
        result.fields.push_back(GffField::List("Enemies", enemies));
    }
    if (!block.obstacles.empty()) {
        std::vector<GffStruct> obstacles;
        for (const auto& [name, scripts] : block.obstacles) {
            // An obstacle's "Scripts" struct is there even with no scripts, unlike a follower's.
            obstacles.push_back(
                GffStruct{0, {GffField::ResName("Name", name), GffField::Struct("Scripts", ScriptsStruct(scripts))}});
        }
        result.fields.push_back(GffField::List("Obstacles", obstacles));
    }
    return result;
}

std::string BuildMiniGameAreaFile(const MiniGameBlock& block)
{
    GffStruct root;
    // The root holds the mini-game block and no other area field.
    root.fields.push_back(GffField::Struct("MiniGame", MakeMiniGameBlock(block)));
    return BuildGff("ARE ", root);
}

} // namespace DataTools
