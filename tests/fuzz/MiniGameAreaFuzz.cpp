// Fuzzes a mini-game's "MiniGame" block: the input is an area file whose
// root holds the block. The race's models are the invented ones of the data
// tools, read once without a GL context. A block that loads is started and
// run for 60 frames of steering, mouse, stick and fire input, every gob of
// the game stepped each frame so that the tracks loop, the guns fire and the
// dead leave; the controller's end must leave the object table empty.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FormatReaderFuzzing.h"
#include "FuzzInput.h"
#include "datatools/MiniGameData.h"
#include "minigames/CQVMGGunBank.h"
#include "minigames/CQVMiniGame.h"
#include "minigames/CQVMiniGameObject.h"
#include "minigames/CQVTrackFollower.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"

namespace {

constexpr int kFrames = 60;
constexpr float kFrameSeconds = 1.0f / 30.0f;

// The race's models, held for the run (and still held as the run's leak
// check looks at the end): every input's gobs find them in the cache.
std::vector<Model*>& HeldModels()
{
    static auto* const models = new std::vector<Model*>();
    return *models;
}

void SetUp()
{
    FormatReaderFuzzing::SetUp();
    using namespace DataTools;
    for (const ModelSpec& spec :
         {MiniGameTrackModel("mg_track", 20.0f, 2.0f), MiniGameVehicleModel("mg_car", "mg_red", 1.0f, true),
          MiniGameVehicleModel("mg_rival", "mg_blue", 1.0f, true, true), MiniGameGunModel("mg_gun"),
          MiniGameBulletModel("mg_shot", "mg_yellow"), MiniGameObstacleModel("mg_rock")}) {
        BinaryModelFiles files = WriteBinaryModel(spec);
        Model* const model = LoadModelStream(fmemopen(files.mdl.data(), files.mdl.size(), "rb"),
                                             fmemopen(files.mdx.data(), files.mdx.size(), "rb"));
        if (model != nullptr) {
            model->AddReference();
            HeldModels().push_back(model);
        }
    }
}

// Every gob the game moves: the followers' tracks and models, their guns,
// the bullets.
void CollectGobs(const CQVTrackFollower& follower, std::vector<std::unique_ptr<SafePointer<CVorObject>>>& gobs)
{
    if (follower.GetTrack() != nullptr) {
        gobs.push_back(std::make_unique<SafePointer<CVorObject>>(follower.GetTrack()));
    }
    for (const CQVTrackFollower::Model& model : follower.GetModels()) {
        gobs.push_back(std::make_unique<SafePointer<CVorObject>>(model.gob));
    }
    for (std::int32_t id = 0; id < follower.GetGunBankCount(); ++id) {
        if (const CQVMGGunBank* const bank = follower.GetGunBank(id)) {
            for (Gob* const gun : bank->GetGuns()) {
                gobs.push_back(std::make_unique<SafePointer<CVorObject>>(gun));
            }
        }
    }
}

void StepGobs(const CQVMiniGame& game)
{
    std::vector<std::unique_ptr<SafePointer<CVorObject>>> gobs;
    if (game.GetPlayer() != nullptr) {
        CollectGobs(*game.GetPlayer(), gobs);
    }
    for (std::int32_t position = 0; position < game.GetEnemyCount(); ++position) {
        if (const CQVMiniEnemy* const enemy = game.GetEnemy(position)) {
            CollectGobs(*enemy, gobs);
        }
    }
    for (std::int32_t position = 0; position < game.GetBulletCount(); ++position) {
        if (Gob* const bullet = game.GetBullet(position)) {
            gobs.push_back(std::make_unique<SafePointer<CVorObject>>(bullet));
        }
    }
    for (const auto& cell : gobs) {
        if (Gob* const gob = static_cast<Gob*>(cell->Get())) {
            gob->ForceUpdate(kFrameSeconds);
        }
    }
}

void Play(CQVMiniGame& game)
{
    game.Start();
    for (int frame = 0; frame < kFrames; ++frame) {
        const float side = (frame / 10) % 2 == 0 ? 1.0f : -1.0f;
        game.ApplyMouseInput(side * 0.5f, 0.25f, kFrameSeconds);
        game.ApplyMovementInput(Vector{side, 0.0f, -side}, kFrameSeconds);
        game.ApplyAxisInput(side, -side, kFrameSeconds);
        game.UpdatePlayerMovement(kFrameSeconds);
        if (frame % 7 == 0) {
            game.FireGuns();
        }
        StepGobs(game);
        game.Update(kFrameSeconds);
    }
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("are", data, size);
    {
        CQVMiniGame game(nullptr);
        game.SetResName(CResName(FormatReaderFuzzing::kInputName));
        game.AddTrack("mg_track", Vector{0.0f, 0.0f, 0.0f});
        game.AddObstacle("mg_rock", Vector{0.0f, 6.0f, 0.0f});
        if (game.Load()) {
            Play(game);
        }
    }
    for (std::int32_t index = 0; index < CQVMiniGameObjectTable::kSize; ++index) {
        FuzzRequire(GetMiniGameObjectTable().GetObject(index) == nullptr);
    }
    return 0;
}
