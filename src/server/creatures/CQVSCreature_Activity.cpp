// The creature's activity flags: stealth, detection, conversation and two
// groups of exclusive states. A bit set in the locks keeps the same activity
// bit as it is.
#include "server/creatures/CQVSCreature.h"

void CQVSCreature::ChangeActivityFlags(std::uint32_t bits, std::int32_t on, std::int32_t arg)
{
    if ((bits & ~activityLocks) == 0) {
        return;
    }
    const bool setting = on == 1;
    for (const std::uint32_t group : {kActivityGroupLow, kActivityGroupHigh}) {
        if ((setting && (bits & group) != 0) || (!setting && bits == group)) {
            ClearActivityFlags(group);
        }
    }
    const std::uint32_t before = activityFlags;
    const std::uint32_t free = bits & ~activityLocks;
    if (setting) {
        activityFlags |= free;
    } else {
        activityFlags &= ~free;
    }
    const bool changed = setting ? (free & ~before) != 0 : (free & before) != 0;
    const bool stealthChanged = setting ? (before & kActivityStealth) == 0 : (before & kActivityStealth) != 0;
    if ((free & kActivityStealth) != 0 && stealthChanged) {
        if (setting) {
            if (HasActivityFlag(kActivityConversation | kActivityBlocksStealth)) {
                activityFlags &= ~kActivityStealth;
            } else {
                SetStealthMode(1, arg);
            }
        } else if (on == 0) {
            SetStealthMode(0, arg);
        }
    }
    const bool detectChanged = setting ? (before & kActivityDetect) == 0 : (before & kActivityDetect) != 0;
    if ((free & kActivityDetect) != 0 && detectChanged) {
        SetDetectMode(on != 0 ? 1 : 0);
    }
    if (changed && (bits & kActivityConversation) != 0 && on == 0) {
        StopConversation();
    }
}

void CQVSCreature::ClearActivityFlags(std::uint32_t bits)
{
    for (std::uint32_t bit = 1; bit != 0 && bit <= bits; bit <<= 1) {
        if ((bits & bit) == 0 || (activityFlags & bit) == 0 || (activityLocks & bit) != 0) {
            continue;
        }
        if (bit == kActivityStealth) {
            activityFlags &= ~bit;
            SetStealthMode(0, 0);
        } else if (bit == kActivityConversation) {
            StopConversation();
        } else {
            activityFlags &= ~bit;
        }
    }
}

void CQVSCreature::InterruptActivities(std::int32_t kind)
{
    if (kind == kInterruptConversation) {
        ClearActivityFlags(kActivityStealth | kActivityConversation | kActivityBlocksStealth);
        return;
    }
    if ((kActivityGroupHigh & ~activityLocks) != 0) {
        ClearActivityFlags(kActivityGroupHigh);
        // With one bit free the whole group goes, locked bits included.
        activityFlags &= ~kActivityGroupHigh;
    }
    if (kind == kInterruptAll) {
        ClearActivityFlags(0xFF);
    }
}

void CQVSCreature::SetStealthMode(std::int32_t on, std::int32_t arg)
{
    stealthMode = on != 0 ? 1 : 0;
    stealthActive = on != 0 ? 1 : 0;
    stealthValue = arg;
}

void CQVSCreature::SetDetectMode(std::int32_t on)
{
    detectMode = on != 0 ? 1 : 0;
}

void CQVSCreature::StopConversation()
{
    activityFlags &= ~kActivityConversation;
}
