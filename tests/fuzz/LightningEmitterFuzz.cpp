// Fuzzes a lightning emitter over its node's values: the branch count, the
// smoothing and flag words, every animatable property (any of them
// negative, huge or not a number), the target's place and a run of update
// steps. Every update must end with the bolt, its control points and its
// branches within their caps.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "platform/WinRuntime.h"
#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/LightningEmitter.h"

namespace {

template <typename T>
T ValueAt(const std::string& bytes, std::size_t index)
{
    T value{};
    if ((index + 1) * sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + index * sizeof value, sizeof value);
    return value;
}

// At most this many updates a run.
constexpr std::size_t kMaxUpdates = 64;

void RequireWithinCaps(const LightningEmitter& emitter)
{
    FuzzRequire(emitter.live.size() <= static_cast<std::size_t>(LightningEmitter::kMaxBoltPoints));
    FuzzRequire(emitter.controlPoints.size() <= static_cast<std::size_t>(LightningEmitter::kMaxControlPoints));
    FuzzRequire(emitter.branches.size() <= static_cast<std::size_t>(LightningEmitter::kMaxBranches));
    FuzzRequire(emitter.GetActiveBranchCount() <= emitter.branches.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string words = input.TakePart();
    const std::string properties = input.TakePart();
    const std::string place = input.TakePart();
    const std::string steps = input.TakeRest();

    auto* node = static_cast<EmitterNode*>(CreateNodeRecord(kNodeEmitter));
    std::snprintf(node->update, sizeof node->update, "Lightning");
    std::snprintf(node->render, sizeof node->render, "Linked");
    node->numBranches = ValueAt<std::int32_t>(words, 0);
    node->controlPointSmoothing = ValueAt<std::int32_t>(words, 1);
    node->flags = ValueAt<std::uint32_t>(words, 2);
    Zel::srand(ValueAt<std::uint32_t>(words, 3));
    {
        std::unique_ptr<PartEmitter> part(CreateEmitterPart(node, nullptr));
        LightningEmitter* emitter = part->AsLightningEmitter();
        FuzzRequire(emitter != nullptr);
        for (int k = 0; k < kEmitterScalarCount; ++k)
            emitter->values[k] = ValueAt<float>(properties, static_cast<std::size_t>(k));
        Gob target("fz_bolt_target");
        target.SetPosition(ValueAt<float>(place, 0), ValueAt<float>(place, 1), ValueAt<float>(place, 2));
        emitter->SetTarget(&target);
        for (std::size_t i = 0; i < steps.size() && i < kMaxUpdates; ++i) {
            // A step of 0 to 2.55 seconds, as a frame could be.
            emitter->Update(static_cast<float>(static_cast<std::uint8_t>(steps[i])) / 100.0f);
            RequireWithinCaps(*emitter);
            for (const auto& branch : emitter->branches)
                RequireWithinCaps(*branch);
        }
        RequireWithinCaps(*emitter);
        // The emitter walks its own branches when it goes, whatever the node
        // says by then.
        node->numBranches = ValueAt<std::int32_t>(words, 4);
    }
    DestroyNodeRecord(node);
    return 0;
}
