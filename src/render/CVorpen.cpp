/*
 * Holds the published renderer pointer; neither function creates or deletes the object.
 */
#include "render/CVorpen.h"

namespace {

CVorpen* g_renderer = nullptr;

} // namespace

CVorpen* GetVorpen()
{
    return g_renderer;
}

void SetVorpen(CVorpen* renderer)
{
    g_renderer = renderer;
}
