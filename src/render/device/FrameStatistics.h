// The frame statistics: counters and pass durations that the scene fills as
// it draws and updates, and the statistics display reads.
#pragma once

#include <cstdint>

namespace GLRender {

struct FrameStatistics {
    // The scene render's steps, in order, each in milliseconds.
    static constexpr int kRenderSteps = 17;
    float renderStepMs[kRenderSteps] = {};
    // The opaque pass's parts: the lights, the texture buckets, the grass.
    float opaqueLightsMs = 0.0f;
    float opaqueBucketsMs = 0.0f;
    float opaqueGrassMs = 0.0f;
    // The scene's whole frame and its gob update.
    float sceneMs = 0.0f;
    float updateMs = 0.0f;
    // Draw counters of the frame being drawn and their peaks over frames.
    std::int32_t drawnGobs = 0;
    std::int32_t drawnEmitters = 0;
    std::int32_t peakDrawnGobs = 0;
    std::int32_t peakDrawnEmitters = 0;

    // The frame's draw counters back to 0; peaks and durations stay.
    void ResetDrawCounters()
    {
        drawnGobs = 0;
        drawnEmitters = 0;
    }
    // The frame's counts raise the peaks.
    void KeepPeaks()
    {
        if (drawnGobs > peakDrawnGobs)
            peakDrawnGobs = drawnGobs;
        if (drawnEmitters > peakDrawnEmitters)
            peakDrawnEmitters = drawnEmitters;
    }
};

FrameStatistics& GetFrameStatistics();

} // namespace GLRender
