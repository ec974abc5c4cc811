// Fuzzes the controller rumble patterns: an input is a "rumblepatterns"
// table file, read as the client reads it; every pattern's curves are then
// sampled over and past their length, looping or not. Keys stay ascending
// with finite times of at least 0, and every strength is a number of 0..1.
#include <cmath>
#include <cstdint>
#include <limits>

#include "FormatReaderFuzzing.h"
#include "client/RumblePatternRecord.h"
#include "resources/C2DA.h"

namespace {

void FuzzRequire(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

constexpr float kSampleTimes[] = {-1.0f, 0.0f, 0.01f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 3.75f, 10.0f, 1e6f, 1e30f,
                                  std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN()};

} // namespace

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("2da", data, size);
    C2DA table(CResName(FormatReaderFuzzing::kInputName), false);
    if (!table.LoadTable()) {
        return 0;
    }
    const std::vector<RumblePatternRecord> patterns = ReadRumblePatterns(table);
    FuzzRequire(patterns.size() <= static_cast<std::size_t>(RumblePatternRecord::kMaxPatterns));
    for (const RumblePatternRecord& pattern : patterns) {
        for (const RumbleCurve& curve : pattern.motors) {
            FuzzRequire(curve.keys.size() == curve.strengths.size());
            for (std::size_t i = 0; i < curve.keys.size(); ++i) {
                FuzzRequire(std::isfinite(curve.keys[i]) && curve.keys[i] >= 0.0f);
                FuzzRequire(i == 0 || curve.keys[i] > curve.keys[i - 1]);
            }
        }
        for (const float t : kSampleTimes) {
            for (std::int32_t motor = 0; motor < RumblePatternRecord::kMotorCount; ++motor) {
                const float strength = pattern.StrengthAt(motor, t);
                FuzzRequire(std::isfinite(strength) && strength >= 0.0f && strength <= 1.0f);
            }
            pattern.IsFinished(t);
        }
    }
    return 0;
}
