/*
 * Reads rumble patterns from a table and works out a motor's strength at a given time. Reading
 * keeps each curve's keys strictly rising, with one strength per key, and sampling relies on both.
 * Each curve also remembers the segment it last used, so sampling writes to the curve even though
 * it is const.
 */
#include "client/RumblePatternRecord.h"

#include <algorithm>
#include <cmath>

#include "exobase/CExoText.h"
#include "resources/C2DA.h"

namespace {

// Segments include their start but not their end: with keys 0, 1 and 2, time 1 is in the second
// segment and time 2 in none. Writing i + 1 on the left keeps an empty list from wrapping below
// zero.
bool FindSegment(const RumbleCurve& curve, float t, std::size_t first, std::size_t& found)
{
    for (std::size_t i = first; i + 1 < curve.keys.size(); ++i) {
        if (curve.keys[i] <= t && t < curve.keys[i + 1]) {
            found = i;
            return true;
        }
    }
    return false;
}

} // namespace

float RumbleCurve::StrengthAt(float t, bool looping) const
{
    if (keys.empty() || !std::isfinite(t)) {
        return 0.0f;
    }
    const float last = keys.back();
    if (looping) {
        // A loop without length would make the remainder below NaN.
        if (last <= 0.0f) {
            return 0.0f;
        }
        // With a last key of 2, time 2.5 becomes 0.5, while time 4 becomes 2, which lies in no
        // segment and so gives 0.
        if (t > last) {
            // Whole lengths off at once; a time on a multiple of the length
            // stays at the last key, as the repeated subtraction leaves it.
            t = std::fmod(t, last);
            if (t == 0.0f) {
                t = last;
            }
        }
    } else if (t > last) {
        return 0.0f;
    }
    std::size_t segment = 0;
    // The second search, from the start, catches times that went back, as when a loop wraps.
    if (!FindSegment(*this, t, lastSegment, segment) && !FindSegment(*this, t, 0, segment)) {
        return 0.0f;
    }
    lastSegment = segment;
    const float span = keys[segment + 1] - keys[segment];
    const float along = (t - keys[segment]) / span;
    // Keys 1 and 3 with strengths 0.2 and 0.6 give 0.4 at time 2.
    return std::clamp(strengths[segment] + (strengths[segment + 1] - strengths[segment]) * along, 0.0f, 1.0f);
}

float RumblePatternRecord::StrengthAt(std::int32_t motor, float t) const
{
    if (motor < 0 || motor >= kMotorCount) {
        return 0.0f;
    }
    return motors[motor].StrengthAt(t, looping != 0);
}

bool RumblePatternRecord::IsFinished(float t) const
{
    if (looping != 0) {
        return false;
    }
    for (const RumbleCurve& curve : motors) {
        if (t < curve.LastKey()) {
            return false;
        }
    }
    // Rejects negative times, and NaN, which passes the comparisons above.
    return t >= 0.0f;
}

std::vector<RumblePatternRecord> ReadRumblePatterns(const C2DA& table)
{
    std::vector<RumblePatternRecord> patterns;
    const CExoText patternColumn("Pattern");
    const CExoText motorColumn("Motor");
    const CExoText loopingColumn("Looping");
    const CExoText timeColumn("Time");
    const CExoText strengthColumn("Strength");
    for (std::int32_t row = 0; row < table.GetRowCount(); ++row) {
        std::int32_t pattern = -1;
        std::int32_t motor = -1;
        float time = 0.0f;
        float strength = 0.0f;
        if (!table.GetInt(row, patternColumn, pattern) || pattern < 0 ||
            pattern >= RumblePatternRecord::kMaxPatterns || !table.GetInt(row, motorColumn, motor) || motor < 0 ||
            motor >= RumblePatternRecord::kMotorCount || !table.GetFloat(row, timeColumn, time) ||
            !std::isfinite(time) || time < 0.0f || !table.GetFloat(row, strengthColumn, strength) ||
            !std::isfinite(strength)) {
            continue;
        }
        // Records are indexed by pattern number, so gaps get default records. The reference below
        // is taken after the resize, which may move them.
        if (patterns.size() <= static_cast<std::size_t>(pattern)) {
            patterns.resize(static_cast<std::size_t>(pattern) + 1);
        }
        RumblePatternRecord& record = patterns[static_cast<std::size_t>(pattern)];
        RumbleCurve& curve = record.motors[motor];
        // Drops repeated or earlier times, so no segment has a zero span to divide by.
        if (!curve.keys.empty() && time <= curve.keys.back()) {
            continue;
        }
        curve.keys.push_back(time);
        curve.strengths.push_back(std::clamp(strength, 0.0f, 1.0f));
        std::int32_t looping = 0;
        // One accepted row with a non-zero value makes the whole pattern loop; later zeros do not
        // undo it.
        if (table.GetInt(row, loopingColumn, looping) && looping != 0) {
            record.looping = 1;
        }
    }
    return patterns;
}
