// One attempt of a walking creature to go round another that stands on its
// path: the side it tries first and the answer. For now the planner finds no
// way round, so the walker stops where it is bumped.
#pragma once

#include <cstdint>

class CQVSCreature;

class CQVSDetour {
public:
    // The walker's path goes round the blocker.
    static constexpr std::int32_t kDetoured = 1;
    // No way round: the walk ends.
    static constexpr std::int32_t kNoDetour = 0;
    // The walker's path ends where the blocker stands.
    static constexpr std::int32_t kGoalInside = -2;

    // The answer, with the side to try next in turnSide.
    std::int32_t GoAroundCreature(CQVSCreature& walker, CQVSCreature& blocker);

    // 0: the corners in ascending order; 1: descending.
    std::uint32_t turnSide = 0;
};
