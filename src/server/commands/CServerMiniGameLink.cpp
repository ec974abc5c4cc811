/*
 * Keeps one pointer, null at first, and hands out whichever was set last.
 */
#include "server/commands/CServerMiniGameLink.h"

namespace {

CServerMiniGameLink* g_miniGameLink = nullptr;

} // namespace

CServerMiniGameLink* GetServerMiniGameLink()
{
    return g_miniGameLink;
}

void SetServerMiniGameLink(CServerMiniGameLink* link)
{
    g_miniGameLink = link;
}
