// Seeds of the lightning emitter fuzz target: the node's words (branches,
// smoothing, flags, the random seed, the branch count at destruction), the
// animatable properties in their order, the target's place and the update
// steps: a plain bolt 3 units long, one forking into two branches with
// control points and jitter, and one with smoothing and a target offset.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

// Places in the emitter's property list.
enum : std::size_t {
    kBirthrate = 2, kLifeExp = 10, kSizeStart = 16, kLightningDelay = 26, kLightningRadius = 27,
    kLightningScale = 28, kLightningSubDiv = 29, kLightningZigzag = 30, kTargetSize = 38, kNumControlPts = 39,
    kControlPtRadius = 40, kControlPtDelay = 41, kTangentSpread = 42, kTangentLength = 43, kScalarCount = 44,
};

template <typename T>
std::string Part(const std::vector<T>& values)
{
    const std::size_t length = values.size() * sizeof(T);
    std::string bytes{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
    for (const T value : values) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.append(raw, sizeof(T));
    }
    return bytes;
}

std::string Seed(std::int32_t branches, std::int32_t smoothing, const std::vector<std::pair<std::size_t, float>>& set,
                 float targetX)
{
    std::vector<float> properties(kScalarCount, 0.0f);
    for (const auto& [place, value] : set)
        properties[place] = value;
    std::string seed = Part<std::int32_t>({branches, smoothing, 0, 57, branches});
    seed += Part(properties);
    seed += Part<float>({targetX, 0.0f, 0.0f});
    seed += std::string("\x0a\x0a\x3c\x0a\x3c\x05\x64\x0a", 8);
    return seed;
}

std::vector<std::string> LightningEmitterSeeds()
{
    return {
        Seed(0, 0, {{kLightningSubDiv, 2.0f}, {kLightningRadius, 0.5f}, {kControlPtDelay, 0.5f}}, 3.0f),
        Seed(2, 0,
             {{kLightningSubDiv, 3.0f}, {kLightningRadius, 0.3f}, {kLightningScale, 1.0f}, {kLightningZigzag, 45.0f},
              {kNumControlPts, 1.0f}, {kControlPtRadius, 0.2f}, {kControlPtDelay, 0.3f}, {kTangentSpread, 0.5f},
              {kTangentLength, 0.5f}, {kLightningDelay, 0.1f}, {kSizeStart, 0.1f}},
             4.0f),
        Seed(1, 1,
             {{kLightningSubDiv, 2.0f}, {kNumControlPts, 2.0f}, {kControlPtDelay, 1.0f}, {kTargetSize, 0.2f},
              {kLightningDelay, 0.2f}, {kBirthrate, 8.0f}, {kLifeExp, 1.0f}},
             2.0f),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("lightning_emitter", LightningEmitterSeeds);
