/*
 * Keeps the one host link the program shares, null until set.
 */
#include "client/CClientHostLink.h"

namespace {

CClientHostLink* g_link = nullptr;

} // namespace

CClientHostLink* GetClientHostLink()
{
    return g_link;
}

void SetClientHostLink(CClientHostLink* link)
{
    g_link = link;
}
