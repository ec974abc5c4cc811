/*
 * Holds one unowned host pointer, null until set, which must outlive its installation.
 */
#include "exobase/CExoMovieHost.h"

namespace {

CExoMovieHost* g_movieHost = nullptr;

} // namespace

void SetMovieHost(CExoMovieHost* host)
{
    g_movieHost = host;
}

CExoMovieHost* GetMovieHost()
{
    return g_movieHost;
}
