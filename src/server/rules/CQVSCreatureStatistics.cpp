#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>

std::int32_t CQVSCreatureStatistics::HasFeat(std::uint16_t feat) const
{
    return std::find(m_feats.begin(), m_feats.end(), feat) != m_feats.end() ? 1 : 0;
}

void CQVSCreatureStatistics::AddFeat(std::uint16_t feat)
{
    if (HasFeat(feat) == 0) {
        m_feats.push_back(feat);
    }
}
