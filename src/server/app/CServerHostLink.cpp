/*
 * Keeps one shared, unowned pointer to the host, null until one is installed.
 */
#include "server/app/CServerHostLink.h"

namespace {

CServerHostLink* g_link = nullptr;

} // namespace

CServerHostLink* GetServerHostLink()
{
    return g_link;
}

void SetServerHostLink(CServerHostLink* link)
{
    g_link = link;
}
