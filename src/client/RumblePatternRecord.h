// Controller rumble patterns: for each of the two motors (0 left, the slow
// one; 1 right) a curve of strengths at key times, and whether the pattern
// starts over at its end. Patterns come from the optional table
// "rumblepatterns", one row a key:
//   Pattern  the pattern's index (0-63)
//   Motor    0 or 1
//   Looping  non-zero on any row of the pattern makes it loop
//   Time     the key's time in seconds, at least 0 and above the motor's
//            previous key
//   Strength 0..1 (held to that range)
// A row whose values are missing, no finite number or out of these rules is
// left out; patterns without a row have empty curves (silent, finished at
// once).
#pragma once

#include <cstdint>
#include <vector>

class C2DA;

struct RumbleCurve {
    std::vector<float> keys;
    std::vector<float> strengths;
    // The segment the last look-up found, tried first by the next.
    mutable std::size_t lastSegment = 0;

    float LastKey() const { return keys.empty() ? 0.0f : keys.back(); }
    // The strength at time t, linearly between the keys around it; past the
    // last key 0, or, looping, the time taken back by the last key's time
    // until it is not above it. A looping curve whose last key is not above
    // 0 has no length to repeat and gives 0.
    float StrengthAt(float t, bool looping) const;
};

struct RumblePatternRecord {
    static constexpr std::int32_t kMotorCount = 2;
    static constexpr std::int32_t kMaxPatterns = 64;

    RumbleCurve motors[kMotorCount];
    std::int32_t looping = 0;

    float StrengthAt(std::int32_t motor, float t) const;
    // Not looping and t has reached the last key of both curves.
    bool IsFinished(float t) const;
};

// A pattern being played: its index, the seconds it has run, and the mark
// of its first frame (which keeps the time at 0).
struct ActiveRumble {
    std::int32_t pattern = 0;
    float elapsed = 0.0f;
    std::int32_t firstFrame = 1;
};

// The patterns of a "rumblepatterns" table, by index.
std::vector<RumblePatternRecord> ReadRumblePatterns(const C2DA& table);
