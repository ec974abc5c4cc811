// The server information and option record that client and server share:
// the running module's name, the difficulty level and the session options
// the server sets at start-up.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class CQVServerInfo {
public:
    static constexpr std::int32_t kMaxDifficulty = 4;

    // Held to 0-4.
    void SetDifficultyLevel(std::int32_t level);
    std::int32_t GetDifficultyLevel() const { return m_difficulty; }

    CExoText moduleName;
    std::int32_t maxPlayers = 0;
    std::int32_t pauseAndPlay = 0;
    // The "AutoSave" category's options.
    std::int32_t autoSaveAtIntervals = 0;
    std::int32_t autoSaveInterval = 0;
    // Players are told of a shutdown before it happens.
    std::int32_t shutdownNotice = 0;
    // Set by start-up; read by the client.
    std::int32_t sessionFlag = 0;
    // Nonzero: player characters below an item's required level cannot use
    // it.
    std::int32_t itemLevelRestriction = 0;

private:
    std::int32_t m_difficulty = 0;
};
