/*
 * Keeps the published request as a plain pointer, null until one is set.
 */
#include "server/app/CAppLoadRequest.h"

namespace {

CAppLoadRequest* g_request = nullptr;

} // namespace

CAppLoadRequest* GetAppLoadRequest()
{
    return g_request;
}

void SetAppLoadRequest(CAppLoadRequest* request)
{
    g_request = request;
}
