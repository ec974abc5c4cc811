// The area's own path searches, which a walker's path request runs when no
// straight walk reaches the goal: the route search over the area's path
// points and the grid search. Neither is part of the engine yet; both
// answer that they found no path, and the request then falls back to the
// part of the straight line the walker can walk.

#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr std::int32_t kSearchFailed = 3;

} // namespace

std::int32_t CQVSArea::FindPath(CQVSPathSearch* walker, std::uint32_t)
{
    m_currentWalker = walker;
    return kSearchFailed;
}

std::int32_t CQVSArea::GridSearch(CQVSPathSearch* walker, std::uint32_t)
{
    m_currentWalker = walker;
    return kSearchFailed;
}
