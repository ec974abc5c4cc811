#include "server/app/CQVServerInfo.h"

#include <algorithm>

void CQVServerInfo::SetDifficultyLevel(std::int32_t level)
{
    m_difficulty = std::clamp(level, 0, kMaxDifficulty);
}
